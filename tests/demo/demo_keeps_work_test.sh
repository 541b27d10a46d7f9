#!/bin/sh
# demo_keeps_work_test.sh SOURCE_DIR: scripts/demo with a stand-in build,
# whose make-sample-rom writes two files and then fails, so the demo stops
# after making its folder (recording what it wrote, as on every end). Run
# after run: a folder as the demo left it is replaced without a word; one with
# a changed file, a new file, or no record at all is kept under the next free
# number, and the demo says so, naming the files.
set -eu
demo=$1/scripts/demo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/build/bin" "$tmp/run"
cat > "$tmp/build/bin/make-sample-rom" <<'STANDIN'
#!/bin/sh
echo "sample of run $(cat ../run-number)" > "$1"
mkdir -p import && echo "map" > import/map4a.zvm
exit 1
STANDIN
chmod +x "$tmp/build/bin/make-sample-rom"
cd "$tmp/run"

fail() {
    echo "FAILED: $*"
    exit 1
}

# Runs the demo; its output goes to out.txt. The stand-in makes it fail.
run=0
demo_run() {
    run=$((run + 1))
    echo "$run" > run-number
    if sh "$demo" "$tmp/build" > out.txt 2>&1; then fail "the stand-in demo did not stop"; fi
    grep -q "^==== 1. the sample cartridge" out.txt || { cat out.txt; fail "run $run did not reach step 1"; }
}
# The folders there are, in order.
folders() { ls -d demo-work* | tr '\n' ' '; }

demo_run
[ "$(folders)" = "demo-work " ] || fail "first run: $(folders)"
[ "$(cat demo-work/sample.bin)" = "sample of run 1" ] || fail "first run wrote no sample"
grep -q "kept" out.txt && fail "first run kept something: $(cat out.txt)"
# The record holds what the demo wrote, not itself.
[ "$(sed 's/^[0-9a-f]*  //' demo-work/.demo-files | tr '\n' ' ')" = "import/map4a.zvm sample.bin " ] ||
    fail "record: $(cat demo-work/.demo-files)"

# Unchanged: replaced without a word; a demo file deleted since is no work lost.
rm demo-work/import/map4a.zvm
demo_run
[ "$(folders)" = "demo-work " ] || fail "unchanged folder: $(folders)"
[ "$(cat demo-work/sample.bin)" = "sample of run 2" ] || fail "unchanged folder not replaced"
grep -q "kept" out.txt && fail "unchanged folder kept: $(cat out.txt)"

# A changed map: kept as demo-work.1, named, and the fresh folder made.
echo "my edit" > demo-work/import/map4a.zvm
demo_run
[ "$(folders)" = "demo-work demo-work.1 " ] || fail "changed file: $(folders)"
[ "$(cat demo-work.1/import/map4a.zvm)" = "my edit" ] || fail "the edit was not kept"
[ "$(cat demo-work.1/sample.bin)" = "sample of run 2" ] || fail "kept folder incomplete"
[ "$(cat demo-work/sample.bin)" = "sample of run 3" ] || fail "no fresh folder after keeping"
grep -qx "demo-work/ holds files changed or added since the last demo: kept as demo-work.1/" out.txt ||
    fail "not said: $(cat out.txt)"
grep -qx "    import/map4a.zvm" out.txt || fail "changed file not named: $(cat out.txt)"

# A new file (notes beside the maps): kept as demo-work.2, demo-work.1 untouched.
echo "notes" > "demo-work/import/my notes.txt"
demo_run
[ "$(folders)" = "demo-work demo-work.1 demo-work.2 " ] || fail "new file: $(folders)"
[ -f "demo-work.2/import/my notes.txt" ] || fail "the new file was not kept"
[ "$(cat demo-work.1/import/map4a.zvm)" = "my edit" ] || fail "an older kept folder was touched"
grep -qx "    import/my notes.txt" out.txt || fail "new file not named: $(cat out.txt)"

# A folder without the record (an older demo's): kept, with the reason.
rm demo-work/.demo-files
demo_run
[ "$(folders)" = "demo-work demo-work.1 demo-work.2 demo-work.3 " ] || fail "no record: $(folders)"
grep -q "^demo-work/ was not made by this demo's last run (no .demo-files in it), so it may hold your work: kept as demo-work.3/\$" out.txt ||
    fail "no record not said: $(cat out.txt)"
echo "demo keeps changed work: ok"
