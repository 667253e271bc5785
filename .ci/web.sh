#!/usr/bin/env bash
# CI for the web page: installs what a fresh machine lacks (Emscripten,
# chromium, firefox-esr, WebKitGTK's driver, Xvfb, node, npm, fontTools and
# clang-tidy from Debian; the pinned drivers and axe-core from npm, which
# download no browser), checks the committed font against the texts, builds
# the page (its script bundled by the pinned esbuild) and the Linux release
# program, lints the page's platform layer with clang-tidy (its JavaScript is
# linted by .ci/lint.sh), runs the web build under node on the plain input
# files against the Linux build and the page's modules' unit tests, then the
# browser test in each of the three engines (node:test).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== web page"
# shellcheck source=/dev/null
source scripts/install.sh
extra=()
# node and npm may come from elsewhere than Debian (one package holding
# both). The pinned selenium-webdriver needs node 20 or later, which
# Debian 12's own node (18) is not.
command -v node >/dev/null || extra+=(nodejs)
command -v npm >/dev/null || extra+=(npm)
# fonts-noto-cjk: the system font of the page's own Japanese words (the
# console has its own font), as a phone has one.
install_missing emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth fonts-noto-cjk \
  python3-fonttools python3-brotli clang-tidy "${extra[@]}"

echo "== web: the page's font holds every character the program can write"
/usr/bin/python3 web/fonts/make_font.py --check

echo "== web: build the page and the Linux release program"
# The pinned esbuild that bundles and minifies the page (web/package.json),
# with the page's lint tools beside it.
(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --preset web >/dev/null
cmake --build --preset web
# The release program is built under a lock, as .ci/run builds it in the
# Windows step at the same time.
mkdir -p build
flock build/release.lock sh -c 'cmake --preset release >/dev/null && cmake --build --preset release'
site=build/web/web/site
echo "site: $(find "$site" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }') bytes"

echo "== web: clang-tidy on the page's platform layer (web-lint preset)"
# The web build's own command lines with em++'s target and sysroot
# (cmake/ClangTidy.cmake).
cmake --workflow --preset web-lint
echo "clang-tidy: the web layer is clean"

echo "== web: the web build under node against the Linux build"
node web/test/node_check.js "$site" build/release/torubaniku tests/inputs

echo "== web: the page's modules under node (node:test)"
(cd web && TBK_SITE_DIR="../$site" TBK_LINUX=../build/release/torubaniku npm test --silent)

echo "== web: browser test (chromium, firefox, webkit)"
node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)' ||
  { echo "the browser test needs node 20 or later, not $(node --version)" >&2; exit 1; }
# The drivers use the Debian browsers; none may fetch one of its own.
export PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 SE_OFFLINE=true
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
started=$(date +%s)
node --test-reporter=spec web/test/browser_test.js "$site" build/release/torubaniku build/web/web/browser-test
echo "browser test: $(($(date +%s) - started)) s"
