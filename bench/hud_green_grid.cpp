// The HUD's slope grids: what placing the coarse grid costs (80 x 80 points, each a terrain
// height sample, into a dynamic vertex buffer locked with discard) when the aim moves, and
// that a placement at the same centre and direction costs nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/VZBenchSupport.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "play/hud/VZ_GreenGrid.h"

namespace {
using namespace VZR;

void BM_CoarseGridPlace(benchmark::State& state)
{
    Bench::HeadlessSource source(640, 480);
    if (!source.Create()) {
        state.SkipWithError("no headless device");
        return;
    }
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    VZ_Rendering::Initialise(&none);
    {
        // The test course's rolling ground under the grid.
        GolfBallTest::Course course(0.0f, true);
        VZ_GreenGrid grid;
        grid.Init(1.0f, 80);
        const bool moving = state.range(0) != 0;
        float angle = 0.0f;
        for (auto _ : state) {
            if (moving) angle += 0.001f;
            grid.Place(VZ_Vector3(std::sin(angle), 0.0f, std::cos(angle)), VZ_Vector3(20.0f, 0.0f, 5.0f));
        }
        state.counters["fills"] = grid.GetFillCount();
        state.counters["samples_per_fill"] = 6400;
    }
    Bench::StopRendering(source);
}
BENCHMARK(BM_CoarseGridPlace)->Arg(1)->Arg(0)->ArgNames({"aim_moves"})->Unit(benchmark::kMicrosecond);

}  // namespace
