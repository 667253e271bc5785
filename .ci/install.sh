#!/usr/bin/env bash
# The Debian packages each suite needs, by its CTest label, installed where
# this machine lacks them (support/lib/install_missing.sh: apt-get as root, or through
# sudo), and the npm packages of the page's lock files. .ci/run installs them
# all first; before one suite alone:
#   bash .ci/install.sh windows && ctest --preset windows-debug -L windows
# usage: bash .ci/install.sh [LABEL...]   (no label: every suite's)
set -euo pipefail
cd "$(dirname "$0")/.."

build=(cmake ninja-build g++ libc6-dev python3)
declare -A needs=(
  [lint]="clang-format clang-tidy shellcheck g++-mingw-w64-x86-64-posix librsvg2-bin icoutils googletest
    emscripten nodejs npm"
  [unit]="libgtest-dev"
  [binary]="libgtest-dev"
  [sanitize]="clang libclang-rt-14-dev libgtest-dev"
  [windows]="g++-mingw-w64-x86-64-posix librsvg2-bin icoutils wine wine64 googletest tmux xvfb xdotool"
  [web-node]="emscripten nodejs python3-fonttools python3-brotli"
  [mutation]="emscripten nodejs npm python3-fonttools python3-brotli"
  [browser]="emscripten nodejs npm chromium firefox-esr webkit2gtk-driver xvfb xauth fonts-noto-cjk"
  [package]="lintian mandoc dpkg-dev file gzip binutils debootstrap git g++-mingw-w64-x86-64-posix
    librsvg2-bin icoutils emscripten nodejs npm"
  [cost]="valgrind"
  [fresh]="debootstrap git"
  [fuzz-smoke]="clang libclang-rt-14-dev"
  [bench]="libbenchmark-dev"
)
labels=("$@")
[ "${#labels[@]}" -gt 0 ] || labels=("${!needs[@]}")
packages=("${build[@]}")
for label in "${labels[@]}"; do
  [ -n "${needs[$label]+set}" ] || { echo "install.sh: no suite labelled $label (${!needs[*]})" >&2 && exit 2; }
  read -d '' -ra more <<<"${needs[$label]}" || true
  packages+=("${more[@]}")
done
# node and npm may come from elsewhere than Debian (one package holding
# both): then the commands are enough.
keep=()
for p in "${packages[@]}"; do
  case $p in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  keep+=("$p")
done
mapfile -t keep < <(printf '%s\n' "${keep[@]}" | sort -u)
# shellcheck source=/dev/null
source support/lib/install_missing.sh
install_missing "${keep[@]}"

# The npm packages pinned by the lock files: web/ (eslint; the page's
# build tools) for the lint and the page's suites, web/test/ (the browser
# drivers, axe-core) for the browser test, web/test/mutation/ (StrykerJS)
# for the mutation test.
for label in "${labels[@]}"; do
  case $label in
    lint)
      npm_ci_if_stale web
      npm_ci_if_stale .ci/actionlint
      ;;
    web-node | package) npm_ci_if_stale web ;;
    browser)
      npm_ci_if_stale web
      npm_ci_if_stale web/test
      ;;
    mutation)
      npm_ci_if_stale web
      npm_ci_if_stale web/test/mutation
      ;;
  esac
done
