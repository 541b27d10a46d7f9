#!/bin/sh
# tessrin.exe under wine in a virtual X server (no window manager), driven
# with xdotool as a user would, and the Linux tessrin given the same input in
# the same server: a key (F11) changes the picture, a held right press picks
# the tile of a square, a held left press paints it, an instant click (press
# and release together, as a touchpad tap sends them) paints too, S saves,
# and the map tessrin.exe saved equals the one the Linux build saved. Then F5
# in tessrin.exe plays the map with a stand-in emulator (argv-recorder.exe)
# in a folder whose name holds what a shell or cmd.exe would act on.
#   gui_test_wine.sh WINDOWS_BIN_DIR LINUX_BIN_DIR
# Every wine process of the test's prefix and the X server end with it, also
# when it fails.
set -u
WBIN=$(cd "$1" && pwd)
BIN=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../gui/gui_lib.sh"
# A prefix of its own: wine ties a prefix's desktop to the X server it was
# started on, and the test ends every process of it.
WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/zorvan-tools/wine-gui
export WINEPREFIX

end_wine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }

if [ "${WINE_GUI_INNER:-}" != 1 ]; then
    T=$(mktemp -d)
    trap 'end_wine; rm -rf "$T"' EXIT
    trap 'exit 1' HUP INT TERM
    cd "$T" || exit 1
    WINE_GUI_INNER=1 timeout 280 xvfb-run -a -s "-screen 0 1024x768x24" sh "$HERE/$(basename "$0")" "$WBIN" "$BIN"
    exit $?
fi

# ---- inside the virtual X server, in the test's own folder ----

T=$(pwd)
PID=
trap 'stop_program; end_wine' EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -f err.txt ] && sed 's/^/  program stderr: /' err.txt >&2
    exit 1
}

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

press() {
    for k in "$@"; do
        xdotool key --delay 100 "$k"
        sleep 0.4
    done
}

# The middle of view square (x, y); the camera starts at square (0, 0).
point_at() {  # x y
    xdotool mousemove --window "$WID" $(($1 * 16 + 8)) $(($2 * 16 + 8))
    sleep 0.4
}

shoot() { import -window "$WID" -depth 8 "ppm:$1" 2>/dev/null || fail "$WHO: cannot capture the window"; }

# Squares of the map's first screen: the tile of PICK is painted on PAINT
# with a held press and on TAP with an instant click. The sample's map01
# differs there.
PICK="3 2"
PAINT="9 4"
TAP="12 7"

# Drives the editor started in the current folder by the command given, up to
# and including S; leaves PID and WID set.
drive() {  # command...
    "$@" map01.zvm > out.txt 2> err.txt &
    PID=$!
    find_window 60
    case $? in
    1) fail "$WHO: the editor ended" ;;
    2) fail "$WHO: no Tessrin window" ;;
    esac
    focus_window "$WID" || fail "$WHO: the window does not take the focus"
    # The first picture is there: more than one colour, and two captures
    # half a second apart agree.
    shoot help.ppm
    wait_for 'sleep 0.4; shoot now.ppm; cmp -s now.ppm help.ppm && [ "$(identify -format %k now.ppm)" -gt 1 ] ||
        { mv now.ppm help.ppm; false; }' || fail "$WHO: the picture does not settle"
    # Wine hands a window its keys a moment after it has the focus: Space,
    # which only closes the help screen, is pressed until the help goes.
    n=0
    while :; do
        press space
        shoot hud.ppm
        cmp -s hud.ppm help.ppm || break
        n=$((n + 1))
        [ $n -lt 10 ] || fail "$WHO: Space does not close the help screen"
    done
    press F11
    shoot no-hud.ppm
    cmp -s hud.ppm no-hud.ppm && fail "$WHO: F11 did not change the picture"
    press F11
    tile=$(tile_at map01.zvm $PICK)
    point_at $PICK
    xdotool mousedown 3; sleep 0.4; xdotool mouseup 3; sleep 0.4
    title_is "Tessrin - TILE $tile"
    point_at $PAINT
    xdotool mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 0.4
    title_is "Tessrin - map01.zvm * - TILE $tile"
    point_at $TAP
    xdotool click 1; sleep 0.4
    cp map01.zvm before-s.zvm
    press s
    title_is "Tessrin - map01.zvm - TILE $tile"
    wait_for '! cmp -s map01.zvm before-s.zvm' || fail "$WHO: S saved nothing"
    for square in "$PAINT" "$TAP"; do
        [ "$(tile_at map01.zvm $square)" = "$tile" ] || fail "$WHO: square ($square) does not hold tile $tile"
    done
}

