#!/usr/bin/env bash
# The house rules, checked: every C++ file in git is formatted as
# .clang-format says, the product code (platform/, console/, takehome/, estimator/, not
# the tests) has no clang-tidy finding, the shell scripts have nothing
# that shellcheck finds, and the page's JavaScript (web/) nothing that eslint
# finds. Fails at the end if any of the four fails, after showing every
# finding.
#
# clang-tidy reads the debug preset's compile_commands.json, so it checks the
# product files that the build on this machine compiles; the headers they
# include are checked through them.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tools first: a missing one is installed from Debian (as root, or
# through sudo), or named, rather than reported as faults in the files.
tools=()
packages=()
for tool in clang-format clang-tidy shellcheck cmake ninja:ninja-build g++ node:nodejs npm; do
  command -v "${tool%%:*}" >/dev/null || { tools+=("${tool%%:*}") && packages+=("${tool#*:}"); }
done
if [ "${#tools[@]}" -gt 0 ]; then
  # shellcheck source=/dev/null
  source .ci/install.sh
  install_missing "${packages[@]}" || { echo "lint: missing: ${tools[*]}" >&2 && exit 1; }
fi

failed=()

echo "== format (clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))"
mapfile -t cxx < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cxx[@]}"; then
  echo "lint: clang-format would change the files above; run clang-format -i on them" >&2
  failed+=(format)
fi

echo "== clang-tidy on the product code"
# Configured every time (a second or two), so that the compile commands list
# every file the build has now.
db=build/debug/compile_commands.json
cmake --preset debug >/dev/null
mapfile -t product < <(git ls-files 'platform/*.cpp' 'console/*.cpp' 'takehome/*.cpp' 'estimator/*.cpp' |
  grep -v '_test\.cpp$')
compiled=()
for f in "${product[@]}"; do
  if grep -q "\"file\": \"$PWD/$f\"" "$db"; then
    compiled+=("$f")
  else
    echo "   not built here, not checked: $f"
  fi
done
if ! clang-tidy -p build/debug --quiet "${compiled[@]}" 2> >(grep -v ' warnings generated\.$' >&2); then
  echo "lint: clang-tidy found the faults above" >&2
  failed+=(clang-tidy)
fi

echo "== shellcheck"
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
if ! shellcheck "${scripts[@]}"; then
  echo "lint: shellcheck found the faults above" >&2
  failed+=(shellcheck)
fi

echo "== eslint on the page's JavaScript (web/)"
# ESLint and its rules are pinned in web/package-lock.json; npm ci installs
# them into web/node_modules when the lock file is newer than what is there.
if ! command -v npm >/dev/null; then
  echo "lint: eslint needs node and npm (Debian: nodejs npm), which this machine lacks" >&2
  failed+=(eslint)
else
  if ! [ web/node_modules/.package-lock.json -nt web/package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
  fi
  if ! (cd web && npm run --silent lint); then
    echo "lint: eslint found the faults above" >&2
    failed+=(eslint)
  fi
fi

if [ "${#failed[@]}" -gt 0 ]; then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
echo "lint: format, clang-tidy, shellcheck and eslint clean"
