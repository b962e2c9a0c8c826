// The round's visibility pass over a few thousand entities: each frame marks and lists what
// the camera sees; after the first frame the lists are reused and nothing is allocated (the
// counter "grew" stays 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Random.h"
#include "gameplay/VZ_RoundVisibility.h"

namespace {
using namespace VZR;

void BM_RoundVisibility(benchmark::State& state)
{
    const int iCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<VZ_Entity>> xOwned;
    std::vector<VZ_Entity*> xEntities;
    for (int i = 0; i < iCount; ++i) {
        xOwned.push_back(std::make_unique<VZ_Entity>(
            nullptr, VZ_Vector3(RandomFloat(-1000.0f, 1000.0f), 0.0f, RandomFloat(-1000.0f, 1000.0f)), 4.0f, 4.0f,
            4.0f));
        xEntities.push_back(xOwned.back().get());
    }
    const std::vector<VZ_Entity*>* lists[] = {&xEntities};
    VZ_RoundVisibility xPass;
    xPass.Reserve(xEntities.size());
    // A camera looking down +z with a 90 degree view, 600 m deep.
    auto InView = [](const VZ_AABB& b) {
        const float z = b.m_vMax.z, x = 0.5f * (b.m_vMin.x + b.m_vMax.x);
        return z > 0.0f && z < 600.0f && x > -z && x < z;
    };
    auto Late = [](VZ_Entity* e) { return e->GetBounds().m_vMin.y > 1.0f; };
    size_t uCapacity = 0;
    int iGrew = 0;
    for (auto _ : state) {
        xPass.BeginFrame();
        xPass.AdvanceMark(lists, 1);
        xPass.Gather(xEntities, InView, Late);
        benchmark::DoNotOptimize(xPass.GetFirst().data());
        if (uCapacity != 0 && xPass.GetFirst().capacity() != uCapacity) ++iGrew;
        uCapacity = xPass.GetFirst().capacity();
    }
    state.counters["grew"] = iGrew;
    state.counters["visible"] = static_cast<double>(xPass.GetFirst().size());
}
BENCHMARK(BM_RoundVisibility)->Arg(1000)->Arg(4000);
}  // namespace
