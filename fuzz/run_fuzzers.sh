#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz) and runs each of them for a
# bounded time on a scratch copy of its seed corpus, so the corpus in the
# repository is never written to. Exits with libFuzzer's own code (non-zero)
# when a target finds a crash, a leak, a timeout or a broken invariant; the
# input that did it is kept under build/fuzz/artifacts/.
#
# Usage: fuzz/run_fuzzers.sh [SECONDS_PER_TARGET]
#   or   FUZZ_SECONDS=300 fuzz/run_fuzzers.sh          (default 60 s each)
#   or   fuzz/run_fuzzers.sh --only TARGET BIN_DIR     one target, built
#        already in BIN_DIR, for FUZZ_SECONDS (the fuzz build's tests,
#        labelled fuzz-smoke, run each target so)
# FUZZ_ARTIFACTS=DIR puts the findings elsewhere.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
only=
if [ "${1:-}" = --only ]; then
  only=$2 bin=$3
  shift 3
fi
seconds=${1:-${FUZZ_SECONDS:-60}}
case $seconds in
  '' | *[!0-9]*) echo "run_fuzzers.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

cd "$root"
targets=(read_whole run)
if [ -n "$only" ]; then
  targets=("$only")
else
  cmake --preset fuzz
  cmake --build --preset fuzz
  bin=$root/build/fuzz/fuzz
fi
artifacts=${FUZZ_ARTIFACTS:-$(dirname "$bin")/artifacts}
mkdir -p "$artifacts"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

status=0
for target in "${targets[@]}"; do
  work=$scratch/$target
  mkdir -p "$work"
  cp "$here/corpus/$target/." "$work/" -R
  echo "== ${target}_fuzz: ${seconds} s on $(find "$work" -maxdepth 1 -type f | wc -l) seed inputs"
  rc=0
  "$bin/${target}_fuzz" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/${target}-" -print_final_stats=1 \
    "$work" </dev/null || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "== ${target}_fuzz: finding (exit $rc), input kept in $artifacts" >&2
    [ "$status" -ne 0 ] || status=$rc
  else
    echo "== ${target}_fuzz: no finding; corpus grew to $(find "$work" -maxdepth 1 -type f | wc -l) inputs"
  fi
done
exit "$status"
