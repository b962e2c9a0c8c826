#!/usr/bin/env bash
# Refuses C++ sources that depart from .clang-format: the files given, or every tracked one.
# Usage: scripts/check-format.sh [file...]   (scripts/check-format.sh --fix rewrites them)
#        scripts/check-format.sh --self-test  (passes only if a misformatted sample is refused)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --self-test ]; then
  sample=$(mktemp --suffix=.cpp)
  trap 'rm -f "$sample"' EXIT
  printf 'int  main( ){return 0;}\n' > "$sample"
  if "$0" "$sample" > /dev/null; then echo "a misformatted file was let through"; exit 1; fi
  echo "format: a misformatted file is refused"
  exit 0
fi
FIX=0
if [ "${1:-}" = --fix ]; then FIX=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.inl')
fi
STYLE="--style=file:$PWD/.clang-format"  # the tree's style, wherever the file lies
if [ "$FIX" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 50 clang-format "$STYLE" -i
  exit 0
fi
# A dry run names each departure as "file:line:col: warning: ..."; one process takes many files.
bad=$(printf '%s\0' "${files[@]}" |
  { xargs -0 -r -P "$(nproc)" -n 50 clang-format "$STYLE" --dry-run 2>&1 || true; } |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: (warning|error): .*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format says (scripts/check-format.sh --fix mends them):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
