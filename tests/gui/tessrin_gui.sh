#!/bin/sh
# Drives the real tessrin in a virtual X server with xdotool.
#   tessrin_gui.sh CASE BIN_DIR
# Each case starts the editor in a fresh folder holding the data files the
# editor expects next to itself, presses keys and moves the mouse the way a
# user does (keys held 100 ms: shorter taps can fall between two polls of the
# 60 Hz loop), always quits with Esc, and checks what the editor wrote with
# tessrin-gui-tool, which computes the same frame or file with the core.
set -u
CASE=$1
BIN=$(cd "$2" && pwd)
TOOL="$BIN/tessrin-gui-tool"
. "$(cd "$(dirname "$0")" && pwd)/gui_lib.sh"

fail() {
    echo "FAIL: $*" >&2
    [ -f err.txt ] && sed 's/^/  editor stderr: /' err.txt >&2
    stop_program
    exit 1
}

if [ "${TESSRIN_GUI_INNER:-}" != 1 ]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    cp "$BIN/tessrin" "$WORK/" || exit 1
    "$TOOL" files "$WORK" || exit 1
    cd "$WORK" || exit 1
    if [ "$CASE" = no_display ]; then
        # Without any X server Allegro cannot start; the editor must say so
        # and end with status 1 instead of crashing, loading errors first.
        unset DISPLAY
        timeout 20 ./tessrin map01.zvm > out.txt 2> err.txt
        status=$?
        [ $status = 1 ] || fail "exit status $status without a display"
        grep -qx 'ERROR: Could not set graphics mode!' err.txt || fail "no graphics mode message"
        grep -q 'ERROR: Could not set graphics mode!' out.txt || fail "the message is not on standard output"
        timeout 20 ./tessrin missing.zvm > out.txt 2> err.txt
        status=$?
        [ $status = 1 ] || fail "exit status $status for a missing map"
        grep -qx 'ERROR: Could not open map "missing.zvm"!' err.txt || fail "no message for the missing map"
        # Without root's rights: a read-only theme and tessrin.dat are read
        # (loading goes on to the graphics mode), a read-only map is refused
        # at start-up, since the editor could not save it.
        chmod 755 . && chown 65534:65534 map01.zvm && chmod 444 theme1.zvt tessrin.dat || fail "cannot set up the files"
        NOBODY="setpriv --reuid=65534 --regid=65534 --clear-groups"
        timeout 20 $NOBODY ./tessrin map01.zvm > out.txt 2> err.txt
        grep -qx 'ERROR: Could not set graphics mode!' err.txt || fail "a read-only theme or tessrin.dat was refused"
        chmod 444 map01.zvm
        timeout 20 $NOBODY ./tessrin map01.zvm > out.txt 2> err.txt
        grep -qx 'ERROR: Could not open map "map01.zvm"!' err.txt || fail "a read-only map was not refused"
        echo "ok: $CASE"
        exit 0
    fi
    # The scaled window needs a desktop of room: scale 2 fits, 3 does not.
    SCREEN=1024x768x24
    [ "$CASE" = scale_window ] && SCREEN=1600x1200x24
    # The emulator's case waits for BlastEm's screenshots in real time, in an
    # X server with a core font, where BlastEm's warning box could open (see
    # tests/emulator/run_blastem.sh, which avoids it).
    limit=100
    fonts=
    if [ "$CASE" = play_in_emulator ]; then
        limit=200
        fonts=" -fp $(cd "$(dirname "$0")/../emulator" && pwd)/box-fonts,built-ins"
    fi
    TESSRIN_GUI_INNER=1 timeout $limit xvfb-run -a -s "-screen 0 $SCREEN$fonts" sh "$0" "$CASE" "$BIN"
    exit $?
fi

# ---- inside the virtual X server ----

# Whatever ends this script (a failure, the time limit) ends the editor too.
trap stop_program EXIT
trap 'stop_program; exit 1' HUP INT TERM

# Starts the editor with the arguments given, in the background.
launch() {
    ./tessrin "$@" > out.txt 2> err.txt &
    PID=$!
}

start_editor() {
    launch "$@"
    sync_window 20 || fail "no Tessrin window"
    sleep 0.5
}

# After a key that may give the editor a new window (a new mode): that
# window, focused.
window_after() {  # the key
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "the editor ended on $1"
    sync_window 20 || fail "no Tessrin window after $1"
}

# Answers the editor's message box (xmessage) with Return, its button.
answer_box() {  # what the box is, for the failure message
    BOX=$(timeout 20 xdotool search --sync --onlyvisible --class xmessage | head -1)
    [ -n "$BOX" ] || fail "no $1"
    xdotool windowfocus --sync "$BOX" || fail "cannot focus the $1"
    xdotool key Return
}

press() {
    for k in "$@"; do
        xdotool key --delay 100 "$k"
        sleep 0.3
    done
}

