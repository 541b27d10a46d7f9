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
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/emulator_lib.sh"

need_programs make-sample-rom romsmith tessrin-render emulator-compare emulator-level-tool run-on-terminal
fresh_work

sample_maps
# The first level that plays a map of one screen: "LL  NAME  map MM  1 x 1 screens  THEME".
set -- $("$BIN/romsmith" sample.bin -levels </dev/null |
    sed -n 's/^\([0-9A-F][0-9A-F]\)  .*  map \([0-9A-F][0-9A-F]\)  1 x 1 screens .*$/\1 \2/p' | head -1)
[ $# -eq 2 ] || fail "romsmith -levels names no level whose map is 1 x 1 screens"
level=$1
map=$(echo "$2" | tr 'A-F' 'a-f')
[ "$level" != 00 ] || fail "level 00 plays the 1 x 1 map: the test needs another level to start at"
file="maps/map$map.zvm"
[ -f "$file" ] || fail "romsmith -all wrote no $file"

"$BIN/emulator-level-tool" resize "$file" 2 1 0 || fail "cannot resize $file"
[ "$(byte_at "$file" 6)" = 2 ] || fail "$file is not 2 screens wide after the resize"
render "$file" resized.png
# Column 20, the new screen's first: a brick wall, a stone and spikes
# (metatiles 0x14, 0x31 and 0x22 of every sample theme).
put_tiles "$file" 20 1 0x14 20 5 0x31 20 12 0x22
render "$file" edited.png

cp sample.bin play.bin
started=$("$BIN/emulator-level-tool" play-import play.bin maps "$map") || fail "the play-test's import failed"
[ "$started" = "$level" ] || fail "the import starts at level $started, not at level $level, the first to play map $map"

emulate play.bin start.png Right right.png

# The viewer starts at the level: its first screen, not level 00's.
compare same edited.png start.png
# One square to the right: the new screen's first column shows its new tiles.
compare same edited.png right.png 1 0
if "$BIN/emulator-compare" same resized.png right.png 1 0 2>/dev/null; then
    fail "right.png looks the same without the three new tiles: the test needs tiles that change the picture"
fi
echo "level $level (map $map, made 2 x 1 screens) starts the viewer and scrolls into its new screen as the editor draws it"
