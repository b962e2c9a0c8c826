// Loading the sample course under the loading screen, beside the same load bare: the screen's
// redraws (one whole UI frame, drawn and presented on the headless device, when the shown
// percentage changed, at most ten a second) must cost at most a tenth of the load.
// BM_LoadingScreenRedrawShare measures that rule: the two loads in alternating pairs, and
// "redraw_share", the time the screen spent in its redraws (its step and keep-showing calls,
// timed where the loaders make them) over the rest of that load's time, the median of the loads
// under the screen (the rule: at most 0.1). "ratio" is the whole load's over the bare one,
// which also holds what a load with a progress does besides drawing it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"

using namespace VZR;

namespace {

struct Setup {
    Bench::HeadlessSource source{1280, 720};
    Bench::SampleCourseFile sample{"vz-bench-loading"};
    bool ok = false;

    Setup() { ok = Bench::StartInterfaceScreen(source) && sample.Publish(); }
};

Setup& Get()
{
    static Setup s;
    return s;
}

// False (the benchmark skips) without a headless device or the sample course.
bool Ready(benchmark::State& state)
{
    if (!Get().ok) state.SkipWithError("no headless device or sample course");
    return Get().ok;
}

void BM_BareLoad(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
}
BENCHMARK(BM_BareLoad)->Unit(benchmark::kMillisecond);

// The loading screen timing the calls through which it may redraw.
class TimedScreen : public VZ_UI_LoadingScreen {
public:
    using VZ_UI_LoadingScreen::VZ_UI_LoadingScreen;
    void VDrawProgress(int done, int steps) override
    {
        const auto start = std::chrono::steady_clock::now();
        VZ_UI_LoadingScreen::VDrawProgress(done, steps);
        m_drawingNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    void KeepShowing() override
    {
        const auto start = std::chrono::steady_clock::now();
        VZ_UI_LoadingScreen::KeepShowing();
        m_drawingNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    double DrawingNs() const { return m_drawingNs; }

private:
    double m_drawingNs = 0.0;
};

// One load under a loading screen shown just before it (the screen's first frame is the play
// state's, before its load starts, and is not timed); the nanoseconds of the load, of the
// screen's redraws during it, and their count.
double LoadUnderScreen(Setup& s, int& redraws, double* drawingNs = nullptr)
{
    const std::string interface = (Bench::GameDataRoot() / "Interface").string();
    TimedScreen screen(Platform::ToUtf16(interface).c_str());
    GetUIManager().Push(&screen);
    screen.ShowNow();
    Bench::WaitForGpu(s.source.device, 1280, 720);
    const auto start = std::chrono::steady_clock::now();
    s.sample.course.SetLoadProgress(&screen);
    screen.BeginStage(1);
    benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
    screen.EndStage();
    s.sample.course.SetLoadProgress(nullptr);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    GetUIManager().Remove(&screen);
    redraws = screen.GetRedrawCount() - 1;  // less the first frame
    if (drawingNs) *drawingNs = screen.DrawingNs();
    return ns;
}

void BM_LoadUnderTheLoadingScreen(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    Bench::PresentingUIHost host(s.source.device);
    SetUIHost(&host);
    int redraws = 0;
    for (auto _ : state) state.SetIterationTime(LoadUnderScreen(s, redraws) / 1e9);
    state.counters["redraws"] = redraws;
    SetUIHost(nullptr);
}
BENCHMARK(BM_LoadUnderTheLoadingScreen)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadingScreenRedrawShare(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    Bench::PresentingUIHost host(s.source.device);
    SetUIHost(&host);
    Bench::Pairing pairing(1.0);
    int redraws = 0;
    std::vector<double> shares;
    for (auto _ : state) {
        double underScreen = 0.0, bare = 0.0, drawing = 0.0;
        auto timeBare = [&] {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
            bare = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        };
        if (pairing.PathFirst()) {
            underScreen = LoadUnderScreen(s, redraws, &drawing);
            timeBare();
        } else {
            timeBare();
            underScreen = LoadUnderScreen(s, redraws, &drawing);
        }
        pairing.Add(underScreen, bare);
        shares.push_back(underScreen > drawing ? drawing / (underScreen - drawing) : 0.0);
    }
    SetUIHost(nullptr);
    state.counters["redraws"] = redraws;
    pairing.Report(state, "under_screen", "bare");
    state.counters["redraw_share"] = Bench::Pairing::Median(shares);
}
BENCHMARK(BM_LoadingScreenRedrawShare)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(8));

}  // namespace

namespace {

// The course's own progress reporting with a dialog that never draws: what the loaders' stage
// steps cost without any frame.
class SilentProgress : public VZ_UI_BaseLoadingDlg, public VZ_LoadProgress {
public:
    SilentProgress() : VZ_UI_BaseLoadingDlg(0.0f, 0.0f, 10.0f, 10.0f, u"", 0) {}
    void BeginStage(int steps) override { VZ_UI_BaseLoadingDlg::BeginStage(steps); }
    void SetMessage(const char* text) override { VZ_UI_BaseLoadingDlg::SetMessage(text); }
    void EndStage() override { VZ_UI_BaseLoadingDlg::EndStage(); }
};

void BM_LoadWithSilentProgress(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    for (auto _ : state) {
        SilentProgress progress;
        s.sample.course.SetLoadProgress(&progress);
        progress.BeginStage(1);
        benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
        progress.EndStage();
        s.sample.course.SetLoadProgress(nullptr);
    }
}
BENCHMARK(BM_LoadWithSilentProgress)->Unit(benchmark::kMillisecond);

}  // namespace
