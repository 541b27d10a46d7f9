#!/bin/sh
# replay.sh FUZZER FOLDER: runs the fuzz target once on every input of the
# folder (the findings of earlier runs); any report fails.
set -eu
fuzzer=$1
dir=$2
set -- "$dir"/*
[ -e "$1" ] || { echo "no inputs in $dir" >&2; exit 1; }
exec "$fuzzer" "$@"
