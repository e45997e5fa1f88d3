#!/usr/bin/env bash
# boxindex add with everything inside the images read: N generated 1.44 MB FAT images
# (default 1,000), each with three archives (two ZIPs and an LZH, read in memory by
# libarchive, each with a FILE_ID.DIZ) among about a dozen files, beside the floor that
# checksums set: sha1sum and then md5sum over the same bytes, that is every image file,
# every file on the images and every archive member, extracted once to the working
# folder beforehand. Goal: add at most 1.5 times the floor. The runs are interleaved
# (add, floor, add, ...), RUNS of them (default 5), and the median of the ratios is
# printed. Peak memory is taken at N and at N/10 images: it must not grow with N (goal:
# within 64 MB). A last row times the archives that only lsar and unar read (100 ARJ
# archives on 10 images): two child processes an archive, measured for the figure alone.
#   bash bench/boxindex_inside_bench.sh [N] [RUNS]
# BENCH_DIR names the working folder (default: /dev/shm/boxindex-inside-bench, else /tmp).
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
n=${1:-1000}
runs=${2:-${BENCH_RUNS:-5}}
suite_need_packages
suite_build
boxindex="$SUITE_BUILD_DIR/bin/boxindex"

source "$root/bench/measure.sh"
bench_folder boxindex-inside-bench
pool="$work/pool"
images="$work/images-$n"
extracted="$work/extracted-$n"

# A pool of files and archives the images draw from: distinct bytes each, so that the
# floor hashes what boxindex hashes.
make_pool() {
  [ -f "$pool/.made" ] && return
  rm -rf "$pool" && mkdir -p "$pool/src"
  local i
  for i in $(seq 0 29); do
    head -c $((2000 + i * 997)) /dev/urandom > "$pool/src/DATA$i.BIN"
    awk -v i="$i" 'BEGIN { for (l = 0; l < 200 + 40 * i; l++) printf "Line %d of document %d, text that packs well.\r\n", l, i }' > "$pool/src/DOC$i.TXT"
    printf 'PROGRAM %d - a shareware utility\r\nfor the benchmark box.\r\n\x1a' "$i" > "$pool/src/FILE_ID.DIZ"
    (cd "$pool/src" && zip -q -9 -X "../ARCH$i.ZIP" FILE_ID.DIZ "DATA$i.BIN" "DOC$i.TXT" &&
      lha a "../ARCH$i.LZH" FILE_ID.DIZ "DOC$i.TXT" "DATA$i.BIN" >/dev/null &&
      arj a "../ARCH$i.ARJ" FILE_ID.DIZ "DOC$i.TXT" >/dev/null)
  done
  touch "$pool/.made"
}

# Image i holds two ZIPs and an LZH of the pool, eight plain files of it, and a file
# naming the image, which makes every image's content its own.
image_files() { # image_files I: the pool files of image I
  local i=$1
  echo "ARCH$((i % 30)).ZIP ARCH$(((i + 7) % 30)).LZH"
  echo "ARCH$(((i + 13) % 30)).ZIP"
  local k
  for k in 0 1 2 3; do echo "src/DATA$(((i + k * 3) % 30)).BIN src/DOC$(((i + k * 5) % 30)).TXT"; done
}

make_images() {
  local folder=$1 count=$2
  [ -f "$folder/.made" ] && return
  rm -rf "$folder" "$folder.x" && mkdir -p "$folder" "$folder.x"
  local i name
  for i in $(seq 1 "$count"); do
    name=$(printf 'BOX%04d' "$i")
    mformat -C -f 1440 -v "$name" -i "$folder/$name.img" ::
    printf 'Diskette %d of the benchmark box.\r\n' "$i" > "$folder.x/DISK.TXT"
    # shellcheck disable=SC2046
    (cd "$pool" && mcopy -m -i "$folder/$name.img" $(image_files "$i") "$folder.x/DISK.TXT" ::)
  done
  rm -rf "$folder.x"
  touch "$folder/.made"
}

