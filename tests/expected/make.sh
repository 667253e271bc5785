#!/usr/bin/env bash
# The committed outputs of the Linux build: every input file of tests/inputs
# (NAME.in, and the answer files NAME.txt of its folders) in every way
# support/drivers/feed.sh feeds it, into this folder's WAY/ (pipe/, file/, utf8/,
# args/ and the others feed.sh names). The Windows and web builds are
# compared with them, so they need no Linux build of their own.
#   make.sh PROGRAM           writes them afresh (the expected_outputs
#                             target of a Linux build runs this)
#   make.sh --check PROGRAM   writes them into a scratch folder and fails,
#                             naming the files, when they differ from the
#                             committed ones (a test of the Linux builds)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$(dirname "$here")")
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
program=$(realpath "$1")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-expected.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Run from a scratch folder with the environment of a new shell, so that
# nothing of the caller's reaches the outputs.
count=0
shopt -s nullglob
for input in "$root"/tests/inputs/*.in "$root"/tests/inputs/*/*.txt; do
  (cd "$scratch" && env -i PATH=/usr/bin:/bin bash "$root/support/drivers/feed.sh" "$scratch/new" "$input" "$program")
  count=$((count + 1))
done

if [ "$check" = 1 ]; then
  mkdir -p "$scratch/committed"
  for way in "$here"/*/; do cp -R "$way" "$scratch/committed/"; done
  if ! diff -rq "$scratch/committed" "$scratch/new" >"$scratch/diff"; then
    sed -e "s#$scratch/committed#tests/expected#g" -e "s#$scratch/new#(the build's)#g" "$scratch/diff" >&2
    echo "tests/expected is not what this build writes for tests/inputs: rebuild it with" \
      "cmake --build --preset debug --target expected_outputs, look at git diff, and commit it" >&2
    exit 1
  fi
  echo "tests/expected: the outputs of $count inputs, as this build writes them"
  exit 0
fi
for way in "$here"/*/; do rm -rf "$way"; done
cp -R "$scratch/new/." "$here/"
echo "tests/expected: the outputs of $count inputs written"
