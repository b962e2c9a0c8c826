// Water area computation: a marker in a 300 m lake with 5 islands on a 400 m course, traced
// from the ground at the level, islands cut out through the cell tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"

namespace {
using namespace VZR;

// A bowl 150 m across its rim at level 0 about (200, 200), with five round islands.
float LakeHeight(float x, float z)
{
    float h = std::hypot(x - 200.0f, z - 200.0f) / 15.0f - 10.0f;
    const float islands[5][2] = {{150, 200}, {250, 200}, {200, 140}, {200, 260}, {230, 230}};
    for (const auto& c : islands) h = std::max(h, 4.0f - 0.5f * std::hypot(x - c[0], z - c[1]));
    return h;
}

bool LakeTerrain(float x, float z, float* h)
{
    *h = LakeHeight(x, z);
    return true;
}

void BM_WaterAreaLakeWithFiveIslands(benchmark::State& state)
{
    PlacedServices().m_xCourseBox = VZ_AABB(VZ_Vector3(0, -20, 0), VZ_Vector3(400, 20, 400));
    PlacedServices().m_pfnTerrainHeight = &LakeTerrain;
    VZ_WaterMarker xMarker(nullptr, VZ_Vector3(180, 0, 180));
    xMarker.m_fLevel = 0.0f;
    size_t uOutlines = 0;
    for (auto _ : state) {
        xMarker.RebuildAgainstTerrain();
        uOutlines = xMarker.GetOutlines().size();
        benchmark::DoNotOptimize(uOutlines);
    }
    state.counters["outlines"] = static_cast<double>(uOutlines);
    PlacedServices().m_pfnTerrainHeight = nullptr;
}
BENCHMARK(BM_WaterAreaLakeWithFiveIslands)->Unit(benchmark::kMillisecond);
}  // namespace
