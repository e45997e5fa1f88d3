#!/usr/bin/env bash
# Merges an index of 32767 records against lists of 32767, 8191 and 1023 records, half of
# the index names found; beside it, SQLite doing the same join from the equivalent CSV
# (import, UPDATE ... FROM, export, all timed); prints
# for each the best time of 3 runs and the peak memory. The peak must not grow with the
# list: the list is searched on disk, one record a probe.
#   bash bench/tagmerge_bench.sh [tool]     (tool: tagmerge, the default, or tagmerg8)
# Not a test: it prints figures and checks only that every run succeeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SUITE_BUILD_DIR:-$root/build}
tool=${1:-tagmerge}
work=${BENCH_DIR:-/tmp/tagmerge-bench}
index_records=32767

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$tool" recmake >/dev/null
bin="$build/bin"
mkdir -p "$work"

# list_text N: the readable form of a list of N records named 0, 2, 4, ... (sorted).
list_text() {
  awk -v n="$1" 'BEGIN {
    print "BBSREC"
    for (i = 0; i < n; i++) printf "\"%06d  .ZIP\"\t\"description of %d\"\n", 2 * i, 2 * i
  }'
}
# index_text N: 32767 index records without a description, their names running
# through 0 .. 2N-1 again and again, so that the even half is found in a list of N.
index_text() {
  awk -v n="$1" -v count="$index_records" 'BEGIN {
    print "INDXREC"
    for (i = 0; i < count; i++) printf "\"%06d  .ZIP\"\t1024\t\"03-17-87\"\t\"SW1\"\t\"\"\t\"\"\n", i % (2 * n)
  }'
}

now() { date +%s%N; }
printf '%-9s %12s %12s %9s %10s\n' program list_records index_records seconds peak_KB
for list_records in 32767 8191 1023; do
  folder="$work/list-$list_records"
  mkdir -p "$folder"
  if [ ! -f "$folder/bbs.rnd" ]; then
    list_text "$list_records" > "$folder/bbs.rec" && "$bin/recmake" "$folder/bbs.rec" "$folder/bbs.rnd"
    index_text "$list_records" > "$folder/idx.rec" && "$bin/recmake" "$folder/idx.rec" "$folder/idx.rnd"
  fi
  best="" peak=0
  for _ in 1 2 3; do
    start=$(now)
    (cd "$folder" && printf 'B\r\n' | /usr/bin/time -f %M -o "$work/time.out" "$bin/$tool" idx.rnd bbs.rnd out.rnd >/dev/null)
    end=$(now)
    elapsed=$((end - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    kb=$(tail -n 1 "$work/time.out")
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  awk -v t="$tool" -v l="$list_records" -v i="$index_records" -v ns="$best" -v kb="$peak" \
    'BEGIN { printf "%-9s %12d %12d %9.3f %10d\n", t, l, i, ns / 1e9, kb }'
done

# The same join in SQLite, from CSV files of the same names and descriptions: import
# both, copy the description and the category into the index rows whose description is
# empty and whose name is in the list, export the index.
folder="$work/list-32767"
if [ ! -f "$folder/idx.csv" ]; then
  awk -v n=32767 -v count="$index_records" 'BEGIN {
    for (i = 0; i < count; i++) printf "\"%06d  .ZIP\",1024,\"03-17-87\",\"SW1\",\"\",\"\"\n", i % (2 * n) }' > "$folder/idx.csv"
  awk -v n=32767 'BEGIN {
    for (i = 0; i < n; i++) printf "\"%06d  .ZIP\",\"description of %d\"\n", 2 * i, 2 * i }' > "$folder/bbs.csv"
fi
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
best="" peak=0
for _ in 1 2 3; do
  start=$(now)
  (cd "$folder" && /usr/bin/time -f %M -o "$work/time.out" sqlite3 :memory: < "$work/join.sql")
  end=$(now)
  elapsed=$((end - start))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  peak=$(tail -n 1 "$work/time.out")
done
awk -v l=32767 -v i="$index_records" -v ns="$best" -v kb="$peak" \
  'BEGIN { printf "%-9s %12d %12d %9.3f %10d\n", "sqlite3", l, i, ns / 1e9, kb }'
