# What the emulator tests share, sourced by emulator_test.sh,
# resized_level_test.sh and message_box_test.sh once they have set
#   BIN   the folder of the built programs (their first argument),
#   WORK  the test's own folder (their second argument),
#   HERE  the folder of the tests' scripts (this file's).
# ZT_BLASTEM names the emulator when it is not /usr/games/blastem.
set -u
BLASTEM=${ZT_BLASTEM:-/usr/games/blastem}
# The virtual X server has a core font (box-fonts), so that BlastEm's warning
# boxes can open as on a desktop: the emulator runs on a terminal, where it
# prints its warnings instead (run_blastem.sh; message_box_test.sh shows both).
XVFB_SERVER="-screen 0 1024x768x24 -fp $HERE/box-fonts,built-ins"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The one process a test has running in the background at a time: a virtual
# X server's timeout, or an emulator started by the test itself. Whatever
# ends the test (a failure, a signal) ends it too; timeout ends its whole
# process group, X server and emulator with it.
running=
end_running() {
    [ -n "$running" ] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
    running=
}
trap end_running EXIT
trap 'exit 1' INT TERM HUP

# need_programs PROGRAM...: the emulator, the X tools, then each PROGRAM in BIN.
need_programs() {
    [ -x "$BLASTEM" ] || fail "the emulator $BLASTEM is missing: install the Debian package blastem (scripts/install-deps does)"
    command -v xvfb-run >/dev/null || fail "xvfb-run is missing: install the Debian packages xvfb and xauth (scripts/install-deps does)"
    command -v xdotool >/dev/null || fail "xdotool is missing: install the Debian package xdotool (scripts/install-deps does)"
    for program in "$@"; do
        [ -x "$BIN/$program" ] || fail "$BIN/$program is missing: build it first"
    done
}

# Empties WORK and makes it the current folder.
fresh_work() {
    rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot make $WORK"
    cd "$WORK" || exit 1
}

# in_x_server SECONDS COMMAND...: COMMAND in a virtual X server of its own,
# ended after SECONDS at the latest; its exit status.
in_x_server() {
    limit=$1
    shift
    timeout "$limit" xvfb-run -a -s "$XVFB_SERVER" "$@" &
    running=$!
    wait "$running"
    status=$?
    running=
    return $status
}

# emulate ROM OUT.png [KEY OUT.png]...: BlastEm's screenshot of the cartridge
# (in WORK) once it is still, then one after each key (the pictures go to
# WORK). A run that ends without its screenshots is tried once more in a new
# X server: on a machine short of memory or time, the virtual X server's
# OpenGL can fail BlastEm's start ("Initialization of GLEW failed"); the first
# run's folder is kept beside the second's.
emulate() {
    rom=$1 out=$2
    folder="$WORK/run-$(basename "$rom" .bin)"
    shift 2
    for attempt in 1 2; do
        in_x_server 170 sh "$HERE/run_blastem.sh" "$BLASTEM" "$BIN/emulator-compare" "$WORK/$rom" "$WORK/$out" \
            "$folder" "$@" && return 0
        [ $attempt = 2 ] && break
        echo "note: no screenshot of $rom at the first try (see $folder-1); trying again" >&2
        rm -rf "$folder-1" && mv "$folder" "$folder-1"
    done
    fail "no screenshot of $rom (see $folder and $folder-1)"
}

compare() {
    "$BIN/emulator-compare" "$@" || fail "emulator-compare $*"
}

# The sample cartridge as sample.bin, and every map of it in maps/ as
# romsmith -all writes them.
sample_maps() {
    "$BIN/make-sample-rom" sample.bin >/dev/null || fail "make-sample-rom"
    mkdir maps && (cd maps && "$BIN/romsmith" ../sample.bin -all </dev/null >/dev/null) || fail "romsmith -all"
}

# render MAP OUT.png: the map as tessrin-render draws it without blocks and
# objects.
render() {
    "$BIN/tessrin-render" -blocks 0 -noobjects -folder maps -o "$2" "$1" >/dev/null || fail "tessrin-render $1"
}

byte_at() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }
write_byte() {  # FILE OFFSET VALUE
    printf "$(printf '\\%03o' "$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
put_byte() { write_byte "$@" || fail "cannot write $1"; }

# put_tiles MAP X Y TILE...: square (X, Y) of the map file gets TILE, for each
# triple; the tile layout's offset is at byte 18, the width in screens at
# byte 6.
put_tiles() {
    map_file=$1
    shift
    tiles_at=$(($(byte_at "$map_file" 18) + 256 * $(byte_at "$map_file" 19)))
    columns=$(($(byte_at "$map_file" 6) * 20))
    while [ $# -gt 0 ]; do
        write_byte "$map_file" $((tiles_at + $2 * columns + $1)) $(($3)) || fail "cannot edit $map_file"
        shift 3
    done
}
