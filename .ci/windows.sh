#!/usr/bin/env bash
# The Windows build in CI: cross-compiles with mingw-w64, runs the unit and
# in-process transcript tests under wine, builds the static release .exe and
# its zip (which scripts/release.sh checks in full), and proves that the .exe behaves as the Linux program does: every
# plain input file (tests/inputs) through pipes to both, the same standard
# output bytes, the same diagnostic lines (only the platform's own failure
# texts may differ) and the same exit status; likewise for a standard output
# whose reader has gone; the answer files Notepad writes (tests/inputs/notepad)
# through pipes and named on the command line, also by a path holding 日本語.
# Last, the dialogue, Ctrl-C, a dropped file and the title at wine's console
# in a tmux pane (tests/wine_console.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

# shellcheck source=/dev/null
source scripts/install.sh
install_missing g++-mingw-w64-x86-64-posix wine wine64 googletest tmux clang-tidy icoutils librsvg2-bin \
  python3 xvfb xdotool

echo "== Windows: unit and in-process transcript tests under wine"
cmake --workflow --preset windows-debug

echo "== Windows: clang-tidy and clang's warnings on the Windows layer (windows-lint preset)"
# The cross build's own command lines with mingw-w64's target and headers
# (cmake/ClangTidy.cmake): the house checks of .clang-tidy on the program's
# files, clang's warnings on tests/win32_console_test.cpp.
cmake --workflow --preset windows-lint
echo "clang-tidy: the Windows layer is clean"

echo "== Windows: release build and package"
cmake --workflow --preset windows-release
exe=build/windows-release/torubaniku.exe
# shellcheck source=/dev/null
source .ci/version.sh
zip=build/windows-release/torubaniku-$(tbk_version)-windows-x64.zip
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
echo "$zip holds: $contents"
for f in torubaniku.exe お読み下さい.txt LICENSE.txt; do
  grep -qF "torubaniku-$(tbk_version)-windows-x64/$f" <<<"$contents" || { echo "$zip lacks $f" >&2 && exit 1; }
done
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')
echo "torubaniku.exe imports: $imports"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
    *) echo "torubaniku.exe needs $dll, which is no Windows system DLL" >&2 && exit 1 ;;
  esac
done
# The resources, read back from the .exe: the icon in its four sizes, the
# version strings in Japanese and English, and the manifest.
bash tests/exe_resources.sh "$exe" "$(tbk_version)"

echo "== Windows and Linux programs on the same inputs"
# The release program is built under a lock, as .ci/run builds it in the
# web step at the same time.
mkdir -p build
flock build/release.lock sh -c 'cmake --preset release >/dev/null && cmake --build --preset release >/dev/null'
linux=build/release/torubaniku

# shellcheck source=/dev/null
source cmake/wine.sh "$PWD/build/windows-debug/wineprefix"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine

wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver

work=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

# One wine session for all the runs below. Its background processes
# (services, devices) inherit the standard handles of the program that
# starts the session, and would keep a run's output files open and write
# into them: started here, they have nothing but /dev/null. The session left
# by the tests is ended first.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

# The diagnostic lines of a stream with the platform's failure text after
# "IO-09 ...: " put aside; the texts of the program's own ("end of file",
# "disk full") stay.
# Bytes, not characters: the messages are Shift_JIS or UTF-8.
diagnostics() {
  LC_ALL=C grep -a '^\*ERR\*\|^  in ' "$1" |
    LC_ALL=C sed -E '/: (end of file|disk full)\r?$/!s/^(\*ERR\* IO-09 [^:]*: ).*/\1(platform text)/' || true
}

# Runs program $1 (linux or windows) on input file $2, connected as $3
# says: "pipes" (standard input and output through pipes), "files" (the
# input file itself and an output file), "argument" (the input file named
# on the command line, the output a file) or "gone" (standard output a pipe
# whose reader has gone). Any further arguments are given to the program.
run_side() {
  local side=$1 input=$2 to=$3 status
  shift 3
  local cmd=("$linux" "$@")
  [ "$side" = windows ] && cmd=("$wine" "$exe" "$@")
  if [ "$to" = argument ]; then
    # The input file named on the command line, standard input empty.
    status=0
    "${cmd[@]}" "$input" </dev/null >"$work/$side.out" 2>"$work/$side.err" || status=$?
    echo "$status" >"$work/$side.status"
  elif [ "$to" = gone ]; then
    # A pipe that nobody reads any more: opened for reading and writing,
    # then the reading end closed before the program starts.
    rm -f "$work/fifo" && mkfifo "$work/fifo"
    # shellcheck disable=SC2094
    exec 3<>"$work/fifo" 4>"$work/fifo" 3<&-
    status=0
    "${cmd[@]}" <"$input" >&4 2>"$work/$side.err" || status=$?
    exec 4>&-
    echo "$status" >"$work/$side.status"
    : >"$work/$side.out"
  elif [ "$to" = files ]; then
    status=0
    "${cmd[@]}" <"$input" >"$work/$side.out" 2>"$work/$side.err" || status=$?
    echo "$status" >"$work/$side.status"
  else
    # Standard input through a pipe too, as from another program.
    # shellcheck disable=SC2002
    cat "$input" | {
      status=0
      "${cmd[@]}" 2>"$work/$side.err" || status=$?
      echo "$status" >"$work/$side.status"
    } | cat >"$work/$side.out"
  fi
}

