// The counts a benchmark fixes for its measurement, and the smoke run's own: the test command
// runs each benchmark once (CTest sets VZ_BENCH_SMOKE) to prove it still runs, so a case there
// takes one iteration and one repetition whatever it asks for when measuring.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace VZR::Bench {

inline bool SmokeRun()
{
    const char* value = std::getenv("VZ_BENCH_SMOKE");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

inline benchmark::IterationCount Iterations(benchmark::IterationCount measured)
{
    return SmokeRun() ? 1 : measured;
}

inline int Repetitions(int measured)
{
    return SmokeRun() ? 1 : measured;
}

}  // namespace VZR::Bench
