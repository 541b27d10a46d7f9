#!/bin/sh
# The CPU time of an idle editor: tessrin on a map of the sample cartridge in
# a virtual X server, left alone for 10 s after 2 s to settle, then quit with
# Esc. Prints "idle cpu: N.N % of one core" last.
#   idle_cpu.sh BUILD_DIR   (the programs in ZT_BIN_DIR, else BUILD_DIR/bin)
set -u
BIN=${ZT_BIN_DIR:-$1/bin}
BIN=$(cd "$BIN" && pwd) || exit 1
SELF=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

if [ "${IDLE_CPU_INNER:-}" != 1 ]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    cd "$WORK" || exit 1
    "$BIN/make-sample-rom" sample.bin > /dev/null || { echo "no sample cartridge"; exit 1; }
    "$BIN/romsmith" sample.bin -map 01 -resource < /dev/null > /dev/null || { echo "extraction failed"; exit 1; }
    theme=$(printf '%x' $(( $(od -An -tu1 -j8 -N1 map01.zvm) % 16 )))
    "$BIN/romsmith" sample.bin -theme "$theme" < /dev/null > /dev/null || { echo "theme extraction failed"; exit 1; }
    cp "$BIN/tessrin" . || exit 1
    ZT_BIN_DIR=$BIN IDLE_CPU_INNER=1 timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" sh "$SELF" "$1"
    exit $?
fi

# ---- inside the virtual X server, in the work folder ----
./tessrin map01.zvm > out.txt 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null' EXIT
WID=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessrin' | head -1)
[ -n "$WID" ] || { echo "no Tessrin window"; exit 1; }

# User plus system time of the editor in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }

sleep 2
t0=$(cpu_ticks)
start=$(date +%s.%N)
sleep 10
t1=$(cpu_ticks)
end=$(date +%s.%N)
hz=$(getconf CLK_TCK)

xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key --delay 100 Escape
i=0
while kill -0 "$PID" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
kill -0 "$PID" 2>/dev/null && { echo "the editor did not quit on Esc"; exit 1; }

awk -v t0="$t0" -v t1="$t1" -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "cpu time %.2f s over %.1f s of wall time\n", (t1 - t0) / hz, e - s;
             printf "idle cpu: %.1f %% of one core\n", 100 * (t1 - t0) / hz / (e - s) }'
