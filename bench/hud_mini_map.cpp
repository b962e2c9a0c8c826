// The mini map's picture of a hole: its view from above the sample course's first hole framed by
// the hole's focus band, the ground for that view, the shadow maps, the ground drawn, the water,
// the band marked in the stencil and the world outside it darkened, the copy into the map's
// texture, on the headless device at 800 x 600 (the course and its textures from the game's
// working folder the build lays out).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/VZBenchSupport.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDShow.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_TextureManager.h"

namespace {
using namespace VZR;

void BM_MiniMapRenderMap(benchmark::State& state)
{
    const std::filesystem::path game = Bench::GameDataRoot().parent_path();
    const std::filesystem::path course = game / "Courses" / "Sample Links.VJ2";
    if (!std::filesystem::exists(course)) {
        state.SkipWithError("build the game's content first (build/game/Courses)");
        return;
    }
    TestSupport::ScopedTempFolder scratch("vz-bench-minimap");
    Bench::HeadlessSource source(800, 600);
    if (!Bench::StartRenderingWithSourceEffects(source, scratch.Join("Sys"))) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        VZ_TextureManager textures;
        textures.Initialise(Platform::ToUtf16((game / "Textures").string()).c_str());
        VZ_GolfTemplate defaultTemplate;
        VZ_GolfTemplateLibrary library;
        library.Initialise(&defaultTemplate, u"");
        VZ_Course2 sample;
        if (sample.LoadFile(Platform::ToUtf16(course.string()).c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok) {
            state.SkipWithError("the sample course did not load");
        } else {
            PlayTest::BeginPlay(sample, 1);
            VZ_PlayLayer::SetTerrainPassEnabled(true);
            VZ_HUDRound round;
            VZ_HUD hud(round);
            VZ_UI_HudMiniMap& map = hud.GetShow().miniMap;
            for (auto _ : state) {
                map.RenderMap();
                Bench::WaitForGpu(source.device, 800, 600);
            }
            state.counters["built"] = (map.GetFlags() & VZ_UI_HudMiniMap::kBuilt) != 0 ? 1 : 0;
            PlayTest::EndPlay(sample);
        }
        sample.Reset();
        textures.ReleaseAll();
    }
    Bench::StopRendering(source);
}
BENCHMARK(BM_MiniMapRenderMap)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
