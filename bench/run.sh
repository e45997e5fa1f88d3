#!/usr/bin/env bash
# Runs every program of the suite on generated inputs of about N lines (default
# 1,000,000) and, in the same run, cat of the same input to a file (the limit of a
# streaming pass) and a mawk or sed one-liner doing a filter's job. Prints for each:
# seconds (best of 3), MB/s, the ratio to cat, the ratio to the one-liner, and peak
# memory at N and at N/10 lines.
#   bash bench/run.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-1000000}
bin="$root/build/bin"
work=${BENCH_DIR:-/tmp/suite-bench}
cmake -S "$root" -B "$root/build" >/dev/null && cmake --build "$root/build" -j"$(nproc)" >/dev/null

source "$root/bench/measure.sh"
prepare "$work/large" "$n"
prepare "$work/small" $((n / 10))

printf '%-10s %-10s %8s %8s %9s %8s %9s %10s %10s\n' program input MB seconds MB/s x_cat x_liner peak_KB peak_KB/10
row() { # row NAME INPUT_FILE STDIN_TEXT ONE_LINER_OR_- COMMAND...
  local name=$1 file=$2 answer=$3 liner=$4; shift 4
  local bytes mb cat_s tool liner_s small
  bytes=$(stat -c %s "$work/large/$file")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
  printf '%s' "$answer" > "$work/answer"
  read -r cat_s _ < <(timed "$work/large" /dev/null sh -c "cat '$file' > cat.out")
  read -r tool_s tool_kb < <(timed "$work/large" "$work/answer" "$@")
  read -r _ small_kb < <(timed "$work/small" "$work/answer" "$@")
  liner_ratio="-"
  if [ "$liner" != "-" ]; then
    read -r liner_s _ < <(timed "$work/large" /dev/null sh -c "$liner")
    liner_ratio=$(awk -v a="$tool_s" -v b="$liner_s" 'BEGIN { printf "%.2f", a / b }')
  fi
  awk -v n="$name" -v f="$file" -v mb="$mb" -v s="$tool_s" -v c="$cat_s" -v l="$liner_ratio" -v k="$tool_kb" -v k2="$small_kb" \
    'BEGIN { printf "%-10s %-10s %8s %8.3f %9.1f %8.2f %9s %10d %10d\n", n, f, mb, s, mb / s, s / c, l, k, k2 }'
}

row lstconv pcb.lst "" - "$bin/lstconv" pcb.lst pcb.out
row netconv net.lst "" - "$bin/netconv" net.lst net.out
row brentcnv brent.lst "" - "$bin/brentcnv" brent.lst brent.out
row vollist afil "" - "$bin/vollist" BENCHVOL
row sealline idx.seq "" "mawk '{ sub(/\r\$/, \"\"); if (substr(\$0, length(\$0)) != \"\\\"\") \$0 = \$0 \"\\\"\"; printf \"%s\\r\\n\", \$0 }' idx.seq > liner.out" "$bin/sealline" idx.seq seal.out
row padcols vol.txt "" "sed 's/\r\$/,\"\",\"\"\r/' vol.txt > liner.out" "$bin/padcols" vol.txt pad.out
row slashfix dates.txt $'dates.txt\r\ndates.out\r\n' - "$bin/slashfix"
row recflip-1 bbs.seq $'1\r\n' - "$bin/recflip"
row recflip-2 idx.seq $'2\r\n' - "$bin/recflip"
for size in large small; do
  cp "$work/$size/idx.rnd" "$work/$size/out.rnd"
  cp "$work/$size/bbs.rnd" "$work/$size/bbsout.rnd"
done
row recflip-3 out.rnd $'3\r\n' - "$bin/recflip"
row recflip-4 bbsout.rnd $'4\r\n' - "$bin/recflip"
