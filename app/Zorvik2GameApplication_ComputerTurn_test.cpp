// A computer golfer's turn in the running game, on the game clock: two computer golfers on the
// sample course's first hole, the game stepped at fixed frame rates, from the first golfer's
// address to the next golfer's address.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <memory>
#include <string>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"
#include "gameplay/Zorvik2GameMode.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "platform/VZTestFolders.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

struct TurnTimes {
    float turn = -1.0f;    // game seconds from the first address to the next golfer's address
    float moving = -1.0f;  // game seconds the ball moved (strike to rest)
    float waits = 0.0f;    // game seconds of the turn's other phases, the reaction left out
};

// One tee shot of a computer golfer with the game's clock in fixed steps of 1/fps.
TurnTimes PlayComputerTurn(int fps)
{
    TurnTimes times;
    auto scratch = std::make_unique<TestSupport::ScopedTempFolder>("vz-app-computer-turn");
    if (!scratch->IsMade()) return times;
    const std::string folder = scratch->Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    // A scripted run: the same seed plays the same turn at a frame rate every time.
    bool started = false;
    auto app =
        AppTest::StartScriptedRound(folder, "course=Sample Links;holes=1;players=1;computers=1", 20261217u, started);
    EXPECT_TRUE(started);
    if (!started) return times;
    Zorvik2GameModeController& round = app->GetRoundController();
    const auto Frame = [&] {
        app->SkipNextRender();
        app->RunFrame();
    };
    // Start-up made custom play pending; the splash fades out and the round begins.
    for (int i = 0; i < 3000 && !round.IsBegun(); ++i) {
        Frame();
        usleep(500);
    }
    // Both golfers are played by the computer: the turns run without a person's swing. A click
    // ends the course fly-by; the first golfer's line-up starts the clock.
    if (round.IsBegun() && round.GetModeData() != nullptr) {
        for (auto& golfer : round.GetModeData()->Players) golfer->Profile.Personal.Type = VZ_Golfer::kTypeComputer;
        const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
        const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
        for (int i = 0; i < 3000 && round.GetPhase() != RoundPhase::AddressBall; ++i) {
            if (i % 20 == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (i % 20 == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
            Frame();
        }
    }
    EXPECT_EQ(round.GetPhase(), RoundPhase::AddressBall);
    VZ_GameClock::SetFixedStep(1.0f / static_cast<float>(fps));
    const int limit = fps * 200;
    RoundPhase last = round.GetPhase();
    const VZ_Golfer* first = nullptr;
    float addressAt = -1.0f, struckAt = -1.0f, phaseAt = VZ_GameClock::GetTotalTime();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < limit; ++i) {
        Frame();
        const RoundPhase phase = round.GetPhase();
        const float now = VZ_GameClock::GetTotalTime();
        if (phase != last) {
            std::printf("  %2d fps  game %7.3f  wall %7.3f  frame %5d  %s\n", fps, now,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(), i,
                        RoundPhaseName(phase));
            if (phase == RoundPhase::LineUpShot) {
                if (first == nullptr) {
                    first = round.GetCurrentGolfer();
                    addressAt = now;
                } else if (round.GetCurrentGolfer() != first) {
                    times.turn = now - addressAt;
                    break;
                }
            }
            if (phase == RoundPhase::Shot && first != nullptr) struckAt = now;
            if (last == RoundPhase::Shot && struckAt >= 0.0f) times.moving = now - struckAt;
            // The reaction's clip follows the shot's result, which differs from run to run.
            if (first != nullptr && last != RoundPhase::Shot && last != RoundPhase::Reaction)
                times.waits += now - phaseAt;
            phaseAt = now;
            last = phase;
        }
    }
    VZ_GameClock::SetFixedStep(0.0f);
    AppTest::StopApplication(app);
    return times;
}

// The turn's own waits (the address, the thinking, the swing to its impact, the view of the
// ball at rest, the hand-over to the next golfer) take the same game time at 8 and 15 frames a
// second as at 60, give or take the frames the round steps one at a time (the thinking's four
// and each phase's first): ten frames at the lower rate. The ball's own flight and roll keep the
// game's pace too (each frame rate plays its own shot, the random draws falling differently, the
// same shot at that rate in every run).
TEST(ComputerTurnInGame, TakesNoMoreGameTimeAtEightFramesASecondThanAtSixty)
{
    const TurnTimes at60 = PlayComputerTurn(60);
    ASSERT_GT(at60.turn, 0.0f);
    ASSERT_GT(at60.moving, 0.0f);
    for (const int fps : {15, 8}) {
        const TurnTimes t = PlayComputerTurn(fps);
        std::printf("at %d frames a second: turn %.3f, ball %.3f, waits %.3f; at 60: %.3f, %.3f, %.3f\n", fps, t.turn,
                    t.moving, t.waits, at60.turn, at60.moving, at60.waits);
        ASSERT_GT(t.turn, 0.0f) << fps;
        EXPECT_LE(t.waits, at60.waits + 10.0f / static_cast<float>(fps)) << fps;
        EXPECT_LT(t.moving, 2.0f * at60.moving) << fps;
    }
}

}  // namespace
}  // namespace VZR
