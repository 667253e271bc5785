#!/usr/bin/env bash
# Runs a program on one input file of tests/inputs in every way the program
# is fed, and writes what came out into OUT_DIR/WAY/NAME.out (standard
# output), NAME.err (standard error) and NAME.status (the exit status):
#   pipe   standard input and output through pipes, as from and to another
#          program
#   file   standard input the input file itself, standard output a file
#   utf8   through pipes, with --utf-8
#   gone   standard output a pipe whose reader has gone (run_dialogue.in
#          only); nothing can be read of it, so NAME.out is empty
#   argument  the file named on the command line (by its name alone, from
#          the folder it is copied to), standard input empty, standard
#          output a file
#   japanese_path  the same by a path in Japanese with a blank in it
#          (日本語 の答え/答え.txt), with --utf-8
#   two_files, missing, folder  named files that cannot be read: the input
#          and a file that is not there; a file that is not there; a folder
#   args   through pipes, with the arguments of one line of NAME.args (a
#          file beside the input, of arguments the page's tests give the
#          program: --detail --year 2025), into args/NAME.LINE.*
# An input file NAME.in is fed through pipe, file and utf8 (run_dialogue.in
# also gone, two_files, missing and folder), and args where NAME.args is; an
# answer file NAME.txt (as an editor saves one) through pipe and argument,
# and three of them through japanese_path.
# The committed outputs of the Linux build (tests/expected, written by
# tests/expected/make.sh) are these files; the Windows and web builds are
# compared with them.
#
# usage: support/drivers/feed.sh OUT_DIR INPUT COMMAND...
# COMMAND is the program with anything that runs it (wine). With
# TBK_FEED_RETRY=1 a run that wrote nothing at all is run once more and said
# so on standard error (wine, on a loaded machine, now and then does not
# start the program, or loses what it wrote, with status 0 as often as not;
# the program itself writes in every run).
set -euo pipefail
out=$1 input=$2
shift 2
case $input in
  *.txt)
    name=$(basename "$input" .txt)
    ways=(pipe argument)
    case $name in utf8_bom_final | ansi_no_final | utf16le_final) ways+=(japanese_path) ;; esac
    ;;
  *)
    name=$(basename "$input" .in)
    ways=(pipe file utf8)
    [ "$name" != run_dialogue ] || ways+=(gone two_files missing folder)
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/torubaniku-feed.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs COMMAND on the input as way $1 says, into $2.out, $2.err, $2.status.
run_way() {
  local way=$1 to=$2 status=0
  local cmd=("$@")
  cmd=("${cmd[@]:2}")
  case $way in
    pipe | utf8 | args)
      [ "$way" != utf8 ] || cmd+=(--utf-8)
      [ "$way" != args ] || cmd+=("${arguments[@]}")
      # shellcheck disable=SC2002
      cat "$input" | {
        "${cmd[@]}" 2>"$to.err" || status=$?
        echo "$status" >"$to.status"
      } | cat >"$to.out"
      ;;
    file)
      "${cmd[@]}" <"$input" >"$to.out" 2>"$to.err" || status=$?
      echo "$status" >"$to.status"
      ;;
    argument | japanese_path | two_files | missing | folder)
      local named=$work/named/$way
      mkdir -p "$named"
      case $way in
        argument) cp "$input" "$named/" && cmd+=("$(basename "$input")") ;;
        japanese_path)
          mkdir -p "$named/日本語 の答え" && cp "$input" "$named/日本語 の答え/答え.txt"
          cmd+=(--utf-8 "日本語 の答え/答え.txt")
          ;;
        two_files) cp "$input" "$named/" && cmd+=("$(basename "$input")" "no such file.txt") ;;
        missing) cmd+=("no such file.txt") ;;
        folder) mkdir -p "$named/answers" && cmd+=(answers) ;;
      esac
      (cd "$named" && "${cmd[@]}") </dev/null >"$to.out" 2>"$to.err" || status=$?
      echo "$status" >"$to.status"
      ;;
    gone)
      # A pipe that nobody reads any more: opened for reading and writing,
      # then the reading end closed before the program starts.
      mkfifo "$work/fifo"
      # shellcheck disable=SC2094
      exec 3<>"$work/fifo" 4>"$work/fifo" 3<&-
      "${cmd[@]}" <"$input" >&4 2>"$to.err" || status=$?
      exec 4>&-
      rm -f "$work/fifo"
      echo "$status" >"$to.status"
      : >"$to.out"
      ;;
  esac
}

for way in "${ways[@]}"; do
  mkdir -p "$out/$way"
  to=$out/$way/$name
  run_way "$way" "$to" "$@"
  if [ "${TBK_FEED_RETRY:-0}" = 1 ] && [ "$way" != gone ] && [ ! -s "$to.out" ] && [ ! -s "$to.err" ]; then
    echo "$(basename "$to") ($way): nothing written, status $(cat "$to.status"): run again" >&2
    run_way "$way" "$to" "$@"
  fi
done

line=0
arguments=()
if [ -f "${input%.*}.args" ]; then
  mkdir -p "$out/args"
  while read -ra arguments; do
    line=$((line + 1))
    run_way args "$out/args/$name.$line" "$@"
  done <"${input%.*}.args"
fi
