// The main menu: the rows' layout and appearance, presses and the hover sound, each command's
// action, the launcher prompt and the launcher's start, the start page, the state's entry.
#include "menus/VZ_NewMainMenuDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_GlobalNetwork.h"
#include "frontend/VZ_FrontEndTestSupport.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "platform/VZPlatformRegistry.h"

namespace VZR {
namespace {

// SetUpMenus stops early when real is null, before the language tables and the answering host are
// in place, so each test returns at once in that case.
class MainMenuTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus();
        // The start page is static and outlives a test, so a value left over from an earlier one
        // would change the first page here.
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
    }
    // Gives the command numbers in row order without the hidden rows. Visibility is asked at the
    // time of the call, so the result follows changes to the host and the machine.
    std::vector<int> ShownCommands(VZ_MainMenuItemList& list)
    {
        std::vector<int> commands;
        for (const VZ_MainMenuRow& row : list.GetRows())
            if (list.IsRowShown(row)) commands.push_back(row.item->commandId);
        return commands;
    }
};

// At 1024 by 768 the first row stands at x 460.8 and y 422.4, and each following row 20.48 further
// right and 46.08 lower.
TEST_F(MainMenuTest, RowsStepDownFromTheMiddleAndTheBarSitsLow)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg menu(&host, &machine);
    const float sw = ScreenW(), sh = ScreenH();
    const auto& rows = menu.GetPageList().GetRows();
    ASSERT_EQ(menu.GetPageList().GetPage(), VZ_MainMenuPage::Root);
    ASSERT_EQ(rows.size(), 4u);
    float widest = 0.0f;
    // The fourth row, Update, is hidden here, so positions are checked for the three visible rows.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rows[i].x, 0.45f * sw + 0.02f * sw * static_cast<float>(i));
        EXPECT_FLOAT_EQ(rows[i].y, 0.55f * sh + 0.06f * sh * static_cast<float>(i));
        EXPECT_FLOAT_EQ(rows[i].h, 0.05f * sh);
        // The timers start at 0, -0.05 and -0.1, which makes the rows appear one after another.
        EXPECT_FLOAT_EQ(rows[i].appearTimer, -0.05f * static_cast<float>(i));
        widest = std::max(widest, rows[i].w);
    }
    // The hidden fourth row has the shared width too.
    for (const VZ_MainMenuRow& row : rows) EXPECT_FLOAT_EQ(row.w, widest) << "one width for the page";
    EXPECT_FALSE(menu.GetPageList().IsRowShown(rows[3])) << "Update only while one was found";
    const auto& bar = menu.GetBarList().GetRows();
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_FALSE(menu.GetBarList().IsRowShown(bar[0])) << "no options dialog in this build";
    // At a height of 768 the row lies at y 675.84 and is 30.72 high; at a width of 1024 its right
    // edge is at 1013.76.
    EXPECT_FLOAT_EQ(bar[1].y, 0.88f * sh);
    EXPECT_FLOAT_EQ(bar[1].h, 0.04f * sh);
    EXPECT_FLOAT_EQ(bar[1].x + bar[1].w, sw - 0.01f * sw) << "right-aligned";

    // A label wider than its row shrinks to fit, and the list keeps the scale it drew with.
    VZ_MainMenuItemList& page = menu.GetPageList();
    VZ_MainMenuItemList::DrawContext context;
    page.Draw(context);
    EXPECT_FLOAT_EQ(page.labelScale, 1.0f) << "laid-out rows fit their labels";
    // Rows cut to 60% of the width that just fitted the widest label force the list to scale its
    // text down.
    for (VZ_MainMenuRow& row : page.GetRows()) row.w *= 0.6f;
    page.Draw(context);
    EXPECT_GT(page.labelScale, 0.0f);
    EXPECT_LT(page.labelScale, 1.0f);
}

