#!/usr/bin/env bash
# The file-list converters beside the limit of a streaming pass, cat of the same list to
# a file. Lists of about N lines (default 1,000,000) and N/10 lines, from
# bench/generate.sh: pcb.lst (PCBoard) for lstconv, net.lst (execnet) for netconv,
# brent.lst (Brentwood) for brentcnv, files.bbs (FILES.BBS) for fbbsconv; every fourth
# line is a continuation line. Prints seconds (best of 3), MB/s, the time against cat's,
# and peak memory for each size: the converters' peak must be the same at both sizes.
#   bash bench/converters_bench.sh [N]
# The programs are taken from BIN (default build/bin), which must be built already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-1000000}
bin=$(cd "${BIN:-$root/build/bin}" && pwd)
work=${BENCH_DIR:-/tmp/suite-bench}
for tool in lstconv netconv brentcnv fbbsconv; do
  [ -x "$bin/$tool" ] || { echo "converters_bench: $bin/$tool is not built" >&2; exit 1; }
done

source "$root/bench/measure.sh"
prepare "$work/large" "$n"
prepare "$work/small" $((n / 10))

printf '%-9s %-6s %9s %8s %8s %9s %7s %9s\n' run size lines MB seconds MB/s x_cat peak_KB
row() { # row NAME INPUT COMMAND...
  local name=$1 input=$2; shift 2
  local size folder lines bytes seconds kb cat_seconds
  for size in large small; do
    folder="$work/$size"
    lines=$(wc -l < "$folder/$input")
    bytes=$(stat -c %s "$folder/$input")
    read -r seconds kb < <(timed "$folder" /dev/null "$@")
    read -r cat_seconds _ < <(timed "$folder" /dev/null sh -c "cat '$input' > cat.out")
    awk -v r="$name" -v z="$size" -v l="$lines" -v b="$bytes" -v s="$seconds" -v c="$cat_seconds" -v k="$kb" \
      'BEGIN { printf "%-9s %-6s %9d %8.1f %8.3f %9.1f %7.1f %9d\n", r, z, l, b / 1e6, s, (s > 0 ? b / 1e6 / s : 0), (c > 0 ? s / c : 0), k }'
  done
}

row lstconv pcb.lst "$bin/lstconv" pcb.lst pcb.out
row netconv net.lst "$bin/netconv" net.lst net.out
row brentcnv brent.lst "$bin/brentcnv" brent.lst brent.out
row fbbsconv files.bbs "$bin/fbbsconv" files.bbs fbbs.out
row cat pcb.lst sh -c 'cat pcb.lst > cat.out'

# The figures only count if the runs did the job: one output line per entry line, an
# entry line being any line that does not begin as the layout's continuation lines do.
for check in "lstconv pcb.lst ^[ ]" "netconv net.lst ^[ ]{34}" "brentcnv brent.lst ^[ ]" "fbbsconv files.bbs ^[ ]"; do
  read -r tool input continuation <<< "$check"
  folder="$work/small"
  (cd "$folder" && "$bin/$tool" "$input" check.out > /dev/null)
  entries=$(grep -c -v -E "$continuation" "$folder/$input" || true)
  # Every line ends in CR LF but the PCBoard converters' last one.
  written=$(grep -c $'\r$' "$folder/check.out" || true)
  last=$(tail -c 1 "$folder/check.out" | od -An -tx1 | tr -d ' ')
  [ -n "$last" ] && [ "$last" != 0a ] && written=$((written + 1))
  if [ "$entries" -eq "$written" ]; then
    echo "$tool: $written output lines for $entries entry lines"
  else
    echo "$tool: $written output lines for $entries entry lines: MISMATCH"
  fi
done
