#!/usr/bin/env bash
# Writes the plain input files of this folder: each NAME.in is exactly the
# bytes given to standard input, so the built program of any platform can be
# run on it and its output compared with the Linux build's.
#   transcript_*.in  the in-process whole-dialogue cases (tests/transcript_test.cpp)
#   run_*.in         the whole-run fuzz seeds (fuzz/corpus/run) without their
#                    leading mode byte; the seeds that inject a fault (a full
#                    disk, failed writes, an interrupt) are left out, as they
#                    need the in-process fakes.
# It leaves sample_session.in (the README's sample session, written by hand)
# and its expected output with --utf-8, sample_session_utf8.out, in place,
# and the NAME.stop.out files: the diagnostic line, in Shift_JIS, of each
# input that ends with the UV-05 message of a month or the plain IO-07
# message (tests/binary_test.cpp holds the program to them).
# Inputs with the same bytes are written once.
# Usage: tests/inputs/make_inputs.sh [BUILD_DIR]   (default build/debug, with unit_tests built)
#        tests/inputs/make_inputs.sh --seeds-into DIR
#            only the run_*.in, into DIR, as they would be written here
#            (tests/inputs/seeds_test.sh compares them with this folder's)
set -euo pipefail
cd "$(dirname "$0")/../.."

# The run_*.in of the whole-run seeds, into the folder $1.
write_seed_inputs() {
  local f mode
  for f in fuzz/corpus/run/*; do
    [ -s "$f" ] || continue
    mode=$(od -An -tu1 -N1 "$f" | tr -d ' ')
    if (((mode >> 4) & 3)); then continue; fi
    tail -c +2 "$f" >"$1/run_$(basename "$f").in"
  done
}

# Keeps the first file (in name order) of each set of identical inputs in
# the folder $1.
drop_repeats() {
  local f sum
  local -A seen
  for f in "$1"/*.in; do
    sum=$(sha256sum <"$f" | cut -d' ' -f1)
    if [ -n "${seen[$sum]:-}" ]; then rm "$f"; else seen[$sum]=1; fi
  done
}

if [ "${1:-}" = --seeds-into ]; then
  [ -d "${2:-}" ] || { echo "make_inputs.sh: --seeds-into needs a folder" >&2 && exit 2; }
  write_seed_inputs "$2"
  drop_repeats "$2"
  exit 0
fi

build=${1:-build/debug}
out=tests/inputs

rm -f "$out"/transcript_*.in "$out"/run_*.in
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

TORUBANIKU_WRITE_INPUTS=$scratch "$build/unit_tests" --gtest_filter='Transcript.*' >/dev/null
for f in "$scratch"/*.in; do
  name=$(basename "$f")
  mv "$f" "$out/transcript_${name#Transcript_}"
done

write_seed_inputs "$out"
# The run_*.in come first in name order, so a repeat among them is dropped
# as with --seeds-into, whatever the transcripts hold.
drop_repeats "$out"
echo "$(find "$out" -name '*.in' | wc -l) plain input files in $out"
