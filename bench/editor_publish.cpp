// Publishing the sample course from the editor with its progress bar beside the same publish
// bare: the bar's frames (one whole UI frame, drawn and presented on the headless device, at
// each stage step) must cost at most a tenth of the publish.
#include <benchmark/benchmark.h>

#include "bench/VZBenchCourse.h"
#include "bench/VZBenchSupport.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "render/VZ_Rendering.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"

using namespace VZR;

namespace {

struct Setup {
    Bench::HeadlessSource source{1280, 720};
    Bench::SampleCourseFile sample{"vz-bench-publish"};
    std::u16string target = Platform::ToUtf16(sample.scratch.Join("Published.VJP"));
    bool ok = false;

    Setup() { ok = Bench::StartInterfaceScreen(source) && sample.Publish(); }
};

Setup& Get()
{
    static Setup s;
    return s;
}

bool Ready(benchmark::State& state)
{
    if (!Get().ok) state.SkipWithError("no headless device or sample course");
    return Get().ok;
}

void BM_BarePublish(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    for (auto _ : state) benchmark::DoNotOptimize(s.sample.course.PublishFile(s.target.c_str(), 512, 0));
}
BENCHMARK(BM_BarePublish)->Unit(benchmark::kMillisecond);

void BM_PublishWithProgressBar(benchmark::State& state)
{
    if (!Ready(state)) return;
    Setup& s = Get();
    Bench::PresentingUIHost host(s.source.device);
    SetUIHost(&host);
    int frames = 0;
    for (auto _ : state) {
        VZ_UI_EditorCoursePublishDlg bar;
        bar.Show();
        s.sample.course.SetLoadProgress(&bar);
        bar.BeginStage(3);
        benchmark::DoNotOptimize(s.sample.course.PublishFile(s.target.c_str(), 512, 0));
        bar.EndStage();
        s.sample.course.SetLoadProgress(nullptr);
        bar.Close();
        frames = bar.GetFrames();
    }
    state.counters["frames"] = frames;
    SetUIHost(nullptr);
}
BENCHMARK(BM_PublishWithProgressBar)->Unit(benchmark::kMillisecond);

}  // namespace
