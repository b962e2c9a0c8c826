// The running game at the first golfer's address on the sample course's first tee, for the
// benchmarks of a round's frame (header only: every bench/*.cpp is a program of its own).
//
// The game starts as the program does over the built game folder (linked into a scratch folder
// with a private registry), with the custom round as VZ_CUSTOM_PLAY sets it; a click skips the
// fly-by as a player's does.
#pragma once

#include <memory>
#include <string>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"

namespace VZR::Bench {

// The game at the first golfer's address, made once for the program; null when it cannot start.
inline Zorvik2GameApplication* RoundAtAddress()
{
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-round");
    static std::unique_ptr<Zorvik2GameApplication> app = []() -> std::unique_ptr<Zorvik2GameApplication> {
        if (!scratch.IsMade()) return nullptr;
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        bool started = false;
        auto made = AppTest::StartApplication(scratch.Path(), started, [](Zorvik2GameApplication& a) {
            VZ_CustomPlaySetting setting;
            std::string error;
            if (ReadCustomPlaySetting("course=Sample Links;holes=1;players=1", &setting, &error))
                a.SetCustomPlay(setting);
        });
        if (!started) return nullptr;
        Zorvik2GameModeController& round = made->GetRoundController();
        const int x = 400, y = 300;
        for (int i = 0; i < 6000 && round.GetPhase() != RoundPhase::LineUpShot; ++i) {
            if (round.IsBegun() && i % 20 == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (round.IsBegun() && i % 20 == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
            made->RunFrame();
        }
        if (round.GetPhase() != RoundPhase::LineUpShot) return nullptr;
        for (int i = 0; i < 30; ++i) made->RunFrame();
        return made;
    }();
    return app.get();
}

} // namespace VZR::Bench
