#!/usr/bin/env bash
# The merger beside an earlier build of it on random cases (bench/merger_cases.cpp):
# unsorted lists, repeated names, category records, empty lists and indexes, lists over
# 32767 records, lists too long to be read through before the merge, fragments, all three modes, outputs on a full device or stopped by a
# file-size limit, and reads that fail at a chosen byte of either input. Each case runs
# both builds in fresh folders, each over an output left by an earlier run, and compares
# the output's bytes, standard output, standard error and the exit status. A change
# made for speed must leave all of it as it was.
#   bash bench/tagmerge_differential.sh BEFORE_BIN [AFTER_BIN] [RUNS] [FIRST_SEED]
# BEFORE_BIN and AFTER_BIN are folders of built programs (AFTER_BIN: build/bin); RUNS
# defaults to 1000. Ends with status 1 when any case differs, naming its seed.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
before=$(cd "${1:?usage: tagmerge_differential.sh BEFORE_BIN [AFTER_BIN] [RUNS] [FIRST_SEED]}" && pwd)
suite_build
after=$(cd "${2:-$SUITE_BUILD_DIR/bin}" && pwd)
runs=${3:-1000}
first_seed=${4:-1}
cases="$SUITE_BUILD_DIR/bench/merger_cases"
fault_library="$SUITE_BUILD_DIR/tests/libread_fault.so"

source "$root/bench/measure.sh"
bench_folder merger-differential
rm -rf "${work:?}"/case "$work"/before "$work"/after

# run_side SIDE BIN TOOL OUTPUT FAULT: one build on the case in $work/case.
run_side() {
  local side=$1 programs=$2 tool=$3 output=$4 fault=$5
  rm -rf "${work:?}/$side" && mkdir -p "$work/$side"
  cp --sparse=always "$work/case/idx.rnd" "$work/case/bbs.rnd" "$work/$side/"
  printf 'left by an earlier run' > "$work/$side/out.rnd"
  local limit=unlimited target=$output preload="" status=0
  if [[ $output == limit:* ]]; then limit=${output#limit:}; target=out.rnd; fi
  [ "$fault" != - ] && preload=$fault_library
  (cd "$work/$side" && sh -c 'trap "" XFSZ; ulimit -f "$1"; exec env LD_PRELOAD="$2" SUITE_READ_FAULT="$3" \
      ASAN_OPTIONS=verify_asan_link_order=0 "$4" idx.rnd bbs.rnd "$5"' sh "$limit" "$preload" "$fault" \
      "$programs/$tool" "$target" < "$work/case/answer" > "$work/$side.stdout" 2> "$work/$side.stderr") || status=$?
  echo "$status" > "$work/$side.status"
}

same=0 differ=0
declare -A statuses
for seed in $(seq "$first_seed" $((first_seed + runs - 1))); do
  rm -rf "$work/case" && mkdir -p "$work/case"
  read -r tool output fault < <("$cases" "$seed" "$work/case")
  run_side before "$before" "$tool" "$output" "$fault"
  run_side after "$after" "$tool" "$output" "$fault"
  found=""
  diff -r -q "$work/before" "$work/after" > /dev/null 2>&1 || found+=" files"
  for part in stdout stderr status; do
    cmp -s "$work/before.$part" "$work/after.$part" || found+=" $part"
  done
  if [ -n "$found" ]; then
    echo "DIFFERENT seed $seed ($tool, output $output, fault $fault):$found"
    differ=$((differ + 1))
  else
    same=$((same + 1))
    status=$(cat "$work/after.status")
    statuses[$status]=$((${statuses[$status]:-0} + 1))
  fi
done
summary=""
for status in $(printf '%s\n' "${!statuses[@]}" | sort -n); do summary+=" status $status: ${statuses[$status]};"; done
echo "$runs cases from seed $first_seed: $same the same, $differ different (of the same:$summary)"
[ "$differ" -eq 0 ]
