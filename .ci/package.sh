#!/usr/bin/env bash
# The packages, as the package build's tests check them (support/cmake/PackageTests.cmake):
#   package.sh manual-pages BUILD   mandoc -Tlint on both manual pages (any
#                                   message fails), their version and the
#                                   Debian changelog's, and that both name
#                                   every option that BUILD's --help names
#   package.sh install-tree BUILD   what `cmake --install` puts where
#   package.sh archives BUILD       the .deb and the .tar.gz that `cpack`
#                                   made, and lintian on the .deb (no error,
#                                   no warning without an override)
# The .deb installed with apt-get is checked in a fresh Debian 12 root, never
# on this machine (.ci/fresh.sh install-deb). Exits 77 (skipped), saying
# why, when mandoc or lintian is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-} build=${2:-}
[ -n "$build" ] || { echo "usage: package.sh manual-pages|install-tree|archives BUILD" >&2 && exit 2; }
# shellcheck source=/dev/null
source .ci/version.sh
version=$(tbk_version)

fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null || { echo "skipped: $1 is missing (apt-get install $2)" && exit 77; }
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $mode in
  manual-pages)
    need mandoc mandoc
    for page in man/torubaniku.1 man/ja/torubaniku.1; do
      # -Tlint prints every message down to style hints; any message fails.
      if ! out=$(mandoc -Tlint "$page" 2>&1) || [ -n "$out" ]; then
        printf '%s\n' "$out" >&2
        fail "mandoc -Tlint $page"
      fi
      echo "$page: clean"
      grep -q "^\.TH .* \"torubaniku $version\"" "$page" || fail "$page's .TH line is not of version $version"
    done
    head -n 1 support/packaging/debian/changelog | grep -qF "torubaniku ($version)" ||
      fail "support/packaging/debian/changelog does not begin with version $version"
    echo "the manual pages and the Debian changelog give version $version"
    options=$("$build/torubaniku" --help | grep -oE -- '(^|[ [])-{1,2}[a-z][a-z0-9-]*' | tr -d ' [' | sort -u)
    [ -n "$options" ] || fail "no option found in --help"
    for option in $options; do
      roff=${option//-/\\-}
      for page in man/torubaniku.1 man/ja/torubaniku.1; do
        grep -qF -- "$roff" "$page" || fail "$page does not name $option"
      done
    done
    echo "options in both manual pages: $(tr "\n" " " <<<"$options")"
    ;;
  install-tree)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    for f in bin/torubaniku share/man/man1/torubaniku.1 share/man/ja/man1/torubaniku.1 \
      share/doc/torubaniku/README.md share/doc/torubaniku/README.ja.md \
      share/doc/torubaniku/LICENSE; do
      [ -f "$work/prefix/$f" ] || fail "cmake --install did not put $f"
    done
    cmp -s man/ja/torubaniku.1 "$work/prefix/share/man/ja/man1/torubaniku.1" ||
      fail "the Japanese manual page was changed on install"
    echo "install tree: complete"
    ;;
  archives)
    need lintian lintian
    deb=$build/torubaniku_${version}_amd64.deb
    tgz=$build/torubaniku-${version}-Linux.tar.gz
    [ -f "$deb" ] || fail "no $deb (cpack --preset package makes it)"
    [ -f "$tgz" ] || fail "no $tgz (cpack --preset package makes it)"
    tar -tzf "$tgz" | grep -qx "torubaniku-${version}-Linux/bin/torubaniku" || fail "$tgz has no bin/torubaniku"
    # Errors and warnings fail; informational tags are shown, not failed.
    lintian --fail-on error,warning --display-info "$deb" 2>&1 |
      { grep -v 'running with root privileges' || true; }
    echo "lintian: no errors or warnings"
    ;;
  *) fail "unknown mode $mode" ;;
esac
