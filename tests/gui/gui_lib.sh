# What the tests that drive the editor in a virtual X server with xdotool
# share, sourced by tessrin_gui.sh and tests/windows/gui_test_wine.sh. Each
# defines fail (MESSAGE...), which ends the test; the editor's process is
# PID and its window WID. WHO, where set, names the build in the messages.

# Waits up to 20 s for a shell condition, so a slow machine only makes the
# test slower, never wrong.
wait_for() {
    i=0
    while ! eval "$1"; do
        [ $i -ge 200 ] && return 1
        sleep 0.1
        i=$((i + 1))
    done
}

# await_exit TENTHS: waits up to TENTHS tenths of a second for the program
# PID to end, then sets status to its exit status and empties PID; fails
# (returns 1) while it still runs.
await_exit() {
    i=0
    while kill -0 "$PID" 2>/dev/null && [ $i -lt "$1" ]; do sleep 0.1; i=$((i + 1)); done
    kill -0 "$PID" 2>/dev/null && return 1
    wait "$PID"
    status=$?
    PID=
}

# Ends a program the test left running. Once its X server is gone, Allegro's
# exit can hang for good, so a polite request is followed by a hard one.
stop_program() {
    [ -n "${PID:-}" ] || return 0
    kill "$PID" 2>/dev/null
    await_exit 30 || kill -9 "$PID" 2>/dev/null
    PID=
}

# find_window SECONDS: WID becomes the editor's window, asked for again and
# again (every half second, as xdotool search --sync asks) until it shows,
# for up to SECONDS seconds while the program PID runs: wine makes and drops
# windows while a program starts, and a search that meets one going away
# finds nothing. The title is matched by its beginning: after "Tessrin" it
# names the map, the brush or the help page. Returns 1 when the program
# ended, 2 when no window came in time.
find_window() {
    i=0
    while :; do
        WID=$(xdotool search --onlyvisible --name '^Tessrin' 2>/dev/null | head -1)
        [ -n "$WID" ] && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        [ $i -lt $(($1 * 2)) ] || return 2
        sleep 0.5
        i=$((i + 1))
    done
}

# sync_window SECONDS: on X11 without wine, WID becomes the editor's window,
# focused: one xdotool waits for it and one gives it the focus. Searches and
# focus requests sent again and again while Allegro is still setting its
# mode up can make that fail under load (the editor then reports no
# graphics mode), so the native tests ask once each. Returns 1 when no
# window came or it could not be focused.
sync_window() {
    WID=$(timeout "$1" xdotool search --sync --onlyvisible --name '^Tessrin' | head -1)
    [ -n "$WID" ] && xdotool windowfocus --sync "$WID"
}

# focus_window WINDOW: gives the window the keyboard focus and waits until it
# has it (there is no window manager to give it). Keys go to the window that
# has the focus.
focus_window() {
    focus=$1
    wait_for 'xdotool windowfocus "$focus" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$focus" ]'
}

# title_comes TITLE: waits until the editor's window has the title.
title_comes() {
    want=$1
    wait_for '[ "$(xdotool getwindowname "$WID")" = "$want" ]'
}

title_is() {
    title_comes "$1" || fail "${WHO:+$WHO: }title \"$(xdotool getwindowname "$WID")\", expected \"$1\""
}

# The tile of square (x, y) in a map file of either header form, in hex: the
# tile layout's offset is at byte 18, the width in screens at byte 6.
byte_at() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }
tile_at() {  # file x y
    tiles=$(($(byte_at "$1" 18) + 256 * $(byte_at "$1" 19)))
    printf '%02X' "$(byte_at "$1" $((tiles + $3 * 20 * $(byte_at "$1" 6) + $2)))"
}
