// The editor's load of the game's sample course against the round's load of the same course,
// both as a person meets them on a 1280 x 1024 screen: the editor's File Load with its progress
// dialog (whose steps run modal frames, drawn and presented) and the terrain rebuilt after it,
// paired with the round's load of the published course under the loading screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/VZBenchPairing.h"
#include "bench/VZBenchSmoke.h"
#include "bench/VZBenchSupport.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"

using namespace VZR;

namespace {

struct Setup {
    Bench::HeadlessSource source{1280, 1024};
    VZ_TextureManager textures;
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_Course2 course;
    std::filesystem::path game = Bench::GameDataRoot().parent_path();
    std::u16string editorFile = Platform::ToUtf16((game / "Courses" / "Sample Links.VJ2").string());
    std::u16string playFile = Platform::ToUtf16((game / "Courses" / "Sample Links.VJP").string());
    bool ok = false;

    Setup()
    {
        if (!std::filesystem::exists(game / "Courses" / "Sample Links.VJP")) return;
        if (!Bench::StartInterfaceScreen(source)) return;
        textures.Initialise(Platform::ToUtf16((game / "Textures").string()).c_str());
        library.Initialise(&defaultTemplate, u"");
        ok = true;
    }
};

Setup& Get()
{
    static Setup s;
    return s;
}

void BM_EditorLoadOverRoundLoad(benchmark::State& state)
{
    Setup& s = Get();
    if (!s.ok) {
        state.SkipWithError("no headless device or no sample course in the build's game folder");
        return;
    }
    Bench::PresentingUIHost host(s.source.device);
    SetUIHost(&host);
    const std::string interface = (Bench::GameDataRoot() / "Interface").string();
    Bench::Pairing pairing(1.0);
    int editorFrames = 0, roundFrames = 0;
    for (auto _ : state) {
        pairing.Run(
            [&] {
                VZ_UI_EditorCourseLoadDlg progress;
                progress.Show();
                s.course.SetLoadProgress(&progress);
                benchmark::DoNotOptimize(s.course.LoadFile(s.editorFile.c_str(), COURSE_KIND_EDITOR, false));
                s.course.SetLoadProgress(nullptr);
                progress.Close();
                s.course.RebuildTerrain();
                editorFrames = progress.GetFrames();
            },
            [&] {
                VZ_UI_LoadingScreen screen(Platform::ToUtf16(interface).c_str());
                GetUIManager().Push(&screen);
                screen.ShowNow();
                s.course.SetLoadProgress(&screen);
                screen.BeginStage(1);
                benchmark::DoNotOptimize(s.course.LoadFile(s.playFile.c_str(), COURSE_KIND_PUBLISHED, false));
                screen.EndStage();
                s.course.SetLoadProgress(nullptr);
                GetUIManager().Remove(&screen);
                roundFrames = screen.GetRedrawCount();
            });
    }
    state.counters["frames_editor"] = editorFrames;
    state.counters["frames_round"] = roundFrames;
    pairing.Report(state, "editor_load", "round_load");
    // The lines' shared point pool is gone by the time a static course would be destroyed.
    s.course.Reset();
    SetUIHost(nullptr);
}
BENCHMARK(BM_EditorLoadOverRoundLoad)->Unit(benchmark::kMillisecond)->Iterations(VZR::Bench::Iterations(6));

}  // namespace
