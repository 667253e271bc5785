#!/usr/bin/env bash
# shellcheck disable=SC2002 # `cat file |` is on purpose: it makes standard input a pipe
# The program as a process, measured against budgets in one run:
#   - instructions of a whole scripted dialogue through a pipe (callgrind,
#     under an empty environment), against a C program that does nothing,
#     linked statically like the program;
#   - wall time of the same run against that C program linked dynamically
#     (a paired loop, with hyperfine as a cross-check);
#   - peak RSS of both (/usr/bin/time);
#   - throughput over 1 GiB of empty lines before the answers, against
#     `wc -l` on the same bytes in alternating pairs, with `cat` (a copy and
#     nothing else) as the ceiling, each reading the file itself (`< file`)
#     and each reading it through a pipe (`cat file |`);
#   - peak RSS over one line of 1 GiB and over ten million empty lines.
# Prints a table of budget, figure and PASS/FAIL. Exits 0 even on a FAIL
# unless --strict is given (then 1); 2 when it cannot run.
#
# Usage: bench/process_bench.sh [--strict] [--keep-inputs] [--no-build]
#   --keep-inputs  keep the large inputs in the work folder for the next run
#   --no-build     use the build/bench tree as it is
# Environment:
#   TBK_BENCH_WORK    work folder (default /tmp/torubaniku-bench); about
#                     2.1 GiB of inputs are written there
#   TBK_BENCH_SAMPLES paired samples of the wall time (default 600)
#   TBK_BENCH_HF_ROUNDS, TBK_BENCH_HF_RUNS  rounds and runs of each command
#                     per round of the hyperfine cross-check (default 11, 30)
#   TBK_BENCH_BIG     pairs over 1 GiB, each way (default 11)
#   TBK_BENCH_PROGRAM the program to measure (default build/bench/torubaniku),
#                     for a before-and-after comparison
set -euo pipefail

strict=0
keep_inputs=0
build=1
for arg in "$@"; do
  case $arg in
    --strict) strict=1 ;;
    --keep-inputs) keep_inputs=1 ;;
    --no-build) build=0 ;;
    -h | --help)
      sed -n '3,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "process_bench: unknown argument: $arg (see --help)" >&2
      exit 2
      ;;
  esac
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=/dev/null # support/lib/measure.sh, checked on its own
source "$root/support/lib/measure.sh"
work=${TBK_BENCH_WORK:-/tmp/torubaniku-bench}
samples=${TBK_BENCH_SAMPLES:-600}
hf_rounds=${TBK_BENCH_HF_ROUNDS:-11}
hf_runs=${TBK_BENCH_HF_RUNS:-30}
big_runs=${TBK_BENCH_BIG:-11}
prog=${TBK_BENCH_PROGRAM:-$root/build/bench/torubaniku}
base=$work/do_nothing
base_static=$work/do_nothing_static

GiB=1073741824
say() { printf '%s\n' "$*" >&2; }
die() {
  say "process_bench: $*"
  exit 2
}

# --- tools -------------------------------------------------------------------
missing=()
command -v valgrind >/dev/null || missing+=(valgrind)
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v dash >/dev/null || missing+=(dash)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
    say "installing ${missing[*]}"
    apt-get install -y "${missing[@]}" >/dev/null 2>&1 ||
      { apt-get update >/dev/null 2>&1 && apt-get install -y "${missing[@]}" >/dev/null 2>&1; } ||
      die "cannot install ${missing[*]}"
  else
    die "missing: ${missing[*]} (apt-get install -y ${missing[*]})"
  fi
fi

# --- build -------------------------------------------------------------------
mkdir -p "$work"
if ((build)); then
  say "building the bench preset"
  (cd "$root" && cmake --preset bench >"$work/configure.log" 2>&1 &&
    cmake --build --preset bench >"$work/build.log" 2>&1) ||
    die "build failed; see $work/configure.log and $work/build.log"
fi
[[ -x $prog ]] || die "no program at $prog"
tbk_build_do_nothing "$root/bench/do_nothing.c" "$base" || die "no baseline"
tbk_build_do_nothing "$root/bench/do_nothing.c" "$base_static" -static || die "no static baseline"

# --- inputs ------------------------------------------------------------------
dialogue=$work/dialogue.txt
tbk_write_dialogue "$dialogue"
reference=$work/reference.out
status=0
"$prog" <"$dialogue" >"$reference" || status=$?
((status == 0)) || die "the dialogue ended with status $status"
tbk_check_report "$reference" || die "no report"

