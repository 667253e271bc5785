#!/usr/bin/env bash
# Fails when the run_*.in of tests/inputs and the whole-run fuzz seeds they
# are written from (fuzz/corpus/run) have drifted apart: a seed added,
# changed or removed without running tests/inputs/make_inputs.sh, or an input
# file edited by hand. Writes the run_*.in afresh from the seeds into a
# scratch folder and compares the two sets, names and bytes.
# Usage: tests/inputs/seeds_test.sh [SOURCE_TREE]   (default: this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/seeds" "$scratch/committed"
bash tests/inputs/make_inputs.sh --seeds-into "$scratch/seeds"
for f in tests/inputs/run_*.in; do
  [ -e "$f" ] && cp "$f" "$scratch/committed/"
done

if ! diff -rq "$scratch/committed" "$scratch/seeds" >"$scratch/diff"; then
  sed -e "s#$scratch/committed#tests/inputs#g" -e "s#$scratch/seeds#(from the seeds)#g" "$scratch/diff" >&2
  echo "tests/inputs/run_*.in differ from what fuzz/corpus/run gives:" \
    "run tests/inputs/make_inputs.sh and commit the result" >&2
  exit 1
fi
echo "$(find "$scratch/seeds" -name '*.in' | wc -l) run_*.in, as the seeds give them"
