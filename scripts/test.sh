#!/usr/bin/env bash
# Builds the suite and runs every test: once in the normal build, once more in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz
# target. Ends with one line "N passed, 0 failed" when all of it passed.
source "$(dirname "$0")/setup.sh"
suite_need_test_packages
log=$(mktemp)
trap 'rm -f "$log"' EXIT

suite_build -DSUITE_WERROR=ON
(cd "$SUITE_BUILD_DIR" && ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}") | tee "$log"

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
SUITE_BUILD_DIR="$SUITE_ROOT/build-sanitize" suite_build -DSUITE_WERROR=ON -DSUITE_SANITIZE=ON
(cd "$SUITE_ROOT/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}") | tee -a "$log"

echo "== a short run of every fuzz target"
bash "$SUITE_ROOT/scripts/fuzz.sh" "${SUITE_FUZZ_SECONDS:-10}"

passed=$(grep -Eo 'tests passed, 0 tests failed out of [0-9]+' "$log" | awk '{ n += $NF } END { print n + 0 }')
echo "$passed passed, 0 failed"
