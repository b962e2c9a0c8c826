#!/usr/bin/env bash
# Sets up, builds and starts the game. Only the game, its content tools and its content are
# built (the target vz_game), with the shot tool the README names (vzshot); scripts/test.sh
# builds everything. It runs in its working folder, build/game, which the build lays out with
# the game's content. With no display (or
# VZ_HEADLESS=1) it draws headless; VZ_MAX_FRAMES=N ends it after N frames.
set -euo pipefail
cd "$(dirname "$0")/.."
# A warm start with nothing changed since the last successful build skips the build step: no
# file or folder of the tree (outside the build folders and .git) is newer than the stamp the
# last build left. Anything newer (an edit, a file added or removed) builds as before.
STAMP=build/.vz-run-built
if [ ! -f "$STAMP" ] || [ ! -x build/app/zorvik2 ] ||
   [ -n "$(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o -newer "$STAMP" -print -quit)" ]; then
  mkdir -p build
  touch "$STAMP.new"
  scripts/setup.sh build vz_game vzshot
  mv "$STAMP.new" "$STAMP"
fi
cd build/game
exec ../app/zorvik2 "$@"
