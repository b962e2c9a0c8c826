// The scripted run's input clock follows the script alone: the loading screen's frames, as many
// as the machine's speed gives a load, neither move it nor shift the whole milliseconds of the
// frames after them, so a swing's clicks keep their times whatever the load drew before.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "menus/VZ_UI_LoadingScreen.h"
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

}  // namespace
}  // namespace VZR
