#!/usr/bin/env bash
# The suite's main job, step by step: index a box of diskette images, convert a BBS file
# list, merge the list's descriptions and category into the index, and show the result.
#
# Run it in a folder that holds a copy of this example (the diskettes/, sql/ folders,
# the list, category.txt, flow.conf and the command a), with the suite's programs,
# mtools and sqlite3 on PATH. The box is the images PREFIXn.img of that folder that
# flow.conf names. An image already there is the box's own and is only ever read; an
# image that is missing is built from the diskette's folder of diskettes/. Each run adds
# its box to the database collection.db: a volume loaded before is replaced, the others
# are kept.
set -euo pipefail
source ./flow.conf

step() { printf '\n== %s\n' "$*"; }

# Shows a file under its step heading: its name, then its lines indented below it (CR
# dropped from the shown lines).
show_file() { printf '    %s:\n' "$1"; tr -d '\r' < "$1" | sed 's/^./        &/'; }

# Shows a program's console dialogue as a terminal would: each answer typed after its
# prompt, then a line break. The arguments are pairs of a prompt (an extended regular
# expression) and the answer typed there; an answer that begins with a line end was typed
# on the line below its prompt. Only the display changes: CR is dropped from the shown
# lines, and the program's files are left as it wrote them.
dialogue() {
  DIALOGUE_PAIRS=$(printf '%s\037' "$@") awk '
    BEGIN { count = split(ENVIRON["DIALOGUE_PAIRS"], pair, "\037") }
    {
      sub(/\r$/, "")
      for (i = 1; i < count; i += 2) if (pair[i] != "") gsub(pair[i], "&" pair[i + 1] "\n")
      sub(/\n$/, "")
      gsub(/\n/, "\n    ")
      print "    " $0
    }'
}

volumes=()
for ((n = FIRST; n < FIRST + COUNT; n++)); do volumes+=("$PREFIX$n"); done

# build_image VOLUME NUMBER: makes VOLUME.img from diskettes/VOLUME/, the serial number
# being the diskette's running number so that every run lists the image alike. Each file
# and folder first gets the date it carries on its diskette (diskettes/files), as git
# keeps no file times. The image is made in a folder of this run's own and linked into
# place last, which fails rather than replace a file that took its name meanwhile.
build_image() {
  local volume=$1 number=$2 day time path entries=()
  while read -r day time path; do
    [[ $path == "$volume"/* ]] || continue
    touch -c -d "$day $time" "diskettes/$path"
    [[ $path == */*/* ]] || entries+=("diskettes/$path")
  done < <(grep -v '^#' diskettes/files)
  mformat -i "$made/$volume.img" -C -f 1440 -v "$volume" -N "$(printf '%08X' "$number")" ::
  mcopy -m -i "$made/$volume.img" "${entries[@]}" ::
  ln "$made/$volume.img" "$volume.img"
  printf '    %s.img: built from diskettes/%s/: %s\n' "$volume" "$volume" "${entries[*]#diskettes/"$volume"/}"
}

has_image() { [[ -e $1.img || -L $1.img ]]; }

# Every volume has its image or the folder to build it from before anything is written.
for volume in "${volumes[@]}"; do
  if ! has_image "$volume" && [[ ! -d diskettes/$volume ]]; then
    echo "run-flow.sh: $volume.img: no such image, and no folder diskettes/$volume/ to build it from" >&2
    exit 1
  fi
done

step "The box ${volumes[*]/%/.img}: an image already here is taken as it is, a missing one is built with mtools from its folder of diskettes/"
made=$(mktemp -d ./.flow-images.XXXXXX)
trap 'rm -rf "$made"' EXIT
for ((n = FIRST; n < FIRST + COUNT; n++)); do
  volume=$PREFIX$n
  if has_image "$volume"; then
    printf '    %s.img: taken as it is\n' "$volume"
  else
    build_image "$volume" "$n"
  fi
done
rm -rf "$made"

step "labelrun walks the box: for each diskette it runs ./a with the volume name, which lists the image in afil and runs vollist"
{
  printf '%s\r\n%s\r\n' "$PREFIX" "$FIRST"
  for ((n = 0; n < COUNT; n++)); do printf '\r\n'; done
} | labelrun | dialogue 'enter volume label prefix: ' "$PREFIX" 'enter starting volume number: ' "$FIRST" \
  'Insert diskette # [0-9]+ and hit enter' ''
step "The listing of ${volumes[0]}.img that ./a wrote to afil for vollist, kept as ${volumes[0]}.dir"
show_file "${volumes[0]}.dir"

step "padcols brings each diskette's volume lines to the six fields of the index"
: > volumes.txt
for volume in "${volumes[@]}"; do
  padcols "$volume.txt" "$volume.idx"
  cat "$volume.idx" >> volumes.txt
done
show_file volumes.txt

step "sqlite3 loads the index, keeping dates as dates, and writes name, size and date records with m/d/yy dates"
sqlite3 collection.db < sql/load.sql
show_file dates.txt

step "slashfix rewrites those dates as mm-dd-yy"
printf 'dates.txt\r\ndates.fixed\r\n' | slashfix | dialogue 'enter source filename$' $'\ndates.txt' \
  'enter target filename$' $'\ndates.fixed'
show_file dates.fixed

step "sqlite3 exports the index as index text with the mm-dd-yy dates; sealline closes any open final quote"
sqlite3 collection.db < sql/index.sql
sealline idx.raw idx.seq
show_file idx.seq

step "lstconv converts the BBS list; sqlite3 sorts it by name, category record first, as bbs.seq"
lstconv "$LIST" bbs.txt | dialogue
sqlite3 collection.db < sql/list.sql
show_file bbs.seq

step "recflip mode 1 makes bbs.rnd, mode 2 makes idx.rnd"
printf '1\r\n' | recflip | dialogue 'bbsout\.seq\)$' $'\n1'
printf '2\r\n' | recflip > /dev/null
printf '    bbs.rnd: %s bytes, idx.rnd: %s bytes\n' "$(wc -c < bbs.rnd)" "$(wc -c < idx.rnd)"

step "tagmerge copies descriptions and the category into the index (mode B)"
printf 'B\r\n' | tagmerge idx.rnd bbs.rnd out.rnd | dialogue 'B\)oth \? ' 'B'

step "recflip mode 3 turns the merged records back into index text, out.txt"
printf '3\r\n' | recflip > /dev/null
show_file out.txt

step "The merged index of the collection, every box loaded so far; the counts are those of this box"
sqlite3 collection.db < sql/merged.sql
read -r records described missing < <(sqlite3 -separator ' ' collection.db < sql/summary.sql)
printf '%d index records; %d got a description and category from %s; %d are not in the list\n' \
  "$records" "$described" "$LIST" "$missing"
sqlite3 collection.db < sql/show.sql
