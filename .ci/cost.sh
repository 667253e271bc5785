#!/usr/bin/env bash
# The cost gates: build the release preset (the static program the README's
# first command builds) and the package preset (the program of the .deb and
# the .tar.gz, the C library linked dynamically), count with callgrind the
# instructions of a full dialogue through a pipe under an empty environment,
# and compare each with a do-nothing C program (bench/do_nothing.c) linked
# the same way and counted the same way: the release program against the
# static do-nothing, at most TBK_COST_LIMIT (default 3.2) times its count,
# and the packaged one against the dynamic do-nothing, at most
# TBK_PACKAGE_COST_LIMIT (default 1.65) times. Prints the four counts and
# fails when either program is over its limit.
# Instruction counts do not change with the load of the machine, so the gate
# is the same on a busy machine as on an idle one. Installs valgrind when it
# is missing (as root with apt-get).
# TBK_COST_PACKAGE_BUILD=DIR takes the packaged program from that build of
# the package preset, built already (the package build's own test, Cost.gate,
# does so), rather than building build/package.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=/dev/null # support/lib/measure.sh, checked on its own
source "$root/support/lib/measure.sh"
release_limit=${TBK_COST_LIMIT:-3.2}
package_limit=${TBK_PACKAGE_COST_LIMIT:-1.65}
echo "== cost gates: instructions of a full dialogue against a do-nothing program"

fail() {
  echo "cost gate: $*" >&2
  exit 1
}

# Without valgrind there is nothing to count: exit 77, which the package
# build's test takes as skipped.
if ! command -v valgrind >/dev/null; then
  if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
    echo "skipped: valgrind is missing (apt-get install valgrind)"
    exit 77
  fi
  # shellcheck source=/dev/null
  source "$root/support/lib/install_missing.sh"
  install_missing valgrind >/dev/null || { echo "skipped: cannot install valgrind" && exit 77; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$root"
presets=(release)
[ -n "${TBK_COST_PACKAGE_BUILD:-}" ] || presets+=(package)
for preset in "${presets[@]}"; do
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$work/build.$preset.log" 2>&1; then
    cat "$work/build.$preset.log" >&2
    fail "the $preset build failed"
  fi
done
tbk_build_do_nothing "$root/bench/do_nothing.c" "$work/do_nothing_static" -static ||
  fail "no static baseline"
tbk_build_do_nothing "$root/bench/do_nothing.c" "$work/do_nothing_dynamic" || fail "no dynamic baseline"
tbk_write_dialogue "$work/dialogue.txt"

failed=0
# $1 the preset, $2 the baseline's name, $3 the limit.
gate() {
  local program=$root/build/$1/torubaniku program_ir base_ir ratio
  [[ $1 != package || -z ${TBK_COST_PACKAGE_BUILD:-} ]] || program=$TBK_COST_PACKAGE_BUILD/torubaniku
  [[ -x $program ]] || fail "no program at $program"
  # The dialogue must run to its report, or its count says nothing.
  "$program" <"$work/dialogue.txt" >"$work/report.$1.out" || fail "the $1 dialogue ended with status $?"
  tbk_check_report "$work/report.$1.out" || fail "no report from the $1 program"
  program_ir=$(tbk_instructions "$work" "$1" "$work/dialogue.txt" "$program") || fail "no count"
  base_ir=$(tbk_instructions "$work" "$2" "$work/dialogue.txt" "$work/$2") || fail "no count"
  ratio=$(tbk_ratio "$program_ir" "$base_ir")
  echo "cost gate: the $1 program's dialogue costs $program_ir instructions, $2 $base_ir:" \
    "ratio $ratio (limit $3)"
  if ! awk -v p="$program_ir" -v b="$base_ir" -v l="$3" 'BEGIN { exit !(p <= l * b) }'; then
    echo "cost gate: the $1 program costs $ratio times $2's instructions, more than $3" >&2
    failed=1
  fi
}
gate release do_nothing_static "$release_limit"
gate package do_nothing_dynamic "$package_limit"
((failed == 0)) || exit 1
