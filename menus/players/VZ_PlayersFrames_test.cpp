// Frames for eyes: the player editor's four pages (a picture, the turning golfer, the spinning
// ball, adjusted lofts) and the player list with a player's statistics, as a player sees them,
// saved in the frames folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/VZ_GameClock.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "menus/players/VZ_PlayersTestSupport.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "menus/players/VZ_UI_PlayerCharacter.h"
#include "menus/players/VZ_UI_PlayerEquipment.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/players/VZ_UI_PlayerPersonalInfo.h"
#include "menus/players/VZ_UI_StatsListBox.h"
#include "menus/players/VZ_UI_ViewPlayers.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "render/RenderEffect.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;

// Adds to the players' fixture what the 3D previews draw with: the objects effect, golfer
// animations, models and textures. Each test fills the edit data or saves player files, builds a
// page on the stack, shows it and saves one frame.
class PlayersFrames : public PlayersTest::PlayersFixture {
protected:
    void SetUp() override
    {
        SetUpPlayers();
        // Returning from here does not stop the test body, so each test repeats this check before
        // it uses the fixture.
        if (real == nullptr) return;
        // The objects effect the ball and the golfer draw through.
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(2);
        // A fatal failure in SetUp makes the test framework skip the test body, so no page is
        // drawn without its effects.
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("players_frames")));
        g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
        // The same data root that SetUpPlayers chose, set again once the effects are loaded.
        SetDataRootFolder(Platform::ToUtf16(root + "/Sys").c_str());
        SetSceneAmbientColour(0xFF707880);
        // The game's golfers, clubs and ball beside the test's own players.
        const fs::path game = VZ_GAME_DIR;
        // With an error code, a link that cannot be made does not throw, and the set-up carries on
        // without it.
        std::error_code error;
        fs::create_symlink(game / "Characters", fs::path(root) / "Characters", error);
        fs::create_symlink(game / "Sys" / "Objs.QXV", fs::path(root) / "Sys" / "Objs.QXV", error);
        textures.AddSearchFolder(Platform::ToUtf16((game / "Textures").string()).c_str(), 1);
        LoadGolferAnimationsFrom(Platform::ToUtf16((game / "Characters" / "Anims").string()).c_str());
        folders.interfaceFolder = host.interfaceFolder.c_str();
        folders.dataRoot = host.dataRoot.c_str();
    }
    void TearDown() override
    {
        // The same check as in SetUp, so only what was set up is released, and before the base
        // fixture's own TearDown.
        if (real != nullptr) {
            ReleaseGolferAnimations();
            models.ReleaseAll();
            g_xObjectsEffect.Release();
        }
        PlayersTest::PlayersFixture::TearDown();
    }
    // A picture of the game's own portraits when it has them, else a plain one.
    std::string Portrait(const char* name, DWORD colour)
    {
        const fs::path own = fs::path(VZ_GAME_DIR) / "Sys" / "CreatePlayer" / name;
        if (fs::exists(own)) return own.string();
        const std::string made = root + "/Sys/CreatePlayer/" + name;
        PlayersTest::WriteBytes(made, PlayersTest::MakeTga(160, 200, colour));
        return made;
    }
    // One update is enough for a still page; the item is added before the first of them.
    void Show(VZ_UI_Item* page, int frames = 1)
    {
        GetUIManager().AddItem(page);
        for (int i = 0; i < frames; ++i) GetUIManager().Update();
    }
    void Save(const char* name)
    {
        const std::string path = SaveFrame(name);
        // An expectation and not an assertion, so a failed save still lets the test go on to
        // remove its page.
        EXPECT_FALSE(path.empty()) << name;
    }

    VZ_ModelManager models;
    VZ_MenuScreenFolders folders;
    VZ_PlayerEditData edit;
};

TEST_F(PlayersFrames, PersonalPageWithAPicture)
{
    if (real == nullptr) return;
    // With a player already saved, the Players folder is not empty while the page is built.
    SavePlayer(u"Existing");
    edit.Reset();
    // The name field holds 16 characters with the terminator; this name takes 13. The profile is
    // filled before the page is built, because the page copies its values then.
    Platform::WideCopy(edit.m_xEditProfile.Personal.Name, 16, u"Morgan Reyes");
    edit.m_xEditProfile.Personal.PwrAcc = 0.65f;
    VZ_UI_PlayerPersonalInfo page(folders, edit, 1);
    ASSERT_TRUE(page.SetPicture(Platform::ToUtf16(Portrait("Portrait 1.png", 0xFF4070A0u)).c_str()));
    Show(&page);
    Save("players_personal");
    // The page lives on the stack, so the UI manager must let go of it before the test returns.
    GetUIManager().Remove(&page);
}

