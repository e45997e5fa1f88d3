#!/usr/bin/env bash
# The merger beside SQLite doing the same join and beside the I/O floor, at the two
# sizes of its goals: tagmerge on an index of 32767 records against a list of 32767
# (the largest it accepts), tagmerg8 on 1,000,000 against 1,000,000. Half of the index
# names are in the list. Each size is measured with the index in three orders: name
# order, as the database exports it sorted; shuffled (a fixed seed); and volume order,
# 40 volumes each holding a fortieth of the names in random order, as a real index is
# in the order of its diskettes. The shuffled order's time is also given beside the name
# order's (x_name). SQLite imports the same names and descriptions from CSV,
# copies the description and the category into the index rows whose description is empty
# and whose name is in the list, and exports the index: all of it timed. The floor
# (bench/io_floor.cpp) reads both record files whole and writes as many bytes as the
# merger's output, in 128 KiB blocks. Runs are interleaved in pairs (merger, SQLite,
# floor, merger, ...), PAIRS of them (default 7); each pair gives a ratio and the
# median is printed with the goals. Peak memory is taken with the whole list and with a
# tenth of it: it must stay within 8 MB and not grow with the list.
#   bash bench/tagmerge_bench.sh [PAIRS]
# BENCH_DIR names the working folder (default: /dev/shm/tagmerge-bench, else /tmp);
# BENCH_BIN a folder of the programs to time in place of build/bin; BENCH_ONLY the
# programs whose rows are run ("tagmerge"), both when empty.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
pairs=${1:-${BENCH_PAIRS:-7}}
[ "$pairs" -ge 7 ] || { echo "tagmerge_bench.sh: at least 7 pairs are needed" >&2; exit 2; }
suite_need_packages
suite_build
bin=$(cd "${BENCH_BIN:-$SUITE_BUILD_DIR/bin}" && pwd)
floor="$SUITE_BUILD_DIR/bench/io_floor"

source "$root/bench/measure.sh"
bench_folder tagmerge-bench
answer="$work/answer"
printf 'B\r\n' > "$answer"
echo "machine: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores, Linux $(uname -r)"
echo "$pairs interleaved pairs, medians of the ratios pair by pair"
echo

cat > "$work/join.sql" <<'SQL'
CREATE TABLE idx(name TEXT, bytes INTEGER, date TEXT, vol TEXT, cat TEXT, descr TEXT);
CREATE TABLE bbs(name TEXT PRIMARY KEY, descr TEXT);
.mode csv
.import idx.csv idx
.import bbs.csv bbs
UPDATE idx SET descr = bbs.descr, cat = CASE WHEN idx.cat = '' THEN 'util' ELSE idx.cat END
  FROM bbs WHERE bbs.name = idx.name AND idx.descr = '';
.once out.csv
SELECT * FROM idx;
SQL

met=0 missed=0
printf '%-9s %-8s %9s %9s %8s %8s %9s %7s %6s %-32s %-4s %9s %9s %-4s\n' \
  program order index list seconds sqlite_s x_sqlite x_floor x_name goal met peak_KB peak_L/10 flat
