#!/usr/bin/env bash
# The Debian package builds with scripts/package.sh, carries the maintainer and home page
# a packager sets, and lintian finds no error and no warning in it. Skipped (status 77)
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
for field in Maintainer Homepage; do
  expected=$([ $field = Maintainer ] && echo "$maintainer" || echo "$homepage")
  actual=$(dpkg-deb -f "$deb" $field)
  if [ "$actual" != "$expected" ]; then
    echo "$field: expected \"$expected\", got \"$actual\""
    status=1
  fi
done
# A lintian that could not check the package reports nothing: its status says so.
report=$(lintian --info --display-info "$deb" 2>"$work/lintian.stderr")
lintian_status=$?
echo "lintian $(basename "$deb"):"
echo "${report:-(nothing to report)}"
if [ $lintian_status -ne 0 ]; then
  echo "lintian ended with status $lintian_status:"
  cat "$work/lintian.stderr"
  status=1
fi
if grep -q '^[EW]:' <<< "$report"; then
  echo "lintian reports errors or warnings"
  status=1
fi
echo "package built and checked in $((SECONDS - start)) s"
exit $status