point() {  # x y inside the window
    xdotool mousemove --window "$WID" "$1" "$2"
    sleep 0.3
}

# A left click at (x, y) whose button is held 0.4 s.
click_at() {  # x y
    point "$1" "$2"
    xdotool mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 0.4
}

# A left-button drag from (x0, y0) through (x1, y1) to (x2, y2).
drag() {  # x0 y0 x1 y1 x2 y2
    point "$1" "$2"
    xdotool mousedown 1; sleep 0.4
    xdotool mousemove --window "$WID" "$3" "$4"; sleep 0.2
    xdotool mousemove --window "$WID" "$5" "$6"; sleep 0.4
    xdotool mouseup 1; sleep 0.4
}

# A drag with Shift held at its start, from (x0, y0) to (x1, y1): selects
# the region between the two squares.
select_region() {  # x0 y0 x1 y1
    point "$1" "$2"
    xdotool keydown shift; sleep 0.2
    xdotool mousedown 1; sleep 0.8
    xdotool keyup shift
    xdotool mousemove --window "$WID" "$3" "$4"; sleep 0.4
    xdotool mouseup 1; sleep 0.4
}

# Waits for the editor to end and checks its exit status.
expect_exit() {
    await_exit 50 || fail "the editor did not end"
    [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}

# Esc leaves one layer per press (a region selection, then the tile brush
# or the fill tool) before it quits.
quit_editor() {
    for layer in 1 2 3; do
        press Escape
        sleep 0.2
        kill -0 "$PID" 2>/dev/null || break
    done
    expect_exit 0
}

# Size of a file, or nothing when it does not exist.
size_of() { [ -f "$1" ] && wc -c < "$1"; }

# Waits until the file exists and has stopped changing: F12 rewrites the shot
# in every frame while it is held.
wait_for_settled() {
    wait_for "[ -s '$1' ]" || return 1
    last=
    wait_for 'now=$(size_of "'"$1"'"); [ "$now" = "$last" ] || { last=$now; false; }' || return 1
    sleep 0.2
}

screen_shot_matches() {  # view mouse_x mouse_y [any-camera]
    rm -f dump.bmp
    press F12
    wait_for_settled dump.bmp || fail "F12 wrote no dump.bmp"
    "$TOOL" shot . dump.bmp "$@" || fail "dump.bmp is not the editor's frame ($*)"
}

# The sample cartridge as sample.bin and its maps in maps/, as romsmith -all
# writes them, in place of the test's own files (the editor finds the
# sample's theme and tessrin.dat beside the map); map is level 00's map
# (two hex digits) and file its map file.
sample_maps() {
    rm -f map01.zvm theme1.zvt tessrin.dat
    "$BIN/make-sample-rom" sample.bin > /dev/null || fail "no sample cartridge"
    map=$("$BIN/romsmith" sample.bin -info 00 < /dev/null | sed -n 's/^MAP: *0x\([0-9A-F][0-9A-F]\)$/\1/p' | tr 'A-F' 'a-f')
    [ -n "$map" ] || fail "romsmith -info 00 names no map"
    mkdir maps && (cd maps && "$BIN/romsmith" ../sample.bin -all < /dev/null > /dev/null) || fail "romsmith -all"
    file=maps/map$map.zvm
}

case "$CASE" in
input_not_installed)
    # Allegro's input installs made to fail (tessrin-fail-install, loaded
    # before Allegro): the editor names every part that failed, ends with
    # status 1 and shows no window. Without xmessage (PATH) the message goes
    # to standard output too.
    SHIM="$BIN/tessrin-fail-install.so"
    [ -f "$SHIM" ] || fail "$SHIM is missing"
    for row in "keyboard|keyboard" "mouse|mouse" "timer|timer" "keyboard mouse|keyboard and mouse" \
               "mouse timer|mouse and timer" "keyboard mouse timer|keyboard, mouse and timer"; do
        parts=${row%%|*}
        want="ERROR: Could not install ${row#*|}!"
        timeout 20 env TESSRIN_TEST_FAIL_INSTALL="$parts" LD_PRELOAD="$SHIM" PATH=/nonexistent ./tessrin map01.zvm \
            > out.txt 2> err.txt
        status=$?
        [ $status = 1 ] || fail "exit status $status when $parts failed"
        [ "$(cat err.txt)" = "$want" ] || fail "when $parts failed, standard error says: $(cat err.txt)"
        grep -qF "$want" out.txt || fail "when $parts failed, standard output says: $(cat out.txt)"
        [ -z "$(xdotool search --name '^Tessrin' 2>/dev/null)" ] || fail "a window was shown when $parts failed"
    done
    # With xmessage the message is a box that waits for the user.
    TESSRIN_TEST_FAIL_INSTALL=mouse LD_PRELOAD=$SHIM ./tessrin map01.zvm > out.txt 2> err.txt &
    PID=$!
    answer_box "message box"
    expect_exit 1
    grep -qx "ERROR: Could not install mouse!" err.txt || fail "no message on standard error"
    # Loaded but told nothing, the helper changes nothing: the editor runs.
    export LD_PRELOAD="$SHIM"
    start_editor map01.zvm
    unset LD_PRELOAD
    quit_editor
    [ ! -s err.txt ] || fail "the editor said: $(cat err.txt)"
    ;;

