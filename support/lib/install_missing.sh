# shellcheck shell=bash
# Sourced by the CI scripts and setup.sh: install_missing PACKAGE...
# installs with apt-get those of the Debian packages that this machine lacks,
# so that each step runs on a fresh machine as on one that has run it before.
# As root it runs apt-get itself; otherwise through sudo, which asks for the
# user's password. It returns non-zero, naming the packages, when it cannot
# install them: no apt-get on this machine, or neither root nor sudo.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  if ! command -v apt-get >/dev/null; then
    echo "missing, and this machine has no apt-get to install them: ${missing[*]}" \
      "(Debian package names)" >&2
    return 1
  fi
  local as_root=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "missing: ${missing[*]}; install them as root:" \
        "apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  # CI runs some steps side by side: as root, one apt-get at a time.
  local lock=()
  if [ "$(id -u)" = 0 ] && command -v flock >/dev/null; then
    lock=(flock /var/lib/apt/torubaniku-install.lock)
  fi
  echo "installing: ${missing[*]}"
  "${lock[@]}" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${lock[@]}" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# npm_ci_if_stale DIR: the npm packages pinned by DIR/package-lock.json,
# installed into DIR/node_modules by `npm ci` when the lock file is newer
# than what is there. None may download a browser: the drivers' downloads
# are turned off.
npm_ci_if_stale() {
  [ ! "$1/node_modules/.package-lock.json" -nt "$1/package-lock.json" ] || return 0
  (cd "$1" && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 SE_OFFLINE=true \
    npm ci --no-audit --no-fund --loglevel=error)
}
