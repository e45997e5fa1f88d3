#!/usr/bin/env bash
# Dependencies run one way: a tool's folder includes of the project's files only its own,
# common/'s and platform/'s; common/ includes its own and platform/'s; platform/ only its
# own (its headers, and in a host's folder, platform/posix/ or platform/windows/, that
# folder's own). Only platform/windows/ knows Windows. Prints each include that breaks
# this and fails.
set -u
root=$1
status=0
count=0
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] || continue
  case $folder in
    platform) allowed='platform' ;;
    common) allowed='common|platform' ;;
    tests | fuzz | bench | docs | examples | scripts | cmake | build*) continue ;;
    *) allowed="$folder|common|platform" ;;
  esac
  for source in "$dir"*.h "$dir"*.cpp "$dir"*/*.h "$dir"*/*.cpp; do
    [ -f "$source" ] || continue
    count=$((count + 1))
    own=$allowed
    sub=$(dirname "${source#"$dir"}")
    [ "$sub" = . ] || own="$allowed|$folder/$sub"
    while IFS= read -r line; do
      echo "${source#"$root"/}: $line"
      status=1
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$source" |
      grep -Ev "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($own)/[^/\"]+\"")
    # A source left behind by a move includes headers that are gone (a header the build
    # makes from a template NAME.in counts as there).
    while IFS= read -r header; do
      [ -f "$root/$header" ] || [ -f "$root/$header.in" ] || { echo "${source#"$root"/}: includes $header, which is no file of the project"; status=1; }
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$source")
    if [ "$folder/$sub" != platform/windows ] && grep -Eq 'windows\.h|_WIN32' "$source"; then
      echo "${source#"$root"/}: names Windows outside platform/windows/"
      status=1
    fi
  done
done
echo "$count sources checked"
[ "$count" -ge 20 ] || { echo "expected the sources of common/, platform/ and every tool"; status=1; }
exit $status