# Every file of every image and every member of its archives, as files of their own.
extract_all() {
  local from=$1 to=$2
  [ -f "$to/.made" ] && return
  rm -rf "$to" && mkdir -p "$to"
  local image dir archive
  for image in "$from"/*.img; do
    dir="$to/$(basename "$image" .img)"
    mkdir -p "$dir"
    mcopy -s -n -i "$image" '::*' "$dir/"
    for archive in "$dir"/*.ZIP "$dir"/*.LZH; do
      mkdir -p "$archive.d"
      case $archive in
        *.ZIP) unzip -q "$archive" -d "$archive.d" ;;
        *.LZH) (cd "$archive.d" && lha -xq "$archive" >/dev/null) ;;
      esac
    done
  done
  touch "$to/.made"
}

make_pool
make_images "$images" "$n"
make_images "$work/images-$((n / 10))" $((n / 10))
extract_all "$images" "$extracted"
list="$work/floor-list-$n"
{ ls "$images"/*.img; find "$extracted" -type f ! -name .made; } > "$list"
bytes=$(xargs -d '\n' cat < "$list" | wc -c)
echo "machine: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores, Linux $(uname -r)"
echo "inputs: $n images, $(wc -l < "$list") files to hash (images, their files, the archives' members), $((bytes / 1048576)) MB"

seconds() { # seconds COMMAND...: wall time of one run
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
add_run() { rm -f "$work/box.db"; "$boxindex" add --quiet "$work/box.db" "$1"/*.img; }
floor_run() { xargs -d '\n' sha1sum < "$list" >/dev/null; xargs -d '\n' md5sum < "$list" >/dev/null; }

ratios=() add_times=() floor_times=()
for run in $(seq 1 "$runs"); do
  a=$(seconds add_run "$images")
  f=$(seconds floor_run)
  add_times+=("$a") floor_times+=("$f")
  ratios+=("$(awk -v a="$a" -v f="$f" 'BEGIN { printf "%.2f", a / f }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio=$(median "${ratios[@]}")
met=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? "yes" : "no" }')
peak_of() { # peak_of FOLDER: the maximum resident set size of add over its images, in KB
  rm -f "$work/box.db"
  /usr/bin/time -o "$work/peak" -f %M "$boxindex" add --quiet "$work/box.db" "$1"/*.img >/dev/null 2>&1 || true
  cat "$work/peak"
}
peak=$(peak_of "$images")
peak_small=$(peak_of "$work/images-$((n / 10))")
rows=$(sqlite3 "$work/box.db" 'SELECT (SELECT count(*) FROM file), (SELECT count(*) FROM member), (SELECT count(*) FROM archive_description)' 2>/dev/null || echo '?')
rm -f "$work/box.db"
printf '%-22s %9s %9s %7s %-5s %-4s\n' row add_s floor_s x_floor goal met
printf '%-22s %9s %9s %7s %-5s %-4s\n' "add $n images" "$(median "${add_times[@]}")" "$(median "${floor_times[@]}")" "$ratio" "1.5" "$met"
flat=$(awk -v a="$peak" -v b="$peak_small" 'BEGIN { print (a <= 65536 && a - b <= 4096) ? "yes" : "no" }')
echo "peak memory: $peak KB at $n images, $peak_small KB at $((n / 10)) (goal: within 64 MB, flat): $flat"
echo "catalogued at $((n / 10)) images (files, members, descriptions): $rows"

# The archives only lsar and unar read: ten images of ten ARJ archives each.
arj="$work/images-arj"
if [ ! -f "$arj/.made" ]; then
  rm -rf "$arj" && mkdir -p "$arj"
  for i in $(seq 1 10); do
    mformat -C -f 1440 -v "ARJ$i" -i "$arj/ARJ$i.img" ::
    # shellcheck disable=SC2046
    (cd "$pool" && mcopy -i "$arj/ARJ$i.img" $(for k in $(seq 0 9); do echo "ARCH$(((i * 10 + k) % 30)).ARJ"; done | sort -u) ::)
  done
  touch "$arj/.made"
fi
archives=$(for i in "$arj"/*.img; do mdir -b -i "$i" :: ; done | grep -c ARJ || true)
t=$(seconds add_run "$arj")
echo "unar row: $archives ARJ archives on 10 images in $t s ($(awk -v t="$t" -v a="$archives" 'BEGIN { printf "%.0f", 1000 * t / a }') ms an archive, lsar and unar as children; no goal)"
