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
# An input file NAME.in is fed through pipe, file and utf8; an answer file
# NAME.txt (as an editor saves one) through pipe and argument.
# The committed outputs of the Linux build (tests/expected, written by
# tests/expected/make.sh) are these files; the Windows and web builds are
# compared with them.
#
# usage: tests/feed.sh OUT_DIR INPUT COMMAND...
# COMMAND is the program with anything that runs it (wine). With
# TBK_FEED_RETRY=1 a failed run that wrote nothing at all is run once more
# and said so on standard error (wine, on a loaded machine, now and then
# does not start the program; the program itself writes in every run).
set -euo pipefail
out=$1 input=$2
shift 2
case $input in
  *.txt)
    name=$(basename "$input" .txt)
    ways=(pipe argument)
    ;;
  *)
    name=$(basename "$input" .in)
    ways=(pipe file utf8)
    [ "$name" != run_dialogue ] || ways+=(gone)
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
    pipe | utf8)
      [ "$way" = pipe ] || cmd+=(--utf-8)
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
    argument)
      mkdir -p "$work/named"
      cp "$input" "$work/named/"
      (cd "$work/named" && "${cmd[@]}" "$(basename "$input")") </dev/null >"$to.out" 2>"$to.err" || status=$?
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
  if [ "${TBK_FEED_RETRY:-0}" = 1 ] && [ "$(cat "$to.status")" != 0 ] && [ "$way" != gone ] &&
    [ ! -s "$to.out" ] && [ ! -s "$to.err" ]; then
    echo "$name ($way): nothing written and status $(cat "$to.status"): run again" >&2
    run_way "$way" "$to" "$@"
  fi
done
