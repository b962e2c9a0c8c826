// The round's scenery: a course whose file names a panorama picture shows it behind the hole in
// play, with the file's height, turn and size; with the grass option on, the program's grass is
// set up by the round and takes the cells round the play camera each frame.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "course/VZ_CourseFormat.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PellweaveFile.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "scenery/grass/VZ_Grass.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 60 * 60;  // a minute of game time to reach the first address
constexpr float kHeight = -25.0f, kTurn = 40.0f, kSize = 0.12f;  // hills along the horizon

// The sky archive's hills picture, as a course's own panorama picture in the textures folder.
bool CopyHillsPicture(const std::string& folder)
{
    VZ_PellweaveFile sky;
    if (!sky.Open(Platform::ToUtf16(folder + "/Sys/Sky.QXV").c_str()) || !sky.LoadDirectory()) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    sky.ReadEntryByName("SCENERY.PNG", &data, &size);
    if (data == nullptr) return false;
    std::ofstream out(folder + "/Textures/Hills.PNG", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return static_cast<bool>(out);
}

// The sample course with a panorama, published as "Panorama Links" by the game's own save.
bool PublishPanoramaCourse(const std::string& folder)
{
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartApplication(folder, started);
    bool published = false;
    if (started && app->GetCourse() != nullptr &&
        app->GetCourse()->LoadFile(Platform::ToUtf16(folder + "/Courses/Sample Links.VJ2").c_str(), COURSE_KIND_EDITOR,
                                   false) == CourseLoadResult::Ok) {
        VZ_CourseEnvironment& e = *VZ_CourseEnvironment::Get();
        Platform::WideCopy(e.acPanorama1, 260, u"Hills.PNG");
        e.afPanorama[0] = kHeight;
        e.afPanorama[1] = kTurn;
        e.afPanorama[2] = kSize;
        published = app->PublishCourse(u"Panorama Links", 512, 0, nullptr);
    }
    AppTest::StopApplication(app);
    return published;
}

// The game started on a one-hole round of the course for one player, by the custom-play setting.
std::unique_ptr<Zorvik2GameApplication> StartOneHoleRound(const std::string& folder, const std::string& course, bool& started)
{
    return AppTest::StartApplication(folder, started, [&course](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        const std::string text = "course=" + course + ";holes=1;players=1;computers=0;scoring=0";
        EXPECT_TRUE(ReadCustomPlaySetting(text.c_str(), &setting, &error));
        a.SetCustomPlay(setting);
        a.SetScriptedRun(20261215u);
    });
}

// Clicks through the fly-bys to the first golfer's address and stays there a moment (the
// camera settles); only those last frames are drawn. False when the tee is never reached.
bool RunToAddress(Zorvik2GameApplication& app)
{
    Zorvik2GameModeController& round = app.GetRoundController();
    AppTest::Player player(app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    int atAddress = 0;
    for (int frame = 0; frame < kMaxFrames && atAddress < 20; ++frame) {
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy || phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) player.Click(cx, cy, true);
            if (frame % 20 == 11) player.Click(cx, cy, false);
        }
        if (phase == RoundPhase::LineUpShot) ++atAddress;
        if (atAddress == 0) app.SkipNextRender();
        app.RunFrame();
    }
    return atAddress > 0;
}

TEST(RoundScenery, TheCoursePanoramaShowsInPlay)
{
    TestSupport::ScopedTempFolder scratch("vz-app-panorama");
    ASSERT_TRUE(scratch.IsMade());
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys", "Textures", "Courses"});
    ASSERT_TRUE(AppTest::SavePlayerOne(folder, 0));
    ASSERT_TRUE(CopyHillsPicture(folder));
    ASSERT_TRUE(PublishPanoramaCourse(folder));

    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Panorama Links", started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(RunToAddress(*app));
    // The file's panorama fills the settings the panorama draws from.
    const VZ_PanoramaSettings& shown = app->GetPanoramaSettings();
    ASSERT_NE(shown.pxTexture, nullptr);
    EXPECT_EQ(shown.fHeightOffset, kHeight);
    EXPECT_EQ(shown.fRotation, kTurn);
    EXPECT_EQ(shown.fHeightFactor, kSize);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_panorama.png"));

    AppTest::StopApplication(app);
}

// The game's own grass: the round sets it up at its grass step (the shipped
// sample stores no grid, so it grows from the course's areas), the cells round the tee take
// slice buffers and draw once the option is on, a device reset keeps them drawing, and the
// shutdown gives all back.
TEST(RoundScenery, TheSampleCourseGrowsItsGrassRoundTheTee)
{
    TestSupport::ScopedTempFolder scratch("vz-app-grass");
    ASSERT_TRUE(scratch.IsMade());
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys", "Textures", "Courses"});
    ASSERT_TRUE(AppTest::SavePlayerOne(folder, 0));
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Sample Links", started);
    ASSERT_TRUE(started);
    VZ_Grass* grass = TGlobal<VZ_Grass>::Get();
    ASSERT_NE(grass, nullptr) << "the program's grass exists from start-up";
    EXPECT_FALSE(grass->IsInitialised());
    // The player's options: grass off to the tee, drawn as far as it goes.
    GetGameOptions().m_iGrass = 0;
    GetGameOptions().m_fGrassDrawDistance = 1.0f;
    app->VSetGrassDrawDistance(1.0f);

    ASSERT_TRUE(RunToAddress(*app));
    ASSERT_TRUE(grass->IsInitialised());
    ASSERT_TRUE(grass->HasGrid());
    EXPECT_TRUE(grass->GetVisibleCells().empty()) << "grass off: no cell is taken";
    EXPECT_EQ(grass->GetFreeBufferCount(), VZ_Grass::kPoolBuffers);
    // Turned on at address, as the round's options do: the next frame has it.
    GetGameOptions().m_iGrass = 1;
    app->RunFrame();
    EXPECT_FALSE(grass->GetVisibleCells().empty()) << "the cells round the tee";
    EXPECT_LT(grass->GetFreeBufferCount(), VZ_Grass::kPoolBuffers) << "the cells in view took slice buffers";
    int filled = 0;
    for (const VZ_GrassCell* cell : grass->GetVisibleCells()) filled += cell->m_uElementCount > 0 ? 1 : 0;
    EXPECT_GT(filled, 0) << "cells in view hold grass elements";
    EXPECT_GT(grass->GetSliceDrawCount(), 0) << "the frame drew grass slices";
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_grass.png"));

    // A lost and reset device: the slice buffer is made again and the grass draws on.
    app->OnDeviceLost();
    app->OnDeviceReset(nullptr, VZ_Rendering::GetBackBufferDesc());
    app->RunFrame();
    EXPECT_TRUE(grass->IsInitialised());
    EXPECT_GT(grass->GetSliceDrawCount(), 0) << "grass drawn after the reset";

    AppTest::StopApplication(app);
    EXPECT_FALSE(grass->IsInitialised());
    EXPECT_FALSE(grass->HasGrid());
    EXPECT_EQ(grass->GetFreeBufferCount(), 0) << "the slice pool is gone";
}

}  // namespace
}  // namespace VZR
