#!/usr/bin/env bash
# Each converter's manual page shows a few lines of its list layout and the list text the
# converter makes of them, so that a user can tell which converter fits a list: given
# those lines, the converter writes that text. The two are the first two examples under
# "The list it reads"; a ruler of column numbers above the lines is no part of the list.
#   bash tests/check_manual_examples.sh SOURCE_ROOT PROGRAM_FOLDER
set -u
root=$1
bin=$(cd "$2" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for page in "$root"/*/*.1; do
  grep -q '^\.SS The list it reads' "$page" || continue
  tool=$(basename "$page" .1)
  # The lines of the two examples, roff's escapes of dash and apostrophe undone.
  awk -v out="$work/$tool" '
    /^\.SS The list it reads/ { on = 1; next }
    on && /^\.S[SH]/ { exit }
    on && /^\.EX/ { block++; inside = 1; ruler = (block == 1); next }
    on && /^\.EE/ { inside = 0; if (block == 2) exit; next }
    inside && ruler && /^[0-9 ]+$/ { next }
    inside { ruler = 0; gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); print > (out "." block) }
  ' "$page"
  if [ ! -s "$work/$tool.1" ] || [ ! -s "$work/$tool.2" ]; then
    echo "$tool: $page shows no list and list text under \"The list it reads\""
    status=1
    continue
  fi
  if grep -q '\\' "$work/$tool.1" "$work/$tool.2"; then
    echo "$tool: an example of $page holds a roff escape this check does not read"
    status=1
    continue
  fi
  # A list comes with CR LF line ends; the text shown is compared line by line, its last
  # line end included whether or not the converter writes one.
  sed 's/$/\r/' "$work/$tool.1" > "$work/$tool.list"
  sed 's/$/\r/' "$work/$tool.2" > "$work/$tool.expected"
  (cd "$work" && "$bin/$tool" "$tool.list" "$tool.out" > /dev/null 2> "$tool.errors")
  code=$?
  [ -f "$work/$tool.out" ] || : > "$work/$tool.out"
  [ ! -s "$work/$tool.out" ] || [ -z "$(tail -c 1 "$work/$tool.out")" ] || printf '\r\n' >> "$work/$tool.out"
  if [ $code -ne 0 ] || ! cmp -s "$work/$tool.expected" "$work/$tool.out"; then
    echo "$tool: the list of $page gives, with status $code:"
    cat -A "$work/$tool.out" "$work/$tool.errors"
    echo "where the page shows:"
    cat -A "$work/$tool.expected"
    status=1
  else
    echo "$tool: the page's list gives the list text it shows ($(wc -l < "$work/$tool.expected") lines)"
  fi
done
# Every converter's page has its example.
for tool in lstconv netconv brentcnv fbbsconv; do
  grep -q '^\.SS The list it reads' "$root/$tool/$tool.1" ||
    { echo "$tool: $tool.1 has no section \"The list it reads\""; status=1; }
done
exit $status
