#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (idempotent), configures and builds: the targets
# given, or everything (the game, its tests and benchmarks) when none is given.
# Usage: scripts/setup.sh [build-folder [target...]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
TARGETS=("${@:2}")

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang lld python3 ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libtinyxml-dev libssl-dev
  libsdl2-dev libx11-dev libepoxy-dev libegl-dev libgl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libstb-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libopenal-dev libasound2-dev libmpg123-dev lame
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  xvfb openbox xdotool x11-apps x11-utils fontconfig clang-format
)
# A warm start skips what is already set up: the package check once this list was found
# installed for this build folder, and the configure step once it has written its build (the
# build itself configures again when a CMakeLists.txt changes).
STAMP="$BUILD/.vz-packages"
if [ ! -f "$STAMP" ] || [ "$(cat "$STAMP")" != "${PACKAGES[*]}" ]; then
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
  mkdir -p "$BUILD"
  printf '%s' "${PACKAGES[*]}" > "$STAMP"
fi

# A compiler cache kept between runs, outside the tree, spares a fresh clone most of its build:
# paths are taken relative to the tree, so another clone's objects are found too.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$BUILD/build.ninja" ] || [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# Ninja straight away: the configured build knows when to configure again, and a warm start
# saves the launch of CMake.
ninja -C "$BUILD" -j "$(nproc)" "${TARGETS[@]}"
