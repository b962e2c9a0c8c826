// Frames of the front end's screens for eyes (build/frames/ui_menus_*.png): the main menu's
// root page mid-zoom, its rows growing in, the launcher prompt over it, a wizard page, the
// loading screen at 40 %, and both forms of the language choice.
#include <gtest/gtest.h>

#include "foundation/VZ_GameOptions.h"
#include "menus/VZ_MenuScreenFamilies.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextureManager.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

double g_dFrameClock = 0.0;
double FrameClock()
{
    return g_dFrameClock;
}

class MenusFramesTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus(1280, 720);
        VZ_NewMainMenuDlg::s_eMainMenuStartPage = VZ_MainMenuPage::None;
    }
    // The menu on the UI manager with its slideshow on the frame clock.
    VZ_NewMainMenuDlg* PutUpMenu()
    {
        g_dFrameClock = 0.0;
        auto* menu = new VZ_NewMainMenuDlg(&host, &machine);
        menu->SetClock(&FrameClock);
        menu->GetSlideshow().Reset(0.0);
        // Past the first picture's fade in.
        g_dFrameClock = 3.0;
        menu->GetSlideshow().Update(-1.0f, g_dFrameClock);
        GetUIManager().AddItem(menu);
        return menu;
    }
    static void SetTimers(VZ_MainMenuItemList& list, float first, float step)
    {
        float timer = first;
        for (VZ_MainMenuRow& row : list.GetRows()) {
            row.appearTimer = timer;
            timer -= step;
        }
    }
};

TEST_F(MenusFramesTest, RootPageMidZoom)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg* menu = PutUpMenu();
    ASSERT_TRUE(menu->HasBackdrop());
    // Half way through the first picture's pan, the rows shown, the mouse on "Play".
    g_dFrameClock = 6.0;
    menu->GetSlideshow().Update(-1.0f, g_dFrameClock);
    SetTimers(menu->GetPageList(), 1.0f, 0.0f);
    SetTimers(menu->GetBarList(), 1.0f, 0.0f);
    const VZ_MainMenuRow& play = menu->GetPageList().GetRows()[1];
    menu->GetPageList().HandleInput({play.x + 20.0f, play.y + 10.0f, false, true});
    EXPECT_FALSE(SaveFrame("menus_root_zoom").empty());
}

TEST_F(MenusFramesTest, RowsGrowingIn)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg* menu = PutUpMenu();
    menu->OnCommand(VZ_NewMainMenuDlg::kOpenPlay);
    SetTimers(menu->GetPageList(), 0.2f, 0.06f);
    SetTimers(menu->GetBarList(), 0.1f, 0.05f);
    EXPECT_FALSE(SaveFrame("menus_rows_growing").empty());
}

TEST_F(MenusFramesTest, LauncherPrompt)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg* menu = PutUpMenu();
    SetTimers(menu->GetPageList(), 1.0f, 0.0f);
    SetTimers(menu->GetBarList(), 1.0f, 0.0f);
    std::string saved;
    answers.beforeAnswer = [&](VZ_UI_DlgOkCancel&) {
        if (saved.empty()) saved = SaveFrame("menus_launcher_prompt");
    };
    menu->OnCommand(VZ_NewMainMenuDlg::kCommunicate);
    EXPECT_FALSE(saved.empty());
}

class TournamentDetailsPage : public VZ_BaseCreateTournamentScreen {
public:
    explicit TournamentDetailsPage(const VZ_MenuScreenFolders& folders) : VZ_BaseCreateTournamentScreen(folders)
    {
        m_iPageNumber = 3;
        const float sw = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
        const float sh = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Height);
        auto* text = new VZ_UI_StaticText(0.08f * sw, 0.16f * sh, 0.6f * sw, 0.05f * sh, u"Sample Links - 3 holes",
                                          0xff000000u, 0);
        text->SetFont(2);
        AddChild(text);
    }
    void VDrawContents(int, int) override {}
};

TEST_F(MenusFramesTest, WizardPage)
{
    if (real == nullptr) return;
    const VZ_MenuScreenFolders folders{host.VGetInterfaceFolder(), host.VGetDataRoot()};
    GetUIManager().AddItem(new TournamentDetailsPage(folders));
    EXPECT_FALSE(SaveFrame("menus_wizard_page").empty());
}

TEST_F(MenusFramesTest, LoadingScreenAtForty)
{
    if (real == nullptr) return;
    VZ_UI_LoadingScreen screen(host.VGetInterfaceFolder());
    GetUIManager().Push(&screen);
    screen.SetProgress(0.4f);
    EXPECT_NE(screen.WaitForPicture(), nullptr);
    EXPECT_FALSE(SaveFrame("menus_loading_40").empty());
    GetUIManager().Remove(&screen);
    // The fill shows over the bar's grey inside: dark at its left end, the grey past its end.
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    const int w = static_cast<int>(ScreenW()), y = static_cast<int>(0.4f * ScreenH() + 0.0175f * ScreenH());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(ScreenH()));
    const auto red = [&](float fraction) {
        return (pixels[static_cast<size_t>(y * w + static_cast<int>(fraction * w))] >> 16) & 0xFF;
    };
    EXPECT_LT(red(0.1f), 0x90u) << "the fill at 0.1 W";
    EXPECT_GE(red(0.8f), 0x90u) << "the empty bar at 0.8 W";
}

TEST_F(MenusFramesTest, LanguageChoiceAtStartUp)
{
    if (real == nullptr) return;
    // Over the start-up splash, as on a first run; all eight flags allowed.
    VZ_Texture* splash = textures.GetInFolder(u"Splash1.PNG", host.VGetInterfaceFolder(), 3);
    ASSERT_NE(splash, nullptr);
    GetUIManager().AddItem(new VZ_UI_SplashScreen(splash, 0.0f, 0.0f,
                                                  VZ_UI_SplashScreen::kCentreX | VZ_UI_SplashScreen::kCentreY |
                                                      VZ_UI_SplashScreen::kFillScreen));
    VZ_UI_GameOptionsDlg dialog(1, {0, 1, 2, 3, 4, 5, 6, 7}, host.VGetInterfaceFolder(), &host);
    GetUIManager().Push(&dialog);
    EXPECT_FALSE(SaveFrame("menus_language_startup").empty());
    GetUIManager().Remove(&dialog);
}

TEST_F(MenusFramesTest, GameOptionsFullForm)
{
    if (real == nullptr) return;
    VZ_NewMainMenuDlg* menu = PutUpMenu();
    SetTimers(menu->GetPageList(), 1.0f, 0.0f);
    SetTimers(menu->GetBarList(), 1.0f, 0.0f);
    GetGameOptions().m_fFieldOfView = 60.0f * 3.14159265f / 180.0f;
    VZ_UI_GameOptionsDlg dialog(0, {0, 1, 2, 3, 4, 5, 6, 7}, host.VGetInterfaceFolder(), &host);
    // The size the options dialog gives its pages (the largest of them).
    dialog.VSetSize(0.86f * ScreenW(), 0.46f * ScreenH());
    GetUIManager().Push(&dialog);
    EXPECT_FALSE(SaveFrame("menus_game_options").empty());
    GetUIManager().Remove(&dialog);
}

}  // namespace
}  // namespace VZR
