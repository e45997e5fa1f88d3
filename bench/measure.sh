# Sourced by the benchmark scripts: the generated input folders and the timing of one
# command. Needs $root (the repository) and $work (the benchmark folder).

# prepare FOLDER LINES: the inputs of bench/generate.sh, made once for each size.
prepare() {
  mkdir -p "$1"
  [ -f "$1/.n-$2" ] || { rm -rf "${1:?}"/*; bash "$root/bench/generate.sh" "$1" "$2"; touch "$1/.n-$2"; }
}

now() { date +%s%N; }

# timed FOLDER INPUT COMMAND...: "seconds peak_KB" of the best of 3 runs of the command in
# FOLDER with standard input from INPUT.
timed() {
  local folder=$1 input=$2; shift 2
  local best="" peak=0 start end elapsed
  for _ in 1 2 3; do
    start=$(now)
    (cd "$folder" && /usr/bin/time -f %M -o "$work/measure.time" "$@" < "$input" > /dev/null 2>&1) || true
    end=$(now)
    elapsed=$((end - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    peak=$(tail -n 1 "$work/measure.time")
  done
  awk -v ns="$best" -v kb="$peak" 'BEGIN { printf "%.3f %d\n", ns / 1e9, kb }'
}