blank_lines=$work/empty-lines-1GiB.txt
long_line=$work/one-line-1GiB.txt
ten_million=$work/empty-lines-10M.txt
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  ((keep_inputs)) || rm -f "$blank_lines" "$long_line" "$ten_million"
}
trap cleanup EXIT

# $1 file: $2 copies of the byte $3 (as tr writes it), then a line feed when
# $4 is 1, then the dialogue. Kept from an earlier run when its size is right.
make_input() {
  local want=$(($2 + $4 + $(stat -c %s "$dialogue")))
  if [[ -f $1 && $(stat -c %s "$1") == "$want" ]]; then return; fi
  say "writing $1"
  {
    head -c "$2" /dev/zero | tr '\0' "$3"
    if (($4)); then printf '\n'; fi
    cat "$dialogue"
  } >"$1"
}
free_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
have_big=1
need_kib=$(((2 * GiB + 10000000) / 1024 + 262144))
existing_kib=0
for f in "$blank_lines" "$long_line" "$ten_million"; do
  if [[ -f $f ]]; then existing_kib=$((existing_kib + $(stat -c %s "$f") / 1024)); fi
done
if ((free_kib + existing_kib < need_kib)); then
  say "only $free_kib KiB free in $work: the 1 GiB inputs are left out"
  have_big=0
else
  make_input "$blank_lines" "$GiB" '\n' 0
  make_input "$long_line" "$GiB" ' ' 1
  make_input "$ten_million" 10000000 '\n' 0
fi

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { tbk_ratio "$@"; }

# --- budgets -----------------------------------------------------------------
rows=()
failed=0
# $1 what, $2 budget text, $3 figure text, $4 1 when it passes, 0 when it
# fails, skip when it could not be measured
verdict() {
  local v=PASS
  if [[ $4 == skip ]]; then
    v=SKIP
  elif [[ $4 != 1 ]]; then
    v=FAIL
    failed=1
  fi
  rows+=("$1|$2|$3|$v")
}
within() { awk -v x="$1" -v op="$2" -v y="$3" 'BEGIN { print (op == "<=" ? x <= y : x >= y) ? 1 : 0 }'; }

# --- instructions --------------------------------------------------------------
say "counting instructions (callgrind)"
ir_prog=$(tbk_instructions "$work" program "$dialogue" "$prog") || die "no count"
ir_base=$(tbk_instructions "$work" do_nothing_static "$dialogue" "$base_static") || die "no count"
ir_ratio=$(ratio "$ir_prog" "$ir_base")
echo "instructions: program $ir_prog, do_nothing (static) $ir_base, ratio $ir_ratio"
verdict "instructions of the dialogue / static do_nothing" "<= 3.2" "$ir_ratio ($ir_prog / $ir_base)" \
  "$(within "$ir_ratio" "<=" 3.2)"

