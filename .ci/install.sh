# shellcheck shell=bash
# Sourced by the CI scripts: install_missing PACKAGE... installs, with
# apt-get as root, those of the Debian packages that this machine lacks, so
# that each step runs on a fresh machine as on one that has run it before.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}
