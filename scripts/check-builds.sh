#!/usr/bin/env bash
# Builds the suite and its tests with g++ and clang++ in the Release, RelWithDebInfo and
# Debug types, warnings as errors, so that no compiler's warning can stop a user's build
# of any type. Prints one line a build; on a warning, the compiler's output and a failure.
#   bash scripts/check-builds.sh
source "$(dirname "$0")/setup.sh"
suite_need_packages
suite_need_clang
status=0
for compiler in g++ clang++; do
  for type in Release RelWithDebInfo Debug; do
    build="$SUITE_ROOT/build-check/$compiler-$type"
    log="$build.log"
    mkdir -p "$build"
    if cmake -S "$SUITE_ROOT" -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
        -DSUITE_WERROR=ON >"$log" 2>&1 && cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >>"$log" 2>&1; then
      echo "$compiler $type: built without a warning"
    else
      echo "$compiler $type: FAILED"
      grep -E -B12 -A3 'warning:|error:' "$log" | head -n 60
      status=1
    fi
  done
done
exit $status
