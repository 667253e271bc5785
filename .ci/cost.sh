#!/usr/bin/env bash
# The cost gate: builds the release preset (the program as the README's first
# command builds it), counts with callgrind the instructions of a full
# dialogue through a pipe and those of the do-nothing C program
# (bench/do_nothing.c) the same way, prints both and fails when the program
# costs more than TBK_COST_LIMIT (default 1.25) times the do-nothing's.
# Instruction counts do not change with the load of the machine, so the gate
# is the same on a busy machine as on an idle one. Installs valgrind when it
# is missing (as root with apt-get).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=/dev/null # bench/common.sh, checked on its own
source "$root/bench/common.sh"
limit=${TBK_COST_LIMIT:-1.25}
echo "== cost gate: instructions of a full dialogue against a do-nothing program"

fail() {
  echo "cost gate: $*" >&2
  exit 1
}

if ! command -v valgrind >/dev/null; then
  if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
    fail "valgrind is missing (apt-get install valgrind)"
  fi
  # shellcheck source=/dev/null
  source "$root/.ci/install.sh"
  install_missing valgrind >/dev/null || fail "cannot install valgrind"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$root"
if ! { cmake --preset release && cmake --build --preset release; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  fail "the release build failed"
fi
program=$root/build/release/torubaniku
[[ -x $program ]] || fail "no program at $program"
tbk_build_do_nothing "$root/bench/do_nothing.c" "$work/do_nothing" || fail "no baseline"
tbk_write_dialogue "$work/dialogue.txt"
# The dialogue must run to its report, or its count says nothing.
"$program" <"$work/dialogue.txt" >"$work/report.out" || fail "the dialogue ended with status $?"
tbk_check_report "$work/report.out" || fail "no report"

program_ir=$(tbk_instructions "$work" program "$work/dialogue.txt" "$program") || fail "no count"
base_ir=$(tbk_instructions "$work" do_nothing "$work/dialogue.txt" "$work/do_nothing") ||
  fail "no count"
ratio=$(tbk_ratio "$program_ir" "$base_ir")
echo "cost gate: a full dialogue costs $program_ir instructions, do_nothing $base_ir:" \
  "ratio $ratio (limit $limit)"
awk -v p="$program_ir" -v b="$base_ir" -v l="$limit" 'BEGIN { exit !(p <= l * b) }' ||
  fail "the program costs $ratio times the do-nothing program's instructions, more than $limit"
