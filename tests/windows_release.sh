#!/usr/bin/env bash
# The Windows release: builds the windows-release preset (torubaniku.exe,
# static and stripped, and its zip) and checks what it ships: the zip's
# files, that the .exe imports Windows system DLLs alone, its version
# resource and manifest, and that under wine it answers the README's sample
# session with the bytes the Linux program writes (tests/expected).
# usage: tests/windows_release.sh WINEPREFIX WINE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$1 wine=$2
cd "$root"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if ! out=$(cmake --workflow --preset windows-release 2>&1); then
  printf '%s\n' "$out" >&2
  fail "the windows-release build"
fi
exe=build/windows-release/torubaniku.exe
# shellcheck source=/dev/null
source .ci/version.sh
zip=build/windows-release/torubaniku-$(tbk_version)-win64.zip
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
echo "$zip holds: $contents"
for f in torubaniku.exe README.md README.ja.md LICENSE; do
  grep -qw "$f" <<<"$contents" || fail "$zip lacks $f"
done
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')
echo "torubaniku.exe imports: $imports"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
    *) fail "torubaniku.exe needs $dll, which is no Windows system DLL" ;;
  esac
done
# The version resource (type 16) and the manifest (type 24, resource 1),
# and what they say.
objdump_p=$(x86_64-w64-mingw32-objdump -p "$exe")
for type in 000010 000018; do
  grep -q "Entry: ID: 0x$type," <<<"$objdump_p" || fail "torubaniku.exe lacks the resource of type 0x$type"
done
rsrc=$(mktemp)
trap 'rm -f "$rsrc"' EXIT
x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$exe" "$rsrc"
version=$(strings -el "$rsrc" | tr '\n' ' ')
manifest=$(strings "$rsrc")
for want in "ProductName torubaniku" "ProductVersion $(tbk_version)" "MIT License"; do
  grep -qF "$want" <<<"$version" || fail "torubaniku.exe: no \"$want\" in its version resource"
done
for want in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
  grep -qF "$want" <<<"$manifest" || fail "torubaniku.exe: no $want in its manifest"
done
echo "torubaniku.exe: version resource ($(sed -n 's/.*\(ProductVersion [0-9.]*\).*/\1/p' <<<"$version")) and manifest (asInvoker, Windows 10 and 11)"

if ! bash tests/windows_compare.sh tests/inputs/sample_session.in bash cmake/wine.sh "$prefix" "$wine" "$exe"; then
  fail "the release .exe does not answer the sample session as the Linux program does"
fi
