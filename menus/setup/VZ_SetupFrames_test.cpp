// Frames of the round's set-up for eyes (build/frames/ui_setup_*.png): each page of the
// custom-play wizard as a new user meets it (the sample course, a player and a computer
// player, stroke play, the default conditions) and the challenge type page.
#include <gtest/gtest.h>

#include <filesystem>

#include "menus/players/VZ_PlayerPicture.h"
#include "menus/setup/VZ_SetupPages.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "menus/setup/VZ_UI_CourseSelect.h"
#include "menus/setup/VZ_UI_PlayerSelect.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_ListBox.h"

namespace VZR {
namespace {

// Gives the pages a scratch game folder to read and one set-up, data, to work on. Each test gets
// its own fixture, so choices pass from page to page within a test but not between tests.
class SetupFramesTest : public SetupTest::SetupFixture {
protected:
    void SetUp() override
    {
        SetUpSetup(1280, 720);
        if (real == nullptr) return;
        folders = {host.VGetInterfaceFolder(), host.VGetDataRoot()};
#ifdef VZ_GAME_DIR
        std::filesystem::copy_file(std::string(VZ_GAME_DIR) + "/Courses/Sample Links.VJP",
                                   scratch.Join("Courses/Golf/Sample Links.VJP"));
#endif
        std::filesystem::create_directories(scratch.Join("Courses/Golf/Downloaded"));
        const std::u16string anna = MakePortraitPlayer(u"Anna", "Portrait 1.png");
        MakePortraitPlayer(u"Bob", "Portrait 2.png");
        MakePortraitPlayer(u"Charlotte", "Portrait 3.png");
        // Only Anna is chosen for the round; Bob and Charlotte are just saved as profiles.
        data.ProfilePaths = {anna};
#ifdef VZ_GAME_DIR
        // The computer players' picture.
        std::filesystem::create_directories(scratch.Join("Sys/CreatePlayer"));
        std::filesystem::copy_file(std::string(VZ_GAME_DIR) + "/Sys/CreatePlayer/Def.tga",
                                   scratch.Join("Sys/CreatePlayer/Def.tga"));
#endif
    }
    // A player with one of the game's portraits when it has them, as the players' rows show it.
    std::u16string MakePortraitPlayer(const char16_t* name, const char* portrait)
    {
        VZ_PlayerProfile profile;
        profile.Reset();
        Platform::WideCopy(profile.Personal.Name, 16, name);
#ifdef VZ_GAME_DIR
        const std::filesystem::path own = std::filesystem::path(VZ_GAME_DIR) / "Sys" / "CreatePlayer" / portrait;
        // A portrait that is not there leaves the player without a picture, and the test goes on.
        if (std::filesystem::exists(own)) {
            const std::u16string picturePath = Platform::ToUtf16(own.string());
            IDirect3DTexture9* picture = PlayerPicture::SetPictureFromFile(profile, picturePath.c_str());
            // Only the profile's own picture is needed here, so the texture handed back is
            // released at once.
            PlayerPicture::ReleasePicture(picture);
        }
#else
        (void)portrait;
#endif
        EXPECT_TRUE(profile.Save());
        return profile.FilePath;
    }
    // Shows one page for one saved frame and returns what SaveFrame gave; the tests take an empty
    // text as a failure. The page works on setUp itself, not on a copy. It is removed from the
    // manager before it is deleted, so that the manager is not left with a dead pointer.
    template <class Page, class Data> std::string Show(const char* name, Data& setUp)
    {
        auto* page = new Page(folders, setUp);
        GetUIManager().AddItem(page);
        std::string saved = SaveFrame(name);
        GetUIManager().Remove(page);
        delete page;
        return saved;
    }
    VZ_MenuScreenFolders folders;
    VZ_TarvennData data;
};

TEST_F(SetupFramesTest, CustomPlayPages)
{
    if (real == nullptr) return;
    // The sample course with its holes 1 and 2, as a set-up that chose them before.
    Platform::WideCopy(data.CoursePath, MAX_PATH, Golf(u"Sample Links.VJP").c_str());
    data.SelectedHoles = {1, 2};
    {
        // Built by hand instead of through Show, because the checks must run while the page
        // stands. Opening the page must leave the course and holes chosen earlier as they were.
        auto* page = new VZ_UI_TarvennCourseSelect(folders, data);
        GetUIManager().AddItem(page);
        EXPECT_NE(std::u16string(data.CoursePath).find(u"Sample Links.VJP"), std::u16string::npos);
        EXPECT_EQ(data.SelectedHoles, (std::vector<int>{1, 2}));
        EXPECT_FALSE(SaveFrame("setup_course_select").empty());
        GetUIManager().Remove(page);
        delete page;
    }
    {
        auto* page = new VZ_UI_TarvennPlayerSelect(folders, data);
        auto* panel = static_cast<VZ_UI_PlayerSelect*>(page->m_pxPanel);
        panel->AddComputerPlayer();
        // SelectOnly marks the first row, and then the row handler is called directly with that
        // row, in place of a click.
        panel->m_pxPlayerList->SelectOnly(panel->m_pxPlayerList->GetRow(0));
        panel->OnPlayerListRow(0, panel->m_pxPlayerList->GetRow(0));
        GetUIManager().AddItem(page);
        EXPECT_FALSE(SaveFrame("setup_player_select").empty());
        GetUIManager().Remove(page);
        delete page;
    }
    // The page is deleted by now, so these counts show that the player and the added computer
    // player were kept in data.
    EXPECT_EQ(data.ProfilePaths.size(), 1u);
    EXPECT_EQ(data.ComputerPlayers.size(), 1u);
    EXPECT_FALSE((Show<VZ_UI_TarvennGameOptions>("setup_game_options", data)).empty());
    // Set before Show, which builds the page over data.
    data.Time = 9.5f;
    EXPECT_FALSE((Show<VZ_UI_TarvennPlayConditions>("setup_play_conditions", data)).empty());
}

TEST_F(SetupFramesTest, ChallengeTypePage)
{
    if (real == nullptr) return;
    VZ_ChallengeData challenge;
    // 1 and not 0, since 0 is also what the page falls back to for a value out of range. The frame
    // should show the second button chosen, with the second description.
    challenge.m_iChallengeType = 1;
    EXPECT_FALSE((Show<VZ_UI_ChallengeTypeSelect>("setup_challenge_type", challenge)).empty());
}

}  // namespace
}  // namespace VZR
