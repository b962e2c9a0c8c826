// The running game at the first golfer's address on the sample course's first tee, for the
// benchmarks of a round's frame (header only: every bench/*.cpp is a program of its own).
//
// The game starts as the program does over the built game folder (linked into a scratch folder
// with a private registry and log, English chosen), with the custom round as VZ_CUSTOM_PLAY sets it; a click skips the
// fly-by as a player's does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchGameFolder.h"
#include "frontend/VZ_DeviceSettingsStore.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"

namespace VZR::Bench {

// The device the next start makes: full screen with a back buffer of that size.
inline void WriteFullScreenSettings(int width, int height)
{
    Platform::VZDeviceSettings settings;
    D3DPRESENT_PARAMETERS& pp = settings.pp;
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = FALSE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    WriteD3DDeviceSettings(settings);
}

// The game started in the folder (the built game folder linked into it) with the custom round
// customPlay names, and played to the first golfer's address; beforeStart runs on the made
// application before its start-up, after the headless test settings (it may undo them). Null
// when it did not get there.
inline std::unique_ptr<Zorvik2GameApplication>
StartRoundAtAddress(const std::string& folder, const std::function<void(Zorvik2GameApplication&)>& beforeStart = {},
                    const char* customPlay = "course=Sample Links;holes=1;players=1")
{
    bool started = false;
    auto made = AppTest::StartApplication(folder, started, [&](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        if (ReadCustomPlaySetting(customPlay, &setting, &error)) a.SetCustomPlay(setting);
        if (beforeStart) beforeStart(a);
    });
    if (!started) {
        AppTest::StopApplication(made);
        return nullptr;
    }
    Zorvik2GameModeController& round = made->GetRoundController();
    const int x = 400, y = 300;
    for (int i = 0; i < 6000 && round.GetPhase() != RoundPhase::LineUpShot; ++i) {
        if (round.IsBegun() && i % 20 == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
        if (round.IsBegun() && i % 20 == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
        if (!made->RunFrame()) break;
    }
    if (round.GetPhase() != RoundPhase::LineUpShot) {
        AppTest::StopApplication(made);
        return nullptr;
    }
    for (int i = 0; i < 30; ++i) made->RunFrame();
    return made;
}

// The game at the first golfer's address, made once for the program; null when it cannot start.
inline Zorvik2GameApplication* RoundAtAddress()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-round");
    // Shut down in order when the program ends, as the game does: deleted without that, the
    // round's view would outlive the world its walker stands in.
    struct Running {
        std::unique_ptr<Zorvik2GameApplication> app;
        ~Running() { AppTest::StopApplication(app); }
    };
    static Running running{[]() -> std::unique_ptr<Zorvik2GameApplication> {
        if (!scratch.IsMade() || !LinkGameFolder(VZ_GAME_DIR, scratch.Path())) return nullptr;
        return StartRoundAtAddress(scratch.Path());
    }()};
    return running.app.get();
}

}  // namespace VZR::Bench
