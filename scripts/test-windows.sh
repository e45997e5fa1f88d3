#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and runs every fixture case
# of tests/e2e/ against them under Wine, eight at a time. A case that needs what a Windows
# program does not have (another user, a POSIX device, a shell script as the command) is
# skipped, and listed with its reason under the line of the counts and the time.
source "$(dirname "$0")/setup.sh"
started=$SECONDS
suite_need_packages
bash "$SUITE_ROOT/scripts/build-windows.sh" -DSUITE_WERROR=ON # warnings are errors in the tests
SUITE_WINDOWS_DIR=${SUITE_WINDOWS_DIR:-$SUITE_ROOT/build-windows}
# The fixture runner of the POSIX build runs the cases; its standard-streams test runs
# its tables, whose rows need the shell's redirections.
runner=$SUITE_BUILD_DIR/tests/e2e_fixture_runner
streams=$SUITE_BUILD_DIR/tests/e2e_standard_streams_test
[ -f "$SUITE_BUILD_DIR/CMakeCache.txt" ] ||
  cmake -S "$SUITE_ROOT" -B "$SUITE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=ON >/dev/null
# (CMake's note that it found new case folders is no news: shown only when the build fails.)
cmake --build "$SUITE_BUILD_DIR" --target e2e_fixture_runner e2e_standard_streams_test -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  >"$SUITE_WINDOWS_DIR/runner-build.log" 2>&1 || { cat "$SUITE_WINDOWS_DIR/runner-build.log"; exit 1; }

# The command of labelrun's cases, as a Windows program.
recorder=$SUITE_WINDOWS_DIR/tests/a.exe
mkdir -p "$(dirname "$recorder")"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -static -s \
  "$SUITE_ROOT/tests/tools/argument_recorder.cpp" -o "$recorder"

# Wine keeps its own Windows folder (its prefix) inside the build folder, made once and
# quietly; its server stays up while the cases run.
export WINEPREFIX=$SUITE_WINDOWS_DIR/wine WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEDLLOVERRIDES='mscoree,mshtml=' wineboot -i >/dev/null 2>&1
  wineserver -w # the prefix is written when the server ends
fi
wineserver -p 2>/dev/null || true # one already running for this prefix serves as well
# The first Windows program starts Wine's own services, which would hold on to that
# program's standard output and error: started here, they hold none of a case's.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true; rm -rf "$logs"' EXIT
logs=$(mktemp -d)

shards=${CTEST_PARALLEL_LEVEL:-8}
pids=()
for ((shard = 0; shard < shards; ++shard)); do
  SUITE_PROGRAM_DIR=$SUITE_WINDOWS_DIR/bin SUITE_EXE_SUFFIX=.exe SUITE_RUN_PREFIX=$(command -v wine) \
    SUITE_ARGUMENT_RECORDER=$recorder \
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "$runner" >"$logs/$shard" 2>&1 &
  pids+=($!)
done
# A runner that fails with no failing case among its lines has ended before its cases did.
ended_badly=0
for ((shard = 0; shard < shards; ++shard)); do
  wait "${pids[$shard]}" || grep -q '^\[  FAILED  \] Cases/' "$logs/$shard" || ended_badly=$((ended_badly + 1))
done
# The standard-streams tables, one test of them a runner.
mkdir -p "$logs/streams"
pids=()
for ((shard = 0; shard < shards; ++shard)); do
  SUITE_PROGRAM_DIR=$SUITE_WINDOWS_DIR/bin SUITE_EXE_SUFFIX=.exe SUITE_RUN_PREFIX=$(command -v wine) \
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "$streams" >"$logs/streams/$shard" 2>&1 &
  pids+=($!)
done
wait "${pids[@]}" || true

# Under load, Wine now and then fails to start a program at all: the case sees status 1
# and not a byte of output, in a few milliseconds. A failing case is therefore run once
# more on its own; it counts as failed only when it fails again, and one that passes the
# second time is named below the counts, so the run never hides it.
first_failures=$(cat "$logs"/[0-9]* | sed -nE 's/^\[  FAILED  \] (Cases\/[^,]*), where .*\([0-9]+ ms\)$/\1/p' | sort -u)
retried=""
if [ -n "$first_failures" ]; then
  mkdir -p "$logs/again"
  SUITE_PROGRAM_DIR=$SUITE_WINDOWS_DIR/bin SUITE_EXE_SUFFIX=.exe SUITE_RUN_PREFIX=$(command -v wine) \
    SUITE_ARGUMENT_RECORDER=$recorder \
    "$runner" --gtest_filter="$(echo "$first_failures" | paste -sd:)" >"$logs/again/log" 2>&1 || true
  retried=$(sed -nE 's/^\[ +OK +\] (Cases\/[^ ]*) .*/\1/p' "$logs/again/log" | sort -u)
fi
# A failing case is shown whole, from its start to its verdict, above the counts; the
# skipped ones below them, each with its reason.
[ -z "$first_failures" ] ||
  awk '/^\[ RUN/ { block = "" } { block = block $0 "\n" } /^\[  FAILED  \] Cases\/.*\([0-9]+ ms\)$/ { printf "%s", block }' \
    "$logs/again/log"
count() { cat "$logs"/[0-9]* | grep -Ec "^\[ +$1 +\] Cases/.*\([0-9]+ ms\)\$" || true; }
passed=$(($(count OK) + $(echo -n "$retried" | grep -c . || true)))
skipped=$(count SKIPPED)
failed=$(($(echo -n "$first_failures" | grep -c . || true) - $(echo -n "$retried" | grep -c . || true)))
# A failing table is run once more alone, as a failing case is, and shown whole when it
# fails again.
stream_count() { cat "$@" | grep -Ec "^\[ +$1 +\] .*\([0-9]+ ms\)\$" || true; }
stream_failures=$(cat "$logs"/streams/[0-9]* | sed -nE 's/^\[  FAILED  \] ([^ ]*) \([0-9]+ ms\)$/\1/p' | sort -u)
stream_failed=0
if [ -n "$stream_failures" ]; then
  SUITE_PROGRAM_DIR=$SUITE_WINDOWS_DIR/bin SUITE_EXE_SUFFIX=.exe SUITE_RUN_PREFIX=$(command -v wine) \
    "$streams" --gtest_filter="$(echo "$stream_failures" | paste -sd:)" >"$logs/streams/again" 2>&1 || true
  awk '/^\[ RUN/ { block = "" } { block = block $0 "\n" } /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { printf "%s", block }' \
    "$logs/streams/again"
  stream_failed=$(cat "$logs/streams/again" | grep -Ec '^\[  FAILED  \] .*\([0-9]+ ms\)$' || true)
fi
passed=$((passed + $(cat "$logs"/streams/[0-9]* | grep -Ec '^\[ +OK +\] .*\([0-9]+ ms\)$' || true)
  + $(echo -n "$stream_failures" | grep -c . || true) - stream_failed))
failed=$((failed + stream_failed))
skipped=$((skipped + $(cat "$logs"/streams/[0-9]* | grep -Ec '^\[  SKIPPED \] .*\([0-9]+ ms\)$' || true)))
echo "Windows programs under Wine: $passed passed, $failed failed, $skipped skipped ($((SECONDS - started)) s)"
cat "$logs"/[0-9]* "$logs"/streams/[0-9]* | grep -o 'skipped: .*' | sort | sed 's/^/  /'
[ -z "$retried" ] || echo "$retried" | sed 's/^/  passed when run again: /'
if [ "$ended_badly" -gt 0 ]; then
  echo "a runner of the cases ended abnormally:"
  tail -n 5 "$logs"/[0-9]*
  exit 1
fi
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
