#!/usr/bin/env bash
# The Windows release: builds the windows-release preset (torubaniku.exe,
# static and stripped, and its zip) and checks what it ships: the zip's
# files, that the .exe imports Windows system DLLs alone, its resources
# (support/drivers/exe_resources.sh), and that under wine it answers the README's
# sample session with the bytes the Linux program writes (tests/expected).
# support/packaging/release.sh checks the zip in full, as a user gets it.
# usage: support/drivers/windows_release.sh WINEPREFIX WINE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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
zip=build/windows-release/torubaniku-$(tbk_version)-windows-x64.zip
contents=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
echo "$zip holds: $contents"
for f in torubaniku.exe お読み下さい.txt LICENSE.txt; do
  grep -qF "torubaniku-$(tbk_version)-windows-x64/$f" <<<"$contents" || fail "$zip lacks $f"
done
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')
echo "torubaniku.exe imports: $imports"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
    *) fail "torubaniku.exe needs $dll, which is no Windows system DLL" ;;
  esac
done
# The resources, read back from the .exe: the icon in its six sizes, the
# version strings in Japanese and English, and the manifest.
bash support/drivers/exe_resources.sh "$exe" "$(tbk_version)" || fail "the resources of torubaniku.exe"

if ! bash support/drivers/windows_compare.sh tests/inputs/sample_session.in bash support/drivers/wine.sh "$prefix" "$wine" "$exe"; then
  fail "the release .exe does not answer the sample session as the Linux program does"
fi
