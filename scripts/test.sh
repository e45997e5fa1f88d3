#!/usr/bin/env bash
# Builds the suite and runs every test: once in the normal build (the Debian package's
# test on a line of its own, a Release build beside it), once more in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# SUITE_FUZZ_SECONDS (default 10), all at once. Each stage prints one line: what it ran, what passed and its time; a
# failing test's output is shown whole above it. The last line, "N passed, M failed",
# counts each distinct test once, however many stages ran it.
source "$(dirname "$0")/setup.sh"
suite_need_test_packages
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
# took START: the seconds since START, rounded.
took() { echo "$(((($(now) - $1) + 500000000) / 1000000000)) s"; }

# Every stage writes what it prints to $work/NAME.out and one line a test it ran,
# "passed NAME", "skipped NAME" or "failed NAME", to $work/NAME.results, so that stages
# can run side by side and still print in order.

# build LABEL BUILD_DIR CMAKE_ARGS...: a build with warnings as errors; its output is
# shown only when it fails. The stage's line begins before the build does, so a first
# build, which takes a while, is never a silence.
build() {
  local label=$1 dir=$2 start
  shift 2
  start=$(now)
  printf '%s: ' "$label"
  if ! SUITE_BUILD_DIR=$dir suite_build -DSUITE_WERROR=ON "$@" >"$work/$label.log" 2>&1; then
    echo
    cat "$work/$label.log"
    echo "$label: FAILED ($(took "$start"))"
    echo "failed build:${label// /_}" >>"$work/$label.results"
    return 1
  fi
  echo "built ($(took "$start"))"
}

# tests LABEL BUILD_DIR [CTEST_ARGS...]: the ctest tests of a build (all, or those the
# arguments select). On success one line; otherwise the output of each failing test,
# then the line.
tests() {
  local label=$1 dir=$2 start log="$work/$1.log" results="$work/$1.results" code=0
  shift 2
  start=$(now)
  (cd "$dir" && ctest -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-on-failure --no-tests=error "$@") \
    >"$log" 2>&1 || code=$?
  awk '/Test +#[0-9]+: / {
         sub(/.*Test +#[0-9]+: /, ""); name = $1
         print (/ Passed / ? "passed " : /\*\*\*Skipped / ? "skipped " : "failed ") name }' "$log" >"$results"
  if [ "$code" -ne 0 ]; then
    grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$log"
    grep -q '^failed ' "$results" || echo "failed ctest:$dir" >>"$results"
  fi
  local passed failed skipped
  passed=$(grep -c '^passed ' "$results" || true)
  failed=$(grep -c '^failed ' "$results" || true)
  skipped=$(grep -c '^skipped ' "$results" || true)
  echo "$label: $passed passed, $failed failed$([ "$skipped" -eq 0 ] || echo ", $skipped skipped") ($(took "$start"))"
  # Why tests skipped, each reason once: the line after GoogleTest's "Skipped", or a
  # script's own "skipped: ..." line.
  [ "$skipped" -eq 0 ] ||
    awk 'after { print "  skipped: " $0 } /^skipped: / { print "  " $0 } { after = / Skipped$/ }' \
      "$dir/Testing/Temporary/LastTest.log" | sort -u
  [ "$code" -eq 0 ]
}

# fuzz SECONDS: every fuzz target at once; a failing target's log tail is shown.
fuzz() {
  local start log="$work/fuzz.log" results="$work/fuzz.results" code=0
  start=$(now)
  bash "$SUITE_ROOT/scripts/fuzz.sh" "$1" >"$log" 2>&1 || code=$?
  sed -nE 's/^([a-z0-9_]+): passed.*/passed fuzz\/\1/p; s/^([a-z0-9_]+): FAILED.*/failed fuzz\/\1/p' "$log" >"$results"
  if [ "$code" -ne 0 ]; then
    grep -v ': passed, ' "$log"
    grep -q '^failed ' "$results" || echo "failed fuzz.sh" >>"$results"
  fi
  echo "fuzz: $(grep -c '^passed ' "$results" || true) targets passed, $(grep -c '^failed ' "$results" || true) failed, ${1} s each ($(took "$start"))"
  [ "$code" -eq 0 ]
}

# in_background NAME COMMAND...: starts a stage beside the others; shown by show NAME.
in_background() {
  local name=$1
  shift
  ("$@" >"$work/$name.out" 2>&1) &
  echo $! >"$work/$name.pid"
}
# show NAME: waits for a stage started by in_background and prints what it printed.
show() {
  wait "$(cat "$work/$1.pid")" || status=1
  cat "$work/$1.out"
}
status=0

build build "$SUITE_BUILD_DIR" || exit 1
tests tests "$SUITE_BUILD_DIR" -LE package || status=1
# The package's test spends most of its time in lintian, on one core: it runs beside
# the sanitizer build, and the fuzz targets beside the sanitizer tests, so that the whole
# command keeps within 90 seconds. Their lines are printed in this order all the same.
in_background package tests "Debian package" "$SUITE_BUILD_DIR" -L package
# g++ -O3 warns where -O2 does not: a Release build, warnings as errors, keeps a user's
# build of that type clean (scripts/check-builds.sh builds every type with both compilers).
in_background release build "Release build" "$SUITE_ROOT/build-release" -DCMAKE_BUILD_TYPE=Release
sanitized=ok
build "build with sanitizers" "$SUITE_ROOT/build-sanitize" -DSUITE_SANITIZE=ON >"$work/sanitizer-build.out" 2>&1 ||
  sanitized=
if [ -n "$sanitized" ]; then
  in_background fuzz fuzz "${SUITE_FUZZ_SECONDS:-10}"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    tests "tests under AddressSanitizer and UndefinedBehaviorSanitizer" "$SUITE_ROOT/build-sanitize" \
    >"$work/sanitized.out" 2>&1 || status=1
fi
show release
show package
cat "$work/sanitizer-build.out"
if [ -n "$sanitized" ]; then
  cat "$work/sanitized.out"
  show fuzz
else
  status=1
fi
# Further stages (other platforms) go here: one line each, with their time.

# Each test counts once: as failed if it failed in any stage, else as skipped if any
# stage skipped it.
cat "$work"/*.results | awk '{ seen[$2] = 1 } $1 == "failed" { failed[$2] = 1 } $1 == "skipped" { skipped[$2] = 1 }
     END {
       for (name in seen) if (name in failed) f++; else if (name in skipped) s++; else p++
       printf "%d passed, %d failed%s\n", p, f, s ? ", " s " skipped" : "" }'
exit $status
