#!/bin/sh
# The game's course code against the independent format implementation, both ways:
# a course written by course_format.py loads in the game (vzcourse info) and survives its
# editor save; the game's sample course, editor and published, parses and rewrites
# byte for byte in course_format.py.
set -eu
vzcourse=$1
templates=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$here/course_format.py" write "$dir/py.VJ2"
"$vzcourse" info "$dir/py.VJ2" 2>/dev/null > "$dir/info.txt"
grep -q '^name: Python Course$' "$dir/info.txt"
grep -q '^hole 1: par 3, length 162.1 m, tees 1, pins 2, shot markers 1' "$dir/info.txt"
grep -q '^water markers: 1$' "$dir/info.txt"
grep -q '^fly-by paths: 1$' "$dir/info.txt"
grep -q '^trees: 2, grass trees 0$' "$dir/info.txt"
grep -q '^placed objects: 1$' "$dir/info.txt"
"$vzcourse" resave "$dir/py.VJ2" "$dir/again.VJ2" 2>/dev/null
python3 "$here/course_format.py" check "$dir/again.VJ2"
"$vzcourse" sample "$dir" "$templates" 2>/dev/null
python3 "$here/course_format.py" check "$dir/Sample Links.VJ2"
python3 "$here/course_format.py" check "$dir/Sample Links.VJP" > "$dir/sample_py.txt"
grep -q '^terrain meshes: [1-9][0-9]*, [1-9][0-9]* triangles$' "$dir/sample_py.txt"
"$vzcourse" info "$dir/Sample Links.VJP" 2>/dev/null > "$dir/sample.txt"
grep -q '^terrain meshes: [1-9][0-9]*, [1-9][0-9]* triangles, [1-9][0-9]* vertices, batches [1-9]' "$dir/sample.txt"
grep -q '^water markers: 1$' "$dir/sample.txt"
grep -q '^fly-by paths: 1$' "$dir/sample.txt"
grep -q '^trees: [1-9][0-9][0-9]*, grass trees 0$' "$dir/sample.txt"
grep -q '^placed objects: 1$' "$dir/sample.txt"
grep -q '^grass: [1-9][0-9]* cells, [1-9][0-9]* growing$' "$dir/sample.txt"
grep -q '^terrain meshes: .* surface [1-9][0-9]* blend' "$dir/sample.txt"
grep -q '^hole -1: .*"Driving Range", driving range$' "$dir/sample.txt"
grep -q '^hole -2: .*"Chipping Range", chipping range$' "$dir/sample.txt"
grep -q '^hole -3: .*"Putting Range", putting range$' "$dir/sample.txt"
"$vzcourse" publish "$dir/Sample Links.VJ2" "$dir/republished.VJP" 2>/dev/null
python3 "$here/course_format.py" check "$dir/republished.VJP"
# A damaged file is refused with its failure code.
printf 'not a course' > "$dir/bad.VJ2"
if "$vzcourse" info "$dir/bad.VJ2" > "$dir/bad.txt" 2>/dev/null; then exit 1; fi
grep -q 'Fail 01' "$dir/bad.txt"
