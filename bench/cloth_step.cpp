// The cloth flag's per-frame work without a device: three fixed steps of the 7 x 7 grid (wind,
// gusts, Verlet integration, constraints) and the interpolated two-sided vertices.
#include <benchmark/benchmark.h>

#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "scenery/cloth/VZ_Flag.h"

namespace {

using namespace VZR;

void BM_ClothStep(benchmark::State& state)
{
    VZ_Environment::Get().SetWindSpeed(6.0f);
    VZ_Environment::Get().SetWindAngle(1.2f);
    SeedRandom(7);
    VZ_Flag flag(VZ_Vector3{0.0f, 2.2f, 0.0f}, 0.5f, 0.5f);  // the largest grid, 7 x 7
    const VZ_Vector3 top{0.0f, 2.2f, 0.0f}, bottom{0.0f, 1.7f, 0.0f};
    for (auto _ : state) {
        flag.Place(top, bottom);
        flag.UpdateBy(0.06f);  // three steps
        benchmark::DoNotOptimize(flag.GetVertices());
    }
    state.counters["particles"] = flag.GetParticleCount();
    VZ_Environment::Get().SetDefaults();
}
BENCHMARK(BM_ClothStep)->Unit(benchmark::kMicrosecond)->Repetitions(VZR::Bench::Repetitions(3));

}  // namespace
