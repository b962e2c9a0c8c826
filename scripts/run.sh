#!/usr/bin/env bash
# Sets up, builds and starts the game on its built-in sample course.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -x build/app/zorvik2 ]; then
  exec build/app/zorvik2 "$@"
fi
echo "The game program is not built yet; what exists so far is the libraries and their tests."
echo "Run scripts/test.sh to exercise them."
