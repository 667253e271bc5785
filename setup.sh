#!/usr/bin/env bash
# The set-up that the README's first two commands begin with: installs the
# Debian packages this machine lacks for building the program (`program`:
# CMake, Ninja, g++) or for building and running the tests (`tests`: the same,
# GoogleTest, and Python 3, which checks that console/texts.h is what
# console/texts.txt gives), with apt-get as root or through sudo (which asks for the
# password). On a machine without apt-get it installs nothing: it names the
# tools that are missing and stops, or goes on when they are all there.
# Each stop is said in English and in Japanese.
# Usage: bash setup.sh program|tests
set -euo pipefail
cd "$(dirname "$0")"

case ${1:-} in
  program) packages=(cmake ninja-build g++) ;;
  tests) packages=(cmake ninja-build g++ libgtest-dev python3) ;;
  *)
    echo "usage: bash setup.sh program|tests" >&2
    exit 2
    ;;
esac

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  # Not Debian: the tools are looked for by their commands, GoogleTest by CMake.
  missing=()
  command -v cmake >/dev/null || missing+=("CMake 3.25 or later (cmake)")
  command -v ninja >/dev/null || missing+=("Ninja (ninja)")
  command -v g++ >/dev/null || missing+=("GCC's C++ compiler with C++20 (g++)")
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: this machine has no apt-get to install what is missing:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "setup: install them (the tests need GoogleTest and Python 3 too), then run the command again" >&2
    echo "setup: apt-get がないため、足りないソフトを入れられません。上のソフトを入れてから、もう一度実行して下さい。" >&2
    exit 1
  fi
  exit 0
fi

# shellcheck source=/dev/null
source support/lib/install_missing.sh
if ! install_missing "${packages[@]}"; then
  echo "setup: 必要なパッケージを入れられませんでした。管理者(root)で apt-get install ${packages[*]} を実行してから、もう一度実行して下さい。" >&2
  exit 1
fi
