#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests through CTest, then each libFuzzer
# target for a bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

export VZ_HEADLESS=1
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600

# Fuzz targets: a clang build of their own, each run for a bounded time.
FUZZ_SECONDS=${VZ_FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVZ_FUZZ=ON -DVZ_TESTS=OFF -DVZ_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "build-fuzz/corpus/$name"
  args=("build-fuzz/corpus/$name")
  [ -d "$corpus" ] && args+=("$corpus")
  echo "== $name for ${FUZZ_SECONDS}s"
  "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
done
echo "fuzzing finished"
