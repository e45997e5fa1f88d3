#!/usr/bin/env bash
# boxindex add over a generated box of 1,000 diskette images (1.44 MB FAT12, 45 files
# each, 5 of them in a subdirectory) beside sha1sum of the same image files: add must read
# and hash every image once, and the rest of its work should nearly vanish beside that.
# Runs are interleaved in pairs (add into a new catalogue, sha1sum), RUNS of them
# (default 5); the median of the ratios is printed. Peak memory of add at 100 and at
# 1,000 images.
# Then boxindex lists of a generated PCBoard list of 1.5 MB (two lines an entry) into
# that catalogue.
# Goals: add at most 1.2x sha1sum; peak memory at most 64 MB and the same (within 1 MB)
# at 100 and 1,000 images; lists under 1 s.
#   bash bench/boxindex_add_bench.sh [RUNS] [IMAGES]
# BENCH_DIR names the working folder (default: /dev/shm/boxindex-add-bench, else /tmp).
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
root=$SUITE_ROOT
runs=${1:-5}
images=${2:-1000}
suite_need_packages
suite_build
bin="$SUITE_BUILD_DIR/bin"

source "$root/bench/measure.sh"
bench_folder boxindex-add-bench
echo "machine: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores, Linux $(uname -r)"
answer="$work/answer"
: > "$answer"

# The box: made once, and again when this script changes. Each image holds 40 files of
# 1 to 40 KB at its root and 5 in SUB/, about 900 KB in all, and a file of its own
# number, so that no two images are the same.
box="$work/box"
made="$box/.made-$images-$(cksum < "$0" | cut -d' ' -f1)"
if [ ! -f "$made" ]; then
  echo "making $images images in $box ..."
  rm -rf "$box" && mkdir -p "$box/files/SUB"
  for n in $(seq 1 40); do
    head -c $((n * 1000)) /dev/urandom > "$box/files/FILE$n.DAT"
  done
  for n in $(seq 1 5); do
    head -c $((n * 5000)) /dev/urandom > "$box/files/SUB/PART$n.DAT"
  done
  for i in $(seq -w 1 "$images"); do
    echo "$i" > "$box/files/NUMBER.TXT"
    mformat -C -f 1440 -v "BOX$i" -N "$(printf '%08X' "$((10#$i))")" -i "$box/D$i.IMG" ::
    (cd "$box/files" && mcopy -s -m -i "$box/D$i.IMG" * ::)
  done
  touch "$made"
fi
cd "$box"
all=(D*.IMG)
first_hundred=("${all[@]:0:100}")
echo "box: ${#all[@]} images, $(du -sm --apparent-size . | cut -f1) MB"

ratios="" add_times="" sha1_times=""
for _ in $(seq "$runs"); do
  rm -f "$work/box.db"
  microseconds_of "$bin/boxindex" add --quiet "$work/box.db" "${all[@]}"
  add_us=$elapsed
  microseconds_of sha1sum "${all[@]}"
  ratios+="$(awk -v a="$add_us" -v b="$elapsed" 'BEGIN { print a / b }')"$'\n'
  add_times+="$add_us"$'\n'
  sha1_times+="$elapsed"$'\n'
done
summary=$(cat "$work/run.stdout" 2>/dev/null || true)
rm -f "$work/box.db"
"$bin/boxindex" add --quiet "$work/box.db" "${all[@]}" > "$work/summary.txt"
ratio=$(median <<< "$ratios")
add_s=$(median <<< "$add_times" | awk '{ printf "%.2f", $1 / 1e6 }')
sha1_s=$(median <<< "$sha1_times" | awk '{ printf "%.2f", $1 / 1e6 }')

peak() { # peak IMAGES...: add's peak memory into a new catalogue, KiB
  rm -f "$work/peak.db"
  peak_kb "$box" "$bin/boxindex" add --quiet "$work/peak.db" "$@"
}
# peak_kb runs the command five times: the catalogue is new only for the first, and
# the others find every image in it already, so the figure is the larger of the two.
peak_all=$(peak "${all[@]}")
peak_hundred=$(peak "${first_hundred[@]}")

echo "catalogue: $(tr -d '\r' < "$work/summary.txt")"
printf '%-34s %10s %10s %-26s %s\n' measure value sha1sum goal met
printf '%-34s %9ss %9ss %-26s %s\n' "boxindex add, ${#all[@]} images" "$add_s" "$sha1_s" "at most 1.2x sha1sum" \
  "$(awk -v r="$ratio" 'BEGIN { printf "%.2fx %s", r, (r <= 1.2 ? "yes" : "NO") }')"
printf '%-34s %8s KB %10s %-26s %s\n' "peak memory, ${#all[@]} images" "$peak_all" "" "at most 64 MB" \
  "$(awk -v k="$peak_all" 'BEGIN { print (k <= 65536 ? "yes" : "NO") }')"
printf '%-34s %8s KB %10s %-26s %s\n' "peak memory, ${#first_hundred[@]} images" "$peak_hundred" "" "the same within 1 MB" \
  "$(awk -v a="$peak_all" -v b="$peak_hundred" 'BEGIN { d = a - b; if (d < 0) d = -d; print (d <= 1024 ? "yes" : "NO") }')"

# A PCBoard list of 1.5 MB: entries of two lines, the names those of the box's files and
# others.
list="$work/PCBFILES.LST"
awk 'BEGIN {
  while (bytes < 1500000) {
    line = sprintf("F%07d.ZIP %9d  03-17-87  Description of file %d, the first line of it", n, 1000 + n, n)
    more = sprintf("%31s| and its second line, which goes on a while longer", "")
    printf "%s\r\n%s\r\n", line, more
    bytes += length(line) + length(more) + 4
    n++
  }
}' > "$list"
list_times=""
for _ in $(seq "$runs"); do
  cp "$work/box.db" "$work/lists.db"
  microseconds_of "$bin/boxindex" lists "$work/lists.db" "$list"
  list_times+="$elapsed"$'\n'
done
list_s=$(median <<< "$list_times" | awk '{ printf "%.2f", $1 / 1e6 }')
printf '%-34s %9ss %10s %-26s %s\n' "boxindex lists, $(($(stat -c %s "$list") / 1000)) KB list" "$list_s" "" "under 1 s" \
  "$(awk -v s="$list_s" 'BEGIN { print (s < 1 ? "yes" : "NO") }')"
