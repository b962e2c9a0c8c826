// The scripted run's input clock follows the script alone: the loading screen's frames, as many
// as the machine's speed gives a load, neither move it nor shift the whole milliseconds of the
// frames after them, so a swing's clicks keep their times whatever the load drew before. And a
// player's swing at one or two frames a second strikes as it does at sixty.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "play/hud/VZ_HUD.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformInput.h"

namespace VZR {
namespace {

TEST(ScriptedClock, TheLoadingScreensFramesLeaveTheInputClockAlone)
{
    TestSupport::ScopedTempFolder scratch("vz-app-scripted-clock");
    ASSERT_TRUE(scratch.IsMade());
    AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
    bool started = false;
    auto app = AppTest::StartApplication(scratch.Path(), started,
                                         [](Zorvik2GameApplication& a) { a.SetScriptedRun(20261217u); });
    ASSERT_TRUE(started);
    auto frames = [&app](int n) {
        for (int i = 0; i < n; ++i) {
            app->SkipNextRender();
            app->RunFrame();
        }
    };
    frames(3);

    // A swing's start and its click 22 frames later (366 or 367 ms, by where the count stands
    // among the three frames of each 50 ms), after loads that drew 1 to 5 frames. Each row runs
    // 27 frames, 450 ms: without the loads, every row would start where the first did.
    constexpr int kClickAfter = 22, kRow = 27;
    std::vector<DWORD> intervals;
    for (const int loadFrames : {1, 2, 3, 5}) {
        const DWORD before = Platform::GetInputTime();
        ASSERT_NE(app->VShowLoading(), nullptr);  // the screen appears: one frame
        for (int i = 1; i < loadFrames; ++i) app->GetLoadingScreen()->ShowNow();
        app->VHideLoading();
        EXPECT_EQ(Platform::GetInputTime(), before) << loadFrames << " frames of the loading screen";

        const DWORD start = Platform::GetInputTime();
        frames(kClickAfter);
        intervals.push_back(Platform::GetInputTime() - start);
        frames(kRow - kClickAfter);
        EXPECT_EQ(Platform::GetInputTime() - start, 450u) << loadFrames << " frames of the loading screen";
        EXPECT_EQ(intervals.back(), intervals.front()) << loadFrames << " frames of the loading screen";
    }
    AppTest::StopApplication(app);
}

// The human's tee shot as the meter took it.
struct TeeShot {
    bool struck = false;
    int mark = -1, sweetSpot = -1, powerAt = -1, accuracyAt = -1;
    float power = 0.0f, spin = 0.0f;
    int swingFrames = 0;  // frames from the swing's start to the strike
};

bool operator==(const TeeShot& a, const TeeShot& b)
{
    return a.struck == b.struck && a.powerAt == b.powerAt && a.accuracyAt == b.accuracyAt &&
           std::memcmp(&a.power, &b.power, sizeof a.power) == 0 && std::memcmp(&a.spin, &b.spin, sizeof a.spin) == 0;
}

void PrintTo(const TeeShot& s, std::ostream* out)
{
    char text[200];
    std::snprintf(text, sizeof text, "power at %d (mark %d) %.6f, accuracy at %d (sweet spot %d) spin %.6f", s.powerAt,
                  s.mark, s.power, s.accuracyAt, s.sweetSpot, s.spin);
    *out << text << (s.struck ? "" : " (not struck)");
}

// A scripted round of the first hole for one human with the two-click meter: the fly-bys clicked
// through, the tee shot swung by the test's player. From the swing's start to the strike each
// frame runs the next number of steps (1/60 s each) of swingSteps, in turn; every other frame
// one.
TeeShot PlayTeeShot(const std::vector<UINT>& swingSteps)
{
    TeeShot shot;
    TestSupport::ScopedTempFolder scratch("vz-app-slow-swing");
    if (!scratch.IsMade()) return shot;
    AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys"});
    if (!AppTest::SavePlayerOne(scratch.Path(), 0)) return shot;
    bool started = false;
    auto app = AppTest::StartScriptedRound(scratch.Path(), "course=Sample Links;holes=1;players=1;computers=0",
                                           20261217u, started);
    if (!started) return shot;
    Zorvik2GameModeController& round = app->GetRoundController();
    AppTest::Player player(*app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    size_t next = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD());
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
            phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) player.Click(cx, cy, true);
            if (frame % 20 == 11) player.Click(cx, cy, false);
        } else if (AppTest::HumanAtAddress(*app) && hud != nullptr) {
            const VZ_ShotMeter& meter = hud->GetMeter();
            shot.mark = VZ_ShotMeter::kPowerTop + static_cast<int>(205.0f * (1.0f - meter.GetGuidePower()));
            shot.sweetSpot = VZ_ShotMeter::kPowerBottom - meter.GetSweetSpotWidth() / 2;
            player.Swing(*round.GetCurrentGolfer());
        }
        const bool swinging =
            phase == RoundPhase::LineUpShot && hud != nullptr && hud->GetMeter().GetState() != VZ_ShotMeter::kIdle;
        shot.swingFrames += swinging ? 1 : 0;
        app->SetScriptedFrameSteps(swinging && !swingSteps.empty() ? swingSteps[next++ % swingSteps.size()] : 1);
        app->SkipNextRender();
        app->RunFrame();
        if (round.IsBegun() && round.GetPhase() == RoundPhase::Shot && hud != nullptr) {
            const VZ_ShotMeter& meter = hud->GetMeter();
            shot.struck = true;
            shot.powerAt = meter.GetPowerPosition();
            shot.accuracyAt = meter.GetAccuracyPosition();
            shot.power = meter.GetPower();
            shot.spin = meter.GetSpin();
            break;
        }
    }
    AppTest::StopApplication(app);
    return shot;
}

// The test's player clicks at the moments the meter reaches the guide's mark and the sweet
// spot, whatever the frames: at sixty frames a second, and at one or two of uneven length, the
// swing takes the same power and accuracy, to the bit. (Where the ball goes from there is the
// launch rule's, which draws on the program's random sequence.)
TEST(ScriptedClock, ASwingAtOneOrTwoFramesASecondStrikesAsAtSixty)
{
    const TeeShot quick = PlayTeeShot({});
    ASSERT_TRUE(quick.struck);
    EXPECT_NEAR(quick.powerAt, quick.mark, 1) << testing::PrintToString(quick);
    EXPECT_NEAR(quick.accuracyAt, quick.sweetSpot, 1) << testing::PrintToString(quick);
    const TeeShot slow = PlayTeeShot({30, 47, 60, 33, 52, 41, 58, 36});
    EXPECT_EQ(slow, quick);
    EXPECT_LT(slow.swingFrames * 10, quick.swingFrames) << "the slow swing ran in far fewer frames";
}

}  // namespace
}  // namespace VZR
