#!/bin/sh
# Runs a Windows program through wine, in the tests' own wine prefix (not the
# user's ~/.wine), quietly: no debug channels, no offer to install Mono or
# Gecko. A program started with a display gets a prefix of its own: wine's
# desktop, shared by every program of a prefix, has no graphics when it was
# started by a console program without a display.
if [ -n "${DISPLAY:-}" ]; then
    : "${WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/zorvan-tools/wine-display}"
else
    : "${WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/zorvan-tools/wine}"
fi
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
