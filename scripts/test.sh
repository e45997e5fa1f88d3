#!/usr/bin/env bash
# Builds the suite and runs every test: once in the normal build (the Debian package's
# test on a line of its own), once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for
# SUITE_FUZZ_SECONDS (default 10), all at once. Each stage prints one line: what it ran,
# what passed and its time; a failing test's output is shown whole above it. The last
# line, "N passed, M failed", counts each distinct test once, however many stages ran it.
source "$(dirname "$0")/setup.sh"
suite_need_test_packages
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results="$work/results" # one line a test a stage ran: "passed NAME" or "failed NAME"
: >"$results"
status=0

now() { date +%s%N; }
# took START: the seconds since START, rounded.
took() { echo "$(((($(now) - $1) + 500000000) / 1000000000)) s"; }

# build LABEL BUILD_DIR CMAKE_ARGS...: a build with warnings as errors; its output is
# shown only when it fails, which ends the run.
build() {
  local label=$1 dir=$2 start
  shift 2
  start=$(now)
  if ! SUITE_BUILD_DIR=$dir suite_build -DSUITE_WERROR=ON "$@" >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "$label: FAILED ($(took "$start"))"
    exit 1
  fi
  echo "$label: built ($(took "$start"))"
}

# tests LABEL BUILD_DIR [CTEST_ARGS...]: the ctest tests of a build (all, or those the
# arguments select). On success one line; otherwise the output of each failing test,
# then the line.
tests() {
  local label=$1 dir=$2 start log="$work/ctest.log" code=0
  shift 2
  start=$(now)
  (cd "$dir" && ctest -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-on-failure --no-tests=error "$@") \
    >"$log" 2>&1 || code=$?
  awk '/Test +#[0-9]+: / {
         sub(/.*Test +#[0-9]+: /, ""); name = $1
         print (/ Passed / ? "passed " : /\*\*\*Skipped / ? "skipped " : "failed ") name }' "$log" >"$work/stage"
  local passed failed skipped
  passed=$(grep -c '^passed ' "$work/stage" || true)
  failed=$(grep -c '^failed ' "$work/stage" || true)
  skipped=$(grep -c '^skipped ' "$work/stage" || true)
  if [ "$code" -ne 0 ]; then
    grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$log"
    [ "$failed" -gt 0 ] || { echo "failed ctest in $dir" >>"$work/stage"; failed=1; }
    status=1
  fi
  cat "$work/stage" >>"$results"
  echo "$label: $passed passed, $failed failed$(skipped "$skipped") ($(took "$start"))"
  # Why tests skipped, each reason once: the line after GoogleTest's "Skipped", or a
  # script's own "skipped: ..." line.
  [ "$skipped" -eq 0 ] ||
    awk 'after { print "  skipped: " $0 } /^skipped: / { print "  " $0 } { after = / Skipped$/ }' \
      "$dir/Testing/Temporary/LastTest.log" | sort -u
}

# skipped COUNT: ", COUNT skipped", or nothing when none were.
skipped() { [ "$1" -eq 0 ] || echo ", $1 skipped"; }

# fuzz SECONDS: every fuzz target at once; a failing target's log tail is shown.
fuzz() {
  local start log="$work/fuzz.log" code=0
  start=$(now)
  bash "$SUITE_ROOT/scripts/fuzz.sh" "$1" >"$log" 2>&1 || code=$?
  sed -nE 's/^([a-z0-9_]+): passed.*/passed fuzz\/\1/p; s/^([a-z0-9_]+): FAILED.*/failed fuzz\/\1/p' "$log" >"$work/stage"
  if [ "$code" -ne 0 ]; then
    grep -v ': passed, ' "$log"
    grep -q '^failed ' "$work/stage" || echo "failed fuzz.sh" >>"$work/stage"
    status=1
  fi
  cat "$work/stage" >>"$results"
  echo "fuzz: $(grep -c '^passed ' "$work/stage" || true) targets passed, $(grep -c '^failed ' "$work/stage" || true) failed, ${1} s each ($(took "$start"))"
}

build "build" "$SUITE_BUILD_DIR"
tests "tests" "$SUITE_BUILD_DIR" -LE package
tests "Debian package" "$SUITE_BUILD_DIR" -L package
build "build with sanitizers" "$SUITE_ROOT/build-sanitize" -DSUITE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tests "tests under AddressSanitizer and UndefinedBehaviorSanitizer" "$SUITE_ROOT/build-sanitize"
fuzz "${SUITE_FUZZ_SECONDS:-10}"
# Further stages (other platforms) go here: one line each, with their time.

# Each test counts once: as failed if it failed in any stage, else as skipped if any
# stage skipped it.
awk '{ seen[$2] = 1 } $1 == "failed" { failed[$2] = 1 } $1 == "skipped" { skipped[$2] = 1 }
     END {
       for (name in seen) if (name in failed) f++; else if (name in skipped) s++; else p++
       printf "%d passed, %d failed%s\n", p, f, s ? ", " s " skipped" : "" }' "$results"
exit $status
