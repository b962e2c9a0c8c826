// A person at the screen, scripted: the game started as a scripted run, acted on only through
// input events at the platform boundary, sent from the frames' message pump (so they reach
// start-up's and the round's modal questions too).
// - A new user's first run, end to end, on fresh settings (no language stored, no player file):
//   English picked at the first run's question, then "Play" and "Custom Play" on the main menu;
//   the sample course with holes 1 and 2; a player created in the player editor (a typed name,
//   its four pages) and taken into the round with a computer player; stroke play and the
//   default conditions; the loading screen; clicks through the fly-bys until the new player
//   stands at address under the HUD. The same person again, on fresh settings, with one frame
//   in 240 drawn: every step is done in the same frame as before.
// - A longest-drive challenge from "Challenges": its first line-up offers the hole choice with
//   only the holes the challenge allows; the hole picked is played.
// - A quick round's save picked in Load's requester resumes on its hole.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/VZ_SavedGame.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_MainMenuItemList.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/VZ_SavedGameLoader.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/players/VZ_UI_PlayerPersonalInfo.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "menus/setup/VZ_UI_SelectHole.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZHeadlessScreen.h"
#include "platform/framework/VZFramework.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "play/hud/VZ_HUD.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::ClickThroughToAddress;
using AppTest::FileRequester;
using AppTest::FirstRow;
using AppTest::HumanAtAddress;
using AppTest::Person;
using AppTest::ScreenSpot;

constexpr uint32_t kSeed = 20261215u;
constexpr int kMaxFrames = 60 * 60 * 3;  // three minutes of game time
// One frame in eight is drawn, and every frame the person looks at: what the person reads and
// clicks stands in the interface's items, and a scripted run's game clock steps the same
// whether a frame is drawn or not.
constexpr int kDrawEvery = 8;
constexpr int kDrawSeldom = 240;  // the new user's run again, drawn far less

// A state's screen with that page number, shown and settled.
VZ_BaseMenuScreen* ScreenOn(Zorvik2GameApplication& app, BaseGameState* state, int page)
{
    Zorvik2GameStateMachine& machine = app.GetStateMachine();
    auto* menu = dynamic_cast<Zorvik2GameStateBaseMenuScreen*>(state);
    if (menu == nullptr || machine.GetTopState() != state || machine.IsFading() || menu->GetScreen() == nullptr)
        return nullptr;
    return menu->GetScreen()->m_iPageNumber == page ? menu->GetScreen() : nullptr;
}

const VZ_UI_GameOptionsDlg* LanguageQuestion()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    const auto* dialog = modal.empty() ? nullptr : dynamic_cast<const VZ_UI_GameOptionsDlg*>(modal.front());
    return dialog != nullptr && dialog->IsLanguageOnly() ? dialog : nullptr;
}

// The loading screen as a person saw it: the front buffer kept once the bar passed 40 %.
struct LoadingWatch {
    static inline VZ_FrameHook s_overlay = nullptr;
    static inline int s_highest = -1;
    static inline bool s_saved = false;
    static inline bool s_keep = true;  // the frame is kept for eyes
    static void Hook()
    {
        if (s_overlay) s_overlay();
        VZ_UI_LoadingScreen* screen = Zorvik2GameApplication::Get()->GetLoadingScreen();
        if (screen == nullptr) return;
        screen->SetMinRedrawSeconds(0.0f);
        if (s_keep && !s_saved && s_highest >= 40)
            s_saved = AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(), "newuser_loading.png");
        s_highest = std::max(s_highest, screen->GetShownPercent());
    }
};

class ScriptedPerson : public ::testing::Test {
protected:
    void SetUp() override { Prepare(scratch); }
    // The folder over the content, with no player yet.
    static void Prepare(const TestSupport::ScopedTempFolder& folder)
    {
        ASSERT_TRUE(folder.IsMade());
        // The built-in courses where the course list opens ("Courses/Golf", linked as it is).
        AppTest::LinkTree(VZ_GAME_DIR, folder.Path(), {"Sys", "Courses"});
        const fs::path players = fs::path(folder.Path()) / "Sys" / "Players";
        ASSERT_TRUE(!fs::exists(players) || fs::is_empty(players)) << "no player yet";
        LoadingWatch::s_highest = -1;
        LoadingWatch::s_saved = false;
        LoadingWatch::s_keep = true;
    }
    void TearDown() override
    {
        if (LoadingWatch::s_overlay != nullptr) VZ_Rendering::SetGrabFrameHook(LoadingWatch::s_overlay);
        AppTest::StopApplication(app);
        Platform::SetHeadlessScreen({});
    }

