#!/usr/bin/env bash
# Every manual page of the suite renders without a warning: groff -ww prints nothing; a
# page that tells what --help and --version write shows their texts as they are.
set -u
root=$1
status=0
count=0
for page in "$root"/*/*.1 "$root"/docs/*.5; do
  count=$((count + 1))
  warnings=$(groff -t -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
  # A page that tells what --help and --version write shows the texts of today's
  # programs: the option lines of --help and the licence line of --version.
  if grep -qx '\.B \\-\\-version' "$page"; then
    for text in '      \-\-version  output version information and exit' \
      'License: MIT <https://opensource.org/licenses/MIT>'; do
      grep -qxF -- "$text" "$page" || { echo "$page: --help and --version shown without the line: $text"; status=1; }
    done
  fi
done
echo "$count manual pages checked"
[ "$count" -ge 12 ] || { echo "expected a page for every program and one for the formats"; status=1; }
exit $status