help_and_screen_shot)
    start_editor map01.zvm
    point 200 300
    screen_shot_matches help 200 300
    press space
    screen_shot_matches hud 200 300
    point 600 250
    screen_shot_matches hud 600 250
    quit_editor
    ;;

edit_and_save)
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    point 200 300
    press space Down Down
    screen_shot_matches hud 200 300 any-camera
    xdotool keydown Up; sleep 1.5; xdotool keyup Up; sleep 0.3
    screen_shot_matches hud 200 300
    cmp -s map01.zvm orig/map01.zvm || fail "the map changed before S"
    # Plus on square (5, 10), then a line of ROCK BLOCKs from (3, 20) to (8, 22).
    point 88 168
    press equal
    press l
    drag 56 328 100 340 136 360
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm tile+ 5 10 line 3 20 8 22 || fail "no expected map"
    cmp map01.zvm expected.zvm || fail "the saved map differs from the edits"
    quit_editor
    ;;

tile_picker_and_regions)
    # Picks tile 9A in the picker, paints a short drag with it, selects a
    # region with two blocks, copies it, scrolls two squares down with the
    # wheel, pastes it at the pointer and saves.
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    press space t
    click_at 280 264    # tile 9A: column A, row 9 of the grid at (112, 112)
    title_comes "Tessrin - TILE 9A" || fail "no tile brush in the title"
    point 40 328     # paint from square (2, 20) to (5, 20)
    xdotool mousedown 1; sleep 0.8
    xdotool mousemove --window "$WID" 88 328; sleep 0.4
    xdotool mouseup 1; sleep 0.4
    select_region 72 200 120 232   # squares (4, 12) to (7, 14): blocks at (4, 12) and (7, 12)
    press ctrl+c
    point 200 360    # view square (12, 22)
    xdotool click 5; sleep 0.3
    xdotool click 5; sleep 0.3
    press ctrl+v     # the camera went 2 squares down: map square (12, 24)
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm paint 2 20 5 20 0x9A copy 4 12 7 14 12 24 || fail "no expected map"
    "$TOOL" same map01.zvm expected.zvm || fail "the saved map differs from the edits"
    title_comes "Tessrin - map01.zvm - TILE 9A" || fail "wrong title after the save"
    quit_editor
    ;;

full_screen_switch)
    start_editor map01.zvm
    press space F4
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "the editor ended on F4"
    press F4
    window_after "switching back"
    point 200 300
    screen_shot_matches hud 200 300
    quit_editor
    ;;

missing_resource)
    rm tessrin.dat
    # With xmessage the message is a box that waits for the user.
    launch map01.zvm
    answer_box "message box"
    expect_exit 1
    grep -qx 'ERROR: File "tessrin.dat" not found!' err.txt || fail "no message on standard error"
    # Without xmessage it goes to standard output.
    PATH=/nonexistent ./tessrin map01.zvm > out.txt 2> err.txt
    [ $? = 1 ] || fail "exit status is not 1 without xmessage"
    grep -q 'ERROR: File "tessrin.dat" not found!' out.txt || fail "no message on standard output"
    # Wrong argument count: the usage text.
    launch
    answer_box "usage box"
    expect_exit 1
    grep -q 'USE 2 -> tessrin \[map.zvm\] \[theme.zvt\]' err.txt || fail "no usage text"
    # Three arguments: the usage text as well, before any file is looked at
    # (the map named here does not exist).
    PATH=/nonexistent ./tessrin missing.zvm theme1.zvt extra > out.txt 2> err.txt
    [ $? = 1 ] || fail "exit status is not 1 for three arguments"
    grep -q 'USE 1 -> tessrin \[map.zvm\]$' err.txt || fail "no usage text for three arguments"
    grep -q 'ERROR' err.txt && fail "three arguments opened a file"
    ;;