TEST_F(MainMenuTest, RowsOfScreensNotBuiltStayHidden)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg menu(&host, &machine);
    menu.OpenPage(VZ_MainMenuPage::Play);
    // These rows show with an empty machine and no launcher: loading runs a requester, and the
    // other two have actions that need no registered state.
    EXPECT_EQ(
        ShownCommands(menu.GetPageList()),
        (std::vector<int>{VZ_NewMainMenuDlg::kNetworkPlay, VZ_NewMainMenuDlg::kLoad, VZ_NewMainMenuDlg::kOpenRoot}));
    menu.OpenPage(VZ_MainMenuPage::Create);
    EXPECT_EQ(ShownCommands(menu.GetPageList()),
              (std::vector<int>{VZ_NewMainMenuDlg::kCreateTournament, VZ_NewMainMenuDlg::kOpenRoot}));
    IdleGameState wizard, players;
    machine.SetState(VZ_FrontEndState::TarvennMenu, &wizard);
    machine.SetState(VZ_FrontEndState::ViewPlayers, &players);
    // The Create page was opened before the states were registered, so the row appears without the
    // page being opened again.
    EXPECT_EQ(ShownCommands(menu.GetPageList()).front(), VZ_NewMainMenuDlg::kPlayers) << "shown once registered";
    // Update is the last row of the root page and shows as soon as the host reports one.
    host.updateFound = true;
    menu.OpenPage(VZ_MainMenuPage::Root);
    EXPECT_EQ(ShownCommands(menu.GetPageList()).back(), VZ_NewMainMenuDlg::kUpdate);
}

