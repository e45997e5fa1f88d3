#!/usr/bin/env bash
# The Debian package builds with scripts/package.sh, carries the maintainer and home page
# a packager sets, the README and the example flow, and lintian --pedantic finds no
# error, no warning and no pedantic tag in it. Skipped (status 77)
# where lintian or dpkg-buildflags is missing.
set -u
root=$1
work=$2
for tool in lintian dpkg-buildflags; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/setup.sh installs it for the test command)"
    exit 77
  fi
done
rm -rf "$work"
start=$SECONDS
maintainer="Test Packager <packager@example.net>"
homepage="https://example.net/diskette-suite"
deb=$(bash "$root/scripts/package.sh" "$work" -DSUITE_PACKAGE_MAINTAINER="$maintainer" \
  -DSUITE_PACKAGE_HOMEPAGE="$homepage") || { echo "scripts/package.sh failed"; exit 1; }
status=0
expect_field() {
  local actual
  actual=$(dpkg-deb -f "$deb" "$1")
  if [ "$actual" != "$2" ]; then
    echo "$1: expected \"$2\", got \"$actual\""
    status=1
  fi
}
expect_field Maintainer "$maintainer"
expect_field Homepage "$homepage"
expect_field Suggests "mtools, sqlite3"
# Depends is what dpkg-shlibdeps makes of the programs' libraries: the C++ runtime at least.
if ! dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6'; then
  echo "Depends does not name the C++ runtime: $(dpkg-deb -f "$deb" Depends)"
  status=1
fi
# The README and the example flow, its commands executable.
contents=$(dpkg-deb -c "$deb")
for file in README.md copyright changelog.gz examples/flow.conf examples/sql/load.sql examples/diskettes/files \
  examples/run-flow.sh examples/a; do
  if ! grep -q " \./usr/share/doc/diskette-suite/$file\$" <<< "$contents"; then
    echo "the package has no /usr/share/doc/diskette-suite/$file"
    status=1
  fi
done
for file in examples/run-flow.sh examples/a; do
  if ! grep -q "^-rwxr-xr-x .* \./usr/share/doc/diskette-suite/$file\$" <<< "$contents"; then
    echo "/usr/share/doc/diskette-suite/$file is not executable in the package"
    status=1
  fi
done
# A lintian that could not check the package reports nothing: its status says so.
report=$(lintian --pedantic --info --display-info "$deb" 2>"$work/lintian.stderr")
lintian_status=$?
echo "lintian $(basename "$deb"):"
echo "${report:-(nothing to report)}"
if [ $lintian_status -ne 0 ]; then
  echo "lintian ended with status $lintian_status:"
  cat "$work/lintian.stderr"
  status=1
fi
if grep -q '^[EWP]:' <<< "$report"; then
  echo "lintian reports errors, warnings or pedantic tags"
  status=1
fi
echo "package built and checked in $((SECONDS - start)) s"
exit $status
