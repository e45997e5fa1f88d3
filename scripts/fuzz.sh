#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60), all at once, seeded with the input files of the test fixtures. A crash, a leak or a
# sanitizer report fails the run; the input that caused it is left in build-fuzz/crashes/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/build-fuzz"

source "$root/scripts/setup.sh"
suite_need_clang

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DSUITE_FUZZ=ON -DBUILD_TESTING=OFF \
  -DSUITE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x -name '*_fuzz' -printf '%f\n' | sort)
fi

# One seed corpus for all: every input file and console input of the fixtures.
seeds="$build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds" "$build/crashes"
n=0
while IFS= read -r -d '' file; do
  cp "$file" "$seeds/seed-$((n++))"
done < <(find "$root/tests/e2e" -type f \( -path '*/in/*' -o -name stdin \) -size -64k -print0)

# The targets run side by side, one core each, so the whole run takes SECONDS rather than
# SECONDS times the number of targets. Each prints one line when all have ended.
# The programs' own standard error (their warnings about what an input lost, megabytes
# of them a run) is discarded; libFuzzer's lines and the sanitizers' reports still reach
# the log.
declare -A pids
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  "$build/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 -close_fd_mask=2 >"$build/$target.log" 2>&1 &
  pids[$target]=$!
done
status=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    echo "$target: passed, ${runs:-?} runs in ${seconds} s"
  else
    echo "$target: FAILED (see $build/$target.log)"
    tail -n 30 "$build/$target.log"
    status=1
  fi
done
exit $status
