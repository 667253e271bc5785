#!/usr/bin/env bash
# The Windows program at a console, as a person sees it: wine's console in a
# tmux pane, answers typed key by key.
#   - At console code pages 437, 932 and 65001 (and at 437 with --utf-8) the
#     whole dialogue shows the same characters as the Linux program's
#     Shift_JIS output read as Shift_JIS, line for line, and every month line
#     has the same width.
#   - Started through cmd /c (wine counts three processes at the console)
#     the program ends without a pause. Started straight from the terminal
#     (the console counts this process alone, as after a double-click on
#     Windows) the end of the run shows the line エンターを押すと閉じます and
#     waits: Enter, Ctrl-C or Ctrl-Z then Enter ends the wait, and the exit
#     status is the run's.
#   - Ctrl-C while the program waits for the wage: the read keeps waiting;
#     after the next line the run stops with KO-05 and exit status 130.
#   - Ctrl-Z then Enter at the wage prompt ends the input: IO-09, status 1.
#     tmux's pane would take Ctrl-Z as the key that suspends a job; after
#     `stty susp undef` in the pane the key reaches wine's console.
#   - A file dropped on the program: started straight from the terminal
#     with the file's whole Windows path (Z:\..., in a folder named in
#     Japanese, with a blank and a "ü", which code page 932 lacks), as
#     Explorer starts it: the dialogue with each answer of the file after
#     its question, the report, the line that says the 16th answer was not
#     read, then the pause. A folder dropped instead: the two lines that say
#     so, Japanese first, both showing the path whole (its "ü" too),
#     pointing to お読み下さい.txt, then the pause, and status 2.
#   - A dropped file whose day's pay ends the take-home table early: after
#     計算できません and the whole report, the sentence that the result
#     holds, then the pause.
#   - /h, -? and /? through cmd: the help each time, Japanese first.
#   - The console's title: the Windows tests' own check of it
#     (Win32ConsoleTitle, skipped where there is no console) run at wine's
#     console, where it must pass.
#   - A double Enter after the last answer (the second 0.15 s after the
#     first, as an IME's Enter to confirm and Enter to send): the second is
#     dropped and the pause still waits 2 s later; Enter then ends it.
#   - `start /wait torubaniku.exe PATH` in cmd, the program in a console
#     window of its own as after a double-click or a drop (on an Xvfb
#     display, the window found and Enter typed with xdotool): the window is
#     named トルバニク, the end of the run waits, and Enter ends it with the
#     run's status (0 for a file of answers in a folder whose name holds a
#     blank, 2 for that folder). The path and cmd's `&` are arguments of
#     their own, so that wine quotes the path alone; the wine session of the
#     whole test is started with the Xvfb display, since a session started
#     without one draws no console window later.
# Ctrl-Break cannot be typed into wine's console from tmux; the in-process
# tests cover it. What the console window of `start` shows cannot be read
# from here; the runs straight from the terminal above show it.
# The answers are those of the README's sample session
# (tests/inputs/sample_session.in).
# What the Linux program writes for them is committed in tests/expected.
# Usage: support/drivers/wine_console.sh EXE WINEPREFIX [WINDOWS_UNIT_TESTS]
# (exits 77, skipped, without tmux)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exe=$(realpath "$1")
prefix=$(realpath "$2")
unit_tests=${3:+$(realpath "$3")}
if ! command -v tmux >/dev/null; then
  echo "skipped: tmux is missing (apt-get install tmux)"
  exit 77
fi
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine)

