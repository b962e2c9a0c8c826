#!/usr/bin/env bash
# Refuses C++ sources that depart from .clang-format: the files given, or every tracked one.
# Usage: scripts/check-format.sh [file...]   (scripts/check-format.sh --fix rewrites them)
set -euo pipefail
cd "$(dirname "$0")/.."
FIX=0
if [ "${1:-}" = --fix ]; then FIX=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.inl')
fi
STYLE="--style=file:$PWD/.clang-format"  # the tree's style, wherever the file lies
export STYLE
if [ "$FIX" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 50 clang-format "$STYLE" -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 50 sh -c \
  'for f; do clang-format "$STYLE" "$f" | cmp -s - "$f" || echo "$f"; done' _)
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format says (scripts/check-format.sh --fix mends them):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
