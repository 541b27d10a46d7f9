#!/bin/sh
# apt_sources_test.sh SOURCE_DIR: scripts/windows-apt-sources on apt sources
# that name one mirror twice (a sources.list line beside a .sources entry
# with Signed-By), in both formats, with an inline key, a flat repository, a
# disabled entry and a file apt ignores: each repository comes out once, with
# its components joined and the first value of each option, and apt takes
# the result where it refuses the two entries side by side.
set -eu
script=$1/scripts/windows-apt-sources
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/etc/sources.list.d" "$tmp/parts" "$tmp/lists/partial" "$tmp/cache"

cat > "$tmp/etc/sources.list" <<'EOF'
# the installer's line
deb http://deb.debian.org/debian bookworm main contrib
deb-src http://deb.debian.org/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/other.gpg check-valid-until=no] http://example.org/repo ./  # flat
EOF
cat > "$tmp/etc/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

# Types: deb
Types: deb deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBFxZ
 -----END PGP PUBLIC KEY BLOCK-----

Enabled: no
Types: deb
URIs: http://disabled.example.org/debian
Suites: bookworm
Components: main
EOF
echo "deb http://ignored.example.org/debian bookworm main" > "$tmp/etc/sources.list.d/old.list.disabled"

cat > "$tmp/expected" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://example.org/repo/
Suites: ./
Signed-By: /usr/share/keyrings/other.gpg
Check-Valid-Until: no

Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security/
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBFxZ
 -----END PGP PUBLIC KEY BLOCK-----
EOF
sh "$script" "$tmp/etc" > "$tmp/parts/machine.sources"
diff -u "$tmp/expected" "$tmp/parts/machine.sources"

# apt reads a configuration made only of these parts.
apt_reads() {
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$tmp/parts" \
        -o Dir::State::Lists="$tmp/lists" -o Dir::Cache="$tmp/cache" indextargets > "$tmp/apt.log" 2>&1
}
apt_reads || { cat "$tmp/apt.log"; echo "apt refuses the sources made once per repository"; exit 1; }

# The same mirror as two entries, the one with Signed-By read first: refused.
rm "$tmp/parts/machine.sources"
sed 's/^Types:.*/Types: deb-src/' "$tmp/etc/sources.list.d/debian.sources" > "$tmp/parts/debian.sources"
echo "deb-src http://deb.debian.org/debian bookworm main" > "$tmp/parts/sources-src.list"
if apt_reads; then
    echo "apt takes the mirror listed twice, so the check above shows nothing"
    exit 1
fi
grep -q "Conflicting values set for option Signed-By" "$tmp/apt.log"
echo "ok"
