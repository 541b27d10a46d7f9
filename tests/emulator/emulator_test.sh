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
# The screenshots are compared as partitions of pixels into colours
# (emulator-compare), since the two programs turn the console's colours into
# RGB differently.
#   emulator_test.sh BIN_DIR WORK_DIR
# ZT_BLASTEM names the emulator when it is not /usr/games/blastem.
set -u
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/emulator_lib.sh"

need_programs make-sample-rom romsmith tessrin-render emulator-compare run-on-terminal
fresh_work

sample_maps
level_map() {
    "$BIN/romsmith" sample.bin -info "$1" </dev/null | sed -n 's/^MAP: *0x\([0-9A-F][0-9A-F]\)$/\1/p' | tr 'A-F' 'a-f'
}
map=$(level_map 00)
next_map=$(level_map 01)
[ -n "$map" ] && [ -n "$next_map" ] || fail "romsmith -info 00 and 01 name no map"
file="maps/map$map.zvm"
[ -f "$file" ] || fail "romsmith -all wrote no $file"
render "$file" original.png
render "maps/map$next_map.zvm" next.png

# Three squares of the first screen get other tiles: two in the sky a brick
# wall and a stone, one in the ground spikes (metatiles 0x14, 0x31 and 0x22
# of every sample theme).
squares="4 1 0x14 14 5 0x31 2 12 0x22"
put_tiles "$file" $squares
render "$file" edited.png
cp sample.bin imported.bin
(cd maps && "$BIN/romsmith" ../imported.bin -import </dev/null >import.txt) || fail "romsmith -import (see maps/import.txt)"
grep -q '^done!' maps/import.txt || fail "the import did not finish (see maps/import.txt)"

cp sample.bin bad-checksum.bin
byte=$(byte_at bad-checksum.bin $((0x18F)))
put_byte bad-checksum.bin $((0x18F)) $(((byte + 1) % 256))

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
