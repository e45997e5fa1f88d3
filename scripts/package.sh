#!/usr/bin/env bash
# Builds the Debian package diskette-suite_VERSION_ARCH.deb: the programs compiled with
# the distribution's hardening flags (dpkg-buildflags) and stripped, the manual pages,
# copyright and changelog. Arguments after the first go to cmake, for instance
#   bash scripts/package.sh OUTDIR -DSUITE_PACKAGE_MAINTAINER="Name <address>"
# The package lands in OUTDIR (default: build-package/), and its path is printed.
source "$(dirname "$0")/setup.sh"
out=$(realpath -m "${1:-$SUITE_ROOT/build-package}")
shift || true
command -v dpkg-buildflags >/dev/null || { echo "package.sh: dpkg-buildflags is missing (package dpkg-dev)" >&2; exit 1; }
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build="$out/build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet when it works; the whole log when a stage fails.
quiet() { "$@" > "$log" 2>&1 || { cat "$log" >&2; echo "package.sh: $1 failed" >&2; exit 1; }; }
quiet cmake -S "$SUITE_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" -DCMAKE_STRIP="$SUITE_ROOT/packaging/strip.sh" "$@"
quiet cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
quiet cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out"
ls "$out"/*.deb
