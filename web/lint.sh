#!/usr/bin/env bash
# Lints the web build's own files (the page's platform layer and entry point)
# with clang-tidy and the house rules of .clang-tidy, as the product is
# linted. clang-tidy cannot read em++'s command lines, so this makes a compile
# database of the web build whose commands are clang++ with the flags em++
# adds itself (`em++ --cflags`): the same target, sysroot and headers.
# Run after `cmake --preset web`.
set -euo pipefail
cd "$(dirname "$0")/.."

web_db=build/web/compile_commands.json
lint_dir=build/web-lint
[ -f "$web_db" ] || { echo "no $web_db: run cmake --preset web first" >&2; exit 1; }
mkdir -p "$lint_dir"

# Intentionally split: em++ prints one flag per blank-separated word.
# shellcheck disable=SC2207
cflags=($(em++ --cflags))
python3 - "$web_db" "$lint_dir/compile_commands.json" "${cflags[@]}" <<'PY'
import json, shlex, sys
src, dst, *cflags = sys.argv[1:]
entries = json.load(open(src))
for e in entries:
    words = shlex.split(e["command"])
    # em++ itself, then clang++ with em++'s own flags before the build's.
    e["command"] = shlex.join(["clang++", *cflags, *words[1:]])
json.dump(entries, open(dst, "w"), indent=1)
PY

files=(platform/platform_web.cpp estimator/web_main.cpp)
clang-tidy -p "$lint_dir" --quiet "${files[@]}" 2> >(grep -v ' warnings generated\.$' >&2)
echo "clang-tidy: ${files[*]} clean"