sample_round_trip)
    # The user's whole road on the sample cartridge: extract a map, open it,
    # drag the start object, edit tiles and blocks, undo, save, quit, import the
    # saved map into a copy of the cartridge.
    rm -f map01.zvm theme1.zvt tessrin.dat
    "$BIN/make-sample-rom" sample.bin > /dev/null || fail "no sample cartridge"
    "$BIN/romsmith" sample.bin -map 01 -resource < /dev/null > /dev/null || fail "extraction failed"
    theme=$(printf '%x' $(( $(od -An -tu1 -j8 -N1 map01.zvm) % 16 )))
    "$BIN/romsmith" sample.bin -theme "$theme" < /dev/null > /dev/null || fail "theme extraction failed"
    mkdir orig && cp map01.zvm tessrin.dat theme*.zvt orig/
    set -- $(od -An -tu2 -j10 -N4 map01.zvm)
    sx=$1 sy=$2
    [ "$sx" -lt 460 ] && [ "$sy" -gt 20 ] && [ "$sy" -lt 470 ] || fail "start object ($sx, $sy) is not in the first view"
    start_editor map01.zvm
    press space
    drag "$sx" $((sy - 10)) $((sx + 30)) $((sy - 20)) $((sx + 60)) $((sy - 30))
    point 40 40      # square (2, 2): Plus twice, then one U takes both back
    press equal equal u
    point 56 56      # square (3, 3): Asterisk
    press KP_Multiply
    point 72 72      # square (4, 4): Insert
    press Insert
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    quit_editor
    "$TOOL" expect orig expected.zvm start $((sx + 60)) $((sy - 20)) tile* 3 3 insert 4 4 || fail "no expected map"
    cmp map01.zvm expected.zvm || fail "the saved map differs from the edits"
    cp sample.bin imported.bin
    "$BIN/romsmith" imported.bin -import < /dev/null > import.txt || fail "the import failed"
    # The converter reads the game's original tables, which the import leaves
    # in place; the rebuilt ones are checked by the converter's own tests.
    grep -q "appending map 0x01" import.txt || fail "the import did not take the saved map"
    ;;

enemies)
    # Drags the FIRE DEMON by its label, deletes the DRAGON, adds a CRYSTAL
    # through the picker; saves, undoes all, saves, redoes all, saves.
    start_editor map01.zvm
    press space
    original=$("$TOOL" enemies map01.zvm) || fail "cannot read the enemies"
    [ "$original" = "$(printf '0 0 0 200 150\n13 0 0 40 420')" ] || fail "unexpected enemies: $original"
    edited=$(printf '0 0 0 250 180\n1 0 0 64 64')
    drag 204 153 230 170 254 183
    click_at 44 423
    press Delete
    point 72 72      # square (4, 4)
    press e Down Return
    press s
    wait_for '[ "$("$TOOL" enemies map01.zvm)" = "$edited" ]' || fail "saved enemies: $("$TOOL" enemies map01.zvm)"
    press u u u s
    wait_for '[ "$("$TOOL" enemies map01.zvm)" = "$original" ]' || fail "after undo: $("$TOOL" enemies map01.zvm)"
    press shift+u shift+u shift+u s
    wait_for '[ "$("$TOOL" enemies map01.zvm)" = "$edited" ]' || fail "after redo: $("$TOOL" enemies map01.zvm)"
    quit_editor
    ;;

label_drag_in_line_mode)
    # In line mode a press on an enemy's label selects it and a drag moves
    # it, drawing no block. The selection follows its enemy through undo:
    # with the FIRE DEMON deleted the DRAGON is first in the list and
    # selected; U brings the demon back in front of it, and Delete then
    # removes the DRAGON, not what came into its place.
    cp map01.zvm orig.zvm
    start_editor map01.zvm
    press space l
    original=$("$TOOL" enemies map01.zvm) || fail "cannot read the enemies"
    [ "$original" = "$(printf '0 0 0 200 150\n13 0 0 40 420')" ] || fail "unexpected enemies: $original"
    drag 204 153 230 170 254 183
    moved=$(printf '0 0 0 250 180\n13 0 0 40 420')
    press s
    wait_for '[ "$("$TOOL" enemies map01.zvm)" = "$moved" ]' ||
        fail "the label drag in line mode: $("$TOOL" enemies map01.zvm)"
    click_at 254 183
    press Delete
    click_at 44 423
    press u Delete s
    wait_for '[ "$("$TOOL" enemies map01.zvm)" = "0 0 0 250 180" ]' ||
        fail "the selection after undo: $("$TOOL" enemies map01.zvm)"
    "$TOOL" same map01.zvm orig.zvm 2> same.txt
    grep -q "every square is the same" same.txt || fail "the presses on labels drew: $(cat same.txt)"
    quit_editor
    ;;