# Runs both programs on input file $1, connected as $2 says, compares, and
# names the case $3. Any further arguments are given to both programs.
wine_retries=0
compare() {
  local input=$1 to=$2 name=$3 side
  shift 3
  for side in linux windows; do
    run_side "$side" "$input" "$to" "$@"
    # The program writes its title or a diagnostic in every run. A failed
    # run that wrote nothing at all is wine not starting it (seen once in a
    # while on a loaded machine): it is run once more, and said so.
    if [ "$side" = windows ] && [ "$to" != gone ] && [ "$(cat "$work/windows.status")" != 0 ] &&
      [ ! -s "$work/windows.out" ] && [ ! -s "$work/windows.err" ]; then
      echo "wine wrote nothing and gave status $(cat "$work/windows.status") for $name: run again"
      wine_retries=$((wine_retries + 1))
      run_side "$side" "$input" "$to" "$@"
    fi
    diagnostics "$work/$side.out" >"$work/$side.diag"
    diagnostics "$work/$side.err" >>"$work/$side.diag"
  done
  local why=()
  cmp -s "$work/linux.out" "$work/windows.out" || why+=("standard output")
  cmp -s "$work/linux.diag" "$work/windows.diag" || why+=("diagnostic lines")
  # Named files: the lines of a usage error or a file that cannot be opened
  # (the names here are ASCII, shown alike).
  if [ "$to" = argument ]; then
    cmp -s "$work/linux.err" "$work/windows.err" || why+=("standard error")
  fi
  cmp -s "$work/linux.status" "$work/windows.status" ||
    why+=("exit status $(cat "$work/linux.status") and $(cat "$work/windows.status")")
  if [ "${#why[@]}" -gt 0 ]; then
    echo "DIFFERENT: $name: ${why[*]}"
    cmp "$work/linux.out" "$work/windows.out" || true
    echo "standard output: $(wc -c <"$work/linux.out") and $(wc -c <"$work/windows.out") bytes;" \
      "standard error: $(wc -c <"$work/linux.err") and $(wc -c <"$work/windows.err") bytes"
    diff "$work/linux.diag" "$work/windows.diag" || true
    return 1
  fi
}

same=0
different=0
tally() {
  if compare "$@"; then same=$((same + 1)); else different=$((different + 1)); fi
}
inputs=(tests/inputs/*.in)
for input in "${inputs[@]}"; do
  tally "$input" pipes "$(basename "$input") through pipes"
done
piped=$same
for input in "${inputs[@]}"; do
  tally "$input" files "$(basename "$input") from and to files"
done
for input in "${inputs[@]}"; do
  tally "$input" pipes "$(basename "$input") through pipes, with --utf-8" --utf-8
done
tally tests/inputs/run_dialogue.in gone "standard output whose reader has gone"
# The answer files as Notepad saves them, through pipes and named on the
# command line; a few of them from a folder named in Japanese, with a blank.
notepad=(tests/inputs/notepad/*.txt)
for input in "${notepad[@]}"; do
  tally "$input" pipes "$(basename "$input") through pipes"
  tally "$input" argument "$(basename "$input") named on the command line"
done
mkdir -p "$work/日本語 の答え"
for name in utf8_bom_final ansi_no_final utf16le_final; do
  cp "tests/inputs/notepad/$name.txt" "$work/日本語 の答え/答え.txt"
  tally "$work/日本語 の答え/答え.txt" argument "$name.txt named by a path in Japanese" --utf-8
done
tally tests/inputs/run_dialogue.in argument "two files named" "$work/no such file.txt"
tally "$work/no such file.txt" argument "a file that is not there"
tally "$work" argument "a folder named as the file"
echo "Windows .exe against the Linux program: ${#inputs[@]} plain input files;" \
  "through pipes $piped the same; in all, with files, with --utf-8, a pipe whose reader" \
  "has gone, ${#notepad[@]} Notepad files through pipes and named, paths in Japanese and" \
  "files that cannot be opened, $same cases the same, $different different" \
  "($wine_retries run again after wine wrote nothing)"
[ "$different" -eq 0 ]

echo "== Windows: the dialogue and Ctrl-C at wine's console"
bash tests/wine_console.sh "$exe" "$linux" "$WINEPREFIX" build/windows-debug/unit_tests.exe
echo "Windows step: $((SECONDS - start)) s"
