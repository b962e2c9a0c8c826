#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests through CTest, then each libFuzzer
# target for a bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

export VZ_HEADLESS=1
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 | tee build/ctest.log
unit_tests=$(grep -oE "tests passed, 0 tests failed out of [0-9]+" build/ctest.log | grep -oE "[0-9]+$" || echo 0)

# With VZ_SANITIZE=1, the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build of their own (no benchmarks). Leaks of system libraries are suppressed by name, not
# by turning leak checking off.
asan_tests=0
if [ "${VZ_SANITIZE:-0}" = 1 ]; then
  SAN_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$SAN_FLAGS" -DCMAKE_C_FLAGS="$SAN_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-asan --parallel "$(nproc)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900 | tee build-asan/ctest.log
  asan_tests=$(grep -oE "tests passed, 0 tests failed out of [0-9]+" build-asan/ctest.log | grep -oE "[0-9]+$" || echo 0)
fi

# Fuzz targets: a clang build of their own, each run for a bounded time.
FUZZ_SECONDS=${VZ_FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVZ_FUZZ=ON -DVZ_TESTS=OFF -DVZ_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
run_one() {
  target=$1 seconds=$2
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "build-fuzz/corpus/$name"
  args=("build-fuzz/corpus/$name")
  [ -d "$corpus" ] && args+=("$corpus")
  # Findings are written beside the build, never into the source tree.
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="build-fuzz/$name-" "${args[@]}" \
       > "build-fuzz/$name.log" 2>&1; then
    echo "== $name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/$name.log" | tail -n 1)"
  else
    echo "== $name FAILED"; tail -n 40 "build-fuzz/$name.log"; return 1
  fi
}
export -f run_one
# The targets run side by side, one per core.
printf '%s\n' "${targets[@]}" | xargs -r -P "$(nproc)" -I{} bash -c 'run_one "$1" "$2"' _ {} "$FUZZ_SECONDS"
echo "fuzzing finished"
echo "tests: $((unit_tests + asan_tests + ${#targets[@]})) passed, 0 failed"
