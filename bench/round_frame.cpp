// One frame of a round in the running game, headless at 800 by 600: the golfer at address on
// the sample course's first tee (the ground and its texture, the trees near and far with their
// shadows, the pond and its mirror, the golfer, the ball, the interface), the whole frame step
// (update, render, present). Beside it the round world's passes alone: the visibility pass and
// the world's draw, without the update, the interface or the present.
//
// The game starts as the program does over the built game folder (linked into a scratch folder
// with a private registry), with the custom round as VZ_CUSTOM_PLAY sets it; a click skips the
// fly-by as a player's does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"

namespace {

using VZR::RoundPhase;
using VZR::Zorvik2GameApplication;

// The game at the first golfer's address, made once for the program; null when it cannot start.
Zorvik2GameApplication* RoundAtAddress()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-round");
    static std::unique_ptr<Zorvik2GameApplication> app = []() -> std::unique_ptr<Zorvik2GameApplication> {
        if (!scratch.IsMade()) return nullptr;
        VZR::AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        bool started = false;
        auto made = VZR::AppTest::StartApplication(scratch.Path(), started, [](Zorvik2GameApplication& a) {
            VZR::VZ_CustomPlaySetting setting;
            std::string error;
            if (VZR::ReadCustomPlaySetting("course=Sample Links;holes=1;players=1", &setting, &error))
                a.SetCustomPlay(setting);
        });
        if (!started) return nullptr;
        VZR::Zorvik2GameModeController& round = made->GetRoundController();
        const int x = 400, y = 300;
        for (int i = 0; i < 6000 && round.GetPhase() != RoundPhase::LineUpShot; ++i) {
            if (round.IsBegun() && i % 20 == 10) VZR::Platform::SendSyntheticMouseButton(0, true, x, y);
            if (round.IsBegun() && i % 20 == 11) VZR::Platform::SendSyntheticMouseButton(0, false, x, y);
            made->RunFrame();
        }
        if (round.GetPhase() != RoundPhase::LineUpShot) return nullptr;
        for (int i = 0; i < 30; ++i) made->RunFrame();
        return made;
    }();
    return app.get();
}

void BM_RoundFrameAtAddress(benchmark::State& state)
{
    Zorvik2GameApplication* app = RoundAtAddress();
    if (app == nullptr) {
        state.SkipWithError("the round did not reach the first address");
        return;
    }
    for (auto _ : state)
        if (!app->RunFrame()) {
            state.SkipWithError("the loop ended");
            break;
        }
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
