// A click on the golfer at a frame a second, as a loaded machine draws: the sample course's
// first hole, "Player 1" with the horizontal mouse swing or the two-click meter started on the
// release, the game stepped as a scripted run of slow frames (each of many steps of the game
// clock) and drawn at the address. The golfer's idles move him about
// while he waits; a frame can take him away from where the last frame showed him. The player
// clicks (the button down and up within one frame) on the golfer's waist as the frame on the
// screen shows it, in a frame after which the golfer no longer stands there: the click takes
// the club all the same.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/camera/VZ_Camera.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

constexpr int kMaxSeconds = 90;  // of game time, to the address and through its idles

// Whether the camera's ray through the point meets the golfer's box as it stands now.
bool OverGolferNow(const VZ_Character& figure, int x, int y)
{
    VZ_Vector3 origin, direction;
    VZ_Camera::GetCurrent()->ScreenToWorldRay(static_cast<float>(x), static_cast<float>(y), &origin, &direction);
    return figure.IsHitByRay(origin, direction);
}

struct Case {
    int steps;      // of the game clock, a 60th of a second each, in a frame
    int swingType;  // 2: the horizontal mouse swing; 1: two clicks, started on the release
};

class SlowClick : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { AppTest::StopApplication(app); }

    TestSupport::ScopedTempFolder scratch{"vz-app-slow-click"};
    std::unique_ptr<Zorvik2GameApplication> app;
};

TEST_P(SlowClick, AClickOnTheGolferAsShownTakesTheClub)
{
    const int steps = GetParam().steps, swingType = GetParam().swingType;
    ASSERT_TRUE(scratch.IsMade());
    AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
    ASSERT_TRUE(AppTest::SavePlayerOne(scratch.Path(), swingType));
    bool started = false;
    app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=1", 20261218u, started);
    ASSERT_TRUE(started);
    app->SetScriptedFrameSteps(static_cast<UINT>(steps));
    Zorvik2GameModeController& round = app->GetRoundController();
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 8);
    const int frames = kMaxSeconds * Zorvik2GameApplication::kScriptFramesPerSecond / steps;
    int tick = 0, addressFrames = 0, x = -1, y = -1;
    bool clicked = false, took = false;
    for (int frame = 0; frame < frames; ++frame) {
        const VZ_Golfer* golfer = round.IsBegun() ? round.GetCurrentGolfer() : nullptr;
        const bool address = golfer != nullptr && round.GetPhase() == RoundPhase::LineUpShot;
        if (!address) {
            // Sky clicks move the round on through its fly-bys.
            const int t = tick++ % 4;
            if (t == 0) Platform::SendSyntheticMouseMotion(cx, cy, 0, 0);
            if (t == 1) Platform::SendSyntheticMouseButton(0, true, cx, cy);
            if (t == 2) Platform::SendSyntheticMouseButton(0, false, cx, cy);
            app->SkipNextRender();
            app->RunFrame();
            continue;
        }
        // Where the frame now on the screen shows the golfer's waist; the next frame is drawn.
        const VZ_Character* figure = VZ_Character::Of(*golfer);
        ASSERT_NE(figure, nullptr);
        const int shownX = x, shownY = y;
        ASSERT_TRUE(AppTest::WaistOnScreen(*golfer, &x, &y));
        // Once the golfer has stood a moment, the first frame that took him from the place the
        // screen showed him: the click made on that place before this frame's update reads it.
        if (++addressFrames > 2 && shownX >= 0 && !OverGolferNow(*figure, shownX, shownY)) {
            Platform::SendSyntheticMouseMotion(shownX, shownY, 0, 0);
            Platform::SendSyntheticMouseButton(0, true, shownX, shownY);
            Platform::SendSyntheticMouseButton(0, false, shownX, shownY);
            clicked = true;
        }
        app->RunFrame();
        if (clicked) {
            auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD());
            const VZ_ShotMeter* meter = hud != nullptr ? &hud->GetMeter() : nullptr;
            took =
                meter != nullptr && (swingType >= 2 ? meter->IsMouseSwing() : meter->GetState() != VZ_ShotMeter::kIdle);
            break;
        }
    }
    ASSERT_TRUE(clicked) << "the golfer never left the place a frame showed him";
    EXPECT_TRUE(took) << "a click on the golfer as the screen showed him did not take the club, at " << steps
                      << " steps a frame, swing type " << swingType;
}

INSTANTIATE_TEST_SUITE_P(OneFrameASecond, SlowClick, ::testing::Values(Case{60, 2}, Case{60, 1}));

}  // namespace
}  // namespace VZR
