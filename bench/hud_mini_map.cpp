// The mini map's picture of a hole: its view from above the sample course's first hole framed by
// the hole's focus band, the ground for that view, the shadow maps, the ground drawn, the water,
// the band marked in the stencil and the world outside it darkened, the copy into the map's
// texture, on the headless device at 800 x 600 (the course and its textures from the game's
// working folder the build lays out).
#include <benchmark/benchmark.h>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchSmoke.h"
#include "course/VZ_Course2.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"

namespace {
using namespace VZR;

void BM_MiniMapRenderMap(benchmark::State& state)
{
    Bench::GameSampleCourse sample("vz-bench-minimap", 800, 600);
    if (!sample.Load(state)) return;
    {
        PlayTest::BeginPlay(sample.Course(), 1);
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        VZ_HUDRound round;
        VZ_HUD hud(round);
        VZ_UI_HudMiniMap& map = hud.GetShow().miniMap;
        for (auto _ : state) {
            map.RenderMap();
            Bench::WaitForGpu(sample.source.device, 800, 600);
        }
        state.counters["built"] = (map.GetFlags() & VZ_UI_HudMiniMap::kBuilt) != 0 ? 1 : 0;
        PlayTest::EndPlay(sample.Course());
    }
}
BENCHMARK(BM_MiniMapRenderMap)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(20));

}  // namespace
