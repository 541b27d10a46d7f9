#!/bin/sh
# Runs the editor in a virtual X server of its own and captures its window's
# picture once it has settled, as the X server holds it.
#   capture_window.sh OUT.ppm COMMAND...
# The picture has settled when two captures half a second apart are the
# same and it has more than one colour. The editor is then ended.
set -u
if [ "${CAPTURE_INNER:-}" != 1 ]; then
    CAPTURE_INNER=1 exec timeout 150 xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$@"
fi
OUT=$1
shift
"$@" > capture-out.txt 2> capture-err.txt &
PID=$!
stop() {
    kill "$PID" 2>/dev/null
    i=0
    while kill -0 "$PID" 2>/dev/null && [ $i -lt 30 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$PID" 2>/dev/null
}
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  program stderr: /' capture-err.txt >&2
    stop
    exit 1
}
# The window is looked for anew before each capture: wine may make and
# drop windows while the program starts, and a search that meets one going
# away finds nothing that time.
rm -f shot.ppm last.ppm
i=0
while [ $i -lt 180 ]; do
    sleep 0.5
    i=$((i + 1))
    kill -0 "$PID" 2>/dev/null || fail "the program ended"
    WID=$(xdotool search --onlyvisible --name '^Tessrin' 2>/dev/null | head -1)
    [ -n "$WID" ] || continue
    import -window "$WID" -depth 8 ppm:shot.ppm 2>/dev/null || continue
    if [ -f last.ppm ] && cmp -s shot.ppm last.ppm && [ "$(identify -format %k shot.ppm)" -gt 1 ]; then
        mv shot.ppm "$OUT"
        rm -f last.ppm
        stop
        exit 0
    fi
    mv shot.ppm last.ppm
done
[ -n "${WID:-}" ] || fail "no Tessrin window"
fail "the window's picture did not settle"