undo_everything)
    # Blocks, a property, the start object and a tile, all undone with U:
    # the save then writes what a save without edits writes.
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    press space l
    drag 56 328 100 340 136 360   # a line of ROCK BLOCKs from (3, 20) to (8, 22)
    point 120 200     # the PRIZE BLOCK at (7, 12): its type goes up by one
    press equal
    drag 100 90 130 120 160 150   # the start object, dragged by (60, 60)
    point 40 40       # the tile at (2, 2)
    press equal
    title_comes "Tessrin - map01.zvm *" || fail "no unsaved mark in the title"
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig edited.zvm line 3 20 8 22 prop+ 7 12 start 160 160 tile+ 2 2 || fail "no expected map"
    cmp map01.zvm edited.zvm || fail "the saved map differs from the edits"
    cp orig/map01.zvm map01.zvm
    point 470 470
    press u u u u
    # Undone back past the save: unsaved again.
    title_comes "Tessrin - map01.zvm *" || fail "no unsaved mark after undoing"
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm || fail "no expected map"
    cmp map01.zvm expected.zvm || fail "the saved map is not the unedited one"
    title_comes "Tessrin - map01.zvm" || fail "the title marks changes after the save"
    quit_editor
    ;;

quick_hands)
    # Instant clicks (press and release between two frames), chords whose
    # modifier is released first, and a paint stroke that ends over the side
    # panel. The map's square (x, y) holds tile (60 y + x) mod 256.
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    press space
    click_square() {  # button x y: an instant click on view square (x, y)
        xdotool mousemove --window "$WID" $(($2 * 16 + 8)) $(($3 * 16 + 8)); sleep 0.2
        xdotool click "$1"; sleep 0.2
    }
    for sq in "2 2 7A" "3 2 7B" "10 5 36" "1 1 3D" "20 10 6C" "7 3 BB"; do
        set -- $sq
        click_square 3 "$1" "$2"
        title_is "Tessrin - TILE $3"
    done
    click_square 1 4 20      # paints square (4, 20) with tile BB
    title_is "Tessrin - map01.zvm * - TILE BB"
    # A stroke from square (6, 20) released over palette entry 3: it paints
    # its square and chooses no block brush.
    point 104 328
    xdotool mousedown 1; sleep 0.4
    xdotool mousemove --window "$WID" 500 185; sleep 0.4
    xdotool mouseup 1; sleep 0.4
    title_is "Tessrin - map01.zvm * - TILE BB"
    # Ctrl + an arrow, Ctrl released first: one square, shown by the tile the
    # eyedropper takes at view square (0, 0).
    xdotool key --delay 150 ctrl+Right; sleep 0.4
    click_square 3 0 0
    title_is "Tessrin - map01.zvm * - TILE 01"
    xdotool key --delay 150 ctrl+Down; sleep 0.4
    click_square 3 0 0
    title_is "Tessrin - map01.zvm * - TILE 3D"
    # U undoes the stroke; Shift + U with Shift released before U redoes it
    # and undoes nothing.
    press u
    xdotool keydown shift; sleep 0.1; xdotool keydown u; sleep 0.1
    xdotool keyup shift; sleep 0.4; xdotool keyup u; sleep 0.3
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm paint 4 20 4 20 0xBB paint 6 20 6 20 0xBB || fail "no expected map"
    "$TOOL" same map01.zvm expected.zvm || fail "the saved map differs from the edits"
    quit_editor
    ;;

outside_the_map)
    # On a 1 x 1-screen map (14 rows, 224 pixels) a right click below the last
    # row or right of the last column takes no tile; one on the map does.
    start_editor small.zvm
    press space
    for at in "100 300" "100 232" "400 100" "470 470"; do
        set -- $at
        point "$1" "$2"
        xdotool click 3; sleep 0.3
    done
    sleep 0.3
    [ "$(xdotool getwindowname "$WID")" = "Tessrin" ] || fail "a click outside the map took a tile: $(xdotool getwindowname "$WID")"
    point 56 216     # square (3, 13): tile 263 mod 256
    xdotool click 3
    title_comes "Tessrin - TILE 07" || fail "the click on the map took no tile"
    quit_editor
    ;;

help_newer_keys)
    # With the help screen shown the newer keys and mouse actions change
    # nothing; S, which the editor always had, still saves.
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    point 200 300
    xdotool click 3; sleep 0.2
    xdotool click 1; sleep 0.2
    xdotool click 5; sleep 0.2
    xdotool keydown shift; xdotool click 5; xdotool keyup shift; sleep 0.2
    point 100 100
    xdotool keydown shift; sleep 0.1; xdotool mousedown 1; sleep 0.5
    xdotool mousemove --window "$WID" 200 200; sleep 0.3; xdotool mouseup 1; xdotool keyup shift; sleep 0.2
    press ctrl+c t ctrl+v ctrl+x shift+u F6
    xdotool key --delay 150 ctrl+Down; sleep 0.3
    point 200 300
    screen_shot_matches help 200 300
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm || fail "no expected map"
    "$TOOL" same map01.zvm expected.zvm || fail "the help screen let an edit through"
    # The help is still up, and the title says how to turn its pages and
    # close it; once closed the title names the saved map.
    help_title="Tessrin - HELP PAGE 1 OF 2 - PAGE DOWN AND PAGE UP TURN PAGES, SPACE CLOSES HELP"
    [ "$(xdotool getwindowname "$WID")" = "$help_title" ] || fail "title $(xdotool getwindowname "$WID")"
    press Next
    title_comes "Tessrin - HELP PAGE 2 OF 2 - PAGE DOWN AND PAGE UP TURN PAGES, SPACE CLOSES HELP" ||
        fail "no page 2 in the title: $(xdotool getwindowname "$WID")"
    press space
    title_comes "Tessrin - map01.zvm" || fail "title $(xdotool getwindowname "$WID")"
    quit_editor
    ;;

