// Setting up a round in the running game, driven only by mouse events at the platform
// boundary: from the main menu's "Play" rows through the custom-play wizard (the sample course
// with its holes 1 and 2, the player and a computer player, stroke play, the default
// conditions) to the round begun on that set-up.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;

class SetupInGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.IsMade());
        const std::string folder = scratch.Path();
        // The built-in courses where the course list opens ("Courses/Golf", linked as it is).
        AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys", "Courses"});
        fs::create_directories(fs::path(folder) / "Sys" / "Players");
        VZ_PlayerProfile player;
        Platform::WideCopy(player.Personal.Name, 16, u"Player 1");
        const std::string path = folder + "/Sys/Players/PLAYER1_00000.PLR";
        Platform::WideCopy(player.FilePath, MAX_PATH, Platform::ToUtf16(path).c_str());
        ASSERT_TRUE(player.Save());
        app = AppTest::StartApplication(folder, started);
        ASSERT_TRUE(started);
        Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"PLAYER1_00000.PLR");
    }
    void TearDown() override { AppTest::StopApplication(app); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }
    // A press and, a frame later, the release over the item's middle.
    void ClickAt(float x, float y)
    {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        Platform::SendSyntheticMouseMotion(ix, iy, 0, 0);
        Frames(2);
        Platform::SendSyntheticMouseButton(0, true, ix, iy);
        Frames(2);
        Platform::SendSyntheticMouseButton(0, false, ix, iy);
        Frames(2);
    }
    void Click(const VZ_UI_Item& item) { ClickAt(item.x + item.w / 2.0f, item.y + item.h / 2.0f); }
    // The main menu's row with that command, once shown.
    void ClickRow(int command)
    {
        VZ_NewMainMenuDlg* menu = g_xMainMenuState.GetDialog();
        ASSERT_NE(menu, nullptr);
        Frames(40);  // the rows grow in
        const VZ_MainMenuRow* row = menu->GetPageList().FindCommand(command);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(menu->GetPageList().IsRowShown(*row));
        ClickAt(row->x + row->w / 2.0f, row->y + row->h / 2.0f);
    }
    // The wizard's page once the fades are over.
    VZ_BaseMenuScreen* PageNumbered(int number)
    {
        Zorvik2GameStateMachine& machine = app->GetStateMachine();
        auto* wizard = dynamic_cast<Zorvik2GameStateBaseMenuScreen*>(machine.GetState(VZ_FrontEndState::TarvennMenu));
        for (int i = 0; i < 300; ++i) {
            if (wizard != nullptr && machine.GetTopState() == wizard && !machine.IsFading() &&
                wizard->GetScreen() != nullptr && wizard->GetScreen()->m_iPageNumber == number)
                return wizard->GetScreen();
            app->RunFrame();
        }
        return nullptr;
    }

    // The custom-play wizard's first page, reached from the main menu's rows; null when not.
    VZ_BaseMenuScreen* OpenCustomPlay()
    {
        Zorvik2GameStateMachine& machine = app->GetStateMachine();
        for (int i = 0; i < 2000 && (machine.GetTopState() != &g_xMainMenuState || machine.IsFading()); ++i)
            app->RunFrame();
        EXPECT_EQ(machine.GetTopState(), &g_xMainMenuState);
        if (machine.GetTopState() != &g_xMainMenuState) return nullptr;
        ClickRow(VZ_NewMainMenuDlg::kOpenPlay);
        ClickRow(VZ_NewMainMenuDlg::kCustomPlay);
        return PageNumbered(0);
    }

    TestSupport::ScopedTempFolder scratch{"vz-app-setup"};
    std::unique_ptr<Zorvik2GameApplication> app;
    bool started = false;
};