TEST_F(MainMenuTest, EachCommandReachesItsAction)
{
    if (real == nullptr) return;
    IdleGameState custom, challenges, practice, lobby, playMail, hostGame, joinGame, tournament;
    const std::pair<VZ_FrontEndState, BaseGameState*> states[] = {
        {VZ_FrontEndState::TarvennMenu, &custom},        {VZ_FrontEndState::ChallengesMenu, &challenges},
        {VZ_FrontEndState::PracticePlayMenu, &practice}, {VZ_FrontEndState::LobbyMenu, &lobby},
        {VZ_FrontEndState::PlayMailMenu, &playMail},     {VZ_FrontEndState::HostGameMenu, &hostGame},
        {VZ_FrontEndState::JoinGameMenu, &joinGame},     {VZ_FrontEndState::CreateTournamentMenu, &tournament},
    };
    // With all these states registered, a null pending state below means that the command did not
    // ask for one.
    for (const auto& [role, state] : states) machine.SetState(role, state);
    // Commands that depend on the launcher appear twice, connected and not: connected they open a
    // page or ask for a state, otherwise they show one prompt and leave the root page open.
    const struct {
        int command;
        bool connected;
        VZ_MainMenuPage page;    // the page open afterwards
        BaseGameState* pending;  // the state asked for
        int opened;              // OnCommand's result
        int prompts;             // message boxes shown
    } cases[] = {
        {VZ_NewMainMenuDlg::kOpenCreate, false, VZ_MainMenuPage::Create, nullptr, 1, 0},
        {VZ_NewMainMenuDlg::kOpenPlay, false, VZ_MainMenuPage::Play, nullptr, 1, 0},
        {VZ_NewMainMenuDlg::kOpenPlayFromNetwork, false, VZ_MainMenuPage::Play, nullptr, 1, 0},
        {VZ_NewMainMenuDlg::kCommunicate, true, VZ_MainMenuPage::Communicate, nullptr, 1, 0},
        {VZ_NewMainMenuDlg::kCommunicate, false, VZ_MainMenuPage::Root, nullptr, 0, 1},
        {VZ_NewMainMenuDlg::kNetworkPlay, true, VZ_MainMenuPage::NetworkPlay, nullptr, 1, 0},
        {VZ_NewMainMenuDlg::kNetworkPlay, false, VZ_MainMenuPage::Root, nullptr, 0, 1},
        {VZ_NewMainMenuDlg::kCreateTournament, true, VZ_MainMenuPage::Root, &tournament, 0, 0},
        {VZ_NewMainMenuDlg::kCreateTournament, false, VZ_MainMenuPage::Root, nullptr, 0, 1},
        {VZ_NewMainMenuDlg::kCustomPlay, false, VZ_MainMenuPage::Root, &custom, 0, 0},
        {VZ_NewMainMenuDlg::kChallenges, false, VZ_MainMenuPage::Root, &challenges, 0, 0},
        {VZ_NewMainMenuDlg::kPractice, false, VZ_MainMenuPage::Root, &practice, 0, 0},
        {VZ_NewMainMenuDlg::kLobby, true, VZ_MainMenuPage::Root, &lobby, 0, 0},
        {VZ_NewMainMenuDlg::kPlayMail, true, VZ_MainMenuPage::Root, &playMail, 0, 0},
        {VZ_NewMainMenuDlg::kHostGame, true, VZ_MainMenuPage::Root, &hostGame, 0, 0},
        {VZ_NewMainMenuDlg::kJoinGame, true, VZ_MainMenuPage::Root, &joinGame, 0, 0},
        {VZ_NewMainMenuDlg::kExit, false, VZ_MainMenuPage::Root, nullptr, 0, 1},
        {VZ_NewMainMenuDlg::kUpdate, false, VZ_MainMenuPage::Root, nullptr, 0, 1},
        {12345, false, VZ_MainMenuPage::Root, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        // A new menu for each case starts at the root, because the destructor of the one before
        // cleared the start page. Root in the table therefore means that no page was opened.
        VZ_NewMainMenuDlg menu(&host, &machine);
        // Clears what the case before asked for, which would otherwise pass for this command's
        // result.
        machine.SetPendingState(nullptr);
        host.connected = c.connected;
        answers.texts.clear();
        // Every question is answered No, so neither the exit nor the update command may post a
        // quit.
        answers.answerYes = false;
        EXPECT_EQ(menu.OnCommand(c.command), c.opened) << c.command;
        EXPECT_EQ(menu.GetPageList().GetPage(), c.page) << c.command;
        EXPECT_EQ(machine.GetPendingState(), c.pending) << c.command;
        EXPECT_EQ(static_cast<int>(answers.texts.size()), c.prompts) << c.command;
        EXPECT_EQ(host.quits, 0) << "No leaves the menu as it was";
    }
    machine.SetPendingState(nullptr);
}

// "Create Course" shows only with the editor in the build, and hands the way in to the program,
// which gives the editor its course first.
TEST_F(MainMenuTest, CreateCourseOpensTheEditorThroughTheProgram)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg without(&host, &machine);
    without.OpenPage(VZ_MainMenuPage::Create);
    // Calling OnCommand directly passes by the hidden row and shows that the command itself also
    // checks for the editor's state.
    EXPECT_EQ(without.OnCommand(VZ_NewMainMenuDlg::kCreateCourse), 0);
    EXPECT_EQ(host.editorOpens, 0) << "no editor in the build";
    IdleGameState editor;
    machine.SetState(VZ_FrontEndState::Create, &editor);
    VZ_NewMainMenuDlg menu(&host, &machine);
    menu.OpenPage(VZ_MainMenuPage::Create);
    EXPECT_EQ(ShownCommands(menu.GetPageList()).front(), VZ_NewMainMenuDlg::kCreateCourse);
    machine.SetPendingState(nullptr);
    // The result is 0 because the editor is a state and not a page of this menu.
    EXPECT_EQ(menu.OnCommand(VZ_NewMainMenuDlg::kCreateCourse), 0);
    EXPECT_EQ(host.editorOpens, 1);
    // The test host reports that it opened the editor, so the menu does not fall back to making
    // the state pending itself.
    EXPECT_EQ(machine.GetPendingState(), nullptr) << "the program makes the editor pending with its course";
    // The editor state is a local object, so it is taken out of the machine before it goes out of
    // scope.
    machine.SetState(VZ_FrontEndState::Create, nullptr);
}

