// One frame of a round in the running game, headless at 800 by 600: the golfer at address on
// the sample course's first tee (the ground and its texture, the trees near and far with their
// shadows, the pond and its mirror, the golfer, the ball, the interface), the whole frame step
// (update, render, present). Beside it the round world's passes alone: the visibility pass and
// the world's draw, without the update, the interface or the present.
//
// The game is started as bench/VZBenchRound.h says.
#include <benchmark/benchmark.h>

#include "bench/VZBenchRound.h"
#include "bench/VZBenchSupport.h"
#include "render/VZ_Rendering.h"

namespace {

using VZR::Zorvik2GameApplication;
using VZR::Bench::RoundAtAddress;

void BM_RoundFrameAtAddress(benchmark::State& state)
{
    Zorvik2GameApplication* app = RoundAtAddress();
    if (app == nullptr) {
        state.SkipWithError("the round did not reach the first address");
        return;
    }
    const VZR::Bench::ProcessCost cost;
    for (auto _ : state)
        if (!app->RunFrame()) {
            state.SkipWithError("the loop ended");
            break;
        }
    cost.Report(state);
}
BENCHMARK(BM_RoundFrameAtAddress)->Unit(benchmark::kMillisecond);

void BM_RoundWorldPasses(benchmark::State& state)
{
    Zorvik2GameApplication* app = RoundAtAddress();
    if (app == nullptr) {
        state.SkipWithError("the round did not reach the first address");
        return;
    }
    IDirect3DDevice9* device = app->GetDevice();
    for (auto _ : state) {
        app->PrepareRoundWorld();
        device->BeginScene();
        app->RenderCleanWorld();
        VZR::VZ_Rendering::FlushQuads();
        device->EndScene();
    }
}
BENCHMARK(BM_RoundWorldPasses)->Unit(benchmark::kMillisecond);

}  // namespace
