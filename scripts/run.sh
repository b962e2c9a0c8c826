#!/usr/bin/env bash
# Sets up, builds and starts the game. Only the game, its content tools and its content are
# built (the target vz_game), with the shot tool the README names (vzshot); scripts/test.sh
# builds everything. It runs in its working folder, build/game, which the build lays out with
# the game's content. With no display (or
# VZ_HEADLESS=1) it draws headless; VZ_MAX_FRAMES=N ends it after N frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build vz_game vzshot
cd build/game
exec ../app/zorvik2 "$@"
