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
set -euo pipefail
cd "$(dirname "$0")/../.."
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

for f in fuzz/corpus/run/*; do
  [ -s "$f" ] || continue
  mode=$(od -An -tu1 -N1 "$f" | tr -d ' ')
  if (((mode >> 4) & 3)); then continue; fi
  tail -c +2 "$f" >"$out/run_$(basename "$f").in"
done

# Keep the first file (in name order) of each set of identical inputs.
declare -A seen
for f in "$out"/*.in; do
  sum=$(sha256sum <"$f" | cut -d' ' -f1)
  if [ -n "${seen[$sum]:-}" ]; then rm "$f"; else seen[$sum]=1; fi
done
echo "$(find "$out" -name '*.in' | wc -l) plain input files in $out"
