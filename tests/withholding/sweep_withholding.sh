#!/usr/bin/env bash
# Raises the amount of each of the 107 rows of the withholding table by one
# yen, one row at a time, in a scratch copy of the source tree; rebuilds the
# unit tests and runs them; counts the rows whose change made them fail.
# Every row must be caught: the script exits non-zero when one is not.
# A check run by hand, not part of the suite; it takes some minutes.
#
# Usage: tests/withholding/sweep_withholding.sh [FIRST_ROW [LAST_ROW]]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$(dirname "$here")")
first=${1:-1}
last=${2:-107}
jobs=${SWEEP_JOBS:-4}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-sweep.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/src
mkdir -p "$src"
(cd "$root" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$src"
table=$src/takehome/withholding.cpp
cp "$table" "$scratch/withholding.cpp.orig"

# Each row of the table is one {bound, amount} pair in withholding.cpp.
rows=$(grep -oE '\{[0-9]+, *[0-9]+\}' "$table" | wc -l)
if [ "$rows" -ne 107 ]; then
  echo "sweep: expected 107 {bound, amount} pairs in withholding.cpp, found $rows" >&2
  exit 2
fi

build=$scratch/build
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$build" --target unit_tests -j "$jobs" >/dev/null
if ! "$build/unit_tests" >/dev/null 2>&1; then
  echo "sweep: the unit tests fail before any change" >&2
  exit 2
fi

caught=0
missed=()
for row in $(seq "$first" "$last"); do
  ROW=$row perl -pe 's/\{(\d+),(\s*)(\d+)\}/++$n == $ENV{ROW} ? "{$1,$2" . ($3 + 1) . "}" : $&/ge' \
    "$scratch/withholding.cpp.orig" >"$table"
  if cmp -s "$table" "$scratch/withholding.cpp.orig"; then
    echo "sweep: row $row was not changed" >&2
    exit 2
  fi
  cmake --build "$build" --target unit_tests -j "$jobs" >/dev/null
  if "$build/unit_tests" >"$scratch/row.log" 2>&1; then
    missed+=("$row")
    echo "row $row: +1 yen NOT caught"
  else
    caught=$((caught + 1))
    failed=$(grep -E '^\[  FAILED  \] [A-Za-z]' "$scratch/row.log" | sed 's/^\[  FAILED  \] //; s/ .*//' |
      sort -u | paste -sd' ' -)
    echo "row $row: +1 yen caught by $failed"
  fi
done
cp "$scratch/withholding.cpp.orig" "$table"

total=$((last - first + 1))
echo "caught $caught of $total rows"
[ "${#missed[@]}" -eq 0 ]
