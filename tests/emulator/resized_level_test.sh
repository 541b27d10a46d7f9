#!/bin/sh
# A resized level in the sample cartridge's level viewer, run in BlastEm:
#   1. the first level whose map is one screen square (1 x 1 screens) has its
#      map made one screen wider, as the editor's properties box does, and
#      three squares of the new screen's first column get other tiles;
#   2. the maps are imported as the editor's F5 imports them, starting at that
#      level, into a copy of the cartridge;
#   3. the viewer starts at that level and shows the map's first screen (as
#      tessrin-render draws the resized map without blocks and objects);
#   4. one press of Right scrolls a square: the new screen's first column,
#      with its three new tiles, comes into the picture.
#   resized_level_test.sh BIN_DIR WORK_DIR
# ZT_BLASTEM names the emulator when it is not /usr/games/blastem.
set -u
BIN=$1
WORK=$2
BLASTEM=${ZT_BLASTEM:-/usr/games/blastem}
HERE=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$BLASTEM" ] || fail "the emulator $BLASTEM is missing: install the Debian package blastem (scripts/install-deps does)"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing: install the Debian packages xvfb and xauth (scripts/install-deps does)"
command -v xdotool >/dev/null || fail "xdotool is missing: install the Debian package xdotool (scripts/install-deps does)"
for program in make-sample-rom romsmith tessrin-render emulator-compare emulator-level-tool; do
    [ -x "$BIN/$program" ] || fail "$BIN/$program is missing: build it first"
done

rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot make $WORK"
cd "$WORK" || exit 1

compare() {
    "$BIN/emulator-compare" "$@" || fail "emulator-compare $*"
}
render() {
    "$BIN/tessrin-render" -blocks 0 -noobjects -folder maps -o "$2" "$1" >/dev/null || fail "tessrin-render $1"
}
byte_at() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }

"$BIN/make-sample-rom" sample.bin >/dev/null || fail "make-sample-rom"
# The first level that plays a map of one screen: "LL  NAME  map MM  1 x 1 screens  THEME".
set -- $("$BIN/romsmith" sample.bin -levels </dev/null |
    sed -n 's/^\([0-9A-F][0-9A-F]\)  .*  map \([0-9A-F][0-9A-F]\)  1 x 1 screens .*$/\1 \2/p' | head -1)
[ $# -eq 2 ] || fail "romsmith -levels names no level whose map is 1 x 1 screens"
level=$1
map=$(echo "$2" | tr 'A-F' 'a-f')
[ "$level" != 00 ] || fail "level 00 plays the 1 x 1 map: the test needs another level to start at"
mkdir maps && (cd maps && "$BIN/romsmith" ../sample.bin -all </dev/null >/dev/null) || fail "romsmith -all"
file="maps/map$map.zvm"
[ -f "$file" ] || fail "romsmith -all wrote no $file"

"$BIN/emulator-level-tool" resize "$file" 2 1 0 || fail "cannot resize $file"
[ "$(byte_at "$file" 6)" = 2 ] || fail "$file is not 2 screens wide after the resize"
render "$file" resized.png
# Column 20, the new screen's first: a brick wall, a stone and spikes
# (metatiles 0x14, 0x31 and 0x22 of every sample theme).
tiles_at=$(($(byte_at "$file" 18) + 256 * $(byte_at "$file" 19)))
squares="20 1 0x14 20 5 0x31 20 12 0x22"
set -- $squares
while [ $# -gt 0 ]; do
    printf "$(printf '\\%03o' $(($3)))" |
        dd of="$file" bs=1 seek=$((tiles_at + $2 * 40 + $1)) conv=notrunc status=none || fail "cannot edit $file"
    shift 3
done
render "$file" edited.png

cp sample.bin play.bin
started=$("$BIN/emulator-level-tool" play-import play.bin maps "$map") || fail "the play-test's import failed"
[ "$started" = "$level" ] || fail "the import starts at level $started, not at level $level, the first to play map $map"

timeout 170 xvfb-run -a -s "-screen 0 1024x768x24" \
    sh "$HERE/run_blastem.sh" "$BLASTEM" "$BIN/emulator-compare" "$WORK/play.bin" "$WORK/start.png" "$WORK/run-play" \
    Right "$WORK/right.png" || fail "no screenshot of play.bin (see $WORK/run-play)"

# The viewer starts at the level: its first screen, not level 00's.
compare same edited.png start.png
# One square to the right: the new screen's first column shows its new tiles.
compare same edited.png right.png 1 0
if "$BIN/emulator-compare" same resized.png right.png 1 0 2>/dev/null; then
    fail "right.png looks the same without the three new tiles: the test needs tiles that change the picture"
fi
echo "level $level (map $map, made 2 x 1 screens) starts the viewer and scrolls into its new screen as the editor draws it"
