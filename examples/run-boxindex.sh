#!/usr/bin/env bash
# The same box through boxindex: one catalogue of the example's diskette images and its
# BBS list in SQLite, made and searched in three commands, then written as the old flow's
# index text. Run it where run-flow.sh ran (SW7.img and SW8.img are there), with the
# suite's programs on PATH; box.db is made anew each run.
set -euo pipefail

# Shows a command, then what it writes (both streams, CR dropped), indented below it.
run() {
  printf '\n$ %s\n' "$*"
  "$@" 2>&1 | tr -d '\r' | sed 's/^/    /'
}

rm -f box.db box.idx
run boxindex add box.db SW7.img SW8.img
run boxindex lists box.db PCBFILES.LST
run boxindex show box.db
run boxindex show box.db archive
run boxindex export box.db index box.idx
printf '    box.idx:\n'
tr -d '\r' < box.idx | sed 's/^/        /'
