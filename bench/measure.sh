# Sourced by the benchmark scripts: the working folder, the generated inputs, and the
# measuring of a program beside cat and the I/O floor. Needs $root (the repository).

# The working folder: tmpfs (/dev/shm) when there is one. On a disk file system a
# rewritten output blocks in open and close, and the writeback of one run slows the
# next, so ratios there swing by a third.
bench_folder() { # bench_folder NAME: sets $work and prints where it is
  if [ -n "${BENCH_DIR:-}" ]; then
    work=$BENCH_DIR
  elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
    work=/dev/shm/$1
  else
    work=/tmp/$1
  fi
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
  local kind
  kind=$(stat -f -c %T "$work" 2>/dev/null || echo unknown)
  if [ "$kind" = tmpfs ]; then
    echo "working folder: $work (tmpfs)"
  else
    echo "working folder: $work ($kind, not tmpfs: ratios swing more from run to run)"
  fi
}

# prepare FOLDER LINES: the inputs of bench/generate.sh, made once for each size and
# made again when the generator changes.
prepare() {
  mkdir -p "$1"
  local made
  made="$1/.n-$2-$(cksum < "$root/bench/generate.sh" | cut -d' ' -f1)"
  [ -f "$made" ] || { rm -rf "${1:?}"/* "$1"/.n-*; bash "$root/bench/generate.sh" "$1" "$2"; touch "$made"; }
}

# make_inputs FOLDER INDEX LIST FORMAT [ORDER]: the merger's inputs, as record files and
# as CSV files: an index of INDEX records whose names run through 0 .. 2 LIST - 1 again
# and again, and a sorted list of LIST records named 0, 2, 4, ..., so that the even half
# of the index is found. FORMAT prints a number as the name field; all names are equally
# long, so their byte order is their number order. ORDER is that of the index: name (the
# default), shuffled (the names in random order, a fixed seed), or volume (40 volumes in
# a row, VOL SW1 to SW40, each holding a fortieth of the names in random order, as a
# collection catalogued diskette by diskette).
make_inputs() {
  local folder=$1 index=$2 list=$3 format=$4 order=${5:-name}
  mkdir -p "$folder"
  [ -f "$folder/.made" ] && return
  awk -v n="$list" -v f="$format" 'BEGIN {
    print "BBSREC"
    for (i = 0; i < n; i++) printf "\"" f "\"\t\"description of %d\"\n", 2 * i, 2 * i
  }' > "$folder/bbs.rec"
  awk -v n="$list" -v f="$format" 'BEGIN {
    for (i = 0; i < n; i++) printf "\"" f "\",\"description of %d\"\n", 2 * i, 2 * i }' > "$folder/bbs.csv"
  # One line a record: the sort key (its place in the index), the volume, the name's
  # number. The random numbers are the minimal standard generator's, exact in awk's
  # doubles, so every machine makes the same index.
  awk -v n="$list" -v count="$index" -v order="$order" 'BEGIN {
    seed = 25
    for (i = 0; i < count; i++) {
      seed = (seed * 48271) % 2147483647
      volume = (order == "volume") ? int(i * 40 / count) : 0
      key = (order == "name") ? i : volume * 2147483647 + seed
      printf "%.0f %d %d\n", key, volume + 1, i % (2 * n)
    }
  }' | sort -n -k1,1 > "$folder/idx.order"
  awk -v f="$format" 'BEGIN { print "INDXREC" }
    { printf "\"" f "\"\t1024\t\"03-17-87\"\t\"SW%d\"\t\"\"\t\"\"\n", $3, $2 }' "$folder/idx.order" > "$folder/idx.rec"
  awk -v f="$format" '{ printf "\"" f "\",1024,\"03-17-87\",\"SW%d\",\"\",\"\"\n", $3, $2 }' \
    "$folder/idx.order" > "$folder/idx.csv"
  "$SUITE_BUILD_DIR/tests/recmake" "$folder/bbs.rec" "$folder/bbs.rnd"
  "$SUITE_BUILD_DIR/tests/recmake" "$folder/idx.rec" "$folder/idx.rnd"
  rm -f "$folder/bbs.rec" "$folder/idx.rec" "$folder/idx.order"
  touch "$folder/.made"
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

# microseconds_of COMMAND...: runs the command in the current folder with standard input
# from $answer, standard output and error into $work, and sets $elapsed to its wall time in
# microseconds. A command that fails ends the benchmark: its figures would mean nothing.
microseconds_of() {
  local start end status=0
  start=${EPOCHREALTIME/./}
  "$@" < "$answer" > "$work/run.stdout" 2> "$work/run.stderr" || status=$?
  end=${EPOCHREALTIME/./}
  if [ "$status" -ne 0 ]; then
    echo "benchmark: '$*' in $PWD ended with status $status:" >&2
    cat "$work/run.stderr" >&2
    exit 1
  fi
  elapsed=$((end - start))
}

# peak_kb FOLDER COMMAND...: the maximum resident set size in KiB, the largest of 5 runs.
# Address randomisation moves the stack and the mappings by a few pages from run to run;
# with it off (setarch -R) the same program gives the same figure, except that the
# kernel's high-water mark is taken only now and then, so a run may miss a buffer
# released just before the end: the largest figure is the true peak. The kernel counts
# a program's pages on each processor it runs on and reads the count without the last
# few dozen pages of each: a program whose input is read by a thread of its own
# (common/io/read_ahead.h) read up to 170 KiB short, differently from run to run, on
# many processors, and the same to the KiB on one; so the runs are held to one (taskset).
peak_kb() {
  local folder=$1; shift
  local fixed=()
  setarch "$(uname -m)" -R true 2>/dev/null && fixed=(setarch "$(uname -m)" -R)
  local processor
  processor=$(taskset -cp $$ 2>/dev/null | sed -n 's/.*: \([0-9]*\).*/\1/p')
  [ -z "$processor" ] || fixed=(taskset -c "$processor" "${fixed[@]}")
  for _ in 1 2 3 4 5; do
    (cd "$folder" && "${fixed[@]}" /usr/bin/time -v -o "$work/peak.time" "$@" < "$answer" > /dev/null 2> /dev/null) || {
      echo "benchmark: '$*' failed in $folder" >&2
      exit 1
    }
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/peak.time"
  done | sort -n | tail -n 1
}

# median: the middle of the numbers on standard input, one a line (the mean of the two
# middle ones for an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
