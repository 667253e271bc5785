#!/usr/bin/env bash
# The Windows program against the Linux program's committed outputs
# (tests/expected) on one input file, in every way support/drivers/feed.sh feeds it:
# the same standard output bytes, the same diagnostic lines (only the
# platform's own failure texts may differ) and the same exit status.
# usage: support/drivers/windows_compare.sh INPUT COMMAND...   (COMMAND runs the .exe)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
input=$1
shift
expected=$root/tests/expected

work=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
TBK_FEED_RETRY=1 bash "$root/support/drivers/feed.sh" "$work" "$input" "$@"

# The diagnostic lines of a stream with the platform's failure text after
# "IO-09 ...: " put aside; the texts of the program's own ("end of file",
# "disk full") stay. Bytes, not characters: the messages are Shift_JIS or
# UTF-8.
diagnostics() {
  LC_ALL=C grep -a '^\*ERR\*\|^  in ' "$1" |
    LC_ALL=C sed -E '/: (end of file|disk full)\r?$/!s/^(\*ERR\* IO-09 [^:]*: ).*/\1(platform text)/' || true
}

failed=0
for status in "$work"/*/*.status; do
  got=${status%.status}
  way=$(basename "$(dirname "$got")") case=$(basename "$got")
  want=$expected/$way/$case
  if [ ! -f "$want.status" ]; then
    echo "DIFFERENT: $case ($way): no committed output in tests/expected/$way" \
      "(cmake --build --preset debug --target expected_outputs)"
    failed=1
    continue
  fi
  why=()
  cmp -s "$want.out" "$got.out" || why+=("standard output")
  for stream in out err; do
    diagnostics "$want.$stream" >>"$work/want.diag"
    diagnostics "$got.$stream" >>"$work/got.diag"
  done
  cmp -s "$work/want.diag" "$work/got.diag" || why+=("diagnostic lines")
  # Named files: the lines of a usage error or of a file that cannot be
  # opened are the program's own, the same bytes.
  case $way in
    argument | japanese_path | two_files | missing | folder)
      cmp -s "$want.err" "$got.err" || why+=("standard error")
      ;;
  esac
  cmp -s "$want.status" "$got.status" ||
    why+=("exit status $(cat "$want.status") and $(cat "$got.status")")
  if [ "${#why[@]}" -gt 0 ]; then
    echo "DIFFERENT: $case ($way): ${why[*]}"
    cmp "$want.out" "$got.out" || true
    echo "standard output: Linux $(wc -c <"$want.out"), Windows $(wc -c <"$got.out") bytes;" \
      "standard error: Linux $(wc -c <"$want.err"), Windows $(wc -c <"$got.err") bytes"
    diff "$work/want.diag" "$work/got.diag" || true
    failed=1
  else
    echo "$case ($way): the same"
  fi
  rm -f "$work/want.diag" "$work/got.diag"
done
exit "$failed"
