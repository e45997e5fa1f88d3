#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/bin/*.exe with mingw-w64 (the
# packages are installed when missing), and packs them with their manual pages as
# text into build-windows/diskette-suite-<version>-win64.zip.
source "$(dirname "$0")/setup.sh"
suite_need_windows_packages
SUITE_WINDOWS_DIR=${SUITE_WINDOWS_DIR:-$SUITE_ROOT/build-windows}
cmake -S "$SUITE_ROOT" -B "$SUITE_WINDOWS_DIR" -DCMAKE_TOOLCHAIN_FILE="$SUITE_ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF "$@" >/dev/null
cmake --build "$SUITE_WINDOWS_DIR" -j"$(nproc)" >/dev/null