unsaved_changes)
    # Esc with unsaved edits asks instead of quitting; a second Esc stays, D
    # quits without saving. The window's close button asks the same way.
    cp map01.zvm orig.zvm
    # The editor on map01 with one unsaved edit: Plus on square (2, 2).
    start_edited() {
        start_editor map01.zvm
        press space
        point 40 40
        press equal
        title_comes "Tessrin - map01.zvm *" || fail "no unsaved mark in the title"
    }
    start_edited
    press Escape
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "Esc quit with unsaved changes"
    press Escape
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "Esc in the box quit"
    press Escape
    sleep 1
    press d
    expect_exit 0
    cmp -s map01.zvm orig.zvm || fail "quitting without saving changed the map"

    start_edited
    "$BIN/tessrin-close-window" "$WID" || fail "cannot send the close request"
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "the close button quit with unsaved changes"
    "$BIN/tessrin-close-window" "$WID" || fail "cannot send the close request"
    expect_exit 0
    cmp -s map01.zvm orig.zvm || fail "closing without saving changed the map"

    # With nothing unsaved the close button quits at once.
    start_editor map01.zvm
    "$BIN/tessrin-close-window" "$WID" || fail "cannot send the close request"
    expect_exit 0
    ;;

outputs_not_files)
    # A FIFO put in the place of the open map, and one named like the screen
    # shot: S and F12 refuse them by name at once (opening one to write would
    # stop the editor), and the work is saved once the map file is back.
    mkdir orig && cp map01.zvm tessrin.dat theme1.zvt orig/
    start_editor map01.zvm
    mv map01.zvm kept.zvm && mkfifo map01.zvm dump.bmp
    dismiss_box() {  # expected message
        answer_box "message box for: $1"
        sleep 0.5
        grep -qF "$1" err.txt || fail "no message: $1"
        xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
    }
    point 88 168
    press equal s
    dismiss_box 'ERROR: Could not save map "map01.zvm": a FIFO, not a file'
    press F12
    dismiss_box 'ERROR: Could not save the screen shot "dump.bmp": a FIFO, not a file'
    [ -p map01.zvm ] && [ -p dump.bmp ] || fail "a FIFO was replaced"
    rm map01.zvm && mv kept.zvm map01.zvm
    press s
    wait_for '! cmp -s map01.zvm orig/map01.zvm' || fail "S saved nothing once the map was back"
    "$TOOL" expect orig expected.zvm tile+ 5 10 || fail "no expected map"
    cmp map01.zvm expected.zvm || fail "the saved map lost the edit"
    quit_editor
    ;;

scale_window)
    # Other command lines of three or four arguments: the usage text, before
    # any file is looked at.
    for args in "-scale 5 missing.zvm" "-scale 0 missing.zvm theme1.zvt" "-zoom 2 missing.zvm" \
                "missing.zvm -scale 2" "-scale 2 missing.zvm theme1.zvt extra"; do
        PATH=/nonexistent ./tessrin $args > out.txt 2> err.txt
        [ $? = 1 ] || fail "exit status is not 1 for: $args"
        grep -q 'USE 1 -> tessrin \[map.zvm\]$' err.txt || fail "no usage text for: $args"
        grep -q 'ERROR' err.txt && fail "a file was opened for: $args"
    done
    window_size_is() {
        want=$1
        wait_for '[ "$(xdotool getwindowgeometry "$WID" | sed -n "s/.*Geometry: //p")" = "$want" ]' ||
            fail "window $(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'), expected $want"
    }
    # The help screen as the window shows it at scale 1, then at scale 2:
    # there every pixel is a 2 x 2 block of the same colour.
    start_editor map01.zvm
    point 200 300
    sleep 0.5
    import -window "$WID" one.png || fail "no picture of the scale 1 window"
    quit_editor
    start_editor -scale 2 map01.zvm
    window_size_is 1280x960
    point 400 600
    sleep 0.5
    import -window "$WID" two.png || fail "no picture of the scale 2 window"
    convert one.png -scale 200% doubled.png
    differ=$(compare -metric AE two.png doubled.png null: 2>&1)
    [ "$differ" = 0 ] || fail "the scale 2 window differs from the doubled scale 1 picture in $differ pixels"
    # F12 writes the 640 x 480 picture, the pointer mapped back onto it, the
    # panel naming the scale.
    press space
    point 400 600
    screen_shot_matches hud 200 300 scale 2
    # F3: the next scale that fits the 1600 x 1200 desktop is none, so 1; then 2 again.
    press F3
    window_after F3
    window_size_is 640x480
    press F3
    window_after F3
    window_size_is 1280x960
    # Full screen and back at scale 2.
    press F4
    sleep 1
    kill -0 "$PID" 2>/dev/null || fail "the editor ended on F4 at scale 2"
    press F4
    window_after F4
    window_size_is 1280x960
    point 400 600
    screen_shot_matches hud 200 300 scale 2
    quit_editor
    # Scale 4 does not fit the desktop: the largest that does.
    start_editor -scale 4 map01.zvm theme1.zvt
    window_size_is 1280x960
    quit_editor
    ;;

