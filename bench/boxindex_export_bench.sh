#!/usr/bin/env bash
# boxindex export of generated catalogues of 10,000 and 100,000 files (100 files a
# volume, each described by a list entry, checksums present), each format beside the
# sqlite3 shell writing the same rows as CSV from the same catalogue: the time the
# catalogue's own query and a plain writer take. Medians of RUNS runs (default 5); peak
# memory of one run each.
# Goals: each format within 1.5x the sqlite3 shell's CSV; peak memory at most 2 KB a
# file over 16 MB (the whole catalogue is read before the output is made).
#   bash bench/boxindex_export_bench.sh [RUNS]
# BENCH_DIR names the working folder (default: /dev/shm/boxindex-export-bench, else /tmp).
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
runs=${1:-5}
suite_need_packages
suite_build
bin="$SUITE_BUILD_DIR/bin"
make_catalogue="$SUITE_BUILD_DIR/tests/catalogue_make"
cmake --build "$SUITE_BUILD_DIR" --target catalogue_make >/dev/null

source "$root/bench/measure.sh"
bench_folder boxindex-export-bench
echo "machine: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores, Linux $(uname -r)"

# catalogue FILE FILES: a catalogue of FILES files, 100 a volume.
catalogue() {
  rm -f "$1"
  "$make_catalogue" "$1"
  sqlite3 "$1" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 / 100 - 1)
INSERT INTO volume (id, image_name, image_name_bytes, image_path, image_path_bytes, label, label_bytes, serial,
  file_system, image_size, crc32, md5, sha1, charset, added_at)
SELECT i + 1, printf('DISK%04d', i), printf('DISK%04d', i), printf('box/DISK%04d.img', i), printf('box/DISK%04d.img', i),
  printf('SHAREWARE %d', i), printf('SHAREWARE %d', i), i * 7919, 'FAT12', 1474560, printf('%08x', i),
  printf('%032x', i), printf('%040x', i), 'cp437', '2026-12-25 20:00:00' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1)
INSERT INTO file (volume_id, path, path_bytes, name_field, name_field_bytes, size, date, time, attributes, crc32, md5, sha1)
SELECT i / 100 + 1, printf('DIR/F%07d.ZIP', i), printf('DIR/F%07d.ZIP', i), printf('F%07d.ZIP', i),
  printf('F%07d.ZIP', i), 1000 + i % 50000, '1992-05-23', '12:00:00', 32, printf('%08x', i), printf('%032x', i),
  printf('%040x', i) FROM n;
INSERT INTO list (id, name, name_bytes, path, path_bytes, layout, charset, sha1, added_order, added_at)
VALUES (1, 'BIG.LST', 'BIG.LST', 'BIG.LST', 'BIG.LST', 'pcboard', 'cp437', 'x', 1, '2026-12-25 20:00:00');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1)
INSERT INTO list_entry (list_id, line, name_field, name_field_bytes, description, description_bytes)
SELECT 1, i + 1, printf('F%07d.ZIP', i), printf('F%07d.ZIP', i),
  printf('Program %d of the box, with a description of some length', i), 'x' FROM n;
COMMIT;
SQL
}

baseline_query="SELECT v.image_name, v.image_path, v.label, v.serial, v.file_system, v.image_size, v.crc32, v.md5,
  v.sha1, v.charset, f.path, f.name_field, f.long_name, f.size, f.date, f.time, f.attributes, f.crc32, f.md5, f.sha1,
  f.archive_format, d.text, d.source_kind, d.source_name FROM file f JOIN volume v ON v.id = f.volume_id
  LEFT JOIN chosen_description d ON d.file_id = f.id ORDER BY v.id, f.path"

# median COMMAND...: the median of RUNS wall times in seconds.
median() {
  local times=() start
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    times+=("$((($(date +%s%N) - start) / 1000000))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1000 }'
}

for files in 10000 100000; do
  db="$work/box-$files.db"
  catalogue "$db" "$files"
  floor=$(median sqlite3 -csv "$db" "$baseline_query")
  echo
  echo "$files files: sqlite3 shell CSV of the same rows $floor s"
  for format in csv json dat html; do
    seconds=$(median "$bin/boxindex" export "$db" "$format" "$work/out.$format")
    peak=$(/usr/bin/time -f %M "$bin/boxindex" export "$db" "$format" "$work/out.$format" 2>&1 >/dev/null)
    bytes=$(stat -c %s "$work/out.$format")
    awk -v f="$format" -v s="$seconds" -v floor="$floor" -v kb="$peak" -v n="$files" -v out="$bytes" 'BEGIN {
      ratio = s / floor; budget = 16 * 1024 + 2 * n
      printf "  %-4s %6.3f s  %4.2fx the shell (goal 1.5x: %s)  peak %6.1f MB (goal %.1f MB: %s)  output %.1f MB\n",
        f, s, ratio, ratio <= 1.5 ? "met" : "MISSED", kb / 1024, budget / 1024, kb <= budget ? "met" : "MISSED",
        out / 1048576 }'
  done
done
