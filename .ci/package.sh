#!/usr/bin/env bash
# CI: the install tree and the packages. Builds the `package` preset, checks
# that both manual pages name every option that --help names and what
# `cmake --install` puts where, builds the .deb and the .tar.gz, runs
# lintian on the .deb (no error, no warning without an override) and
# `mandoc -Tlint` on both manual pages, then installs the .deb, runs
# `torubaniku --version` and a whole dialogue from PATH, and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=/dev/null
source scripts/install.sh
install_missing lintian mandoc dpkg-dev file gzip binutils
# shellcheck source=/dev/null
source .ci/version.sh
version=$(tbk_version)

fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then dpkg -r torubaniku >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== manual pages: mandoc -Tlint"
for page in man/torubaniku.1 man/ja/torubaniku.1; do
  # -Tlint prints every message down to style hints; any message fails.
  if ! out=$(mandoc -Tlint "$page" 2>&1) || [ -n "$out" ]; then
    printf '%s\n' "$out" >&2
    fail "mandoc -Tlint $page"
  fi
  echo "$page: clean"
done

echo "== the manual pages and the Debian changelog give version $version"
for page in man/torubaniku.1 man/ja/torubaniku.1; do
  grep -q "^\.TH .* \"torubaniku $version\"" "$page" || fail "$page's .TH line is not of version $version"
done
head -n 1 packaging/debian/changelog | grep -qF "torubaniku ($version)" ||
  fail "packaging/debian/changelog does not begin with version $version"

echo "== package preset: build and package"
rm -rf build/package
cmake --workflow --preset package

echo "== manual pages name every option of --help"
options=$(build/package/torubaniku --help | grep -oE -- '(^|[ [])-{1,2}[a-z][a-z0-9-]*' | tr -d ' [' | sort -u)
[ -n "$options" ] || fail "no option found in --help"
for option in $options; do
  roff=${option//-/\\-}
  for page in man/torubaniku.1 man/ja/torubaniku.1; do
    grep -qF -- "$roff" "$page" || fail "$page does not name $option"
  done
done
echo "options in both manual pages: $(tr "\n" " " <<<"$options")"

echo "== cmake --install"
cmake --install build/package --prefix "$work/prefix" >/dev/null
for f in bin/torubaniku share/man/man1/torubaniku.1 share/man/ja/man1/torubaniku.1 \
  share/doc/torubaniku/README.md share/doc/torubaniku/README.ja.md \
  share/doc/torubaniku/LICENSE; do
  [ -f "$work/prefix/$f" ] || fail "cmake --install did not put $f"
done
cmp -s man/ja/torubaniku.1 "$work/prefix/share/man/ja/man1/torubaniku.1" ||
  fail "the Japanese manual page was changed on install"
echo "install tree: complete"

deb=build/package/torubaniku_${version}_amd64.deb
tgz=build/package/torubaniku-${version}-Linux.tar.gz
[ -f "$deb" ] || fail "no $deb"
[ -f "$tgz" ] || fail "no $tgz"
tar -tzf "$tgz" | grep -qx "torubaniku-${version}-Linux/bin/torubaniku" || fail "$tgz has no bin/torubaniku"

echo "== lintian"
# Errors and warnings fail; informational tags are shown, not failed.
lintian --fail-on error,warning --display-info "$deb" 2>&1 |
  { grep -v 'running with root privileges' || true; }
echo "lintian: no errors or warnings"

echo "== install the .deb and run it from PATH"
if dpkg-query -W -f='${Status}' torubaniku 2>/dev/null | grep -q 'install ok installed'; then
  fail "torubaniku is installed already"
fi
dpkg -i "$deb"
installed=1
[ "$(command -v torubaniku)" = /usr/bin/torubaniku ] || fail "torubaniku is not /usr/bin/torubaniku on PATH"
for f in /usr/share/man/man1/torubaniku.1.gz /usr/share/man/ja/man1/torubaniku.1.gz \
  /usr/share/doc/torubaniku/copyright /usr/share/doc/torubaniku/changelog.gz; do
  [ -f "$f" ] || fail "the package did not install $f"
done
if ldd /usr/bin/torubaniku | grep -q 'libstdc++'; then fail "the packaged program loads libstdc++"; fi

printed=$(torubaniku --version) || fail "torubaniku --version exited $?"
[ "$printed" = "torubaniku $version" ] || fail "torubaniku --version printed '$printed'"
echo "torubaniku --version: $printed"

# The README's sample session: its answers and, with --utf-8, the exact
# bytes it writes; the Shift_JIS run must write the same text.
answers=$PWD/tests/inputs/sample_session.in
expected=$PWD/tests/inputs/sample_session_utf8.out
(cd "$work" && torubaniku <"$answers" >sjis) || fail "the dialogue exited $?"
iconv -f CP932 -t UTF-8 "$work/sjis" >"$work/sjis.utf8" || fail "the output is not Shift_JIS"
cmp "$expected" "$work/sjis.utf8" || fail "the dialogue's output differs"
(cd "$work" && torubaniku --utf-8 <"$answers" >utf8) || fail "the --utf-8 dialogue exited $?"
cmp "$expected" "$work/utf8" || fail "the --utf-8 dialogue's output differs"
echo "dialogue from PATH: as expected, in Shift_JIS and with --utf-8"

dpkg -r torubaniku
installed=0
if command -v torubaniku >/dev/null; then fail "torubaniku is still on PATH after dpkg -r"; fi
echo "package: all checks passed"
