#!/bin/sh
# Before the Windows tests: the Windows build must be there, and wine's
# prefixes (one for programs without a display, one for programs with one,
# one for the GUI test, which ends every process of its own) are made, or
# brought up to date, once, so no test sees the messages of their creation
# or waits for it.
#   wine_setup.sh WINDOWS_BIN_DIR
BIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
for p in romsmith.exe tessrin.exe tessrin-render.exe argv-recorder.exe; do
    [ -f "$BIN/$p" ] || { echo "FAIL: $BIN/$p is missing: make windows builds it" >&2; exit 1; }
done
command -v wine >/dev/null || { echo "FAIL: wine is not installed: scripts/install-deps windows installs it" >&2; exit 1; }
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/zorvan-tools
for prefix in wine wine-display wine-gui; do
    WINEPREFIX="$CACHE/$prefix" sh "$HERE/wine-run.sh" wineboot --init >/dev/null 2>&1
    WINEPREFIX="$CACHE/$prefix" wineserver -w
    out=$(WINEPREFIX="$CACHE/$prefix" sh "$HERE/wine-run.sh" cmd /c echo ready 2>&1 | tr -d '\r')
    [ "$out" = ready ] || { echo "FAIL: wine does not run a Windows program in $CACHE/$prefix: $out" >&2; exit 1; }
done
echo "ok: wine runs Windows programs"