overview_click)
    # M, then a click on square (45, 30) of the 60 x 42-square map, drawn at
    # 8 pixels a square from (0, 72): the view centred on it as far as the
    # map allows, camera (30, 12). M and Esc close it without moving.
    start_editor map01.zvm
    press space
    point 100 100
    press m m
    screen_shot_matches hud 100 100
    press m Escape
    sleep 0.5
    kill -0 "$PID" 2>/dev/null || fail "the Esc that closed the overview quit"
    screen_shot_matches hud 100 100
    press m
    point 364 316
    xdotool click 1; sleep 0.4
    screen_shot_matches hud 364 316 camera 30 12
    quit_editor
    ;;

play_in_emulator)
    # F5 on level 00's map of the sample, in a folder romsmith -all filled:
    # a tile picked in the picker is painted in the sky, F5 saves the map,
    # imports the folder into play.bin and starts the emulator named by
    # TESSRIN_EMULATOR: a script that runs BlastEm on play.bin with the
    # emulator test's own configuration and keeps its screenshot, which must
    # show the edited first screen as tessrin-render draws it.
    BLASTEM=${ZT_BLASTEM:-/usr/games/blastem}
    [ -x "$BLASTEM" ] || fail "the emulator $BLASTEM is missing: install the Debian package blastem (scripts/install-deps does)"
    RUN_BLASTEM=$(cd "$(dirname "$0")/../emulator" && pwd)/run_blastem.sh
    compare() { "$BIN/emulator-compare" "$@" || fail "emulator-compare $*"; }
    sample_maps
    "$BIN/tessrin-render" -blocks 0 -noobjects -folder maps -o original.png "$file" > /dev/null || fail "tessrin-render"
    here=$(pwd)
    cat > emulator.sh <<EOF || fail "cannot write emulator.sh"
#!/bin/sh
printf '%s' "\$*" > '$here/emulator-arguments'
sh '$RUN_BLASTEM' '$BLASTEM' '$BIN/emulator-compare' "\$1" '$here/shot.png' '$here/emulator' > '$here/emulator.log' 2>&1
echo \$? > '$here/emulator-status'
EOF
    chmod 755 emulator.sh
    export TESSRIN_EMULATOR="$here/emulator.sh"
    start_editor "$file"
    press space t
    click_at 184 136    # tile 14 (a brick wall in every sample theme): column 4, row 1 of the grid at (112, 112)
    click_at 72 24      # paints square (4, 1), in the sky
    title_comes "Tessrin - map$map.zvm * - TILE 14" || fail "no edit in the title"
    import -window "$WID" before.ppm || fail "cannot capture the window"
    press F5
    import -window "$WID" message.ppm || fail "cannot capture the window"
    cmp -s before.ppm message.ppm && fail "no message line after F5"
    # The save's own change of the title, while the emulator runs on its own.
    title_comes "Tessrin - map$map.zvm - TILE 14" || fail "F5 did not save"
    [ "$(tile_at "$file" 4 1)" = 14 ] || fail "the saved map lacks tile 14 at (4, 1)"
    i=0
    while [ ! -s emulator-status ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done
    [ "$(cat emulator-status 2>/dev/null)" = 0 ] || { sed 's/^/  emulator: /' emulator.log >&2; fail "no screenshot from the emulator"; }
    [ "$(cat emulator-arguments)" = "$here/maps/play.bin" ] || fail "the emulator was started with: $(cat emulator-arguments)"
    "$BIN/tessrin-render" -blocks 0 -noobjects -folder maps -o edited.png "$file" > /dev/null || fail "tessrin-render"
    compare differs original.png edited.png 4 1
    compare same edited.png shot.png
    compare square edited.png shot.png 4 1
    # Without input the message goes after its three seconds.
    sleep 3
    import -window "$WID" after.ppm || fail "cannot capture the window"
    cmp -s before.ppm after.ppm || fail "the message line stayed"
    xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
    quit_editor
    ;;

level_properties)
    # F6 on level 00's map of the sample makes it one screen wider; a tile is
    # painted in the new screen, S saves, and F5 with a stand-in emulator
    # (a script that keeps the ROM it is given) makes play.bin, which holds
    # the new width and starts at level 00.
    sample_maps
    width=$(byte_at "$file" 6)
    here=$(pwd)
    printf '#!/bin/sh\ncp "$1" "%s/played.bin"\n: > "%s/emulator-done"\n' "$here" "$here" > emulator.sh ||
        fail "cannot write emulator.sh"
    chmod 755 emulator.sh
    export TESSRIN_EMULATOR="$here/emulator.sh"
    start_editor "$file"
    press space F6 Right Return
    title_comes "Tessrin - map$map.zvm *" || fail "F6 made no change"
    # To the new screen: the camera stops at the map's right edge.
    xdotool keydown Right; sleep 2; xdotool keyup Right; sleep 0.3
    press t
    click_at 184 136    # tile 14 in the picker
    click_at 248 24     # view square (15, 1): 15 columns before the right edge, in the new screen
    press s
    title_comes "Tessrin - map$map.zvm - TILE 14" || fail "S did not save"
    [ "$(byte_at "$file" 6)" = $((width + 1)) ] || fail "the saved map is not one screen wider"
    [ "$(tile_at "$file" $(((width + 1) * 20 - 15)) 1)" = 14 ] || fail "the saved map lacks tile 14 in the new screen"
    press F5
    wait_for '[ -f emulator-done ]' || fail "the emulator was not started"
    # play.bin is the play-test's import of the saved folder, starting at
    # level 00, and holds the new width.
    cp sample.bin expected.bin
    [ "$("$BIN/emulator-level-tool" play-import expected.bin maps $map)" = 00 ] || fail "level 00 does not play map $map"
    cmp -s expected.bin maps/play.bin || fail "play.bin is not the folder's import"
    cmp -s played.bin maps/play.bin || fail "the emulator was given another ROM"
    [ "$(od -An -tx1 -j$((0x100000)) -N4 maps/play.bin | tr -d ' ')" = 00000000 ] || fail "play.bin does not start at level 00"
    quit_editor
    ;;

