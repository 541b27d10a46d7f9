#!/bin/sh
# The virtual X server the emulator tests use makes BlastEm show its warning
# box when BlastEm is started without a terminal, as from a desktop: the box
# "BlastEm Info" opens and the emulator waits for its OK button, taking no
# screenshot. The emulator tests therefore meet the box unless they avoid it,
# and run_blastem.sh avoids it: on a terminal (run-on-terminal) the same
# emulator, in the same X server, takes its screenshot with no box.
#   message_box_test.sh BIN_DIR WORK_DIR
# ZT_BLASTEM names the emulator when it is not /usr/games/blastem.
set -u
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/emulator_lib.sh"

need_programs make-sample-rom emulator-compare run-on-terminal
command -v xwininfo >/dev/null || fail "xwininfo is missing: install the Debian package x11-utils (scripts/install-deps does)"

if [ "${MESSAGE_BOX_INNER:-}" != 1 ]; then
    fresh_work
    "$BIN/make-sample-rom" sample.bin >/dev/null || fail "make-sample-rom"
    MESSAGE_BOX_INNER=1
    export MESSAGE_BOX_INNER
    in_x_server 120 sh "$0" "$BIN" "$WORK"
    exit $?
fi

# ---- inside the virtual X server ----
cd "$WORK" || exit 1
# The box's window, found by its title with xwininfo: xdotool cannot read
# titles of the type SDL's message box gives them.
box_window() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "BlastEm Info".*/\1/p' | head -1
}

# 1. Without a terminal: the box opens and BlastEm's own window takes no
#    screenshot while it waits.
mkdir -p plain/home/.config/blastem
sed -e "s|^\tscreenshot_path .*|\tscreenshot_path $WORK/plain|" \
    -e 's|^\tscreenshot_template .*|\tscreenshot_template shot.png|' \
    /etc/blastem/default.cfg > plain/home/.config/blastem/blastem.cfg
HOME=$WORK/plain/home SDL_AUDIODRIVER=dummy "$BIN/run-on-terminal" -plain 100 plain/blastem.log "$BLASTEM" sample.bin &
running=$!
i=0
box=
while [ -z "$box" ] && [ $i -lt 300 ]; do
    sleep 0.1
    i=$((i + 1))
    box=$(box_window)
done
[ -n "$box" ] || fail "BlastEm without a terminal showed no message box here; its output: $(cat plain/blastem.log)"
grep -q 'Failed to set vsync' plain/blastem.log || fail "the box is not the vsync warning; BlastEm's output: $(cat plain/blastem.log)"
xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "BlastEm's box is not shown"
win=$(xdotool search --onlyvisible --classname '^blastem$' | head -1)
[ -n "$win" ] || fail "no BlastEm window behind the box"
sleep 1
xdotool key --window "$win" p
sleep 2
[ -e plain/shot.png ] && fail "BlastEm took a screenshot while its box waited"
end_running
[ -z "$(box_window)$(xdotool search --classname '^blastem$' 2>/dev/null)" ] || fail "BlastEm's windows stayed after it was ended"

# 2. The emulator tests' way, on a terminal: no box, the screenshot comes.
sh "$HERE/run_blastem.sh" "$BLASTEM" "$BIN/emulator-compare" "$WORK/sample.bin" "$WORK/shot.png" "$WORK/terminal" ||
    fail "no screenshot through run_blastem.sh (see $WORK/terminal)"
grep -q 'Failed to set vsync' terminal/blastem.log ||
    echo "note: BlastEm set the swap interval here; it printed no vsync warning" >&2
echo "without a terminal BlastEm waits on its box \"BlastEm Info\"; run_blastem.sh, on a terminal, gets its screenshot"
