#!/usr/bin/env bash
# Builds the suite and runs every test: once in the normal build, once more in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/setup.sh"
suite_need_packages
suite_build
(cd "$SUITE_BUILD_DIR" && ctest --output-on-failure -j"$(nproc)")

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
SUITE_BUILD_DIR="$SUITE_ROOT/build-sanitize" suite_build -DSUITE_SANITIZE=ON
(cd "$SUITE_ROOT/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$(nproc)")

echo "== a short run of every fuzz target"
bash "$SUITE_ROOT/scripts/fuzz.sh" "${SUITE_FUZZ_SECONDS:-10}"
