// The golfer at address, as people meet him stroke after stroke: a custom round of the sample
// course's first hole, two humans with the two-click meter taking turns with a computer golfer,
// the game stepped as a scripted run and acted on only through input events. At every address
// of a human, once the step-in's fade is over, and again after the mouse wheel changed the club
// on every other stroke, the figure stands in the address loop (or one of its idles) of the club
// in his hands: no clip of the last stroke left playing, fading or held.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/golfer/VZ_Character.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

constexpr int kMaxFrames = 60 * 60 * 6;  // six minutes of game time
constexpr int kSettle = 45;              // frames after the address begins: past the 0.5 s fade
constexpr int kStrokes = 3;              // addresses looked at for each human

class AddressPose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
        ASSERT_TRUE(AppTest::SavePlayer(scratch.Path(), u"Player 1", 0));
        ASSERT_TRUE(AppTest::SavePlayer(scratch.Path(), u"Player 2", 0));
    }
    void TearDown() override { AppTest::StopApplication(app); }

    TestSupport::ScopedTempFolder scratch{"vz-app-address-pose"};
    std::unique_ptr<Zorvik2GameApplication> app;
};

TEST_F(AddressPose, EveryAddressStandsInTheLoopOfTheClubInHand)
{
    bool started = false;
    app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=2;computers=1", 20261217u,
                                      started);
    ASSERT_TRUE(started);
    Zorvik2GameApplication& game = *app;
    Zorvik2GameModeController& round = game.GetRoundController();
    AppTest::Player player(game);
    RoundPhase last = RoundPhase::Count;
    int phaseFrames = 0, wheelTurns = 0, clicks = 0;
    std::map<const VZ_Golfer*, int> addresses;  // by human, the addresses looked at
    const VZ_Golfer* lastGolfer = nullptr;
    std::string faults;
    const auto enough = [&addresses] {
        return addresses.size() == 2 && addresses.begin()->second >= kStrokes && addresses.rbegin()->second >= kStrokes;
    };
    bool drawNext = false, looked = false;
    for (int frame = 0; frame < kMaxFrames && !enough(); ++frame) {
        if (!drawNext) app->SkipNextRender();
        app->RunFrame();
        if (drawNext) {
            // For eyes: the golfer at address with the club the wheel gave him.
            EXPECT_TRUE(AppTest::SaveFrontBuffer(game, "address_pose_after_wheel.png"));
            drawNext = false;
            looked = true;
        }
        if (!round.IsBegun()) continue;
        const RoundPhase phase = round.GetPhase();
        const VZ_Golfer* golfer = round.GetCurrentGolfer();
        if (phase != last || golfer != lastGolfer) {
            phaseFrames = 0;
            last = phase;
            lastGolfer = golfer;
            player.Reset();
        }
        ++phaseFrames;
        if (golfer == nullptr) continue;
        const bool human = golfer->GetType() == VZ_Golfer::kTypeHuman;
        if (phase == RoundPhase::LineUpShot && human) {
            // Stroke by stroke: a look once settled; on every other stroke a turn of the wheel
            // to the next club and another look; then the swing.
            if (phaseFrames == kSettle) {
                ++addresses[golfer];
                const std::string fault = AppTest::AddressPoseFault(*golfer);
                if (!fault.empty())
                    faults += Platform::ToUtf8(golfer->GetName()) + " stroke " +
                              std::to_string(golfer->ShotsTaken + 1) + " at address:" + fault + "\n";
            }
            const bool turnWheel = golfer->ShotsTaken % 2 == 1;
            if (turnWheel && phaseFrames == kSettle + 1) {
                Platform::SendSyntheticMouseWheel(-1);
                ++wheelTurns;
            }
            if (turnWheel && phaseFrames == 2 * kSettle - 3 && !looked) drawNext = true;
            if (turnWheel && phaseFrames == 2 * kSettle) {
                const std::string fault = AppTest::AddressPoseFault(*golfer);
                if (!fault.empty())
                    faults += Platform::ToUtf8(golfer->GetName()) + " stroke " +
                              std::to_string(golfer->ShotsTaken + 1) + " after the wheel:" + fault + "\n";
            }
            if (phaseFrames > 2 * kSettle) player.Swing(*golfer);
        } else if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
                   phase == RoundPhase::ShowCourseOverhead || phase == RoundPhase::EstablishBallPos ||
                   phase == RoundPhase::Reaction) {
            const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
            const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
            const int tick = clicks++ % 20;
            if (tick == 0) Platform::SendSyntheticMouseMotion(x, y, 0, 0);
            if (tick == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (tick == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
        }
    }
    EXPECT_TRUE(enough()) << "each human looked at over " << kStrokes << " addresses";
    EXPECT_GE(wheelTurns, 2);
    EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace VZR
