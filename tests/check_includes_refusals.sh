#!/usr/bin/env bash
# The include check refuses a wrong-way include, in the quoted form and in the angled
# one (the project's root is on every target's include path, so <lists/x.h> builds as
# well as "lists/x.h"), and passes a tree whose includes all run the right way.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
status=0

# A small project: a tool, the layouts' floor, two layers of common/ and platform/, with
# enough sources for the check's count of them.
make_tree() {
  rm -rf "${tree:?}"/*
  local dir
  for dir in platform common lists lstconv slashfix; do
    mkdir -p "$tree/$dir"
    : >"$tree/$dir/CMakeLists.txt"
  done
  mkdir -p "$tree/common/formats" "$tree/common/io"
  local i
  for i in 1 2 3 4; do
    printf '#pragma once\n#include <string>\n' >"$tree/common/formats/f$i.h"
    printf '#pragma once\n#include "common/formats/f1.h"\n#include "platform/p1.h"\n' >"$tree/common/io/i$i.h"
    printf '#pragma once\n' >"$tree/platform/p$i.h"
    printf '#pragma once\n#include "common/io/i1.h"\n' >"$tree/lists/l$i.h"
    printf '#include "lists/l1.h"\n#include <vector>\n' >"$tree/lstconv/t$i.cpp"
    printf '#pragma once\n' >"$tree/slashfix/s$i.h"
  done
}

expect() { # expect refused|passed FILE LINE: FILE gets LINE at its top
  local want=$1 file=$2 line=$3
  make_tree
  [ -z "$file" ] || { printf '%s\n' "$line" | cat - "$tree/$file" >"$tree/$file.new" && mv "$tree/$file.new" "$tree/$file"; }
  local out got=passed
  out=$(bash "$check" "$tree" 2>&1) || got=refused
  if [ "$got" != "$want" ]; then
    echo "${file:-the tree}: ${line:-as made}: $got, expected $want"
    printf '%s\n' "$out" | sed 's/^/  /'
    status=1
  fi
}

expect passed '' ''
expect passed lstconv/t1.cpp '#include <common/formats/f1.h>'
expect refused common/formats/f1.h '#include "common/io/i1.h"'
expect refused common/formats/f1.h '#include <common/io/i1.h>'
expect refused common/io/i1.h '#include "lists/l1.h"'
expect refused common/io/i1.h '#include <lists/l1.h>'
expect refused lists/l1.h '#include "lstconv/t1.cpp"'
expect refused lstconv/t1.cpp '#include "slashfix/s1.h"'
expect refused lstconv/t1.cpp '#  include <slashfix/s1.h>'
expect refused platform/p1.h '#include <common/io/i1.h>'
exit $status
