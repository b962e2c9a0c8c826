#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (idempotent), configures and builds: the targets
# given, or everything (the game, its tests and benchmarks) when none is given.
# Usage: scripts/setup.sh [build-folder [target...]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
TARGETS=("${@:2}")

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libtinyxml-dev libssl-dev
  libsdl2-dev libx11-dev libepoxy-dev libegl-dev libgl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libstb-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libopenal-dev libasound2-dev libmpg123-dev lame
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ ${#TARGETS[@]} -gt 0 ]; then
  cmake --build "$BUILD" --parallel "$(nproc)" --target "${TARGETS[@]}"
else
  cmake --build "$BUILD" --parallel "$(nproc)"
fi
