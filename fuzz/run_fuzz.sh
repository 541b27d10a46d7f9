#!/bin/sh
# run_fuzz.sh FUZZER SEEDS WORK SECONDS [libFuzzer options...]
# Runs one fuzz target for SECONDS from the seed corpus (and the inputs it
# found before, kept in WORK/corpus). A finding stops the run with status
# non-zero and its input in WORK/findings/, to be made a regression case.
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus" "$work/findings"
# Every input must finish in 10 s and 2 GiB: a slower one counts as a hang.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$@" "$work/corpus" "$seeds"
