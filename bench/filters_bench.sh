#!/usr/bin/env bash
# The two line filters beside the limits of a streaming pass: cat of the same input,
# and a mawk and a sed one-liner doing the filter's job. Inputs of about N lines
# (default 1,000,000) and N/10 lines, from bench/generate.sh: idx.seq (index text,
# every other line without its closing quote) for sealline, vol.txt (volume lines) for
# padcols. Prints seconds (best of 3), MB/s and peak memory for each size.
#   bash bench/filters_bench.sh [N]
# The programs are taken from BIN (default build/bin), which must be built already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-1000000}
bin=$(cd "${BIN:-$root/build/bin}" && pwd)
work=${BENCH_DIR:-/tmp/suite-bench}
for tool in sealline padcols; do
  [ -x "$bin/$tool" ] || { echo "filters_bench: $bin/$tool is not built" >&2; exit 1; }
done

source "$root/bench/measure.sh"
prepare "$work/large" "$n"
prepare "$work/small" $((n / 10))

seal_mawk='mawk '\''{ sub(/\r$/, ""); if (substr($0, length($0)) != "\"") $0 = $0 "\""; printf "%s\r\n", $0 }'\'' idx.seq > liner.out'
seal_sed='sed '\''s/\r$//; /"$/!s/$/"/; s/$/\r/'\'' idx.seq > liner.out'
pad_mawk='mawk '\''{ sub(/\r$/, ""); printf "%s,\"\",\"\"\r\n", $0 }'\'' vol.txt > liner.out'
pad_sed='sed '\''s/\r$/,"",""\r/'\'' vol.txt > liner.out'

printf '%-10s %-6s %9s %8s %8s %9s %9s\n' run size lines MB seconds MB/s peak_KB
row() { # row NAME INPUT COMMAND...
  local name=$1 input=$2; shift 2
  local size folder lines bytes seconds kb
  for size in large small; do
    folder="$work/$size"
    lines=$(wc -l < "$folder/$input")
    bytes=$(stat -c %s "$folder/$input")
    read -r seconds kb < <(timed "$folder" /dev/null "$@")
    awk -v r="$name" -v z="$size" -v l="$lines" -v b="$bytes" -v s="$seconds" -v k="$kb" \
      'BEGIN { printf "%-10s %-6s %9d %8.1f %8.3f %9.1f %9d\n", r, z, l, b / 1e6, s, (s > 0 ? b / 1e6 / s : 0), k }'
  done
}

row sealline idx.seq "$bin/sealline" idx.seq seal.out
row cat idx.seq sh -c 'cat idx.seq > cat.out'
row mawk idx.seq sh -c "$seal_mawk"
row sed idx.seq sh -c "$seal_sed"
row padcols vol.txt "$bin/padcols" vol.txt pad.out
row cat vol.txt sh -c 'cat vol.txt > cat.out'
row mawk vol.txt sh -c "$pad_mawk"
row sed vol.txt sh -c "$pad_sed"

# The one-liners are only fair if they do the same job: compare their output once.
for check in "sealline idx.seq seal.out $seal_mawk" "padcols vol.txt pad.out $pad_mawk"; do
  read -r tool input output liner <<< "$check"
  (cd "$work/small" && "$bin/$tool" "$input" "$output" && sh -c "$liner" \
    && { cmp -s "$output" liner.out && echo "$tool: output equals the mawk one-liner's" \
      || echo "$tool: output differs from the mawk one-liner's"; })
done
