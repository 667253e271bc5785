#!/usr/bin/env bash
# Makes every file of a release into OUT (default build/release-files), each
# named with the version, which is written in one place only, the project()
# line of CMakeLists.txt:
#   torubaniku_VERSION_amd64.deb          the Debian package (package preset)
#   torubaniku-VERSION-windows-x64.zip    one folder: torubaniku.exe,
#                                         お読み下さい.txt, LICENSE.txt
#   torubaniku-VERSION.html               the page in one file
#   torubaniku-VERSION-site.zip           the site folder of the page
#   SHA256SUMS                            the sums of the four, for sha256sum -c
#   SHA256SUMS.txt                        the same lines with CR LF ends, which
#                                         Windows opens in Notepad, for
#                                         comparing with certutil's sum
# and then checks each as a user gets it: the sums; lintian on the .deb, its
# version and its program's --version; the Windows zip's names (one top
# folder, the UTF-8 flag on the Japanese name), its texts' line ends and
# mark, and the version strings, icon and manifest of its .exe; the page and
# the site. The Debian changelog must give the same version, and a version
# tag on the commit (v1.2.3), or the tag GitHub Actions is releasing, that
# is not "v" and the version fails at once, before anything is built.
# CI runs it as a test of the package build (Release.files, label package);
# the release workflow runs it as it is (.github/workflows/release.yml).
# TBK_RELEASE_PACKAGE_BUILD=DIR takes the .deb from that build of the
# package preset, built and packed already, as the package build's test
# does: packed again there, the .deb would be rewritten while the build's
# other tests read it.
# Usage: support/packaging/release.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=${1:-build/release-files}

fail() {
  echo "release: FAILED: $*" >&2
  exit 1
}

# shellcheck source=/dev/null
source .ci/version.sh
version=$(tbk_version)

# The tags this run releases: those on the commit, and the one being pushed.
tags=()
if [ "${GITHUB_REF_TYPE:-}" = tag ]; then tags+=("${GITHUB_REF_NAME:-}"); fi
if command -v git >/dev/null && git -c safe.directory="$root" rev-parse HEAD >/dev/null 2>&1; then
  mapfile -t -O "${#tags[@]}" tags < <(git -c safe.directory="$root" tag --points-at HEAD 'v[0-9]*')
fi
for tag in "${tags[@]}"; do
  [ "$tag" = "v$version" ] ||
    fail "the tag $tag is not the version v$version of CMakeLists.txt's project() line"
done
head -n 1 support/packaging/debian/changelog | grep -qF "torubaniku ($version)" ||
  fail "support/packaging/debian/changelog does not begin with version $version"
echo "== release $version${tags[0]:+ (tag ${tags[0]})}"

# shellcheck source=/dev/null
source support/lib/install_missing.sh
extra=()
command -v npm >/dev/null || extra+=(npm)
install_missing cmake ninja-build g++ libc6-dev g++-mingw-w64-x86-64-posix emscripten icoutils \
  librsvg2-bin python3 dpkg-dev lintian file "${extra[@]}"

echo "== build: the .deb, the Windows zip, the page"
# The package preset built and packed (unless TBK_RELEASE_PACKAGE_BUILD
# names it), without the package workflow's tests: this command is one of
# them (support/cmake/PackageTests.cmake).
package_build=${TBK_RELEASE_PACKAGE_BUILD:-build/package}
if [ -z "${TBK_RELEASE_PACKAGE_BUILD:-}" ]; then
  cmake --preset package >/dev/null
  cmake --build --preset package
  cpack --preset package
fi
cmake --workflow --preset windows-release
# The page's script is bundled by the esbuild pinned in web/package-lock.json.
npm_ci_if_stale web
cmake --preset web >/dev/null
cmake --build --preset web

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
deb=torubaniku_${version}_amd64.deb
windows_zip=torubaniku-${version}-windows-x64.zip
page=torubaniku-${version}.html
site_zip=torubaniku-${version}-site.zip
cp "$package_build/$deb" "build/windows-release/$windows_zip" "$out/"
cp build/web/web/torubaniku.html "$out/$page"
# The site as one folder in a zip, its files in a fixed order.
python3 - build/web/web/site "$out/$site_zip" "torubaniku-$version-site" <<'PY'
import os, sys, zipfile
site, zip_path, top = sys.argv[1:]
with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
    for folder, dirs, files in sorted(os.walk(site)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.join(top, os.path.relpath(path, site)))
