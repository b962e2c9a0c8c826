// The frame a player waits on most: the golfer at address on the sample course's first tee, the
// whole frame step (update, render, present) headless at 800 by 600, with every layer of the
// water's mirror on (scenery, ground, trees). It is paired with its floor, the same frame with
// no trees (the tree engine's passes all off) and with the mirror holding only the sky, and
// timed on the main thread's CPU clock: with a software rasteriser the drawing threads' waits
// are the machine's load, the main thread's time is the frame's own work (its vertex shading
// runs there). Counters: the draw calls of the last frame of each, per-frame milliseconds
// (median), then the ratio's median and minimum.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRound.h"
#include "bench/VZBenchSmoke.h"
#include "foundation/VZ_GameOptions.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace {

using VZR::Zorvik2GameApplication;

constexpr int kEveryMirrorLayer = 7;  // scenery, ground, trees

double ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

uint64_t Draws(Zorvik2GameApplication& app)
{
    VZR::Platform::VZDeviceStateCounters counters;
    VZR::Platform::GetDeviceStateCounters(app.GetDevice(), counters);
    return counters.draws;
}

// One frame step with the water's mirror and the trees as asked; its main-thread CPU time and
// its draw calls.
double Frame(Zorvik2GameApplication& app, bool waterAndTrees, bool& running, uint64_t& draws)
{
    VZR::VZ_GameOptions& options = VZR::GetGameOptions();
    VZR::Zorvik2SpeedTreeEngine* trees = VZR::Zorvik2SpeedTreeEngine::Get();
    const int reflections = options.m_iReflections;
    const uint32_t passes = trees ? trees->m_uiPassMask : 0;
    options.m_iReflections = waterAndTrees ? kEveryMirrorLayer : 0;
    if (trees && !waterAndTrees) trees->m_uiPassMask = 0;
    const uint64_t drawsBefore = Draws(app);
    const double start = ThreadCpuNs();
    running = app.RunFrame() && running;
    const double spent = ThreadCpuNs() - start;
    draws = Draws(app) - drawsBefore;
    options.m_iReflections = reflections;
    if (trees) trees->m_uiPassMask = passes;
    return spent;
}

void BM_PlayFrameAgainstNoWaterNoTrees(benchmark::State& state)
{
    Zorvik2GameApplication* app = VZR::Bench::RoundAtAddress();
    if (app == nullptr) {
        state.SkipWithError("the round did not reach the first address");
        return;
    }
    VZR::Bench::Pairing pairing(1e6);  // per frame, in milliseconds
    bool running = true;
    uint64_t pathDraws = 0, floorDraws = 0;
    for (auto _ : state) {
        double path = 0.0, floor = 0.0;
        if (pairing.PathFirst()) {
            path = Frame(*app, true, running, pathDraws);
            floor = Frame(*app, false, running, floorDraws);
        } else {
            floor = Frame(*app, false, running, floorDraws);
            path = Frame(*app, true, running, pathDraws);
        }
        pairing.Add(path, floor);
        if (!running) {
            state.SkipWithError("the loop ended");
            break;
        }
    }
    state.counters["draws_floor"] = double(floorDraws);
    state.counters["draws_frame"] = double(pathDraws);
    pairing.Report(state, "frame_ms", "floor_ms");
}
BENCHMARK(BM_PlayFrameAgainstNoWaterNoTrees)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(60));

}  // namespace
