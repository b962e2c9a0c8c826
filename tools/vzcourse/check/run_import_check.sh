#!/bin/sh
# "vzcourse import": older course files (the fuzz seeds, in both layouts) read through the
# game's importer, saved with the editor save, and described again by "vzcourse info".
set -eu
vzcourse=$1
seeds=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for layout in fixed keyed; do
  "$vzcourse" import "$seeds/$layout.vzc" "$dir/$layout.VJ2" 2>/dev/null >/dev/null
  "$vzcourse" info "$dir/$layout.VJ2" 2>/dev/null > "$dir/info.txt"
  grep -q '^name: Old Links$' "$dir/info.txt"
  grep -q '^hole 1: par [0-9]*, length [0-9.]* m, tees 1, pins 1, shot markers 1, "First"$' "$dir/info.txt"
  grep -q '^water markers: 1$' "$dir/info.txt"
  grep -q '^trees: 1, grass trees 0$' "$dir/info.txt"
  grep -q '^placed objects: 1$' "$dir/info.txt"
done
# A file that is not an older course is refused and nothing is written.
printf 'no course' > "$dir/bad.vzc"
if "$vzcourse" import "$dir/bad.vzc" "$dir/bad.VJ2" 2>/dev/null; then exit 1; fi
test ! -e "$dir/bad.VJ2"