export LANG=C.UTF-8 LC_ALL=C.UTF-8
socket=torubaniku-wine-$$
tmux_() { tmux -L "$socket" "$@"; }
work=$(mktemp -d)
xvfb=
# The wine session started here (with the display) ends with the test, and
# one without a display, as the fixture started it, takes its place.
restart_session() { bash "$root/support/drivers/wine_prefix.sh" start "$prefix" "$wine" >/dev/null; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    unset DISPLAY
    restart_session || true
    kill "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# `start /wait` opens the program's own console window, which wine draws on
# an X display: a virtual one, its number chosen by the server. The wine
# session must have it from its start: one started without a display (as
# the fixture's was) makes every later console window headless.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 5 -screen 0 1024x768x24 5>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  restart_session
fi

# The screen of session $1, its lines wrapped at the pane's width joined.
screen() { tmux_ capture-pane -p -J -t "$1" -S - | sed -e 's/[[:space:]]*$//' -e '/^$/d'; }

# Waits up to 60 s for a text on the screen of session $1.
wait_for() {
  local session=$1 text=$2 i
  for ((i = 0; i < 600; i++)); do
    screen "$session" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "FAILED: no \"$text\" on the screen after 60 s; the screen:" >&2
  screen "$session" >&2
  return 1
}

# Starts session $1 running a command in a shell that outlives Ctrl-C (a
# handler, which the program does not inherit) and then shows its status.
start() {
  local session=$1
  shift
  cat >"$work/$session.sh" <<SCRIPT
trap ':' INT
cd "$work" || exit 1
source "$root/support/drivers/wine.sh" "$prefix"
$*
echo "exit status \$?"
sleep 600
SCRIPT
  tmux_ -u new-session -d -s "$session" -x 150 -y 100 "bash $work/$session.sh"
}

pause_line="エンターを押すと閉じます"

mapfile -t answers <"$root/tests/inputs/sample_session.in"
# What the screen waits for before each answer: the prompts of the three
# amounts, then " K月分銀行振込額" for each month.
prompts=("《時給額を記入してください》" "《１日あたりの勤務時間を記入して下さい》" "《交通費(片道)を記入して下さい》")
for k in 1 2 3 4 5 6 7 8 9 10 11 12; do prompts+=(" ${k}月分銀行振込額"); done

iconv -f CP932 -t UTF-8 "$root/tests/expected/pipe/sample_session.out" | tr -d '\r' >"$work/expected"

# Types the answers into session $1, each once its prompt is on the screen.
type_answers() {
  local i
  for i in "${!answers[@]}"; do
    wait_for "$1" "${prompts[$i]}"
    tmux_ send-keys -t "$1" -l "${answers[$i]}"
    tmux_ send-keys -t "$1" Enter
  done
}

failed=0
# Each run: a console code page, and whether the program writes UTF-8.
for setting in 437 932 65001 437:--utf-8; do
  cp=${setting%%:*}
  option=
  [ "$setting" != "$cp" ] && option=" ${setting#*:}"
  session=cp$cp${option// /_}
  cp "$exe" "$work/torubaniku.exe"
  start "$session" "\"$wine\" cmd /c \"chcp $cp & torubaniku.exe$option\""
  type_answers "$session"
  wait_for "$session" "exit status"
  screen "$session" >"$work/$session.screen"
  # The program's lines: what follows the code page line, less the echoed
  # answers and the shell's status line.
  sed -n '/^Active code page/,$p' "$work/$session.screen" | sed '1d' |
    grep -v -e '^[0-9]*$' -e '^exit status' >"$work/$session.shown"
  if ! diff "$work/expected" "$work/$session.shown" >"$work/$session.diff"; then
    echo "FAILED: at code page $cp$option the console shows other characters than the program's text:"
    cat "$work/$session.diff"
    failed=1
  fi
  widths=$(grep '月分純所得' "$work/$session.shown" | while IFS= read -r line; do
    echo "${#line}"
  done | sort -u | tr '\n' ' ')
  months=$(grep -c '月分純所得' "$work/$session.shown" || true)
  if [ "$months" -ne 12 ] || [ "$(wc -w <<<"$widths")" -ne 1 ]; then
    echo "FAILED: at code page $cp$option, $months month lines of widths $widths"
    failed=1
  fi
  grep -q '^exit status 0$' "$work/$session.screen" || {
    echo "FAILED: at code page $cp$option the run did not end with status 0"
    failed=1
  }
  if grep -qF "$pause_line" "$work/$session.screen"; then
    echo "FAILED: at code page $cp$option, started through cmd /c, the end of the run paused"
    failed=1
  fi
  echo "code page $cp$option: $(wc -l <"$work/$session.shown") lines as the Linux program writes them," \
    "$months month lines all $widths characters wide"
  cat "$work/$session.shown"
done

# The runs below start the program straight from the terminal, so their own
# exit status is shown (wine's cmd does not outlive a Ctrl-C), and the
# console counts the program alone: the end of the run pauses.

# Waits for the pause line on session $1 and checks that the process still
# waits a moment later; false (with a message) otherwise.
pauses() {
  local session=$1
  wait_for "$session" "$pause_line" || return 1
  sleep 2
  if screen "$session" | grep -qF 'exit status'; then
    echo "FAILED: $session: the process ended without waiting at the pause"
    return 1
  fi
}

# Checks the pause on session $1, then types the keys that end it ($2...,
# one at a time) and keeps the screen once the status shows.
end_pause() {
  local session=$1 key
  shift
  pauses "$session" || failed=1
  for key; do tmux_ send-keys -t "$session" "$key"; done
  wait_for "$session" "exit status"
  screen "$session" >"$work/$session.screen"
}

# A whole year with a double Enter after the last answer: the second Enter
# comes before the pause line or within 0.5 s of it and is dropped; the
# pause still waits 2 s later, and Enter then ends it.
session=pause_enter
start "$session" "\"$wine\" \"$exe\""
type_answers "$session"
sleep 0.15
tmux_ send-keys -t "$session" Enter
end_pause "$session" Enter
if ! grep -qF "$(tail -n 1 "$work/expected")" "$work/$session.screen" ||
  ! grep -q '^exit status 0$' "$work/$session.screen"; then
  echo "FAILED: a whole year started straight from the terminal did not end with status 0 after Enter"
  failed=1
fi
echo "A whole year started straight from the terminal, a double Enter after the last answer," \
  "then Enter at the pause 2 s later (last lines):"
tail -n 4 "$work/$session.screen"

# Ctrl-C during the read of the wage, then one more line; Ctrl-C again ends
# the pause.
session=ctrl_c
start "$session" "\"$wine\" \"$exe\""
wait_for "$session" "${prompts[0]}"
tmux_ send-keys -t "$session" C-c
sleep 2
if screen "$session" | grep -qF -e 'KO-05' -e 'exit status'; then
  echo "FAILED: Ctrl-C ended the read instead of leaving it waiting"
  failed=1
fi
tmux_ send-keys -t "$session" -l 850
tmux_ send-keys -t "$session" Enter
end_pause "$session" C-c
if ! grep -qF '*ERR* KO-05' "$work/ctrl_c.screen" ||
  ! grep -q '^exit status 130$' "$work/ctrl_c.screen" ||
  grep -qF "${prompts[1]}" "$work/ctrl_c.screen"; then
  echo "FAILED: Ctrl-C then 850 did not stop the run with KO-05 and status 130 before the hours"
  failed=1
fi
echo "Ctrl-C at the wage prompt, then 850, then Ctrl-C at the pause:"
cat "$work/ctrl_c.screen"

# Ctrl-Z then Enter at the wage prompt ends the input; the same keys end
# the pause.
session=ctrl_z
start "$session" "stty susp undef; \"$wine\" \"$exe\""
wait_for "$session" "${prompts[0]}"
tmux_ send-keys -t "$session" C-z
tmux_ send-keys -t "$session" Enter
end_pause "$session" C-z Enter
if ! grep -qF '*ERR* IO-09' "$work/ctrl_z.screen" ||
  ! grep -qF ': end of file' "$work/ctrl_z.screen" ||
  ! grep -q '^exit status 1$' "$work/ctrl_z.screen" ||
  grep -qF "${prompts[1]}" "$work/ctrl_z.screen"; then
  echo "FAILED: Ctrl-Z then Enter at the wage prompt did not end the input with IO-09 and status 1"
  failed=1
fi
echo "Ctrl-Z then Enter at the wage prompt, then at the pause:"
cat "$work/ctrl_z.screen"

# A file dropped on the program: Explorer starts it with the file's whole
# path, at a console of its own.
dropped="$work/日本語 の答え ü"
mkdir -p "$dropped"
# The answers, and a 16th that is not read.
{ cat "$root/tests/inputs/sample_session.in"; printf '999\n'; } >"$dropped/答え.txt"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# What the window shows: the Linux program's lines, each answer of the file
# after its question (lines 3, 4, 5 and 9 to 20), then the line that says
# answers past the fifteenth were not read.
awk 'NR == FNR { answer[++n] = $0; next }
     { print } FNR == 3 || FNR == 4 || FNR == 5 || (FNR >= 9 && FNR <= 20) { print answer[++k] }' \
  "$root/tests/inputs/sample_session.in" "$work/expected" >"$work/expected_dropped"
echo "16個目からの答えは読んでいません(答えは15個です)" >>"$work/expected_dropped"
session=dropped_file
start "$session" "\"$wine\" \"$exe\" \"$(windows_path "$dropped/答え.txt")\""
pauses "$session" || failed=1
screen "$session" >"$work/$session.screen"
tmux_ send-keys -t "$session" Enter
wait_for "$session" "exit status"
screen "$session" >"$work/$session.after"
if ! diff <(grep -vF -e "$pause_line" -e 'exit status' "$work/$session.screen") \
  "$work/expected_dropped" >"$work/$session.diff" ||
  ! grep -q '^exit status 0$' "$work/$session.after"; then
  echo "FAILED: a dropped file did not give the answers after their questions, the year, the" \
    "line on the 16th answer, the pause and status 0:"
  cat "$work/$session.diff" "$work/$session.after"
  failed=1
fi
echo "A file dropped on the program (a path in Japanese), last lines and the pause:"
tail -n 5 "$work/$session.after"

session=dropped_folder
start "$session" "\"$wine\" \"$exe\" \"$(windows_path "$dropped")\""
end_pause "$session" Enter
japanese_at=$(grep -nF "日本語 の答え ü」はフォルダです。" "$work/$session.screen" | head -n 1 | cut -d: -f1)
english_at=$(grep -nF "日本語 の答え ü': it is a folder" "$work/$session.screen" | head -n 1 | cut -d: -f1)
if ! grep -qF "「Z:" "$work/$session.screen" || [ -z "$japanese_at" ] || [ -z "$english_at" ] ||
  [ "$japanese_at" -ge "$english_at" ] ||
  ! grep -qF "お読み下さい.txt" "$work/$session.screen" ||
  ! grep -q '^exit status 2$' "$work/$session.screen"; then
  echo "FAILED: a dropped folder did not say so in Japanese first, then in English, each with" \
    "the whole path (ü too), point to お読み下さい.txt and end with status 2:"
  cat "$work/$session.screen"
  failed=1
fi
echo "A folder dropped on the program:"
cat "$work/$session.screen"

# A dropped file whose day's pay ends the take-home table early: after
# 計算できません and the whole report, the sentence that the result holds.
cp "$root/tests/inputs/run_cannot_compute.in" "$dropped/高い時給.txt"
holds="1日分の給料が高いので推定できる振込額に上限がありますが、
どの月もその範囲内なので、この結果はそのまま使えます"
session=dropped_high_wage
start "$session" "\"$wine\" \"$exe\" \"$(windows_path "$dropped/高い時給.txt")\""
end_pause "$session" Enter
if ! grep -qF "計算できません" "$work/$session.screen" ||
  [ "$(grep -vF -e "$pause_line" -e 'exit status' "$work/$session.screen" | tail -n 3)" != \
    "$(printf '%s\n%s' "$(tail -n 1 "$work/expected")" "$holds")" ] ||
  ! grep -q '^exit status 0$' "$work/$session.screen"; then
  echo "FAILED: after 計算できません and a whole report, the sentence that the result holds" \
    "was not the last line before the pause:"
  cat "$work/$session.screen"
  failed=1
fi
echo "A dropped file with a day's pay that ends the table early (last lines):"
tail -n 4 "$work/$session.screen"

# The help, however a Windows user asks for it: Japanese first, then English.
cp "$exe" "$work/torubaniku.exe"
session=help
start "$session" "\"$wine\" cmd /c \"torubaniku.exe /h & torubaniku.exe -? & torubaniku.exe /?\""
wait_for "$session" "exit status"
screen "$session" >"$work/$session.screen"
if [ "$(grep -c '^使い方：torubaniku' "$work/$session.screen")" -ne 3 ] ||
  [ "$(grep -c '^Usage: torubaniku' "$work/$session.screen")" -ne 3 ] ||
  [ "$(grep -m 1 -n '^使い方：' "$work/$session.screen" | cut -d: -f1)" -ge \
    "$(grep -m 1 -n '^Usage:' "$work/$session.screen" | cut -d: -f1)" ]; then
  echo "FAILED: /h, -? and /? did not each show the help, Japanese first:"
  cat "$work/$session.screen"
  failed=1
fi
echo "/h, -? and /?: the help each time, its Japanese part first ($(grep -c '' "$work/$session.screen") lines in all)"

# `start /wait` in cmd: the program's own console window, as after a
# double-click or a drop, with the path of a file (its folder's name holds a
# blank) or of that folder.
if [ -n "$xvfb" ]; then
  cp "$exe" "$work/torubaniku.exe"
  for dropped_case in "答え.txt:0" ":2"; do
    target=$dropped
    [ -z "${dropped_case%%:*}" ] || target="$target/${dropped_case%%:*}"
    want=${dropped_case#*:}
    session=start_wait_$want
    # Each argument whole: wine quotes the one with a blank for cmd, and
    # cmd takes the lone & as its own.
    start "$session" "DISPLAY=$DISPLAY \"$wine\" cmd /c start /wait torubaniku.exe \"$(windows_path "$target")\" '&' echo start ended '%ERRORLEVEL%'"
    window=
    for ((i = 0; i < 600; i++)); do
      window=$(xdotool search --name '^トルバニク$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      sleep 0.1
    done
    sleep 2
    if [ -z "$window" ]; then
      echo "FAILED: start /wait: no window named トルバニク"
      failed=1
    elif screen "$session" | grep -qF 'start ended'; then
      echo "FAILED: start /wait: the program's own console did not wait at the end"
      failed=1
    fi
    # xdotool says the virtual display has no focus, and types the key all the same.
    [ -z "$window" ] || xdotool key --window "$window" Return 2>/dev/null || true
    wait_for "$session" "exit status" || true
    if ! screen "$session" | grep -qx "start ended $want"; then
      echo "FAILED: start /wait with $(windows_path "$target"): not ended by Enter with status $want:"
      screen "$session"
      failed=1
    fi
    echo "start /wait with $(windows_path "$target"): a window named トルバニク that waited for Enter, status $want"
  done
else
  echo "FAILED: start /wait needs Xvfb and xdotool"
  failed=1
fi

if [ -n "$unit_tests" ]; then
  session=title
  start "$session" "\"$wine\" \"$unit_tests\" --gtest_filter='Win32ConsoleTitle.*' --gtest_color=no"
  wait_for "$session" "exit status"
  screen "$session" >"$work/$session.screen"
  if ! grep -qF '[  PASSED  ] 1 test.' "$work/$session.screen" || grep -qF 'SKIPPED' "$work/$session.screen"; then
    echo "FAILED: the console title check did not pass at wine's console:"
    cat "$work/$session.screen"
    failed=1
  fi
  echo "The console's title: トルバニク while the run lasts, the one before put back (at wine's console)"
fi

if [ "$failed" -ne 0 ]; then
  echo "wine console: FAILED"
  exit 1
fi
echo "wine console: dialogue right at code pages 437, 932 and 65001 and with --utf-8," \
  "no pause through cmd /c; started straight, the end pauses until Enter, Ctrl-C or Ctrl-Z" \
  "then Enter, keeping the run's status; Ctrl-C gives KO-05 and status 130;" \
  "Ctrl-Z then Enter gives IO-09 and status 1; a dropped file (a path in Japanese) gives" \
  "its answers after their questions, its year, the line on a 16th answer and the pause;" \
  "after 計算できません and a whole report, the sentence that the result holds; a dropped" \
  "folder says so, Japanese first, the path whole in both lines, and pauses, status 2;" \
  "/h, -? and /? show the help, Japanese first; a double Enter" \
  "does not close the pause; start /wait with a path holding a blank: a window named" \
  "トルバニク that waits for Enter; the title put back on a shared console"