    // Starts the game in the folder with the person at the screen (afterStart runs between
    // start-up and the first frame) and runs frames until the person is done, one frame in
    // drawEvery drawn besides those the person looks at; past the frame budget the run fails
    // with the step waited on and ends (also inside a modal dialog's loop). False when start-up
    // failed.
    bool Run(bool languageChosen, const std::function<void()>& afterStart = {}, int drawEvery = kDrawEvery,
             const TestSupport::ScopedTempFolder* folder = nullptr)
    {
        bool started = false;
        const auto setUp = [this, drawEvery](Zorvik2GameApplication& a) {
            game = &a;
            a.SetScriptedRun(kSeed);
            // A question at start-up waits no longer than the run may last.
            a.SetStartupQuestionFrames(600);
            a.SetScriptedInput([this, drawEvery] {
                // The person's frames: a progress screen's (as many as the machine gives) are drawn.
                if (GetUIManager().IsInProgressFrame()) return;
                if (++frames == kMaxFrames && game->GetFramework() != nullptr) {
                    ADD_FAILURE() << "still waiting on " << person.Waiting();
                    game->GetFramework()->Shutdown(0);
                }
                person.Act();
                if (!drawNext && frames % drawEvery != 0) game->SkipNextRender();
            });
        };
        app = AppTest::StartApplication((folder != nullptr ? *folder : scratch).Path(), started, setUp, languageChosen);
        if (!started) return false;
        if (afterStart) afterStart();
        LoadingWatch::s_overlay = VZ_Rendering::GetGrabFrameHook();
        VZ_Rendering::SetGrabFrameHook(&LoadingWatch::Hook);
        for (int frame = 0; frame < kMaxFrames && !person.Done(); ++frame) app->RunFrame();
        VZ_Rendering::SetGrabFrameHook(LoadingWatch::s_overlay);
        LoadingWatch::s_overlay = nullptr;
        return true;
    }

    // --- What the person looks for.
    const VZ_MainMenuRow* MainMenuRow(int command) const { return AppTest::MainMenuRow(*game, command); }
    VZ_BaseMenuScreen* Page(VZ_FrontEndState state, int page) const
    {
        return ScreenOn(*game, game->GetStateMachine().GetState(state), page);
    }
    // The page's Next button, while the page shows.
    std::function<const VZ_UI_Item*()> NextOn(VZ_FrontEndState state, int page) const
    {
        return [this, state, page]() -> const VZ_UI_Item* {
            VZ_BaseMenuScreen* screen = Page(state, page);
            return screen != nullptr ? screen->GetNextButton() : nullptr;
        };
    }
    // "Play" on the main menu, then the row with the command on its play page.
    void OpenFromPlayPage(const char* what, int command) { AppTest::OpenFromPlayPage(person, game, what, command); }
    // "Player 1", the default player once the game has started.
    bool SavePlayer() const
    {
        VZ_PlayerProfile player;
        Platform::WideCopy(player.Personal.Name, 16, u"Player 1");
        fs::create_directories(fs::path(PlayerFile()).parent_path());
        Platform::WideCopy(player.FilePath, MAX_PATH, Platform::ToUtf16(PlayerFile()).c_str());
        return player.Save();
    }
    std::string PlayerFile() const { return scratch.Path() + "/Sys/Players/PLAYER1_00000.PLR"; }
    static void MakePlayerDefault()
    {
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"PLAYER1_00000.PLR");
    }
    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame, keepFrames); }
    // The new user's first run, from the language question to the first address.
    void NewUserScript();
    // The frames from here to the end of the run are drawn.
    void DrawToTheEnd()
    {
        person.Then("the last frames drawn", [this] { return drawNext = true; });
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-person"};
    std::unique_ptr<TestSupport::ScopedTempFolder> again;  // a second run's (gone after TearDown)
    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;  // set before the first frame the person acts in
    Person person;
    bool drawNext = false;   // the frame is drawn: the person looks at it next
    bool keepFrames = true;  // the frames looked at are saved for eyes
    int frames = 0;
};

