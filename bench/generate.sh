#!/usr/bin/env bash
# Writes generated inputs of about N lines for every text tool of the suite into a folder:
#   bash bench/generate.sh FOLDER N
# pcb.lst (PCBoard list), net.lst (execnet list), brent.lst (Brentwood list), files.bbs
# and counted.bbs (FILES.BBS lists), afil
# (directory listing), idx.seq (index text), bbs.seq (list text), vol.txt (volume lines),
# dates.txt (name, size, date records). All lines end in CR LF.
set -euo pipefail
dir=$1
n=$2
mkdir -p "$dir"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++) {
    name = sprintf("F%07d", i % 9999999); ext = (i % 3 == 0) ? "ZIP" : (i % 3 == 1) ? "EXE" : "ARC"
    if (i % 4 == 3)
      printf "%31s| continued description text for entry %d\r\n", "", i
    else
      printf "%-12s%9d  %s  Description of file %d with some words in it\r\n", name "." ext, i * 7 % 999999, "03-17-87", i
  }
}' > "$dir/pcb.lst"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++) {
    name = sprintf("F%07d", i % 9999999)
    if (i % 4 == 3)
      printf "%34scontinued description text for entry %d\r\n", "", i
    else
      printf " %-12s%9d  03-17-87  Description of file %d with some words in it\r\n", name ".ZIP", i * 7 % 999999, i
  }
}' > "$dir/net.lst"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++) {
    name = sprintf("F%07d", i % 9999999)
    if (i % 4 == 3)
      printf "%33scontinued description text for entry %d \r\n", "", i
    else
      printf "%-12s%9d  03-17-87  Description of file %d with some words in it \r\n", name ".ZIP", i * 7 % 999999, i
  }
}' > "$dir/brent.lst"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++) {
    name = sprintf("F%07d", i % 9999999); ext = (i % 3 == 0) ? "ZIP" : (i % 3 == 1) ? "EXE" : "ARC"
    if (i % 4 == 3)
      printf "%31s| continued description text for entry %d\r\n", "", i
    else
      printf "%-13s[0]  %7d  03-17-87  Description of file %d with some words in it\r\n", name "." ext, i * 7 % 999999, i
  }
}' > "$dir/files.bbs"
# A FILES.BBS list of a BBS's own: download counters of one and two digits, and "|"
# continuations of two or three lines an entry.
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++) {
    name = sprintf("F%07d", i % 9999999); ext = (i % 3 == 0) ? "ZIP" : (i % 3 == 1) ? "EXE" : "ARC"
    if (i % 3 != 0)
      printf "%31s| continued description text for entry %d\r\n", "", i
    else
      printf "%-13s[%d] Description of file %d with some words in it\r\n", name "." ext, i % 97, i
  }
}' > "$dir/counted.bbs"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "%-8s %-3s %9d %8s  %6s\r\n", sprintf("F%07d", i % 9999999), "ZIP", i * 7 % 999999, " 3-17-87", "12:00p"
}' > "$dir/afil"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "\"F%07d.ZIP\",%d,\"03-17-87\",\"SW%d\",\"\",\"%s\r\n", i % 9999999, i * 7 % 999999, i % 500, (i % 2) ? "\"" : "a description without its closing quote"
}' > "$dir/idx.seq"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "\"F%07d.ZIP\",\"Description of file %d with some words in it\"\r\n", i % 9999999, i
}' > "$dir/bbs.seq"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "F%07d.ZIP,%9d, 3-17-87,SW%d\r\n", i % 9999999, i * 7 % 999999, i % 500
}' > "$dir/vol.txt"
awk -v n="$n" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "F%07d.ZIP,%d,%d/%d/%d\r\n", i % 9999999, i * 7 % 999999, i % 12 + 1, i % 28 + 1, 80 + i % 20
}' > "$dir/dates.txt"
