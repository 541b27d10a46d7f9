#!/bin/sh
# F5's play-test in the Windows build, under wine: play-check.exe runs the
# action the editor runs on a folder romsmith.exe -all filled, with a
# stand-in emulator (argv-recorder.exe) named by TESSRIN_EMULATOR. The
# folder's name holds what a shell or cmd.exe would act on.
#   play_test_wine.sh WINDOWS_BIN_DIR LINUX_BIN_DIR
set -eu
WBIN=$1
BIN=$2
HERE=$(cd "$(dirname "$0")" && pwd)
wine_run() { sh "$HERE/wine-run.sh" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
    i=0
    while [ ! -e "$1" ]; do
        i=$((i + 1))
        [ $i -le 300 ] || return 1
        sleep 0.1
    done
}

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
DIR="$T/it's my maps; \$(touch pwned) & %PATH% ^ (1)"
mkdir -p "$T/roms" "$T/emu" "$T/ref" "$DIR"
"$BIN/make-sample-rom" "$T/roms/zorvan.bin" >/dev/null
cp "$WBIN/argv-recorder.exe" "$T/emu/stand in.exe"
cd "$DIR"
wine_run "$WBIN/romsmith.exe" ../roms/zorvan.bin -all >/dev/null
[ -f rom.txt ] || fail "romsmith.exe -all wrote no rom.txt"

# F5: play.bin is what romsmith -import makes of a copy, and the stand-in
# gets its path as its one argument.
export TESSRIN_EMULATOR="$(windows_path "$T/emu/stand in.exe")"
said=$(wine_run "$WBIN/play-check.exe" map01.zvm)
[ "$said" = "PLAY. MAP01.ZVM IMPORTED, EMULATOR STARTED" ] || fail "F5 said: $said"
wait_for "$T/emu/args.txt" || fail "the stand-in emulator did not run"
expected=$(printf '1\n%s\\play.bin' "$(windows_path "$DIR")")
[ "$(tr -d '\r' < "$T/emu/args.txt")" = "$expected" ] || fail "the stand-in got: $(cat "$T/emu/args.txt")"
cmp -s "$T/emu/played.bin" play.bin || fail "the stand-in did not get play.bin"
cp "$T/roms/zorvan.bin" "$T/ref/copy.bin"
"$BIN/romsmith" "$T/ref/copy.bin" -import </dev/null >/dev/null
cmp -s play.bin "$T/ref/copy.bin" || fail "play.bin is not what romsmith -import makes"
"$BIN/make-sample-rom" "$T/ref/fresh.bin" >/dev/null
cmp -s "$T/roms/zorvan.bin" "$T/ref/fresh.bin" || fail "the ROM was written"
[ ! -e pwned ] && [ ! -e "$T/pwned" ] || fail "a character of the path ran a command"

# A .bat is refused: Windows would run it through cmd.exe.
rm "$T/emu/args.txt"
printf '@echo off\r\n' > "$T/emu/run.bat"
said=$(TESSRIN_EMULATOR="$(windows_path "$T/emu/run.bat")" wine_run "$WBIN/play-check.exe" map01.zvm)
[ "$said" = "PLAY.BIN READY. RUN.BAT REFUSED, NAME A PROGRAM" ] || fail "F5 with a .bat said: $said"

# A damaged map: the import's first ERROR line, no emulator, play.bin as it was.
cp play.bin "$T/ref/before.bin"
printf 'X' | dd of=map00.zvm conv=notrunc 2>/dev/null
said=$(wine_run "$WBIN/play-check.exe" map01.zvm)
[ "$said" = "ERROR. CANNOT IMPORT THE MAP FILE 'MAP00.ZVM'. HEADER AT..." ] ||
    fail "F5 with a damaged map said: $said"
sleep 1
[ ! -e "$T/emu/args.txt" ] || fail "the emulator started after a failed import"
cmp -s play.bin "$T/ref/before.bin" || fail "play.bin changed after a failed import"
ls -a | grep -q '^\.~' && fail "a scratch copy was left: $(ls -a)"
echo "ok: F5 under wine"
