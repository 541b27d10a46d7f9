#!/bin/sh
# Runs one cartridge in BlastEm inside the virtual X server that xvfb-run
# started, and keeps the emulator's own screenshot (its p key) once two in a
# row agree. Screenshots of the black screen of power-on (the viewer is still
# checking the cartridge) do not count.
#   run_blastem.sh BLASTEM COMPARE ROM OUT.png FOLDER [KEY OUT.png]...
# COMPARE is emulator-compare; FOLDER holds the emulator's home with its
# configuration and takes the screenshots. Each KEY OUT.png pair presses a key
# afterwards (an X key name: Right, a, s, d...) and keeps the picture then.
# BlastEm runs through run-on-terminal (beside COMPARE): on a terminal of its
# own, in a session of its own that ends with this script.
set -u
BLASTEM=$1 COMPARE=$2 ROM=$3 OUT=$4 FOLDER=$5
TERMINAL=$(dirname "$COMPARE")/run-on-terminal
[ -x "$TERMINAL" ] || { echo "$TERMINAL is missing: build it first" >&2; exit 1; }
DEFAULT_CONFIG=/etc/blastem/default.cfg
if [ ! -r "$DEFAULT_CONFIG" ]; then
    echo "BlastEm's default configuration $DEFAULT_CONFIG is missing (package blastem)" >&2
    exit 1
fi

# A configuration of its own: BlastEm's default one with vsync on, a 3-button
# pad, and screenshots named shot.png in FOLDER. OpenGL stays on (Mesa's
# software renderer in the virtual X server): without it this BlastEm's
# screenshots hold every other line of the frame's first half only.
mkdir -p "$FOLDER/home/.config/blastem"
rm -f "$FOLDER/shot.png"
sed -e 's/^\tvsync off/\tvsync on/' \
    -e 's/^\t\t1 gamepad6\.1/\t\t1 gamepad3.1/' \
    -e "s|^\tscreenshot_path .*|\tscreenshot_path $FOLDER|" \
    -e 's|^\tscreenshot_template .*|\tscreenshot_template shot.png|' \
    "$DEFAULT_CONFIG" > "$FOLDER/home/.config/blastem/blastem.cfg"
grep -q "screenshot_path $FOLDER" "$FOLDER/home/.config/blastem/blastem.cfg" || {
    echo "BlastEm's default configuration $DEFAULT_CONFIG has no screenshot_path to set" >&2
    exit 1
}
export HOME="$FOLDER/home" SDL_AUDIODRIVER=dummy
# BlastEm shows each warning in a message box that waits for its OK button,
# running nothing meanwhile, unless its standard input and error are a
# terminal; where the X server's OpenGL cannot set the swap interval it warns
# "Failed to set vsync to on" whatever the configuration's vsync says. On a
# terminal it prints the warning (to blastem.log) and goes on.
# run-on-terminal ends BlastEm's whole process group when this script ends
# (SIGTERM, then SIGKILL) and after 150 seconds at the latest.
"$TERMINAL" 150 "$FOLDER/blastem.log" "$BLASTEM" "$ROM" &
pid=$!
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
# The emulator's window by its class: a message box has none. Asked again
# and again rather than with --sync: windows that come and go while BlastEm
# starts can end one search early, empty-handed.
win=
tries=0
while [ -z "$win" ] && [ $tries -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
    win=$(xdotool search --onlyvisible --classname '^blastem$' 2>/dev/null | head -1)
    [ -n "$win" ] || sleep 0.2
    tries=$((tries + 1))
done
if [ -z "$win" ]; then
    echo "BlastEm opened no window for $ROM; its output:" >&2
    cat "$FOLDER/blastem.log" >&2
    exit 1
fi
# settle OUT.png [AFTER.png]: screenshots until two in a row agree; the
# second is kept. After a key (AFTER.png is the picture before it) a
# screenshot counts only when it differs from that picture and is not a
# single colour, as the screen is while the viewer loads another level; when
# no new picture comes, the last screenshot is kept for the comparison to
# judge.
settle() {
    before=${2:-}
    previous=""
    n=0
    while [ $n -lt 30 ]; do
        if [ -n "$before" ] && [ $n -ge 10 ]; then
            echo "no new picture after the key: keeping the last screenshot as $1" >&2
            cp "$shot" "$1"
            return 0
        fi
        shots=$((shots + 1))
        n=$((n + 1))
        shot="$FOLDER/shot-$shots.png"
        xdotool key --window "$win" p
        tries=0
        while [ ! -s "$FOLDER/shot.png" ] && [ $tries -lt 100 ]; do
            sleep 0.05
            tries=$((tries + 1))
        done
        sleep 0.1  # the file is complete once the emulator has written it
        if [ ! -s "$FOLDER/shot.png" ]; then
            echo "BlastEm wrote no screenshot for $ROM; its output:" >&2
            cat "$FOLDER/blastem.log" >&2
            xwininfo -root -tree 2>/dev/null | grep -q '"BlastEm \(Info\|Fatal Error\)"' &&
                echo "BlastEm shows a message box waiting for its OK button" >&2
            exit 1
        fi
        mv "$FOLDER/shot.png" "$shot"
        if "$COMPARE" black "$shot" ||
            { [ -n "$before" ] && { cmp -s "$before" "$shot" || "$COMPARE" plain "$shot"; }; }; then
            previous=""
        elif [ -n "$previous" ] && cmp -s "$previous" "$shot"; then
            cp "$shot" "$1"
            return 0
        else
            previous="$shot"
        fi
        sleep 0.2
    done
    echo "BlastEm's screenshots of $ROM did not settle on a new picture ($n taken in $FOLDER)" >&2
    exit 1
}

shots=0
# The viewer draws within 2 seconds of power-on.
sleep 2
settle "$OUT"
# Then each KEY OUT.png pair: the key held for a few frames (the viewer looks
# at the pad once a frame), and the picture it leads to.
shift 5
last=$OUT
while [ $# -ge 2 ]; do
    xdotool keydown --window "$win" "$1"
    sleep 0.15
    xdotool keyup --window "$win" "$1"
    settle "$2" "$last"
    last=$2
    shift 2
done
exit 0
