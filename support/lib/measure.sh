# shellcheck shell=bash
# What the process benchmarks (bench/process_bench.sh) and the cost gate
# (.ci/cost.sh) share: the scripted dialogue, the check of its report, the
# do-nothing baseline and the instruction count under callgrind. Sourced, not
# run; every function returns non-zero with a message on standard error when
# it cannot do its part.

# A full dialogue, tests/inputs/run_dialogue.in: 850 yen an hour, 5 hours a
# day, a fare of 200 yen, and a transfer of 100,000 yen in each of the twelve
# months; copied to $1.
tbk_write_dialogue() {
  cp "$(dirname "${BASH_SOURCE[0]}")/../../tests/inputs/run_dialogue.in" "$1"
}

# $1 the output of the dialogue: it must hold the report's total of twelve
# months of 84,700 yen (1,016,400) and the 13,600 yen left.
tbk_check_report() {
  if ! grep -aq 1016400 "$1" || ! grep -aq 13600 "$1"; then
    echo "the dialogue did not print the expected report (see $1)" >&2
    return 1
  fi
}

# $1 the source bench/do_nothing.c, $2 the program to build from it, then
# any further flags for cc (-static for the floor of a static program).
tbk_build_do_nothing() {
  command -v cc >/dev/null || {
    echo "no C compiler (cc)" >&2
    return 1
  }
  cc -O2 "${@:3}" -o "$2" "$1" || {
    echo "cannot build $1" >&2
    return 1
  }
}

# $1 work folder, $2 a name for the files, $3 the dialogue, then the command:
# prints the instructions callgrind counts ("Collected") for the command
# reading the dialogue through a pipe and writing to a pipe. The command runs
# with an empty environment (env -i), since the C library's start-up reads
# the environment and its count grows with the environment's size.
tbk_instructions() {
  local work=$1 name=$2 dialogue=$3 valgrind
  shift 3
  local log=$work/callgrind.$name.log total
  valgrind=$(command -v valgrind) || {
    echo "no valgrind" >&2
    return 1
  }
  # shellcheck disable=SC2002 # `cat file |` is on purpose: it makes standard input a pipe
  cat "$dialogue" | env -i "$valgrind" --tool=callgrind \
    --callgrind-out-file="$work/callgrind.$name.out" "$@" 2>"$log" | cat >/dev/null
  total=$(awk '/Collected :/ { print $NF }' "$log")
  if [[ -z $total ]]; then
    echo "no callgrind total for $name; see $log" >&2
    return 1
  fi
  echo "$total"
}

# $1 divided by $2, to three places.
tbk_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
