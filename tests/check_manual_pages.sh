#!/usr/bin/env bash
# Every manual page of the suite renders without a warning: groff -ww prints nothing.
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
done
echo "$count manual pages checked"
[ "$count" -ge 12 ] || { echo "expected a page for every program and one for the formats"; status=1; }
exit $status
