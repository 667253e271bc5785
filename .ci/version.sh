# shellcheck shell=bash
# Sourced by the CI scripts: tbk_version prints the program's version, read
# from the one place it is written, the project() line of CMakeLists.txt.
tbk_version() {
  local version
  version=$(sed -n 's/^project(torubaniku VERSION \([0-9][0-9.]*\) .*/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt")
  if [ -z "$version" ]; then
    echo "no version in the project() line of CMakeLists.txt" >&2
    return 1
  fi
  echo "$version"
}