TEST_F(MainMenuTest, ExitAsksThenEnds)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg menu(&host, &machine);
    // The answering host presses Yes in the first frame of the question, so OnCommand returns
    // without waiting for a person.
    answers.answerYes = true;
    menu.OnCommand(VZ_NewMainMenuDlg::kExit);
    ASSERT_EQ(answers.texts.size(), 1u);
    // The text comes from the program's own tables, which the fixture loads in place of the
    // toolkit's.
    EXPECT_EQ(answers.texts[0], u"Are You Sure You Want To Quit?");
    // The test host counts quits and does not end the process.
    EXPECT_EQ(host.quits, 1);
}

// A launcher that cannot be started leaves the menu (and the program) running with a message;
// one that starts ends the program. It is started directly from the path in its key.
TEST_F(MainMenuTest, LauncherEndsTheProgramOnlyWhenItStarted)
{
    if (real == nullptr) return;
    // mkdtemp writes the real name over the X characters, so this must be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/vz-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string program = std::string(folder) + "/Velkhub.exe";
    // Each case lets one more step succeed: the path in the registry, the file on disk, then the
    // start. The first three fail and show two boxes; the last shows the prompt alone and quits
    // once.
    const struct {
        bool keyed;
        bool fileExists;
        bool starts;
        int quits;
        size_t messages;  // the prompt, then the failure when it failed
    } cases[] = {
        {false, false, false, 0, 2},
        {true, false, false, 0, 2},
        {true, true, false, 0, 2},
        {true, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        Platform::RegistryKey key;
        // The key exists in every case and just its value comes and goes, so the first case tests
        // a missing path and not a missing key.
        ASSERT_TRUE(key.Create(Platform::RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Velkhub"));
        if (c.keyed) key.SetString(u"PortalPath", Platform::ToUtf16(program).c_str());
        else key.DeleteValue(u"PortalPath");
        // An empty file is enough: the menu checks that it exists, and the test host records the
        // path without running it.
        if (c.fileExists) std::fclose(std::fopen(program.c_str(), "w"));
        else std::remove(program.c_str());
        // The host and its counters live through all the cases, so they are reset for each one.
        host.launcherStarts = c.starts;
        host.launched.clear();
        host.quits = 0;
        answers.texts.clear();
        // The same answer closes the failure box, which would otherwise stay open.
        answers.answerYes = true;
        VZ_NewMainMenuDlg menu(&host, &machine);
        // The host is not connected, so this command brings up the launcher prompt, and Yes leads
        // on to the start.
        menu.OnCommand(VZ_NewMainMenuDlg::kCommunicate);
        EXPECT_EQ(host.quits, c.quits);
        EXPECT_EQ(answers.texts.size(), c.messages);
        // The host is asked when both the path and the file exist, even in the third case, where
        // the start then fails.
        EXPECT_EQ(host.launched.size(), c.fileExists && c.keyed ? 1u : 0u);
        // Entry 0 is the prompt and entry 1 the failure message that follows it.
        if (c.messages == 2) {
            EXPECT_EQ(answers.texts[1], u"OSLPortal could not be started. Check that it is installed, then try again.");
        }
    }
    // rmdir removes only an empty folder, so the file goes first.
    std::remove(program.c_str());
    rmdir(folder);
}

TEST_F(MainMenuTest, PressThenReleaseAnywhereFiresAndHoverSounds)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg menu(&host, &machine);
    VZ_MainMenuItemList& page = menu.GetPageList();
    // A copy, because firing this row gives the page list another table while its position is
    // still of use.
    const VZ_MainMenuRow play = page.GetRows()[1];
    // The point lies 4 units inside the row with the button up, which counts as released.
    VZ_MainMenuItemList::Mouse mouse{play.x + 4.0f, play.y + 4.0f, false, true};
    // Tick comes before HandleInput, in the same order as in the menu's VUpdate.
    page.Tick();
    EXPECT_FALSE(page.HandleInput(mouse));
    EXPECT_EQ(page.GetHoverSoundCount(), 1) << "the mouse came onto an enabled row";
    EXPECT_FALSE(page.HandleInput(mouse));
    EXPECT_EQ(page.GetHoverSoundCount(), 1) << "no change, no sound";
    mouse.pressed = true;
    mouse.released = false;
    // The press is taken by the row, but its command waits for the release.
    EXPECT_TRUE(page.HandleInput(mouse));
    // Released far away from the row: it still fires.
    mouse = {5.0f, 5.0f, false, true};
    EXPECT_TRUE(page.HandleInput(mouse));
    EXPECT_EQ(menu.GetPageList().GetPage(), VZ_MainMenuPage::Play);
    EXPECT_EQ(menu.GetLeavingLists().size(), 1u) << "the root page animates out";
    // A disabled row neither presses nor sounds.
    VZ_MainMenuItemList& now = menu.GetPageList();
    for (VZ_MainMenuRow& row : now.GetRows()) row.flags |= VZ_MainMenuRow::kDisabled;
    const VZ_MainMenuRow& first = now.GetRows()[1];
    const int sounds = now.GetHoverSoundCount();
    mouse = {first.x + 4.0f, first.y + 4.0f, true, false};
    // The press is refused while the row is still the hovered one, so disabling a row stops its
    // action and its sound but not the hover.
    EXPECT_FALSE(now.HandleInput(mouse));
    EXPECT_EQ(now.GetHoverSoundCount(), sounds);
    EXPECT_EQ(now.GetHover(), &first);
}

TEST_F(MainMenuTest, StartPageAfterAWizardThenTheRoot)
{
    if (real == nullptr) return;
    machine.SetState(VZ_FrontEndState::MainMenu, &g_xMainMenuState);
    // Set before the state is entered, as a wizard does on its way back to the menu.
    VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::Play;
    machine.SetPendingState(&g_xMainMenuState);
    // The pending state is entered during this update, and that builds the dialog.
    machine.Update(0.016f);
    ASSERT_NE(g_xMainMenuState.GetDialog(), nullptr);
    EXPECT_EQ(g_xMainMenuState.GetDialog()->GetPageList().GetPage(), VZ_MainMenuPage::Play);
    EXPECT_EQ(host.flags & VZ_NewMainMenuDlg::kMenuStatusFlag, VZ_NewMainMenuDlg::kMenuStatusFlag);
    // Leaving the state destroys the dialog, and its destructor clears the start page, as checked
    // below.
    g_xMainMenuState.Exit();
    EXPECT_EQ(g_xMainMenuState.GetDialog(), nullptr);
    EXPECT_EQ(host.flags & VZ_NewMainMenuDlg::kMenuStatusFlag, 0u) << "the badge leaves with the menu";
    EXPECT_EQ(VZ_NewMainMenuDlg::s_eMainMenuStartPage, VZ_MainMenuPage::None);
    // With the start page cleared, a second menu opens at the root and not at Play again.
    VZ_NewMainMenuDlg again(&host, &machine);
    EXPECT_EQ(again.GetPageList().GetPage(), VZ_MainMenuPage::Root);
}

TEST_F(MainMenuTest, PresenceIsInTheMenus)
{
    if (real == nullptr) return;
    // The network object is not handed to the state, which finds it by itself, so it has to exist
    // before Enter.
    VZ_GlobalNetwork network;
    g_xMainMenuState.Enter(&machine);
    EXPECT_EQ(network.GetPresenceState(), VZ_GlobalNetwork::kPresenceInMenus);
    // The count shows that the pack was found under the host's data root and opened; the backdrop
    // shows that one of its pictures was also decoded. Both need the game's data folder.
    EXPECT_GT(g_xMainMenuState.GetDialog()->GetPictureCount(), 5) << "the course views of Bckgs.VZM";
    EXPECT_TRUE(g_xMainMenuState.GetDialog()->HasBackdrop());
    // Exits while the network object is still alive, because it is a local of this test.
    g_xMainMenuState.Exit();
}

}  // namespace
}  // namespace VZR
