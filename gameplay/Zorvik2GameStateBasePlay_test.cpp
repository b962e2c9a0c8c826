// The play states: a custom-play round started on the sample course, driven and left; the
// error exit for a missing course and for quick play without a qualifying course.
#include "gameplay/Zorvik2GameStateBasePlay.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "physics/golf/VZ_Pin.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {
namespace {

class TestHost : public IVZ_PlayHost {
public:
    bool VLoadCourse(const WCHAR* pszName) override
    {
        ++loads;
        return course.LoadFile(pszName, COURSE_KIND_EDITOR, false) == CourseLoadResult::Ok;
    }
    VZ_Course2* VGetCourse() override { return &course; }
    void VResetCourse() override { ++resets; }
    Zorvik2GameModeController& VGetController() override { return controller; }
    std::unique_ptr<IVZ_RoundWorld> VMakeWorld(VZ_BaseGameModeData& xData) override
    {
        return std::make_unique<VZ_CourseRoundWorld>(course, xData);
    }
    IVZ_RoundView* VGetView() override { return &view; }
    VZ_UI_BaseLoadingDlg* VShowLoading() override
    {
        ++shows;
        return &loading;
    }
    void VHideLoading() override { hides += shows > hides ? 1 : 0; }
    void VShowMessage(int iText, int iTitle) override { messages.push_back({iText, iTitle}); }
    void VLeaveFor(RoundExit e) override { exits.push_back(e); }
    std::u16string VGetDataFolder() override { return dataFolder; }
    std::u16string VGetDefaultPlayer() override { return {}; }

    CourseTest::CourseFixture fixture;
    VZ_Course2 course;
    Zorvik2GameModeController controller;
    RoundTest::ScriptView view;
    std::u16string dataFolder;
    VZ_UI_BaseLoadingDlg loading{0.0f, 0.0f, 0.5f, 0.5f, u"Loading", 0};
    int loads = 0, resets = 0, shows = 0, hides = 0;
    std::vector<std::pair<int, int>> messages;
    std::vector<RoundExit> exits;
};

class PlayStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::u16string sObjects = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objs.QXV");
        VZ_Cup::SetSharedModel(models.GetFromArchive(sObjects.c_str(), u"UnitCup.VQ2", 0));
        VZ_Pin::SetSharedModel(models.GetFromArchive(sObjects.c_str(), u"PIN.VQ2", 0));
    }
    void TearDown() override
    {
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }
    VZ_ModelManager models;
    TestHost host;
};

void SetPath(VZ_BaseGameModeData& d, const std::string& path)
{
    const std::u16string w = Platform::ToUtf16(path);
    std::copy(w.begin(), w.end(), d.CoursePath);
    d.CoursePath[w.size()] = 0;
}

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
    // The loading screen over the course load and the round's set-up, gone once it has begun.
    EXPECT_EQ(host.shows, 1);
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(host.loading.GetStageDepth(), 0u);
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 2);
    EXPECT_NE(VZ_PlayLayer::GetWorld(), nullptr);
    for (int i = 0; i < 10; ++i) state.Update(0.1f);
    EXPECT_FALSE(d.Players.empty());
    state.Exit();
    EXPECT_FALSE(state.IsRoundRunning());
    EXPECT_EQ(host.resets, 1);
    EXPECT_TRUE(d.Players.empty());
    // A later entry that fails leaves its exit nothing of the earlier round to end.
    SetPath(d, host.fixture.Path("Nowhere.VJP"));
    state.Enter(nullptr);
    EXPECT_FALSE(state.IsRoundRunning());
    state.Exit();
    EXPECT_EQ(host.resets, 2);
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
    EXPECT_EQ(host.hides, host.shows) << "the loading screen goes before the main menu";
    EXPECT_EQ(host.loading.GetStageDepth(), 0u);
}

// A saved round handed over by the menus is used on the next entry, once; one whose set-up
// cannot be read ends in the error exit before anything loads.
TEST_F(PlayStates, ASavedGameIsUsedOnceAndAnUnreadableOneEndsInErrorWithFile)
{
    Zorvik2GameStateTarvenn state(host);
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse("<Template Version=\"1\" GameMode=\"2\"><HoleToPlay>2</HoleToPlay></Template>");
    ASSERT_FALSE(document->Error());
    IVZ_SavedGameReceiver& receiver = state;
    receiver.VSetSavedGame(std::move(document));
    EXPECT_TRUE(state.HasSavedGame());
    state.Enter(nullptr);
    EXPECT_FALSE(state.HasSavedGame());
    EXPECT_FALSE(state.IsRoundRunning());
    EXPECT_EQ(host.loads, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].first, Zorvik2GameStateBasePlay::kErrorWithFileText);
    ASSERT_EQ(host.exits.size(), 1u);
    EXPECT_EQ(host.exits[0], RoundExit::MainMenu);
    EXPECT_EQ(host.hides, host.shows);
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
