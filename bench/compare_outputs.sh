#!/usr/bin/env bash
# Runs every program of two builds on the benchmark inputs and compares what they leave
# behind byte for byte: each output file, standard output, standard error and the exit
# status. A change made for speed must leave all of it as it was.
#   bash bench/compare_outputs.sh BEFORE_BIN [AFTER_BIN] [N]
# BEFORE_BIN and AFTER_BIN are folders of built programs (AFTER_BIN: build/bin); the
# inputs are those of bench/run.sh at N (default 1,000,000) and N/10 lines, and those
# of bench/tagmerge_bench.sh. Ends with status 1 when anything differs.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
before=$(cd "${1:?usage: compare_outputs.sh BEFORE_BIN [AFTER_BIN] [N]}" && pwd)
suite_build
after=$(cd "${2:-$SUITE_BUILD_DIR/bin}" && pwd)
n=${3:-1000000}

source "$root/bench/measure.sh"
bench_folder suite-compare
prepare "$work/large" "$n"
prepare "$work/small" $((n / 10))
make_inputs "$work/merge-32767" 32767 32767 '%06d  .ZIP'
make_inputs "$work/merge-1000000" 1000000 1000000 '%07d .ZIP'

differ=0 same=0
# run_side SIDE BIN FOLDER ANSWER INPUTS TOOL ARGS...: runs one program in a fresh
# folder holding links to the inputs; leaves the folder $work/SIDE.
run_side() {
  local side=$1 programs=$2 folder=$3 answer_text=$4 inputs=$5 tool=$6; shift 6
  rm -rf "${work:?}/$side" && mkdir -p "$work/$side"
  local input
  for input in $inputs; do ln -s "$folder/$input" "$work/$side/$input"; done
  local status=0
  (cd "$work/$side" && printf '%s' "$answer_text" | "$programs/$tool" "$@" > "$work/$side.stdout" 2> "$work/$side.stderr") \
    || status=$?
  echo "$status" > "$work/$side.status"
}
# compare NAME FOLDER ANSWER INPUTS TOOL ARGS...
compare() {
  local name=$1 folder=$2 answer_text=$3 inputs=$4; shift 4
  if [ ! -x "$before/$1" ]; then
    echo "skipped   $name: $before has no $1"
    return 0
  fi
  run_side before "$before" "$folder" "$answer_text" "$inputs" "$@"
  run_side after "$after" "$folder" "$answer_text" "$inputs" "$@"
  local found=""
  diff -r --no-dereference -q "$work/before" "$work/after" > /dev/null 2>&1 || found+=" files"
  for part in stdout stderr status; do
    cmp -s "$work/before.$part" "$work/after.$part" || found+=" $part"
  done
  if [ -n "$found" ]; then
    echo "DIFFERENT $name:$found"
    differ=$((differ + 1))
  else
    echo "same      $name ($(cd "$work/after" && find . -type f -printf '%f %s bytes; ' ; echo "exit $(cat "$work/after.status")"))"
    same=$((same + 1))
  fi
}

for size in large small; do
  f="$work/$size"
  compare "lstconv $size" "$f" "" pcb.lst lstconv pcb.lst pcb.out
  compare "netconv $size" "$f" "" net.lst netconv net.lst net.out
  compare "brentcnv $size" "$f" "" brent.lst brentcnv brent.lst brent.out
  compare "fbbsconv $size" "$f" "" files.bbs fbbsconv files.bbs fbbs.out
  compare "vollist $size" "$f" "" afil vollist BENCHVOL
  compare "sealline $size" "$f" "" idx.seq sealline idx.seq seal.out
  compare "sealline $size to standard output" "$f" "" idx.seq sealline idx.seq
  compare "padcols $size" "$f" "" vol.txt padcols vol.txt pad.out
  compare "slashfix $size" "$f" $'dates.txt\r\ndates.out\r\n' dates.txt slashfix
  compare "recflip 1 $size" "$f" $'1\r\n' bbs.seq recflip
  cp "$work/after/bbs.rnd" "$f/bbsout.rnd"
  compare "recflip 2 $size" "$f" $'2\r\n' idx.seq recflip
  cp "$work/after/idx.rnd" "$f/out.rnd"
  compare "recflip 3 $size" "$f" $'3\r\n' out.rnd recflip
  compare "recflip 4 $size" "$f" $'4\r\n' bbsout.rnd recflip
done
for mode in B C D; do
  compare "tagmerge 32767 x 32767 mode $mode" "$work/merge-32767" "$mode"$'\r\n' "idx.rnd bbs.rnd" tagmerge idx.rnd bbs.rnd out.rnd
  compare "tagmerg8 32767 x 32767 mode $mode" "$work/merge-32767" "$mode"$'\r\n' "idx.rnd bbs.rnd" tagmerg8 idx.rnd bbs.rnd out.rnd
done
compare "tagmerg8 1000000 x 1000000 mode B" "$work/merge-1000000" $'B\r\n' "idx.rnd bbs.rnd" tagmerg8 idx.rnd bbs.rnd out.rnd
echo "$same the same, $differ different"
[ "$differ" -eq 0 ]