TEST_F(SetupInGameTest, FromThePlayRowToTheRound)
{
    Zorvik2GameStateMachine& machine = app->GetStateMachine();
    // The course: the sample course chosen with every hole; hole 3 is pressed out.
    VZ_BaseMenuScreen* page = OpenCustomPlay();
    ASSERT_NE(page, nullptr);
    auto* course = static_cast<VZ_UI_CourseSelect*>(static_cast<VZ_UI_TarvennCourseSelect*>(page)->m_pxPanel);
    ASSERT_NE(course->m_apxHoleButtons[3], nullptr);
    Click(*course->m_apxHoleButtons[3]);
    Click(*page->GetNextButton());

    // The players: the default player is there; a computer player joins.
    page = PageNumbered(2);
    ASSERT_NE(page, nullptr);
    auto* players = static_cast<VZ_UI_PlayerSelect*>(static_cast<VZ_UI_TarvennPlayerSelect*>(page)->m_pxPanel);
    EXPECT_EQ(players->m_pxSelectedList->GetRowCount(), 1u);
    ASSERT_NE(players->m_pxAddComputerButton, nullptr);
    Click(*players->m_pxAddComputerButton);
    Click(*page->GetNextButton());

    // Stroke play, then the conditions' Play.
    page = PageNumbered(4);
    ASSERT_NE(page, nullptr);
    Click(*page->GetNextButton());
    page = PageNumbered(6);
    ASSERT_NE(page, nullptr);
    Click(*page->GetNextButton());

    BaseGameState* play = machine.GetState(VZ_FrontEndState::Tarvenn);
    for (int i = 0; i < 600 && !app->GetRoundController().IsBegun(); ++i) app->RunFrame();
    EXPECT_EQ(machine.GetTopState(), play);
    ASSERT_TRUE(app->GetRoundController().IsBegun());
    const VZ_BaseGameModeData* data = app->GetRoundController().GetModeData();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(std::u16string(data->CoursePath).find(u"Golf\\Sample Links.VJP"), std::u16string::npos);
    EXPECT_EQ(data->SelectedHoles, (std::vector<int>{1, 2}));
    EXPECT_EQ(data->Scoring, VZ_BaseGameModeData::kScoringStroke);
    EXPECT_EQ(data->Players.size(), 2u);
}

// The set-up page's Edit Player opens the player editor; the saved player's row in the page's
// list shows the new name, and no second row joins.
TEST_F(SetupInGameTest, AnEditedPlayerKeepsOneRowWithItsNewName)
{
    Zorvik2GameStateMachine& machine = app->GetStateMachine();
    VZ_PlayerProfile other;
    Platform::WideCopy(other.Personal.Name, 16, u"Player 2");
    const std::string file = scratch.Path() + "/Sys/Players/PLAYER2_00000.PLR";
    Platform::WideCopy(other.FilePath, MAX_PATH, Platform::ToUtf16(file).c_str());
    ASSERT_TRUE(other.Save());
    VZ_BaseMenuScreen* page = OpenCustomPlay();
    ASSERT_NE(page, nullptr);
    Click(*page->GetNextButton());
    page = PageNumbered(2);
    ASSERT_NE(page, nullptr);
    auto* players = static_cast<VZ_UI_PlayerSelect*>(static_cast<VZ_UI_TarvennPlayerSelect*>(page)->m_pxPanel);
    ASSERT_EQ(players->m_pxPlayerList->GetRowCount(), 1u);
    VZ_UI_ListBoxPlayerElement* row = players->m_pxPlayerList->GetPlayerRow(0);
    ASSERT_NE(row, nullptr);
    players->m_pxPlayerList->SelectOnly(row);
    players->OnPlayerButton(1);
    Frames(2);
    ASSERT_EQ(machine.GetTopState(), machine.GetState(VZ_FrontEndState::CreateEditPlayer));
    ASSERT_TRUE(g_xCreateEditPlayerState.m_fnSaved);

    // What the editor's last page saves, then hands to the page.
    VZ_PlayerProfile& edited = g_xCreateEditPlayerState.GetEditData().m_xEditProfile;
    EXPECT_EQ(std::u16string(edited.Personal.Name), u"Player 2");
    Platform::WideCopy(edited.Personal.Name, 16, u"Pat");
    ASSERT_TRUE(g_xCreateEditPlayerState.SaveEditedPlayer());
    g_xCreateEditPlayerState.m_fnSaved(edited.FilePath);
    ASSERT_EQ(players->m_pxPlayerList->GetRowCount(), 1u);
    EXPECT_EQ(std::u16string(players->m_pxPlayerList->GetRow(0)->GetText()), u"Pat");
    g_xCreateEditPlayerState.VQuitMenu(0);
    Frames(2);
}

}  // namespace
}  // namespace VZR
