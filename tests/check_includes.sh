#!/usr/bin/env bash
# Dependencies run one way: a tool's folder includes of the project's files only its own,
# lists/'s, common/'s and platform/'s; lists/ (the layouts of file lists, the floor
# between common/ and the tools) its own, common/'s and platform/'s; platform/ only its own (its headers, and in a host's folder,
# platform/posix/ or platform/windows/, that folder's own); common/ is one folder a layer,
# each including its own files and what the table below allows it. Only platform/windows/
# knows Windows. Prints each include that breaks this and fails.
set -u
root=$1
status=0
count=0
# The layers of common/, bottom up, and what each may include besides its own folder.
layers=(formats io cli frames)
declare -A layer_allows=(
  [formats]=''                                               # text and record forms, no files
  [io]='common/formats|platform'                             # streams and files
  [cli]='common/formats|common/io|platform'                  # what every command line does alike
  [frames]='common/formats|common/io|common/cli|platform'    # the run of one family of tools
)
every_layer="common/($(IFS='|'; echo "${layers[*]}"))"
# The project's root is on every target's include path, so <lists/x.h> builds as well as
# "lists/x.h": an angled include that begins with one of the project's folders is one of
# its files, and is held to the same rule.
folders=$(cd "$root" && for d in */; do printf '%s|' "${d%/}"; done)
project_include="^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"|<(${folders%|})/)"
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] || continue
  case $folder in
    platform) allowed='platform' ;;
    common) allowed='' ;;
    lists) allowed="lists|$every_layer|platform" ;;
    tests | fuzz | bench | docs | examples | scripts | cmake | build*) continue ;;
    *) allowed="$folder|lists|$every_layer|platform" ;;
  esac
  for source in "$dir"*.h "$dir"*.cpp "$dir"*/*.h "$dir"*/*.cpp; do
    [ -f "$source" ] || continue
    count=$((count + 1))
    own=$allowed
    sub=$(dirname "${source#"$dir"}")
    if [ "$folder" = common ]; then
      if [ -z "${layer_allows[$sub]+set}" ]; then
        echo "${source#"$root"/}: sits in no layer of common/ (${layers[*]})"
        status=1
        continue
      fi
      own="common/$sub${layer_allows[$sub]:+|${layer_allows[$sub]}}"
    elif [ "$sub" != . ]; then
      own="$allowed|$folder/$sub"
    fi
    while IFS= read -r line; do
      echo "${source#"$root"/}: $line"
      status=1
    done < <(grep -E "$project_include" "$source" |
      grep -Ev "^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"($own)/[^/\"]+\"|<($own)/[^/>]+>)")
    # A source left behind by a move includes headers that are gone (a header the build
    # makes from a template NAME.in counts as there).
    while IFS= read -r header; do
      [ -f "$root/$header" ] || [ -f "$root/$header.in" ] || { echo "${source#"$root"/}: includes $header, which is no file of the project"; status=1; }
    done < <(grep -E "$project_include" "$source" |
      sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/p')
    if [ "$folder/$sub" != platform/windows ] && grep -Eq 'windows\.h|_WIN32' "$source"; then
      echo "${source#"$root"/}: names Windows outside platform/windows/"
      status=1
    fi
  done
done
echo "$count sources checked"
[ "$count" -ge 20 ] || { echo "expected the sources of common/, platform/ and every tool"; status=1; }
exit $status
