#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/bin/*.exe with mingw-w64 (the
# packages are installed when missing), statically linked, and packs them with their
# manual pages as text into build-windows/diskette-suite-<version>-win64.zip.
source "$(dirname "$0")/setup.sh"
suite_need_windows_packages
SUITE_WINDOWS_DIR=${SUITE_WINDOWS_DIR:-$SUITE_ROOT/build-windows}
cmake -S "$SUITE_ROOT" -B "$SUITE_WINDOWS_DIR" -DCMAKE_TOOLCHAIN_FILE="$SUITE_ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSUITE_WERROR=OFF "$@" >/dev/null
cmake --build "$SUITE_WINDOWS_DIR" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

# The manual pages as plain text with CR LF line ends, beside the programs.
version=$(sed -n 's/^project(diskette_suite VERSION \([0-9.]*\).*/\1/p' "$SUITE_ROOT/CMakeLists.txt")
package=diskette-suite-$version-win64
staging=$SUITE_WINDOWS_DIR/$package
rm -rf "$staging" && mkdir -p "$staging"
cp "$SUITE_WINDOWS_DIR"/bin/*.exe "$staging/"
for page in "$SUITE_ROOT"/*/*.1 "$SUITE_ROOT"/docs/*.5; do
  name=$(basename "$page")
  # The POSIX programs' pages stay out with their programs.
  [ "$name" != boxindex.1 ] || continue
  MANWIDTH=80 man -l -Tutf8 "$page" 2>/dev/null | col -bx | sed 's/$/\r/' >"$staging/$name.txt"
done
# The licence's notice goes with every copy of the programs.
sed 's/$/\r/' "$SUITE_ROOT/LICENSE" >"$staging/LICENSE.txt"
(cd "$SUITE_WINDOWS_DIR" && rm -f "$package.zip" && cmake -E tar cf "$package.zip" --format=zip "$package")