# Esc leaves one layer per press: the first puts the picked tile brush away,
# the next ends the editor (the map was saved, so no box asks).
quit() {
    for layer in 1 2 3; do
        kill -0 "$PID" 2>/dev/null || break
        xdotool key --delay 100 Escape
        sleep 0.5
    done
    await_exit 100 || fail "$WHO: Esc did not end the editor"
    [ "$status" = 0 ] || fail "$WHO: exit status $status"
}

# The sample's maps, written by each build's romsmith into a folder of its
# own; the Windows folder's name holds a quote, a semicolon, $( ), &, %...%,
# ^ and parentheses.
"$BIN/make-sample-rom" zorvan.bin > /dev/null || fail "make-sample-rom"
WDIR="$(pwd)/it's my maps; \$(touch pwned) & %PATH% ^ (1)"
mkdir linux emu ref "$WDIR" || fail "cannot make the folders"
(cd linux && "$BIN/romsmith" ../zorvan.bin -all < /dev/null > /dev/null) || fail "romsmith -all"
(cd "$WDIR" && sh "$HERE/wine-run.sh" "$WBIN/romsmith.exe" ../zorvan.bin -all < /dev/null > /dev/null 2>&1) ||
    fail "romsmith.exe -all"
for f in linux/*.zvm linux/*.zvt linux/tessrin.dat; do
    cmp -s "$f" "$WDIR/$(basename "$f")" || fail "romsmith.exe -all wrote $(basename "$f") unlike romsmith -all"
done
cp linux/map01.zvm original.zvm
[ "$(tile_at original.zvm $PICK)" != "$(tile_at original.zvm $PAINT)" ] &&
    [ "$(tile_at original.zvm $PICK)" != "$(tile_at original.zvm $TAP)" ] ||
    fail "the sample's map01 has the picked tile where the test paints it"
cp "$BIN/tessrin" linux/
cp "$WBIN/tessrin.exe" "$WDIR/"
cp "$WBIN/argv-recorder.exe" "emu/stand in.exe"

WHO="tessrin"
cd "$T/linux" || fail "cannot enter the Linux maps folder"
drive ./tessrin
quit

WHO="tessrin.exe"
cd "$WDIR" || fail "cannot enter the maps folder"
TESSRIN_EMULATOR=$(windows_path "$T/emu/stand in.exe")
export TESSRIN_EMULATOR
drive sh "$HERE/wine-run.sh" ./tessrin.exe
cmp map01.zvm "$T/linux/map01.zvm" || fail "tessrin.exe saved a map unlike the Linux build's"

# F5: the map is saved already; play.bin is the play-test's import of the
# folder into a copy of the ROM (as romsmith -import makes it, but starting at
# the first level that plays map 01), and the stand-in emulator gets its path
# as its one argument.
press F5
wait_for '[ -e "$T/emu/args.txt" ]' || fail "F5 did not start the stand-in emulator"
expected=$(printf '1\n%s\\play.bin' "$(windows_path "$WDIR")")
[ "$(tr -d '\r' < "$T/emu/args.txt")" = "$expected" ] || fail "the stand-in got: $(cat "$T/emu/args.txt")"
cp "$T/zorvan.bin" "$T/ref/zorvan.bin"
cp "$T"/linux/map*.zvm "$T/ref/"
"$BIN/emulator-level-tool" play-import "$T/ref/zorvan.bin" "$T/ref" 01 > /dev/null || fail "the play-test's import"
cmp -s play.bin "$T/ref/zorvan.bin" || fail "play.bin is not the play-test's import of the folder"
cmp -s "$T/emu/played.bin" play.bin || fail "the stand-in did not get play.bin"
[ ! -e pwned ] && [ ! -e "$T/pwned" ] || fail "a character of the path ran a command"
quit
echo "ok: tessrin.exe takes keys and the mouse under wine"
