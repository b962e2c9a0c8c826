// Loading the sample course under the loading screen, beside the same load bare: the screen's
// redraws (one whole UI frame, drawn and presented on the headless device, when the shown
// percentage changed, at most ten a second) must cost at most a tenth of the load.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/VZBenchCourse.h"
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

void BM_LoadUnderTheLoadingScreen(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    const std::string interface = (Bench::GameDataRoot() / "Interface").string();
    Bench::PresentingUIHost host(s.source.device);
    SetUIHost(&host);
    int redraws = 0;
    for (auto _ : state) {
        // The screen's first frame is the play state's, before its load starts.
        state.PauseTiming();
        VZ_UI_LoadingScreen screen(Platform::ToUtf16(interface).c_str());
        GetUIManager().Push(&screen);
        screen.ShowNow();
        Bench::WaitForGpu(s.source.device, 1280, 720);
        state.ResumeTiming();
        s.sample.course.SetLoadProgress(&screen);
        screen.BeginStage(1);
        benchmark::DoNotOptimize(s.sample.course.LoadFile(s.sample.path.c_str(), COURSE_KIND_PUBLISHED, false));
        screen.EndStage();
        s.sample.course.SetLoadProgress(nullptr);
        state.PauseTiming();
        GetUIManager().Remove(&screen);
        redraws = screen.GetRedrawCount();
        state.ResumeTiming();
    }
    state.counters["redraws"] = redraws;
    SetUIHost(nullptr);
}
BENCHMARK(BM_LoadUnderTheLoadingScreen)->Unit(benchmark::kMillisecond);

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