fill_and_map_moves)
    # Ctrl+Page Up on the first map stays; Ctrl+Page Down opens map02, where
    # F and a click fill the left part with the picked tile; Ctrl+Page Up
    # then asks about the unsaved fill, and S saves it and goes back.
    "$TOOL" maps . || fail "no second map"
    mkdir orig && cp map01.zvm map02.zvm tessrin.dat theme1.zvt theme2.zvt orig/
    start_editor map01.zvm
    press space ctrl+Prior
    sleep 0.5
    title_is "Tessrin"
    press ctrl+Next
    title_is "Tessrin - map02.zvm"
    point 168 8       # square (10, 0): the wall's tile 07
    xdotool click 3; sleep 0.3
    press f
    title_is "Tessrin - map02.zvm - TILE 07 - FILL"
    point 40 40       # square (2, 2): tile 05, the left part
    xdotool click 1; sleep 0.3
    title_is "Tessrin - map02.zvm * - TILE 07 - FILL"
    press ctrl+Prior
    sleep 0.5
    title_is "Tessrin - map02.zvm * - TILE 07 - FILL"
    press s
    title_is "Tessrin - map01.zvm - TILE 07 - FILL"
    "$TOOL" expect orig expected.zvm map map02.zvm tiles 0 0 9 13 0x07 || fail "no expected map"
    "$TOOL" same map02.zvm expected.zvm || fail "the saved map differs from the fill"
    cmp -s map01.zvm orig/map01.zvm || fail "map01 changed"
    quit_editor
    ;;

clip_across_runs)
    # Ctrl+C in map01, quit; a new run on map02 pastes it with Ctrl+V.
    "$TOOL" maps . || fail "no second map"
    mkdir orig && cp map01.zvm map02.zvm tessrin.dat theme1.zvt theme2.zvt orig/
    start_editor map01.zvm
    press space
    select_region 72 200 120 232   # squares (4, 12) to (7, 14): blocks at (4, 12) and (7, 12)
    press ctrl+c
    wait_for '[ -s tessrin.clip ]' || fail "Ctrl+C wrote no tessrin.clip"
    quit_editor
    start_editor map02.zvm
    press space
    point 200 40     # view square (12, 2)
    press ctrl+v s
    wait_for '! cmp -s map02.zvm orig/map02.zvm' || fail "S saved nothing"
    "$TOOL" expect orig expected.zvm map map02.zvm copyfrom map01.zvm 4 12 7 14 12 2 || fail "no expected map"
    "$TOOL" same map02.zvm expected.zvm || fail "the saved map differs from the paste"
    cmp -s map01.zvm orig/map01.zvm || fail "map01 changed"
    quit_editor
    ;;

*)
    fail "unknown case $CASE"
    ;;
esac
echo "ok: $CASE"
