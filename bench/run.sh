#!/usr/bin/env bash
# Times every streaming program of the suite on generated inputs of about N lines
# (default 1,000,000) beside `cat INPUT > FILE` and the I/O floor (bench/io_floor.cpp:
# the input read and as many bytes as the program wrote written, in 128 KiB blocks).
# Runs are interleaved in pairs (program, cat, floor, program, ...), PAIRS of them
# (default 9, at least 7); each pair gives a ratio and the median is printed, with the
# goal and whether it is met. Peak memory (maximum resident set size) is taken at N
# and at N/10 lines: a streaming program's must be the same within 64 KiB.
#   bash bench/run.sh [N] [PAIRS]
# BENCH_DIR names the working folder (default: /dev/shm/suite-bench, else /tmp);
# BENCH_BIN a folder of the programs to time in place of build/bin; BENCH_ONLY a list of
# the rows to run ("lstconv recflip-2"), all of them when empty.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
n=${1:-1000000}
pairs=${2:-${BENCH_PAIRS:-9}}
[ "$pairs" -ge 7 ] || { echo "run.sh: at least 7 pairs are needed for a median worth the name" >&2; exit 2; }
suite_need_packages
suite_build
bin=$(cd "${BENCH_BIN:-$SUITE_BUILD_DIR/bin}" && pwd) # BENCH_BIN: programs built elsewhere, such as an older commit
floor="$SUITE_BUILD_DIR/bench/io_floor"

source "$root/bench/measure.sh"
bench_folder suite-bench
prepare "$work/large" "$n"
prepare "$work/small" $((n / 10))
answer="$work/answer"
echo "machine: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores, Linux $(uname -r)"
echo "inputs: $n lines and $((n / 10)) lines; $pairs interleaved pairs, medians of the ratios pair by pair"
echo

met=0 missed=0
printf '%-17s %-11s %7s %8s %7s %7s %-10s %-4s %9s %9s %-4s\n' \
  program input MB seconds x_cat x_floor goal met peak_KB peak_N/10 flat
# row NAME GOAL ANSWER INPUT OUTPUT COMMAND...: GOAL is "cat 1.5" or "floor 1.3"; ANSWER
# the console input; OUTPUT the file the program writes, whose size the floor writes.
row() {
  local name=$1 goal=$2 answer_text=$3 input=$4 output=$5; shift 5
  local goal_kind=${goal% *} goal_ratio=${goal#* }
  if [ -n "${BENCH_ONLY:-}" ] && [[ " $BENCH_ONLY " != *" $name "* ]]; then
    return 0
  fi
  printf '%s' "$answer_text" > "$answer"
  cd "$work/large"
  microseconds_of "$@" # warms the caches and makes the output the floor matches
  if [ -s "$work/run.stderr" ]; then
    echo "note: $name wrote on standard error: $(head -c 200 "$work/run.stderr")"
  fi
  local in_bytes out_bytes tool_times="" cat_ratios="" floor_ratios="" tool_us
  in_bytes=$(stat -c %s "$input")
  out_bytes=$(stat -c %s "$output")
  for _ in $(seq "$pairs"); do
    microseconds_of "$@"; tool_us=$elapsed
    microseconds_of sh -c 'exec cat "$1" > cat.out' sh "$input"
    cat_ratios+="$(awk -v a="$tool_us" -v b="$elapsed" 'BEGIN { print a / b }')"$'\n'
    microseconds_of "$floor" floor.out "$out_bytes" "$input"
    floor_ratios+="$(awk -v a="$tool_us" -v b="$elapsed" 'BEGIN { print a / b }')"$'\n'
    tool_times+="$tool_us"$'\n'
  done
  local seconds x_cat x_floor ratio verdict peak_large peak_small flat
  seconds=$(printf '%s' "$tool_times" | median)
  x_cat=$(printf '%s' "$cat_ratios" | median)
  x_floor=$(printf '%s' "$floor_ratios" | median)
  if [ "$goal_kind" = cat ]; then ratio=$x_cat; else ratio=$x_floor; fi
  if awk -v r="$ratio" -v g="$goal_ratio" 'BEGIN { exit !(r <= g) }'; then
    verdict=yes; met=$((met + 1))
  else
    verdict=NO; missed=$((missed + 1))
  fi
  peak_large=$(peak_kb "$work/large" "$@")
  peak_small=$(peak_kb "$work/small" "$@")
  if [ $((peak_large - peak_small)) -le 64 ] && [ $((peak_small - peak_large)) -le 64 ]; then
    flat=yes
  else
    flat=NO; missed=$((missed + 1))
  fi
  cd "$root"
  awk -v n="$name" -v f="$input" -v b="$in_bytes" -v s="$seconds" -v c="$x_cat" -v fl="$x_floor" \
    -v g="<=${goal_ratio}x $goal_kind" -v m="$verdict" -v k="$peak_large" -v k2="$peak_small" -v fm="$flat" \
    'BEGIN { printf "%-17s %-11s %7.1f %8.4f %7.2f %7.2f %-10s %-4s %9d %9d %-4s\n", n, f, b / 1e6, s / 1e6, c, fl, g, m, k, k2, fm }'
}

row lstconv "cat 1.5" "" pcb.lst pcb.out "$bin/lstconv" pcb.lst pcb.out
row netconv "cat 1.5" "" net.lst net.out "$bin/netconv" net.lst net.out
row brentcnv "cat 1.5" "" brent.lst brent.out "$bin/brentcnv" brent.lst brent.out
row fbbsconv "cat 1.5" "" files.bbs fbbs.out "$bin/fbbsconv" files.bbs fbbs.out
row fbbsconv-counted "cat 1.5" "" counted.bbs counted.out "$bin/fbbsconv" counted.bbs counted.out
# listconv reads its list twice: once to tell the layout, once to convert it.
row listconv "cat 2.2" "" pcb.lst listconv.out "$bin/listconv" pcb.lst listconv.out
row vollist "cat 1.5" "" afil BENCHVOL.txt "$bin/vollist" BENCHVOL
row sealline "cat 1.5" "" idx.seq seal.out "$bin/sealline" idx.seq seal.out
row padcols "cat 1.5" "" vol.txt pad.out "$bin/padcols" vol.txt pad.out
row slashfix "cat 3.0" $'dates.txt\r\ndates.out\r\n' dates.txt dates.out "$bin/slashfix"
row recflip-1 "floor 1.3" $'1\r\n' bbs.seq bbs.rnd "$bin/recflip"
row recflip-2 "floor 1.3" $'2\r\n' idx.seq idx.rnd "$bin/recflip"
# Modes 3 and 4 read the record files that modes 2 and 1 write.
for size in large small; do
  (cd "$work/$size" && for mode in 1 2; do printf '%s\r\n' "$mode" | "$bin/recflip" > /dev/null; done)
  cp "$work/$size/idx.rnd" "$work/$size/out.rnd"
  cp "$work/$size/bbs.rnd" "$work/$size/bbsout.rnd"
done
row recflip-3 "floor 1.3" $'3\r\n' out.rnd out.txt "$bin/recflip"
row recflip-4 "floor 1.3" $'4\r\n' bbsout.rnd bbsout.seq "$bin/recflip"
echo
echo "goals met: $met, not met: $missed (speed and flat memory)"