# size TOOL ORDER INDEX LIST FORMAT SQLITE_GOAL FLOOR_GOAL NAME_GOAL ("-" for no goal):
# NAME_GOAL bounds the time beside the same build's name-order row, measured before.
declare -A name_seconds
size() {
  local tool=$1 order=$2 index=$3 list=$4 format=$5 sqlite_goal=$6 floor_goal=$7 name_goal=$8
  if [ -n "${BENCH_ONLY:-}" ] && [[ " $BENCH_ONLY " != *" $tool "* ]]; then
    return 0
  fi
  local folder="$work/$tool-$order-$index-$list" small="$work/$tool-$order-$index-$((list / 10))"
  make_inputs "$folder" "$index" "$list" "$format" "$order"
  make_inputs "$small" "$index" $((list / 10)) "$format" "$order"
  cd "$folder"
  microseconds_of "$bin/$tool" idx.rnd bbs.rnd out.rnd
  # The figures only count if the run did the job: the even half of the names found.
  local found expected=$(((index + 1) / 2))
  found=$("$SUITE_BUILD_DIR/tests/recdump" INDXREC out.rnd | grep -c 'description of' || true)
  [ "$found" -eq "$expected" ] || { echo "$tool: $found descriptions merged, $expected expected" >&2; exit 1; }
  microseconds_of sqlite3 -init /dev/null -batch :memory: ".read $work/join.sql"
  local out_bytes tool_us sqlite_times="" tool_times="" sqlite_ratios="" floor_ratios=""
  out_bytes=$(stat -c %s out.rnd)
  for _ in $(seq "$pairs"); do
    microseconds_of "$bin/$tool" idx.rnd bbs.rnd out.rnd; tool_us=$elapsed
    microseconds_of sqlite3 -init /dev/null -batch :memory: ".read $work/join.sql"
    sqlite_ratios+="$(awk -v a="$tool_us" -v b="$elapsed" 'BEGIN { print a / b }')"$'\n'
    sqlite_times+="$elapsed"$'\n'
    microseconds_of "$floor" floor.out "$out_bytes" idx.rnd bbs.rnd
    floor_ratios+="$(awk -v a="$tool_us" -v b="$elapsed" 'BEGIN { print a / b }')"$'\n'
    tool_times+="$tool_us"$'\n'
  done
  local seconds sqlite_seconds x_sqlite x_floor x_name=- verdict=yes peak_large peak_small flat goal
  seconds=$(printf '%s' "$tool_times" | median)
  [ "$order" = name ] && name_seconds[$tool]=$seconds
  sqlite_seconds=$(printf '%s' "$sqlite_times" | median)
  x_sqlite=$(printf '%s' "$sqlite_ratios" | median)
  x_floor=$(printf '%s' "$floor_ratios" | median)
  goal="<=${sqlite_goal}x sqlite"
  awk -v r="$x_sqlite" -v g="$sqlite_goal" 'BEGIN { exit !(r <= g) }' || verdict=NO
  if [ "$floor_goal" != - ]; then
    goal+=",${floor_goal}x floor"
    awk -v r="$x_floor" -v g="$floor_goal" 'BEGIN { exit !(r <= g) }' || verdict=NO
  fi
  if [ "$order" != name ] && [ -n "${name_seconds[$tool]:-}" ]; then
    x_name=$(awk -v a="$seconds" -v b="${name_seconds[$tool]}" 'BEGIN { printf "%.2f", a / b }')
  fi
  if [ "$name_goal" != - ]; then
    goal+=",${name_goal}x name"
    awk -v r="$x_name" -v g="$name_goal" 'BEGIN { exit !(r <= g) }' || verdict=NO
  fi
  peak_large=$(peak_kb "$folder" "$bin/$tool" idx.rnd bbs.rnd out.rnd)
  peak_small=$(peak_kb "$small" "$bin/$tool" idx.rnd bbs.rnd out.rnd)
  flat=yes
  if [ "$peak_large" -gt 8192 ] || [ "$peak_small" -gt 8192 ] || [ $((peak_large - peak_small)) -gt 64 ] \
    || [ $((peak_small - peak_large)) -gt 64 ]; then
    flat=NO
  fi
  # The outputs of a row take a gigabyte at the larger size; tmpfs is memory.
  rm -f "$folder/out.rnd" "$folder/floor.out" "$folder/out.csv" "$small/out.rnd"
  if [ "$verdict" = yes ]; then met=$((met + 1)); else missed=$((missed + 1)); fi
  if [ "$flat" = yes ]; then met=$((met + 1)); else missed=$((missed + 1)); fi
  cd "$root"
  awk -v t="$tool" -v o="$order" -v i="$index" -v l="$list" -v s="$seconds" -v q="$sqlite_seconds" \
    -v xs="$x_sqlite" -v xf="$x_floor" -v xn="$x_name" -v g="$goal" -v m="$verdict" -v k="$peak_large" \
    -v k2="$peak_small" -v fm="$flat" \
    'BEGIN { printf "%-9s %-8s %9d %9d %8.4f %8.4f %8.3f %7.2f %6s %-32s %-4s %9d %9d %-4s\n", t, o, i, l, s / 1e6, q / 1e6, xs, xf, xn, g, m, k, k2, fm }'
}

for order in name shuffled volume; do
  name_goal=-
  [ "$order" = shuffled ] && name_goal=1.25
  size tagmerge "$order" 32767 32767 '%06d  .ZIP' 0.15 1.8 "$name_goal"
done
for order in name shuffled volume; do
  name_goal=-
  [ "$order" = shuffled ] && name_goal=1.25
  size tagmerg8 "$order" 1000000 1000000 '%07d .ZIP' 0.15 - "$name_goal"
done
echo
echo "goals met: $met, not met: $missed (speed; memory at most 8 MB and the same at both list sizes)"
