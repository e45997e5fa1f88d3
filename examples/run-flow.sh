#!/usr/bin/env bash
# The suite's main job, step by step: index a box of diskettes, convert a BBS file list,
# merge the list's descriptions and category into the index, and show the result.
#
# Run it in a folder that holds a copy of this example (the diskettes/, sql/ folders,
# the list, category.txt, flow.conf and the command a), with the suite's programs and
# sqlite3 on PATH.
set -euo pipefail
source ./flow.conf

step() { printf '\n== %s\n' "$*"; }

step "labelrun walks the box: for each diskette it runs ./a with the volume name, which puts the listing in afil and runs vollist"
{
  printf '%s\r\n%s\r\n' "$PREFIX" "$FIRST"
  for ((n = 0; n < COUNT; n++)); do printf '\r\n'; done
} | labelrun
echo

volumes=()
for ((n = FIRST; n < FIRST + COUNT; n++)); do volumes+=("$PREFIX$n"); done

step "padcols brings each diskette's volume lines to the six fields of the index"
: > volumes.txt
for volume in "${volumes[@]}"; do
  padcols "$volume.txt" "$volume.idx"
  cat "$volume.idx" >> volumes.txt
done
cat volumes.txt

step "sqlite3 loads the index and exports it as index text; sealline closes any open final quote"
sqlite3 collection.db < sql/index.sql
sealline idx.raw idx.seq
cat idx.seq

step "lstconv converts the BBS list; sqlite3 sorts it by name, category record first, as bbs.seq"
lstconv "$LIST" bbs.txt
sqlite3 collection.db < sql/list.sql
cat bbs.seq

step "recflip mode 1 makes bbs.rnd, mode 2 makes idx.rnd"
printf '1\r\n' | recflip > /dev/null
printf '2\r\n' | recflip > /dev/null
ls -l bbs.rnd idx.rnd

step "tagmerge copies descriptions and the category into the index (mode B)"
printf 'B\r\n' | tagmerge idx.rnd bbs.rnd out.rnd

step "recflip mode 3 turns the merged records back into index text, out.txt"
printf '3\r\n' | recflip > /dev/null
cat out.txt

step "slashfix rewrites m/d/yy dates of name, size, date records as mm-dd-yy"
sqlite3 collection.db < sql/dates.sql
printf 'dates.txt\r\ndates.fixed\r\n' | slashfix
paste dates.txt dates.fixed | tr -d '\r' | awk -F '\t' '{ printf "%-28s ->  %s\n", $1, $2 }'

step "The merged index"
sqlite3 collection.db < sql/show.sql
