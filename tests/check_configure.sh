#!/usr/bin/env bash
# On a machine without GoogleTest: a configure with BUILD_TESTING off needs none of it,
# and one with the tests on stops with one line naming the packages to install. The
# machine's GoogleTest is hidden from CMake; GTest_DIR alone would not hide it, as CMake
# searches afresh when that folder holds no package.
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DGTest_DIR=/nonexistent --no-warn-unused-cli)
status=0
if ! cmake -S "$root" -B "$work/off" -DBUILD_TESTING=OFF "${hidden[@]}" >"$work/off.log" 2>&1; then
  cat "$work/off.log"
  echo "the configure with -DBUILD_TESTING=OFF failed without GoogleTest"
  status=1
fi
if cmake -S "$root" -B "$work/on" "${hidden[@]}" >"$work/on.log" 2>&1; then
  echo "the configure with the tests on went ahead without GoogleTest"
  status=1
fi
line="GoogleTest is missing: install the Debian packages libgtest-dev and libgmock-dev, or configure with -DBUILD_TESTING=OFF"
if ! grep -qxF "   $line" "$work/on.log"; then
  cat "$work/on.log"
  echo "the configure with the tests on did not say: $line"
  status=1
fi
exit $status