PY
(cd "$out" && sha256sum -- "$deb" "$windows_zip" "$page" "$site_zip" >SHA256SUMS)
sed 's/$/\r/' "$out/SHA256SUMS" >"$out/SHA256SUMS.txt"

echo "== check: the sums"
(cd "$out" && sha256sum -c SHA256SUMS)
# The Windows copy: every line of SHA256SUMS, each ended by CR LF, nothing else.
python3 - "$out/SHA256SUMS" "$out/SHA256SUMS.txt" <<'PY'
import sys
unix, windows = (open(p, "rb").read() for p in sys.argv[1:])
lines = unix.split(b"\n")[:-1]
if not lines or windows != b"".join(line + b"\r\n" for line in lines):
    sys.exit("SHA256SUMS.txt: not the lines of SHA256SUMS, each ended by CR LF")
print(f"SHA256SUMS.txt: the {len(lines)} lines of SHA256SUMS, CR LF")
PY

echo "== check: the .deb"
[ "$(dpkg-deb -f "$out/$deb" Version)" = "$version" ] || fail "$deb is not of version $version"
lintian --fail-on error,warning --display-info "$out/$deb" 2>&1 |
  { grep -v 'running with root privileges' || true; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$out/$deb" "$work/deb"
printed=$("$work/deb/usr/bin/torubaniku" --version)
[ "$printed" = "torubaniku $version" ] || fail "the .deb's program says '$printed'"
echo "$deb: lintian clean, $printed"

echo "== check: the Windows zip"
python3 - "$out/$windows_zip" "torubaniku-$version-windows-x64" "$work/windows" <<'PY'
import sys, zipfile
zip_path, top, into = sys.argv[1:]
want = {f"{top}/torubaniku.exe", f"{top}/お読み下さい.txt", f"{top}/LICENSE.txt"}
with zipfile.ZipFile(zip_path) as z:
    entries = z.infolist()
    names = {e.filename for e in entries if not e.is_dir()}
    if names != want:
        sys.exit(f"{zip_path}: holds {sorted(names)}, not {sorted(want)}")
    for e in entries:
        if not e.filename.startswith(top + "/"):
            sys.exit(f"{zip_path}: {e.filename} is outside the folder {top}")
        # A name that is not ASCII needs the UTF-8 flag (bit 11), or an
        # unzipper reads it in its own code page.
        if not e.filename.isascii() and not e.flag_bits & 0x800:
            sys.exit(f"{zip_path}: {e.filename} lacks the UTF-8 flag")
    for name, mark in (("お読み下さい.txt", True), ("LICENSE.txt", False)):
        data = z.read(f"{top}/{name}")
        if data.startswith(b"\xef\xbb\xbf") != mark:
            sys.exit(f"{name}: the UTF-8 mark is {'missing' if mark else 'there'}")
        if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
            sys.exit(f"{name}: not every line ends in CR LF")
        data.decode("utf-8")
    z.extractall(into)
print(f"{zip_path}: one folder {top} holding {', '.join(sorted(n.split('/')[1] for n in names))};"
      " the Japanese name flagged UTF-8; both texts CR LF, お読み下さい.txt with its mark")
PY
bash support/drivers/exe_resources.sh "$work/windows/torubaniku-$version-windows-x64/torubaniku.exe" "$version"
grep -qF "torubaniku-$version-windows-x64.zip" \
  "$work/windows/torubaniku-$version-windows-x64/お読み下さい.txt" ||
  fail "お読み下さい.txt does not name the zip of version $version"

echo "== check: the page and the site"
grep -q '<html' "$out/$page" || fail "$page is no page"
if grep -qE '(src|href)="[^"#]*\.(js|css|wasm|woff2)"' "$out/$page"; then
  fail "$page loads a file beside it"
fi
python3 - "$out/$site_zip" "torubaniku-$version-site" <<'PY'
import sys, zipfile
zip_path, top = sys.argv[1:]
names = set(zipfile.ZipFile(zip_path).namelist())
for want in ("index.html", "torubaniku.js", "torubaniku.wasm", "sw.js"):
    if f"{top}/{want}" not in names:
        sys.exit(f"{zip_path}: no {want}")
print(f"{zip_path}: the site, {len(names)} files in the folder {top}")
PY

echo "release $version: $deb $windows_zip $page $site_zip SHA256SUMS SHA256SUMS.txt in $out"
