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
source .ci/install.sh
install_missing lintian mandoc dpkg-dev file gzip binutils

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

deb=build/package/torubaniku_1.0.0_amd64.deb
tgz=build/package/torubaniku-1.0.0-Linux.tar.gz
[ -f "$deb" ] || fail "no $deb"
[ -f "$tgz" ] || fail "no $tgz"
tar -tzf "$tgz" | grep -qx 'torubaniku-1.0.0-Linux/bin/torubaniku' || fail "$tgz has no bin/torubaniku"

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

version=$(torubaniku --version) || fail "torubaniku --version exited $?"
[ "$version" = "torubaniku 1.0.0" ] || fail "torubaniku --version printed '$version'"
echo "torubaniku --version: $version"

# A whole year: 850 yen an hour, 5 hours, a fare of 200, 100,000 yen a month
# but none in March and 128,059 in April.
printf '%s\n' 850 5 200 100000 100000 0 128059 100000 100000 100000 100000 100000 100000 \
  100000 100000 >"$work/answers"
cat >"$work/expected" <<'EOF'
トルバニク(32万円以上の銀行振込月があると利用できません)
〈注意：記入はすべて半角数字のみを使って下さい(例：850)〉
《時給額を記入してください》
《１日あたりの勤務時間を記入して下さい》
《交通費(片道)を記入して下さい》
《1月からの月別銀行振込み額を順に記入して下さい》
〈注1：銀行振込がない月は０を記入して下さい〉
〈注2：月ごとにエンターを押して下さい〉
           1月分銀行振込額
           2月分銀行振込額
           3月分銀行振込額
           4月分銀行振込額
           5月分銀行振込額
           6月分銀行振込額
           7月分銀行振込額
           8月分銀行振込額
           9月分銀行振込額
          10月分銀行振込額
          11月分銀行振込額
          12月分銀行振込額
           1月分純所得         84700円
           2月分純所得         84700円
           3月分純所得             0円
           4月分純所得        111650円
           5月分純所得         84700円
           6月分純所得         84700円
           7月分純所得         84700円
           8月分純所得         84700円
           9月分純所得         84700円
          10月分純所得         84700円
          11月分純所得         84700円
          12月分純所得         84700円
今月までの純所得の合計は      958650円です
103万円まで残り                71350円です
〈注：純所得額及び残額結果は推定値です〉
EOF
sed -i 's/$/\r/' "$work/expected"
(cd "$work" && torubaniku <answers >sjis) || fail "the dialogue exited $?"
iconv -f CP932 -t UTF-8 "$work/sjis" >"$work/sjis.utf8" || fail "the output is not Shift_JIS"
cmp "$work/expected" "$work/sjis.utf8" || fail "the dialogue's output differs"
(cd "$work" && torubaniku --utf-8 <answers >utf8) || fail "the --utf-8 dialogue exited $?"
cmp "$work/expected" "$work/utf8" || fail "the --utf-8 dialogue's output differs"
echo "dialogue from PATH: as expected, in Shift_JIS and with --utf-8"

dpkg -r torubaniku
installed=0
if command -v torubaniku >/dev/null; then fail "torubaniku is still on PATH after dpkg -r"; fi
echo "package: all checks passed"
