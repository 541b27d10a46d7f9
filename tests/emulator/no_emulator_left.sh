#!/bin/sh
# Runs after the tests that start BlastEm: fails when a BlastEm process that a
# test of this build started is still alive, and ends it (SIGTERM, then SIGKILL)
# so that it does not run on for the rest of the day. Those tests carry
# ZT_EMULATOR_TESTS=BUILD_DIR in their environment, which the emulator
# inherits; BlastEm started elsewhere (another build, a user) is left alone.
#   no_emulator_left.sh BUILD_DIR
set -u
MARK="ZT_EMULATOR_TESTS=$1"
left=
for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    case "$(cat "$dir/comm" 2>/dev/null)" in blastem*) ;; *) continue ;; esac
    tr '\0' '\n' < "$dir/environ" 2>/dev/null | grep -qxF "$MARK" || continue
    state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "$dir/status" 2>/dev/null)
    [ "$state" = Z ] && continue    # ended, waiting for its parent to collect it
    echo "FAIL: BlastEm process $pid is still running: $(tr '\0' ' ' < "$dir/cmdline" 2>/dev/null)" >&2
    left="$left $pid"
done
[ -z "$left" ] && { echo "no BlastEm process of this build's tests is left"; exit 0; }
kill -TERM $left 2>/dev/null
sleep 3
kill -KILL $left 2>/dev/null
exit 1