# --- wall time -----------------------------------------------------------------
# Own paired loop: each sample runs the program, do_nothing and do_nothing
# again (a control whose ratio to do_nothing shows the noise of the machine),
# back to back in an order that rotates from sample to sample, so that drift
# of the machine falls on all three alike. Each reads the dialogue from a
# pipe (bash hands a short here-string through one) and writes to a pipe.
# The figure is the median over the samples of program time / do_nothing time.
export TBK_DIALOGUE
TBK_DIALOGUE=$(cat "$dialogue")
"$prog" <<<"$TBK_DIALOGUE" | cmp -s - "$reference" || die "the timed command does not run the dialogue"
microseconds() { local t=${1/./}; echo $((10#$t)); }
# One sample: the three times in microseconds, in the order program,
# do_nothing, control; $1 says which runs first.
sample() {
  local order=$1 k t0 t1 times=()
  for ((k = 0; k < 3; k++)); do
    t0=$EPOCHREALTIME
    case $(((k + order) % 3)) in
      0) "$prog" <<<"$TBK_DIALOGUE" ;;
      *) "$base" <<<"$TBK_DIALOGUE" ;;
    esac
    t1=$EPOCHREALTIME
    times[(k + order) % 3]=$(($(microseconds "$t1") - $(microseconds "$t0")))
  done
  echo "${times[0]} ${times[1]} ${times[2]}" >&3
}
say "timing the dialogue ($samples paired samples)"
for ((i = 0; i < 20; i++)); do sample $((i % 3)); done 3>/dev/null | cat >/dev/null
for ((i = 0; i < samples; i++)); do sample $((i % 3)); done 3>"$work/wall.txt" | cat >/dev/null
wall_ratio=$(awk '{ print $1 / $2 }' "$work/wall.txt" | median)
control_ratio=$(awk '{ print $3 / $2 }' "$work/wall.txt" | median)
wall_prog=$(awk '{ print $1 }' "$work/wall.txt" | median)
wall_base=$(awk '{ print $2 }' "$work/wall.txt" | median)
printf 'wall time: program %s us, do_nothing %s us (medians of %s samples), ratio %.3f, control %.3f\n' \
  "$wall_prog" "$wall_base" "$samples" "$wall_ratio" "$control_ratio"
verdict "wall time of the dialogue / do_nothing" "<= 1.10" "$(printf '%.3f (control %.3f)' "$wall_ratio" "$control_ratio")" \
  "$(within "$wall_ratio" "<=" 1.10)"

# The same with hyperfine, as a cross-check: rounds of the three commands in
# a rotating order, each run through dash (which hands a here-document
# through a pipe; hyperfine takes off the time of starting dash); the
# median over the rounds of the ratio of the medians.
say "timing the dialogue with hyperfine ($hf_rounds rounds of $hf_runs runs)"
export TBK_PROG=$prog TBK_BASE=$base
nl=$'\n'
prog_cmd="\"\$TBK_PROG\" <<EOF${nl}\$TBK_DIALOGUE${nl}EOF"
base_cmd="\"\$TBK_BASE\" <<EOF${nl}\$TBK_DIALOGUE${nl}EOF"
dash -c "$prog_cmd" | cmp -s - "$reference" || die "the hyperfine command does not run the dialogue"
hf_ratios=()
hf_controls=()
for ((r = 0; r < hf_rounds; r++)); do
  csv=$work/hyperfine.$r.csv
  names=(program do_nothing control)
  cmds=("$prog_cmd" "$base_cmd" "$base_cmd")
  args=()
  for ((k = 0; k < 3; k++)); do
    j=$(((k + r) % 3))
    args+=(-n "${names[j]}" "${cmds[j]}")
  done
  hyperfine --shell=dash --style=none --output=pipe --warmup 5 --runs "$hf_runs" "${args[@]}" \
    --export-csv "$csv" >"$work/hyperfine.$r.log" 2>&1 ||
    die "hyperfine failed; see $work/hyperfine.$r.log"
  p=$(awk -F, '$1 == "program" { print $4 }' "$csv")
  b=$(awk -F, '$1 == "do_nothing" { print $4 }' "$csv")
  c=$(awk -F, '$1 == "control" { print $4 }' "$csv")
  hf_ratios+=("$(ratio "$p" "$b")")
  hf_controls+=("$(ratio "$c" "$b")")
done
printf 'wall time (hyperfine): ratio %.3f, control %.3f (medians of %s rounds)\n' \
  "$(printf '%s\n' "${hf_ratios[@]}" | median)" "$(printf '%s\n' "${hf_controls[@]}" | median)" "$hf_rounds"

# --- peak RSS ------------------------------------------------------------------
# Median over $2 runs of the peak RSS in KiB of the rest, reading $1 through a pipe.
peak_rss() {
  local input=$1 n=$2
  shift 2
  local out=$work/rss.out i
  for ((i = 0; i < n; i++)); do
    cat "$input" | /usr/bin/time -f %M -o "$work/rss.txt" "$@" >"$out"
    cat "$work/rss.txt"
  done | median
}
say "measuring peak RSS"
rss_prog=$(peak_rss "$dialogue" 11 "$prog")
rss_base=$(peak_rss "$dialogue" 11 "$base")
rss_diff=$((rss_prog - rss_base))
echo "peak RSS: program $rss_prog KiB, do_nothing $rss_base KiB, difference $rss_diff KiB"
verdict "peak RSS of the dialogue - do_nothing" "<= 1024 KiB" "$rss_diff KiB ($rss_prog - $rss_base)" \
  "$(within "$rss_diff" "<=" 1024)"

# --- 1 GiB ---------------------------------------------------------------------
# Seconds of one pipeline, from bash's clock.
seconds() {
  local t0=$EPOCHREALTIME
  "$@"
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
# The program over $1, through a pipe (`cat file |`) or reading the file
# itself (`< file`); its output must be the dialogue's. The ones for a file
# and wc -l's are called by name from throughput() (so SC2317 below).
run_program() {
  cat "$1" | "$prog" >"$work/big.out"
  cmp -s "$work/big.out" "$reference" || die "the program's output over $1 differs from the dialogue's"
}
# shellcheck disable=SC2317
run_program_file() {
  "$prog" <"$1" >"$work/big.out"
  cmp -s "$work/big.out" "$reference" || die "the program's output from $1 differs from the dialogue's"
}
# shellcheck disable=SC2317
run_wc() { cat "$1" | wc -l >/dev/null; }
# shellcheck disable=SC2317
run_wc_file() { wc -l <"$1" >/dev/null; }
mb_s() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.0f", n / t / 1e6 }'; }

# shellcheck disable=SC2317
run_cat() { cat "$1" | cat >/dev/null; }
# shellcheck disable=SC2317
run_cat_file() { cat <"$1" >/dev/null; }

# $1 how ("from a file" or "through a pipe"), $2, $3 and $4 the functions
# that run the program, wc -l and cat on a file, $5 the least ratio. Runs
# them in pairs, wc -l and then the program, with cat after each pair as the
# ceiling (it only copies the bytes); the ratio is the median over the pairs
# of wc -l's time over the program's, so above 1 the program is the faster.
throughput() {
  local how=$1 program=$2 counter=$3 copier=$4 least=$5 i t_wc t_prog t_cat
  local ratios=() cat_ratios=() prog_times=() wc_times=()
  say "reading 1 GiB of empty lines $how ($big_runs pairs with wc -l, cat as the ceiling)"
  "$counter" "$blank_lines"
  for ((i = 0; i < big_runs; i++)); do
    t_wc=$(seconds "$counter" "$blank_lines")
    t_prog=$(seconds "$program" "$blank_lines")
    t_cat=$(seconds "$copier" "$blank_lines")
    wc_times+=("$t_wc")
    prog_times+=("$t_prog")
    ratios+=("$(ratio "$t_wc" "$t_prog")")
    cat_ratios+=("$(ratio "$t_wc" "$t_cat")")
  done
  local tp_ratio cat_ratio
  t_prog=$(printf '%s\n' "${prog_times[@]}" | median)
  t_wc=$(printf '%s\n' "${wc_times[@]}" | median)
  tp_ratio=$(printf '%s\n' "${ratios[@]}" | median)
  cat_ratio=$(printf '%s\n' "${cat_ratios[@]}" | median)
  printf '1 GiB of empty lines %s: program %s MB/s (%s s), wc -l %s MB/s (%s s), ratio %s; cat %s\n' \
    "$how" "$(mb_s "$size" "$t_prog")" "$t_prog" "$(mb_s "$size" "$t_wc")" "$t_wc" "$tp_ratio" "$cat_ratio"
  verdict "1 GiB of empty lines $how: program / wc -l" ">= $least" \
    "$tp_ratio (cat $cat_ratio; $(mb_s "$size" "$t_prog") / $(mb_s "$size" "$t_wc") MB/s)" \
    "$(within "$tp_ratio" ">=" "$least")"
}

if ((have_big)); then
  size=$(stat -c %s "$blank_lines")
  cat "$blank_lines" >/dev/null # into the page cache
  # From a file the copy out of the page cache sets the pace: the program's
  # own scan must leave it well ahead of wc -l. Through a pipe the hand-over
  # between cat and the reader sets the pace of both.
  throughput "from a file" run_program_file run_wc_file run_cat_file 1.25
  throughput "through a pipe" run_program run_wc run_cat 0.50

  say "peak RSS over one line of 1 GiB and over ten million empty lines"
  for input in "$long_line" "$ten_million"; do
    run_program "$input" # the output must be the dialogue's
    rss=$(peak_rss "$input" 3 "$prog")
    t=$(seconds run_program "$input")
    name=$([[ $input == "$long_line" ]] && echo "one line of 1 GiB" || echo "ten million empty lines")
    printf 'peak RSS over %s: %s KiB (the dialogue alone: %s KiB); one run %s s\n' "$name" "$rss" "$rss_prog" "$t"
    verdict "peak RSS over $name" "<= 4096 KiB" "$rss KiB" "$(within "$rss" "<=" 4096)"
  done
else
  verdict "1 GiB inputs" "disk space" "left out: too little free space" skip
fi

# --- summary -------------------------------------------------------------------
echo
printf '%-56s %-12s %-32s %s\n' "budget" "limit" "measured" "verdict"
printf '%-56s %-12s %-32s %s\n' "------" "-----" "--------" "-------"
for row in "${rows[@]}"; do
  IFS='|' read -r what limit figure v <<<"$row"
  printf '%-56s %-12s %-32s %s\n' "$what" "$limit" "$figure" "$v"
done
echo "machine: $(nproc) CPUs, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo), Linux $(uname -r)"

if ((failed && strict)); then exit 1; fi
exit 0