// English at the first run's question, Custom Play with holes 1 and 2, a player made in the
// player editor and a computer player, stroke play, and the clicks through the fly-bys.
void ScriptedPerson::NewUserScript()
{
    constexpr VZ_FrontEndState kWizard = VZ_FrontEndState::TarvennMenu;
    auto editorPage = [this](int page) { return ScreenOn(*game, &g_xCreateEditPlayerState, page); };
    auto playerPanel = [this]() -> VZ_UI_PlayerSelect* {
        VZ_BaseMenuScreen* page = Page(kWizard, 2);
        return page != nullptr
                   ? static_cast<VZ_UI_PlayerSelect*>(static_cast<VZ_UI_TarvennPlayerSelect*>(page)->m_pxPanel)
                   : nullptr;
    };

    // Start-up asks for the language on the first run.
    person.WaitFor("the language question", [] { return LanguageQuestion() != nullptr; });
    Look("newuser_language.png");
    person.Click("the English flag", []() -> const VZ_UI_Item* {
        return LanguageQuestion() != nullptr ? LanguageQuestion()->GetFlags().front() : nullptr;
    });
    person.Click("OK", []() -> const VZ_UI_Item* {
        return LanguageQuestion() != nullptr ? LanguageQuestion()->GetOkButton() : nullptr;
    });

    OpenFromPlayPage("Custom Play", VZ_NewMainMenuDlg::kCustomPlay);

    // The course: the sample course with every hole chosen; hole 3 pressed out.
    person.WaitFor("the course page", [this] { return Page(kWizard, 0) != nullptr; });
    person.Click("hole 3", [this]() -> const VZ_UI_Item* {
        VZ_BaseMenuScreen* page = Page(kWizard, 0);
        if (page == nullptr) return nullptr;
        return static_cast<VZ_UI_CourseSelect*>(static_cast<VZ_UI_TarvennCourseSelect*>(page)->m_pxPanel)
            ->m_apxHoleButtons[3];
    });
    Look("newuser_course.png");
    person.Click("Next", NextOn(kWizard, 0));

    // No player yet: Create Player, a name typed, the editor's four pages.
    person.WaitFor("the players page", [=, this] { return playerPanel() != nullptr; });
    person.Click("Create Player", [=, this]() -> const VZ_UI_Item* {
        return playerPanel() != nullptr ? playerPanel()->m_pxCreateButton : nullptr;
    });
    person.WaitFor("the player editor", [=, this] { return editorPage(VZ_PlayerPage::kPersonal) != nullptr; });
    person.Click("the name box", [=, this]() -> const VZ_UI_Item* {
        auto* page = static_cast<VZ_UI_PlayerPersonalInfo*>(editorPage(VZ_PlayerPage::kPersonal));
        return page != nullptr ? page->GetNameBox() : nullptr;
    });
    person.Type("Alex");
    Look("newuser_create_player.png");
    for (int page = VZ_PlayerPage::kPersonal; page <= VZ_PlayerPage::kCameras; ++page) {
        person.WaitFor("player editor page " + std::to_string(page), [=, this] { return editorPage(page) != nullptr; });
        person.Click("Next", [=, this]() -> const VZ_UI_Item* {
            VZ_BaseMenuScreen* screen = editorPage(page);
            return screen != nullptr ? screen->GetNextButton() : nullptr;
        });
    }

    // Back on the players page: the new player taken across, a computer player added.
    person.WaitFor("the players page again",
                   [=, this] { return playerPanel() != nullptr && playerPanel()->m_pxPlayerList->GetRowCount() == 1; });
    // The list's first row, where the list draws it.
    auto firstRow = std::make_shared<ScreenSpot>();
    person.Click(
        "the new player",
        [=, this]() -> const ScreenSpot* {
            VZ_UI_PlayerSelect* panel = playerPanel();
            if (panel == nullptr || panel->m_pxPlayerList->GetRowCount() == 0) return nullptr;
            *firstRow = FirstRow(*panel->m_pxPlayerList);
            return firstRow.get();
        },
        2);
    person.Click("Add CPU Player", [=, this]() -> const VZ_UI_Item* {
        return playerPanel() != nullptr ? playerPanel()->m_pxAddComputerButton : nullptr;
    });
    Look("newuser_players.png");
    person.Click("Next", NextOn(kWizard, 2));

    // Stroke play as it stands, then the conditions' Play.
    person.WaitFor("the game options", [this] { return Page(kWizard, 4) != nullptr; });
    person.Click("Next", NextOn(kWizard, 4));
    person.WaitFor("the conditions", [this] { return Page(kWizard, 6) != nullptr; });
    person.Click("Play", NextOn(kWizard, 6));

    // The round: clicks through the fly-bys until the new player stands at address.
    ClickThroughToAddress(person, game);
    person.WaitFor("a look at the golfer", [this] { return HumanAtAddress(*game); });
    DrawToTheEnd();
    person.Wait(30);
}

