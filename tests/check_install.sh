#!/usr/bin/env bash
# cmake --install of a built tree with DESTDIR and a prefix puts every program, its
# manual page, the formats page and the documents under DESTDIR/prefix, and nothing
# elsewhere.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! DESTDIR="$work/root" cmake --install "$build" --prefix /opt/suite >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "cmake --install failed"
  exit 1
fi
status=0
expected=(share/man/man5/diskette-formats.5.gz share/doc/diskette-suite/copyright
  share/doc/diskette-suite/changelog.gz share/doc/diskette-suite/README.md
  share/doc/diskette-suite/examples/run-flow.sh)
while read -r program; do
  expected+=("bin/$program" "share/man/man1/$program.1.gz")
done <"$build/programs.txt"
for file in "${expected[@]}"; do
  if [ ! -f "$work/root/opt/suite/$file" ]; then
    echo "not installed: /opt/suite/$file"
    status=1
  fi
done
outside=$(cd "$work/root" && find . -type f ! -path './opt/suite/*')
if [ -n "$outside" ]; then
  echo "installed outside the prefix:"
  echo "$outside"
  status=1
fi
exit $status
