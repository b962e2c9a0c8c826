#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests through CTest (with a smoke run of each
# benchmark: one iteration of every case, no figure checked), then each libFuzzer target for a
# bounded time over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

export VZ_HEADLESS=1
# CTest runs a test a core, so the software renderer draws on each test's own thread: its worker
# threads would only add hand-offs (a whole round's drawing takes about a quarter more CPU time
# with them) on cores the other tests need.
export LP_NUM_THREADS=0
# Each test runs once: a test that fails fails the run.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 | tee build/ctest.log
# A test program's tests run in groups (a suite in one process): the count is of the tests each
# entry reports passed, and 1 for an entry that reports none (a real-window run, a script).
unit_tests=$(awk '/^[0-9]+\/[0-9]+ Test: /{n = 1} /^\[  PASSED  \] [0-9]+ tests?\.$/{n = $4}
  /^Test Passed\.$/{total += n} END {print total + 0}' build/Testing/Temporary/LastTest.log)

# Fuzz targets and the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer:
# one clang build serves both (the libraries are compiled once, and only those that its test
# programs and fuzz targets link). The sanitized tests are those of the libraries that read
# outside bytes and of the physics; VZ_SANITIZE=all runs every library's, VZ_SANITIZE=0 none.
# Leaks of system libraries are suppressed by name, not by turning leak checking off.
SANITIZE=${VZ_SANITIZE:-1}
SAN_TESTS=ON
SAN_LIBRARIES="vz_platform;vz_foundation;vz_terrain;vz_physics;vz_features;vz_course;vz_golfphysics;vz_round;vz_net;vz_editor"
[ "$SANITIZE" = 0 ] && SAN_TESTS=OFF
[ "$SANITIZE" = all ] && SAN_LIBRARIES=""
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1  # the compiler cache, as scripts/setup.sh uses it
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DVZ_FUZZ=ON -DVZ_TESTS=$SAN_TESTS -DVZ_TEST_LIBRARIES="$SAN_LIBRARIES" -DVZ_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DVZ_CONTENT_BUILD="$PWD/build" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
# The sanitized test programs and the fuzz targets then share one pool, one job per core, so that
# a long sanitized program overlaps the fuzz runs instead of leaving a core idle at the end of a
# stage of its own. The longest jobs start first: each job's time is kept in the build tree and
# orders the next run (a first run starts the test programs first).
# Each sanitized test program runs whole in one process: a process per test, as CTest runs them,
# pays the sanitizers' start-up a thousand times over.
run_sanitized() {
  if (cd "$(dirname "$1")" && timeout 1800 "./$(basename "$1")") > "$1.log" 2>&1; then
    echo "== $(basename "$1"): $(grep -E '^\[  PASSED  \]' "$1.log")"
  else
    echo "== $(basename "$1") FAILED"; grep -E "FAILED|ERROR|runtime error|SUMMARY|Tracer" "$1.log" | head -n 40; return 1
  fi
}
# Each fuzz target runs for a bounded time.
FUZZ_SECONDS=${VZ_FUZZ_SECONDS:-20}
run_fuzz() {
  target=$1 seconds=$FUZZ_SECONDS
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "build-fuzz/corpus/$name"
  args=("build-fuzz/corpus/$name")
  [ -d "$corpus" ] && args+=("$corpus")
  # Findings are written beside the build, never into the source tree. The target's scratch
  # files go to a temporary folder of its own, removed afterwards even when the run ended in a
  # crash or a time-out (which leave no time for the target's own clean-up).
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vz-fuzz-run-XXXXXX")
  if TMPDIR="$scratch" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build-fuzz/$name-" "${args[@]}" > "build-fuzz/$name.log" 2>&1; then
    rm -rf "$scratch"
    echo "== $name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/$name.log" | tail -n 1)"
  else
    rm -rf "$scratch"
    echo "== $name FAILED"; tail -n 40 "build-fuzz/$name.log"; return 1
  fi
}
run_job() {
  start=$SECONDS
  if [ "$1" = test ]; then
    ASAN_OPTIONS=detect_leaks=1:$ASAN_OPTIONS UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" run_sanitized "$2" || return 1
  else
    run_fuzz "$2" || return 1
  fi
  echo "$(basename "$2") $((SECONDS - start))" >> build-fuzz/job-times.new
}
# This compiler's sanitizers guess a dynamic TLS block's bounds from the 16 bytes before it when
# the block starts 16 bytes into a page; under AddressSanitizer those bytes are the allocator's
# chunk header, and the leak checker's thread tracer dies reading the "block" they name (one run
# in some hundreds, as the heap falls). Without the interception the blocks are still found, as
# heap blocks reachable from the thread's block table.
export ASAN_OPTIONS=intercept_tls_get_addr=0
export -f run_sanitized run_fuzz run_job
export FUZZ_SECONDS

shopt -s nullglob
targets=(build-fuzz/fuzz/fuzz_*)
sanitized=()
if [ "$SAN_TESTS" = ON ]; then
  mapfile -t sanitized < <(find build-fuzz -name "*_tests" -type f -perm -u+x | sort)
fi
rm -f build-fuzz/job-times.new
# "seconds kind path", by the last run's time, else test programs (9999) before fuzz targets.
{
  for t in "${sanitized[@]}"; do echo "test $t"; done
  for t in "${targets[@]}"; do echo "fuzz $t"; done
} | awk -v times=build-fuzz/job-times.txt 'BEGIN {while ((getline line < times) > 0) {split(line, t, " "); last[t[1]] = t[2]}}
         {n = split($2, p, "/"); s = ($1 == "test") ? 9999 : 9998; if (p[n] in last) s = last[p[n]]
          print s, $1, $2}' |
  sort -k1,1nr -s | cut -d' ' -f2- |
  xargs -r -P "$(nproc)" -L 1 bash -c 'run_job "$1" "$2"' _ | tee build-fuzz/sanitized.log
mv build-fuzz/job-times.new build-fuzz/job-times.txt
asan_tests=$(grep -oE "PASSED  \] [0-9]+" build-fuzz/sanitized.log | awk '{n += $3} END {print n + 0}')
echo "fuzzing finished"
echo "tests: $((unit_tests + asan_tests + ${#targets[@]})) passed, 0 failed"
