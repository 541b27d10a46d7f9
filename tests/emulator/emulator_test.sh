#!/bin/sh
# The sample cartridge's level viewer, run in the BlastEm emulator: an
# emulator nobody here wrote reads the level data the way the game's program
# does and shows level 00, which must look as the editor draws it.
#   1. every map of the sample is extracted, three squares of level 00's map
#      on its first screen get other tiles, and the maps are imported into a
#      copy of the cartridge;
#   2. the imported copy shows the edited first screen (as tessrin-render
#      draws the edited map without blocks and objects), the three squares
#      with their new tiles;
#   3. the untouched sample shows the original first screen;
#   4. a copy with one checksum byte changed shows only the red backdrop;
#   5. the pad scrolls by one square and steps between levels;
#   6. a copy whose level 00 is wider than the viewer's work RAM holds shows
#      a message instead of a map.
# The virtual X server has a core font (box-fonts), so that BlastEm's warning
# boxes can open as on a desktop: the emulator runs on a terminal, where it
# prints its warnings instead (run_blastem.sh).
# The screenshots are compared as partitions of pixels into colours
# (emulator-compare), since the two programs turn the console's colours into
# RGB differently.
#   emulator_test.sh BIN_DIR WORK_DIR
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
for program in make-sample-rom romsmith tessrin-render emulator-compare run-on-terminal; do
    [ -x "$BIN/$program" ] || fail "$BIN/$program is missing: build it first"
done

rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot make $WORK"
cd "$WORK" || exit 1

# emulate ROM OUT.png [KEY OUT.png]...: BlastEm's screenshot of the cartridge
# once it is still, then one after each key (the pictures go to the test's
# folder, the current one). A run that ends without its screenshots is tried
# once more in a new X server: on a machine short of memory or time, the
# virtual X server's OpenGL can fail BlastEm's start ("Initialization of GLEW
# failed"); the first run's folder is kept beside the second's.
emulate() {
    rom=$1 out=$2
    folder="$WORK/run-$(basename "$rom" .bin)"
    shift 2
    for attempt in 1 2; do
        timeout 170 xvfb-run -a -s "-screen 0 1024x768x24 -fp $HERE/box-fonts,built-ins" \
            sh "$HERE/run_blastem.sh" "$BLASTEM" "$BIN/emulator-compare" "$WORK/$rom" "$WORK/$out" "$folder" "$@" &&
            return 0
        [ $attempt = 2 ] && break
        echo "note: no screenshot of $rom at the first try (see $folder-1); trying again" >&2
        rm -rf "$folder-1" && mv "$folder" "$folder-1"
    done
    fail "no screenshot of $rom (see $folder and $folder-1)"
}

compare() {
    "$BIN/emulator-compare" "$@" || fail "emulator-compare $*"
}

"$BIN/make-sample-rom" sample.bin >/dev/null || fail "make-sample-rom"
level_map() {
    "$BIN/romsmith" sample.bin -info "$1" </dev/null | sed -n 's/^MAP: *0x\([0-9A-F][0-9A-F]\)$/\1/p' | tr 'A-F' 'a-f'
}
map=$(level_map 00)
next_map=$(level_map 01)
[ -n "$map" ] && [ -n "$next_map" ] || fail "romsmith -info 00 and 01 name no map"
mkdir maps && (cd maps && "$BIN/romsmith" ../sample.bin -all </dev/null >/dev/null) || fail "romsmith -all"
file="maps/map$map.zvm"
[ -f "$file" ] || fail "romsmith -all wrote no $file"
render() {
    "$BIN/tessrin-render" -blocks 0 -noobjects -folder maps -o "$2" "$1" >/dev/null || fail "tessrin-render $1"
}
render "$file" original.png
render "maps/map$next_map.zvm" next.png

