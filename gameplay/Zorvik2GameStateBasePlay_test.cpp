// The play states: a custom-play round started on the sample course, driven and left; the
// error exit for a missing course and for quick play without a qualifying course; a saved
// game resumed, and refused when it cannot be played on.
#include "gameplay/Zorvik2GameStateBasePlay.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "foundation/VZ_PathUtils.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/VZ_PlayStateTestSupport.h"
#include "gameplay/VZ_RoundTestSupport.h"
#include "gameplay/VZ_SavedGame.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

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
    // The loading screen over the course load and the round's set-up, gone once it has begun.
    EXPECT_EQ(host.shows, 1);
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(host.loading.GetStageDepth(), 0u);
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 2);
    EXPECT_NE(VZ_PlayLayer::GetWorld(), nullptr);
    // Named only by path, the round still knows which course it plays: a save names it.
    EXPECT_EQ(d.CourseID, VZ_Course2::ReadCourseID(d.CoursePath));
    EXPECT_FALSE(d.CourseID.IsNull());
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

// The round's statistics cannot reach the player file at its end (here the disk is full): the
// player is told that they are lost. With room again nothing is said and the file takes them.
TEST_F(PlayStates, StatisticsThatCannotReachThePlayerFileAreSaidAtTheRoundsEnd)
{
    // The game's folder in the scratch folder, its players folder holding Ann's file.
    const std::u16string working = GetWorkingFolderPath();
    SetWorkingFolderPath(host.fixture.WidePath("").c_str());
    struct Restore {
        std::u16string folder;
        ~Restore() { SetWorkingFolderPath(folder.c_str()); }
    } restore{working};
    std::filesystem::create_directories(host.fixture.Path("Sys/Players"));
    const std::string file = host.fixture.Path("Sys/Players/Ann.PLR");
    VZ_PlayerProfile ann;
    Platform::WideCopy(ann.Personal.Name, 16, u"Ann");
    const std::u16string annPath = MakeDataPath(u"Sys\\Players\\Ann.PLR");
    Platform::WideCopy(ann.FilePath, MAX_PATH, annPath.c_str());
    ASSERT_TRUE(ann.Save());
    ASSERT_TRUE(std::filesystem::exists(file));
    Zorvik2GameStateTarvenn state(host);
    VZ_TarvennData& d = state.GetData();
    for (const bool full : {true, false}) {
        SetPath(d, VZ_SAMPLE_COURSE);
        d.SelectedHoles = {1};
        d.ProfilePaths = {annPath};
        host.messages.clear();
        state.Enter(nullptr);
        ASSERT_TRUE(state.IsRoundRunning());
        ASSERT_EQ(d.Players.size(), 1u);
        for (int i = 0; i < 3; ++i) state.Update(0.1f);
        const auto before = std::filesystem::last_write_time(file);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (full) {
            rlimit tiny = old;
            tiny.rlim_cur = 16;  // the disk fills after 16 bytes
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        }
        state.Exit();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        if (full) {
            EXPECT_EQ(host.messages, (std::vector<std::pair<int, int>>{{Zorvik2GameStateBasePlay::kPlayersUnsavedText,
                                                                        Zorvik2GameStateBasePlay::kErrorTitle}}));
            EXPECT_EQ(std::filesystem::last_write_time(file), before);
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_NE(std::filesystem::last_write_time(file), before);
        }
        EXPECT_FALSE(d.ProfilesUnsaved);
    }
}

// A missing course, or a first hole the course lacks (the round would play on no hole).
TEST_F(PlayStates, AMissingCourseOrHoleEndsInErrorWithFile)
{
    const struct {
        std::string course;
        std::vector<int> holes;
    } cases[] = {{host.fixture.Path("Nowhere.VJP"), {1}}, {VZ_SAMPLE_COURSE, {27, 1}}};
    for (const auto& c : cases) {
        host.messages.clear();
        host.exits.clear();
        Zorvik2GameStateTarvenn state(host);
        SetPath(state.GetData(), c.course);
        state.GetData().SelectedHoles = c.holes;
        state.Enter(nullptr);
        EXPECT_FALSE(state.IsRoundRunning()) << c.course;
        ASSERT_EQ(host.messages.size(), 1u) << c.course;
        EXPECT_EQ(host.messages[0].first, Zorvik2GameStateBasePlay::kErrorWithFileText);
        EXPECT_EQ(host.messages[0].second, Zorvik2GameStateBasePlay::kErrorTitle);
        ASSERT_EQ(host.exits.size(), 1u) << c.course;
        EXPECT_EQ(host.exits[0], RoundExit::MainMenu);
        EXPECT_EQ(host.hides, host.shows) << "the loading screen goes before the main menu";
        EXPECT_EQ(host.loading.GetStageDepth(), 0u);
        state.Exit();
    }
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
    // An empty folder, then one whose only course has three holes (and its practice ranges).
    std::filesystem::create_directories(host.fixture.Path("three"));
    std::filesystem::create_symlink(std::string(VZ_GAME_DIR) + "/Courses/Sample Links.VJP",
                                    host.fixture.Path("three/Sample Links.VJP"));
    for (const std::u16string& folder : {host.fixture.WidePath("empty"), host.fixture.WidePath("three")}) {
        host.messages.clear();
        host.dataFolder = folder;
        Zorvik2GameStateQuickPlay state(host);
        state.Enter(nullptr);
        EXPECT_FALSE(state.IsRoundRunning());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].first, Zorvik2GameStateBasePlay::kErrorWithFileText);
        EXPECT_EQ(host.loads, 0);
    }
    // The loading screen showed while the folders were searched, and went with the error.
    EXPECT_EQ(host.shows, 2);
    EXPECT_EQ(host.hides, 2);
}

