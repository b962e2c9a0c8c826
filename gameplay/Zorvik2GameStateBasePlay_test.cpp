// The play states: a custom-play round started on the sample course, driven and left; the
// error exit for a missing course and for quick play without a qualifying course.
#include "gameplay/Zorvik2GameStateBasePlay.h"

#include <gtest/gtest.h>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "physics/golf/VZ_Pin.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"

namespace VZR {
namespace {


using PlayStates = RoundTest::PlayStateTest;
constexpr auto SetPath = RoundTest::SetCoursePath;

TEST_F(PlayStates, CustomPlayStartsDrivesAndLeavesTheRound)
{
    Zorvik2GameStateTarvenn state(host);
    VZ_TarvennData& d = state.GetData();
    SetPath(d, VZ_SAMPLE_COURSE);
    d.SelectedHoles = {2};
    d.ComputerPlayers.resize(1);
    d.ComputerPlayersEnabled = 1;
    d.Flags |= VZ_BaseGameModeData::kFlagComputerPlayers;
    state.Enter(nullptr);
    ASSERT_TRUE(state.IsRoundRunning());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 2);
    EXPECT_NE(VZ_PlayLayer::GetWorld(), nullptr);
    for (int i = 0; i < 10; ++i) state.Update(0.1f);
    EXPECT_FALSE(d.Players.empty());
    state.Exit();
    EXPECT_FALSE(state.IsRoundRunning());
    EXPECT_EQ(host.resets, 1);
    EXPECT_TRUE(d.Players.empty());
}

TEST_F(PlayStates, AMissingCourseEndsInErrorWithFile)
{
    Zorvik2GameStateTarvenn state(host);
    SetPath(state.GetData(), host.fixture.Path("Nowhere.VJP"));
    state.Enter(nullptr);
    EXPECT_FALSE(state.IsRoundRunning());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].first, Zorvik2GameStateBasePlay::kErrorWithFileText);
    EXPECT_EQ(host.messages[0].second, Zorvik2GameStateBasePlay::kErrorTitle);
    ASSERT_EQ(host.exits.size(), 1u);
    EXPECT_EQ(host.exits[0], RoundExit::MainMenu);
}

TEST_F(PlayStates, QuickPlayWithoutAQualifyingCourseEndsInErrorWithFile)
{
    // An empty folder, then one whose only course has three holes.
    for (const std::u16string& folder : {host.fixture.WidePath("empty"), Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses")}) {
        host.messages.clear();
        host.dataFolder = folder;
        Zorvik2GameStateQuickPlay state(host);
        state.Enter(nullptr);
        EXPECT_FALSE(state.IsRoundRunning());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].first, Zorvik2GameStateBasePlay::kErrorWithFileText);
        EXPECT_EQ(host.loads, 0);
    }
}

} // namespace
} // namespace VZR