TEST_F(ScriptedPerson, NewUserFromFreshSettingsToTheFirstAddress)
{
    NewUserScript();
    // The desktop a new player has: larger than the first start's 800 x 600 and offering no other
    // mode (as a virtual X server is). The game fills it at its own size, so the picture is sharp
    // and every click above lands where the person aimed.
    Platform::SetHeadlessScreen({{1280, 1024, 60, D3DFMT_X8R8G8B8}});
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(VZ_Rendering::GetBackBufferDesc().Width, 1280u);
    EXPECT_EQ(VZ_Rendering::GetBackBufferDesc().Height, 1024u);
    EXPECT_FALSE(app->GetFramework()->IsWindowed());
    EXPECT_EQ(ReadLanguageIndex(), 0u) << "English chosen and stored";
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "newuser_address.png"));

    // What the person sees: the loading screen climbed; the new player at address under the HUD.
    EXPECT_GE(LoadingWatch::s_highest, 90);
    EXPECT_TRUE(LoadingWatch::s_saved);
    Zorvik2GameModeController& round = app->GetRoundController();
    ASSERT_TRUE(round.IsBegun());
    const VZ_BaseGameModeData* data = round.GetModeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->SelectedHoles, (std::vector<int>{1, 2}));
    EXPECT_EQ(data->Scoring, VZ_BaseGameModeData::kScoringStroke);
    ASSERT_EQ(data->Players.size(), 2u);
    EXPECT_EQ(std::u16string(round.GetCurrentGolfer()->GetName()), u"Alex");
    auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD());
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->GetFlags() & VZ_HUD::kFlagShown, 0u);
    // The player's file, named for the player, is the default player for the next start. It is
    // kept in the user's data folder; the game's folder is left as it was built.
    EXPECT_TRUE(fs::exists(fs::path(scratch.Path()) / "data" / "Players" / "ALEX_00000.PLR"));
    EXPECT_FALSE(fs::exists(fs::path(scratch.Path()) / "Sys" / "Players" / "ALEX_00000.PLR"));
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"ALEX_00000.PLR");

    // Again from fresh settings, drawn far less (the frames looked at drawn, none kept): the
    // typed name, the editor's pages, the loading and the fly-bys go as before, frame for frame.
    const std::string steps = person.Log();
    const int took = frames;
    AppTest::StopApplication(app);
    again = std::make_unique<TestSupport::ScopedTempFolder>("vz-app-person");
    Prepare(*again);
    person = Person();
    frames = 0;
    keepFrames = LoadingWatch::s_keep = false;
    NewUserScript();
    ASSERT_TRUE(Run(false, {}, kDrawSeldom, again.get()));
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    EXPECT_EQ(person.Log(), steps);
    EXPECT_EQ(frames, took);
    EXPECT_EQ(std::u16string(app->GetRoundController().GetCurrentGolfer()->GetName()), u"Alex");
    EXPECT_TRUE(fs::exists(fs::path(again->Path()) / "data" / "Players" / "ALEX_00000.PLR"));
    EXPECT_GE(LoadingWatch::s_highest, 90);
    EXPECT_EQ(VZ_Rendering::GetBackBufferDesc().Width, 1280u);
}

const VZ_UI_SelectHole* HoleChoice()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<const VZ_UI_SelectHole*>(modal.front());
}

