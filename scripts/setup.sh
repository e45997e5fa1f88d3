# Sourced by the other scripts: installs what the build needs when it is missing, then
# configures and builds the suite into build/ (or the folder named by SUITE_BUILD_DIR).
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SUITE_BUILD_DIR=${SUITE_BUILD_DIR:-$SUITE_ROOT/build}

# Arguments name further Debian packages to install when missing.
suite_need_packages() {
  local missing=() package
  # boxindex: its catalogue, its image reading and checksums, and its tests' ISO images.
  # What is inside the images: archives (libarchive, and unar for the older kinds), lsar's
  # listings (JSON), CRC-32 (zlib), the imaging programs' formats (libdsk); and the
  # archivers and dsktrans that make the tests' archives and images.
  for package in "$@" pkg-config libsqlite3-dev libtsk-dev libssl-dev xorriso \
    zlib1g-dev libarchive-dev nlohmann-json3-dev libdsk4-dev unar \
    zip jlha-utils arj arc 7zip libdsk-utils; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  command -v cmake >/dev/null || missing+=(cmake)
  command -v g++ >/dev/null || missing+=(g++)
  command -v make >/dev/null || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
  command -v sqlite3 >/dev/null || missing+=(sqlite3)
  command -v groff >/dev/null || missing+=(groff-base)
  [ -x /usr/bin/time ] || missing+=(time) # the benchmarks' peak memory
  command -v mdir >/dev/null || missing+=(mtools)
  suite_install "${missing[@]}"
}

# suite_install [--no-install-recommends] PACKAGE...: installs the Debian packages named, if any.
suite_install() {
  local options=()
  [ "${1:-}" != --no-install-recommends ] || { options=("$1"); shift; }
  [ $# -gt 0 ] || return 0
  echo "== installing: $*"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "$@" >/dev/null
}

# clang++ and its fuzzer runtime: the fuzz targets and the warning check of both compilers.
suite_need_clang() {
  local missing=()
  command -v clang++ >/dev/null || missing+=(clang)
  [ -n "$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer-x86_64.a' 2>/dev/null | head -n 1)" ] ||
    missing+=(libclang-rt-dev)
  suite_install "${missing[@]}"
}

# The test command also builds the Debian package and checks it with lintian.
suite_need_test_packages() {
  suite_need_packages lintian dpkg-dev "$@"
  suite_need_export_test_tools
}

# boxindex's export tests read each format back with python3's own modules and xmllint;
# the web page's test drives Debian's Chromium through playwright-core, the one package
# taken from the npm registry (tests/browser/package-lock.json). Where the browser or
# its driver cannot be installed, that test says so and skips.
suite_need_export_test_tools() {
  local missing=()
  command -v python3 >/dev/null || missing+=(python3)
  command -v xmllint >/dev/null || missing+=(libxml2-utils)
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  suite_install "${missing[@]}"
  command -v chromium >/dev/null || suite_install chromium ||
    echo "== chromium cannot be installed: the browser test will skip"
  [ -d "$SUITE_ROOT/tests/browser/node_modules/playwright-core" ] ||
    (cd "$SUITE_ROOT/tests/browser" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    echo "== playwright-core cannot be installed: the browser test will skip"
}

# The cross compiler and Wine, for the Windows programs: only what a 64-bit program
# needs (no i386 architecture, no recommended extras), and man and col for the pages.
suite_need_windows_packages() {
  local missing=()
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64)
  command -v wine >/dev/null || missing+=(wine)
  [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
  command -v man >/dev/null || missing+=(man-db)         # the manual pages as text
  command -v col >/dev/null || missing+=(bsdextrautils)
  [ ${#missing[@]} -eq 0 ] || suite_install --no-install-recommends "${missing[@]}"
}

# Warnings are errors only where the caller asks (-DSUITE_WERROR=ON, as the test command
# does); the build of a user's run stops on none.
suite_configure() {
  cmake -S "$SUITE_ROOT" -B "$SUITE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=OFF "$@" >/dev/null
}

suite_build() {
  suite_configure "$@"
  cmake --build "$SUITE_BUILD_DIR" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
}

# The names of the programs the configured build makes, one a line.
suite_programs() {
  cat "$SUITE_BUILD_DIR/programs.txt"
}

# Builds the programs alone (no tests), naming each one as it is done; the build's own
# output is shown only when it fails.
suite_build_programs() {
  local log
  log=$(mktemp)
  if ! cmake --build "$SUITE_BUILD_DIR" --target programs -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" 2>&1 | tee "$log" |
    awk -v programs=" $(suite_programs | tr '\n' ' ') " '
      /Built target / && index(programs, " " $NF " ") { print "    built " $NF; fflush() }'; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
