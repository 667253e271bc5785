#!/usr/bin/env bash
# The resources of the Windows program, read back from the .exe with
# icoutils: the icon group holds 16, 20, 24, 32, 48 and 256 pixel icons;
# the version resource has a Japanese (0411) and an English (0409) string
# table, each with the short FileDescription, a CompanyName and the
# version, and names both in its Translation; the manifest asks for the
# user's rights (asInvoker) and names Windows 10 and 11.
# Usage: support/drivers/exe_resources.sh EXE VERSION
set -euo pipefail
exe=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$exe: $*" >&2
  exit 1
}

wrestool -x --type=group_icon "$exe" -o "$work/icon.ico" || fail "no icon group"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 20x20 24x24 32x32 48x48 256x256 " ] || fail "icon sizes are $sizes"

wrestool -x --raw --type=version "$exe" >"$work/version" || fail "no version resource"
# The string tables as "block key=value" lines, from the resource's tree of
# UTF-16 entries (each: length, value length, type, key, padding, value).
python3 - "$work/version" >"$work/strings" <<'PY'
import struct, sys

data = open(sys.argv[1], "rb").read()

def entry(at):
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    return length, value_length, kind, key, value_at

def children(at, end):
    while at < end:
        length = struct.unpack_from("<H", data, at)[0]
        if length == 0:
            break
        yield at
        at = (at + length + 3) & ~3

length, value_length, _, _, value_at = entry(0)
first_child = (value_at + value_length + 3) & ~3
for info in children(first_child, length):
    info_length, _, _, info_key, info_value = entry(info)
    if info_key == "StringFileInfo":
        for table in children(info_value, info + info_length):
            table_length, _, _, block, table_value = entry(table)
            for string in children(table_value, table + table_length):
                _, chars, _, key, value = entry(string)
                text = data[value:value + 2 * chars].decode("utf-16-le").rstrip("\0")
                print(f"{block} {key}={text}")
    elif info_key == "VarFileInfo":
        for var in children(info_value, info + info_length):
            _, size, _, key, value = entry(var)
            pairs = struct.unpack_from("<" + "H" * (size // 2), data, value)
            print("Translation " + " ".join(f"{p:04x}" for p in pairs))
PY
for want in "041104B0 FileDescription=トルバニク" "041104B0 ProductName=トルバニク" \
  "041104B0 CompanyName=トルバニクの作者" "041104B0 ProductVersion=$version" \
  "041104B0 FileVersion=$version" "040904B0 FileDescription=torubaniku" \
  "040904B0 CompanyName=The torubaniku authors" "040904B0 ProductVersion=$version" \
  "Translation 0411 04b0 0409 04b0"; do
  grep -qxF "$want" "$work/strings" || {
    cat "$work/strings" >&2
    fail "no \"$want\" in the version resource"
  }
done
grep -q "MIT License" "$work/strings" || fail "no licence in the version resource"

wrestool -x --raw --type=24 "$exe" >"$work/manifest" || fail "no manifest"
for want in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' "version=\"$version.0\""; do
  grep -qF "$want" "$work/manifest" || fail "no $want in its manifest"
done
echo "$exe: icon ${sizes% }, version $version in Japanese (トルバニク) and English, manifest asInvoker for Windows 10 and 11"
