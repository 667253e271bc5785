#!/usr/bin/env bash
# The browser test (browser_test.js) as the web build's test runs it: the
# pinned drivers installed from web/test/package-lock.json when the lock
# file is newer than what is there (they download no browser), then the
# test. Exits 77 (skipped), saying why, when node is older than 20 (the
# pinned selenium-webdriver needs 20) or a browser is missing.
# usage: web/test/browser_test.sh NODE SITE_DIR REFERENCE_PROGRAM OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
node=$1
shift
if ! "$node" -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
  echo "skipped: the browser test needs node 20 or later, not $("$node" --version)"
  exit 77
fi
missing=()
for tool in chromium firefox-esr:firefox WebKitWebDriver:webkit2gtk-driver Xvfb:xvfb xauth npm; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "skipped: missing ${missing[*]} (apt-get install ${missing[*]})"
  exit 77
fi
# The drivers use the Debian browsers; none may fetch one of its own.
export PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 SE_OFFLINE=true
# shellcheck source=/dev/null
source "$here/../../support/lib/install_missing.sh"
npm_ci_if_stale "$here"
exec "$node" --test-reporter=tap "$here/browser_test.js" "$@"