// A play state resuming a saved game (the front end hands it the document), with the
// application's courses folder.
class ResumingState : public Zorvik2GameStateTarvenn {
public:
    explicit ResumingState(IVZ_PlayHost& host)
        : Zorvik2GameStateTarvenn(host), m_sFolder(VZ_Course2::GetCoursesFolder())
    {
        VZ_Course2::SetCoursesFolder(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses").c_str());
    }
    ~ResumingState() override { VZ_Course2::SetCoursesFolder(m_sFolder.c_str()); }
    bool ResumeFrom(const TiXmlElement* root) { return LoadRoundFromDocument(GetData(), m_xResumeMode, root); }

private:
    std::u16string m_sFolder;
    Zorvik2GameModeTarvenn m_xResumeMode;
};

TiXmlDocument SavedGameOnTheSampleCourse(int holeToPlay)
{
    VZ_TarvennData saved;
    SetPath(saved, VZ_SAMPLE_COURSE);
    saved.CourseID = VZ_Course2::ReadCourseID(saved.CoursePath);
    saved.SelectedHoles = {1, 2, 3};
    for (int id : {1, 2}) {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
        g->LocalID = id;
        saved.AddGolfer(std::move(g));
    }
    saved.OrderOfPlay = {saved.FindGolferByLocalId(2), saved.FindGolferByLocalId(1)};
    VZ_SavedRoundState state;
    state.bHasHole = true;
    state.iHoleToPlay = holeToPlay;
    TiXmlDocument doc;
    BuildRoundTemplate(saved, state, &doc);
    return doc;
}

TEST_F(PlayStates, ASavedGameResumesOnItsHoleWithItsGolfersAndOrder)
{
    TiXmlDocument doc = SavedGameOnTheSampleCourse(2);
    ResumingState state(host);
    ASSERT_TRUE(state.ResumeFrom(doc.RootElement()));
    EXPECT_TRUE(state.IsRoundRunning());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.course.GetCurrentHole()->m_iNumber, 2);
    const VZ_TarvennData& d = state.GetData();
    EXPECT_EQ(d.SelectedHoles, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(d.OrderOfPlay.size(), 2u);
    EXPECT_EQ(d.OrderOfPlay[0]->LocalID, 2);
    EXPECT_EQ(d.GameMode, 2);
    state.Exit();
}

void SetText(TiXmlElement* root, const char* element, const char* text)
{
    TiXmlElement* e = root->FirstChildElement(element);
    e->Clear();
    e->LinkEndChild(new TiXmlText(text));
}

// Files a resumed round cannot be played from (another course, no hole to play, holes the
// course lacks or that leave the round without an end, no golfer that can be made): "Error
// With File", then the main menu, and no round. Each of them, resumed, once played on a hole
// of no course or waited for ever at its first address.
TEST_F(PlayStates, ASavedGameThatCannotBePlayedOnEndsInErrorWithFile)
{
    const std::function<void(TiXmlElement*)> damages[] = {
        [](TiXmlElement* root) {
            VZ_UniqueID other;
            other.Generate();
            root->FirstChildElement("Course")->SetAttribute("UID", other.ToString());
        },
        [](TiXmlElement* root) { root->RemoveChild(root->FirstChildElement("HoleToPlay")); },
        [](TiXmlElement* root) { root->FirstChildElement("HoleSel")->Clear(); },
        [](TiXmlElement* root) { root->RemoveChild(root->FirstChildElement("HoleSel")); },
        [](TiXmlElement* root) { SetText(root, "HoleSel", "1,3,"); },
        [](TiXmlElement* root) { SetText(root, "HoleSel", "2,3,12,"); },
        [](TiXmlElement* root) {
            SetText(root, "HoleSel", "1,2,3,99,");
            SetText(root, "HoleToPlay", "99");
        },
        [](TiXmlElement* root) {
            SetText(root, "HoleSel", "0,1,");
            SetText(root, "HoleToPlay", "0");
        },
        [](TiXmlElement* root) {
            for (TiXmlElement* p = root->FirstChildElement("Player"); p; p = p->NextSiblingElement("Player"))
                p->SetAttribute("Type", VZ_Golfer::kTypeHuman);  // with no player file
        },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        host.messages.clear();
        host.exits.clear();
        TiXmlDocument doc = SavedGameOnTheSampleCourse(2);
        damages[i](doc.RootElement());
        ResumingState state(host);
        EXPECT_FALSE(state.ResumeFrom(doc.RootElement()));
        EXPECT_FALSE(state.IsRoundRunning());
        EXPECT_EQ(host.messages, (std::vector<std::pair<int, int>>{{Zorvik2GameStateBasePlay::kErrorWithFileText,
                                                                    Zorvik2GameStateBasePlay::kErrorTitle}}));
        EXPECT_EQ(host.exits, std::vector<RoundExit>{RoundExit::MainMenu});
        state.Exit();
    }
}

}  // namespace
}  // namespace VZR