TEST_F(ScriptedPerson, AChallengesFirstLineUpOffersTheHoleChoice)
{
    constexpr VZ_FrontEndState kWizard = VZ_FrontEndState::ChallengesMenu;
    ASSERT_TRUE(SavePlayer());

    OpenFromPlayPage("Challenges", VZ_NewMainMenuDlg::kChallenges);
    // Longest drive: the second of the type buttons.
    person.WaitFor("the challenge type", [this] { return Page(kWizard, 0) != nullptr; });
    person.Click("Longest Drive", [this]() -> const VZ_UI_Item* {
        VZ_BaseMenuScreen* page = Page(kWizard, 0);
        int seen = 0;
        for (size_t i = 0; page != nullptr && i < page->GetChildCount(); ++i)
            if (dynamic_cast<VZ_UI_StickyButton*>(page->GetChild(i)) != nullptr && seen++ == 1)
                return page->GetChild(i);
        return nullptr;
    });
    for (int page = 0; page <= 4; ++page) {
        person.WaitFor("challenge page " + std::to_string(page),
                       [this, page] { return Page(kWizard, page) != nullptr; });
        person.Click("Next", NextOn(kWizard, page));
    }

    // The first line-up asks; hole 3 is taken.
    ClickThroughToAddress(person, game);
    auto shown = std::make_shared<std::vector<bool>>();
    person.WaitFor("the hole choice", [] { return HoleChoice() != nullptr; });
    person.Then("the holes offered", [shown] {
        for (size_t i = 0; i < 3; ++i) shown->push_back(HoleChoice()->GetChild(i)->IsVisible());
        return true;
    });
    Look("challenge_select_hole.png");
    person.Click("hole 3",
                 []() -> const VZ_UI_Item* { return HoleChoice() != nullptr ? HoleChoice()->GetChild(2) : nullptr; });
    person.WaitFor("the golfer on hole 3", [this] {
        return HoleChoice() == nullptr && HumanAtAddress(*game) &&
               game->GetRoundController().World().VGetCurrentHoleNumber() == 3;
    });
    Look("challenge_hole3_address.png");

    ASSERT_TRUE(Run(true, &MakePlayerDefault));
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    // Longest drive offers no par 3: the sample's first hole is left out.
    EXPECT_EQ(*shown, (std::vector<bool>{false, true, true}));
    Zorvik2GameStateMachine& machine = app->GetStateMachine();
    EXPECT_EQ(machine.GetTopState(), machine.GetState(VZ_FrontEndState::LongestDrive));
    EXPECT_EQ(app->GetRoundController().World().VGetCurrentHoleNumber(), 3);
}

// A quick round saved on its second hole (the fixture: the round's own writer, the golfer
// without a ball) is picked in Load's requester and resumed: the quick-play state plays on
// from that hole.
TEST_F(ScriptedPerson, AQuickPlaySaveResumesThroughLoad)
{
    ASSERT_TRUE(SavePlayer());
    VZ_QuickPlayData data;
    const std::u16string course = Platform::ToUtf16(scratch.Path() + "/Courses/Thornfield Park.VJP");
    Platform::WideCopy(data.CoursePath, MAX_PATH, course.c_str());
    data.CourseID = VZ_Course2::ReadCourseID(course.c_str());
    data.SelectedHoles = data.CourseHoles = {1, 2, 3};
    auto golfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    golfer->LocalID = 1;
    ASSERT_TRUE(golfer->LoadProfile(Platform::ToUtf16(PlayerFile()).c_str()));
    data.AddGolfer(std::move(golfer));
    VZ_SavedRoundState state;
    state.iHoleToPlay = 2;
    state.bHasHole = true;
    state.iCurrentPlayer = 1;
    state.bHasCurrentPlayer = true;
    const fs::path saved = fs::path(scratch.Path()) / "Sys" / "Saved Games" / "Quick round.VZS";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(SaveTemplate(data, state, Platform::ToUtf16(saved.string()).c_str()));

    OpenFromPlayPage("Load", VZ_NewMainMenuDlg::kLoad);
    person.WaitFor("the saved games",
                   [] { return FileRequester() != nullptr && FileRequester()->GetList()->GetRowCount() == 1; });
    auto row = std::make_shared<ScreenSpot>();
    person.Click("the saved round", [row]() -> const ScreenSpot* {
        if (FileRequester() == nullptr) return nullptr;
        *row = FirstRow(*FileRequester()->GetList());
        return row.get();
    });
    Look("load_saved_round.png");
    person.Click("OK", []() -> const VZ_UI_Item* {
        return FileRequester() != nullptr ? FileRequester()->GetOkButton() : nullptr;
    });
    ClickThroughToAddress(person, game);

    ASSERT_TRUE(Run(true, &MakePlayerDefault));
    ASSERT_TRUE(person.Done()) << "waiting on " << person.Waiting();
    Zorvik2GameStateMachine& machine = app->GetStateMachine();
    EXPECT_EQ(machine.GetTopState(), &app->GetQuickPlayState());
    Zorvik2GameModeController& round = app->GetRoundController();
    ASSERT_NE(round.GetModeData(), nullptr);
    EXPECT_EQ(round.GetModeData()->GameMode, kSavedGameQuickPlay);
    EXPECT_EQ(round.World().VGetCurrentHoleNumber(), 2);
    EXPECT_EQ(std::u16string(round.GetCurrentGolfer()->GetName()), u"Player 1");
}

}  // namespace
}  // namespace VZR
