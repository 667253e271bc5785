#!/usr/bin/env bash
# Writes the answer files of this folder byte for byte as Notepad saves the
# same text under each choice of its 「エンコード」 list, CR LF line ends
# (Notepad's own), each once with a line end after the last line and once
# without:
#   utf8      「UTF-8」: the bytes alone
#   utf8_bom  「UTF-8 (BOM 付き)」: EF BB BF first
#   utf16le   「UTF-16 LE」: FF FE first, two bytes a character, low first
#   utf16be   「UTF-16 BE」: FE FF first, high first
#   ansi      「ANSI」 on a Japanese Windows: Shift_JIS (code page 932)
# The text is the worked example's answers, each followed by a note in
# Japanese after a blank, as a user might write them (a read takes the
# number and leaves the rest of its line): 850 yen an hour, 5 hours, a fare
# of 200, and 100,000 yen every month. The files were built by this script,
# not saved by Notepad itself.
# Usage: tests/inputs/notepad/make_notepad.sh
set -euo pipefail
cd "$(dirname "$0")"

text() {
  printf '850 時給\r\n5 時間\r\n200 交通費(片道)\r\n'
  local k
  for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
    printf '100000 %s月' "$k"
    if [ "$k" -lt 12 ] || [ "$1" = final ]; then printf '\r\n'; fi
  done
}

for end in final no_final; do
  text "$end" >"utf8_$end.txt"
  { printf '\xEF\xBB\xBF' && text "$end"; } >"utf8_bom_$end.txt"
  { printf '\xFF\xFE' && text "$end" | iconv -f UTF-8 -t UTF-16LE; } >"utf16le_$end.txt"
  { printf '\xFE\xFF' && text "$end" | iconv -f UTF-8 -t UTF-16BE; } >"utf16be_$end.txt"
  text "$end" | iconv -f UTF-8 -t CP932 >"ansi_$end.txt"
done