TEST_F(PlayersFrames, AppearancePageWithTheGolfer)
{
    if (real == nullptr) return;
    edit.Reset();
    Platform::WideCopy(edit.m_xEditProfile.CharacterData.TextureFolder, MAX_PATH, u"Sunday");
    VZ_UI_PlayerCharacter page(folders, edit);
    // Stops here if the golfer could not be built, since the frame would then show an empty
    // preview.
    ASSERT_NE(page.GetGolfer(), nullptr);
    // Three clock steps of 0.4, 1.2 in all, each followed by an update, let the golfer move
    // through several frames and not one jump.
    for (int i = 0; i < 3; ++i) {
        VZ_GameClock::Advance(0.4f);
        Show(&page);
    }
    VZ_GameClock::Advance(0.0f);
    Save("players_appearance");
    GetUIManager().Remove(&page);
}

TEST_F(PlayersFrames, EquipmentPageWithTheBall)
{
    if (real == nullptr) return;
    edit.Reset();
    // BallColour is signed, and the full alpha byte sets the top bit of this colour, hence the
    // cast.
    edit.m_xEditProfile.BallData.BallColour = static_cast<INT>(0xFFFFF0C8u);
    VZ_UI_PlayerEquipment page(folders, edit);
    // The clock moves before the first update, so the ball is caught partway through its spin.
    VZ_GameClock::Advance(0.6f);
    Show(&page);
    Save("players_equipment");
    VZ_GameClock::Advance(0.0f);
    GetUIManager().Remove(&page);
}

TEST_F(PlayersFrames, CamerasPageWithAdjustedLofts)
{
    if (real == nullptr) return;
    edit.Reset();
    // Reset leaves the edit mode alone, so it is set separately to show the page as for an
    // existing file.
    edit.m_iEditMode = 1;
    VZ_UI_PlayerCameras page(folders, edit);
    // The handlers are called directly, with the page as their context. Club 0 goes up two steps
    // and club 2 one, and club 14 goes down one, so the frame shows both directions.
    for (int club : {0, 0, 2}) VZ_UI_PlayerCameras::OnLoftUp(0, &page, club);
    VZ_UI_PlayerCameras::OnLoftDown(0, &page, 14);
    Show(&page);
    Save("players_cameras");
    GetUIManager().Remove(&page);
}

TEST_F(PlayersFrames, ViewPlayersWithStatistics)
{
    if (real == nullptr) return;
    const char* names[] = {"Morgan Reyes", "ash", "Kit Holloway", "Dana Price"};
    for (int i = 0; i < 4; ++i) {
        VZ_PlayerProfile profile;
        profile.Reset();
        Platform::WideCopy(profile.Personal.Name, 16, Platform::ToUtf16(names[i]).c_str());
        // The fallback colours differ by player: i = 0 gives 0xFF305080 and i = 3 gives
        // 0xFF90E0B0, with no carry into the alpha byte.
        const std::string file =
            Portrait(("Portrait " + std::to_string(i + 1) + ".png").c_str(), 0xFF305080u + 0x203010u * i);
        IDirect3DTexture9* picture = PlayerPicture::SetPictureFromFile(profile, Platform::ToUtf16(file).c_str());
        // Only the DDS bytes now in the profile are needed for saving, so the texture goes back at
        // once.
        PlayerPicture::ReleasePicture(picture);
        profile.Stats.Rounds = 12 + i;
        profile.Stats.Par4Holes = 140;
        profile.Stats.Par4Strokes = 640;
        profile.Stats.Birdies = 9;
        profile.Stats.Pars = 81;
        // Runs from -2 to 1 over the four players, so negative, zero and positive results all
        // occur.
        profile.Stats.BestRound = -2 + i;
        // Four for each round played, so the average is 4 for every player: 48 over 12 rounds for
        // the first.
        profile.Stats.RoundTotal = 4 * (12 + i);
        profile.Stats.LongestDrive = 251.3f - 9.0f * i;
        Platform::WideCopy(profile.Stats.LongestDriveCourse, 128, u"Sample Links");
        profile.Stats.LongestDriveHole = 5;
        profile.Stats.Drives = 150;
        // The total is built from the average, so 150 drives come out at 221 each.
        profile.Stats.DriveTotal = 150 * 221.0f;
        ASSERT_TRUE(profile.Save());
        // Makes the third player, Kit Holloway, the default once that file is saved. The option
        // holds a file name, not the player's name.
        if (i == 2)
            Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength,
                               u"KITHOLLOWAY_00000.PLR");
    }
    // Built after all four files are saved, so that its list can find them.
    VZ_UI_ViewPlayers screen(folders, &machine);
    VZ_UI_PlayerListBox* list = screen.GetPlayerList();
    ASSERT_EQ(list->GetRowCount(), 4u);
    list->SelectOnly(list->GetRow(1));
    // The row handler is called by hand after the selection, in place of a click, to bring up that
    // player's statistics.
    screen.OnPlayerRow(list->GetRow(1));
    Show(&screen);
    Save("players_view");
    GetUIManager().Remove(&screen);
}

}  // namespace
}  // namespace VZR