# Three squares of the first screen get other tiles: two in the sky a brick
# wall and a stone, one in the ground spikes (metatiles 0x14, 0x31 and 0x22
# of every sample theme).
byte_at() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }
tiles_at=$(($(byte_at "$file" 18) + 256 * $(byte_at "$file" 19)))
columns=$(($(byte_at "$file" 6) * 20))
squares="4 1 0x14 14 5 0x31 2 12 0x22"
set -- $squares
while [ $# -gt 0 ]; do
    printf "$(printf '\\%03o' $(($3)))" |
        dd of="$file" bs=1 seek=$((tiles_at + $2 * columns + $1)) conv=notrunc status=none || fail "cannot edit $file"
    shift 3
done
render "$file" edited.png
cp sample.bin imported.bin
(cd maps && "$BIN/romsmith" ../imported.bin -import </dev/null >import.txt) || fail "romsmith -import (see maps/import.txt)"
grep -q '^done!' maps/import.txt || fail "the import did not finish (see maps/import.txt)"

cp sample.bin bad-checksum.bin
byte=$(byte_at bad-checksum.bin $((0x18F)))
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of=bad-checksum.bin bs=1 seek=$((0x18F)) conv=notrunc status=none

# On the imported copy the pad is tried too (BlastEm's keys: the arrows, a, s
# and d for the pad's A, B and C): Right scrolls one square, C steps to
# level 01, Down scrolls there, B goes back to the top-left corner, A steps
# back to level 00.
# Level 00's map made 255 screens wide in a copy of the sample (its tile
# layout would be 71400 bytes), the checksum made right again: found through
# the same program reference and tables the viewer reads.
rom_byte() { byte_at "$1" "$2"; }
rom_word() { echo $(($(byte_at "$1" "$2") * 256 + $(byte_at "$1" $(($2 + 1))))); }
rom_long() { echo $(($(rom_word "$1" "$2") * 65536 + $(rom_word "$1" $(($2 + 2))))); }
put_byte() {
    printf "$(printf '\\%03o' "$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none || fail "cannot write $1"
}
cp sample.bin too-wide.bin
base=$(rom_long too-wide.bin $((0x690)))
first_map=$(rom_byte too-wide.bin $(rom_long too-wide.bin $(rom_long too-wide.bin $((0x236C)))))
header=$((base + $(rom_word too-wide.bin $(($(rom_long too-wide.bin $((0x11A44))) + 2 * first_map)))))
[ "$(printf '%02x' "$first_map")" = "$map" ] || fail "the tables lead to map $first_map for level 00, not to $map"
put_byte too-wide.bin "$header" 255
put_byte too-wide.bin $((0x18E)) 0
put_byte too-wide.bin $((0x18F)) 0
sum=$(od -An -v -tu1 -j512 too-wide.bin | awk '{ for (i = 1; i < NF; i += 2) s = (s + $i * 256 + $(i + 1)) % 65536 } END { print s }')
put_byte too-wide.bin $((0x18E)) $((sum / 256))
put_byte too-wide.bin $((0x18F)) $((sum % 256))

emulate imported.bin imported-shot.png Right right.png d level01.png Down level01-down.png \
    s level01-home.png a level00-again.png
emulate sample.bin sample-shot.png
emulate bad-checksum.bin bad-checksum-shot.png
emulate too-wide.bin too-wide-shot.png

compare same edited.png imported-shot.png
set -- $squares
while [ $# -gt 0 ]; do
    compare differs original.png edited.png "$1" "$2" 2>/dev/null ||
        fail "square ($1, $2) looks the same with tile $3: the test needs squares whose tile changes the picture"
    compare square edited.png imported-shot.png "$1" "$2"
    compare differs original.png imported-shot.png "$1" "$2"
    shift 3
done
compare same edited.png right.png 1 0
compare same next.png level01.png
compare same next.png level01-down.png 0 1
compare same next.png level01-home.png
compare same edited.png level00-again.png
compare same original.png sample-shot.png
compare red bad-checksum-shot.png
compare message too-wide-shot.png
echo "level 00 (map $map) shows in BlastEm as the editor draws it, before and after the import; the pad scrolls and steps to level 01 (map $next_map); a bad checksum shows red, a map too big for the viewer a message"
