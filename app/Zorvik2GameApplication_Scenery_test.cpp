// The round's scenery: a course whose file names a panorama picture shows it behind the hole in
// play, with the file's height, turn and size; with the grass option on, the grass takes the
// cells round the play camera each frame of the round.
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
#include "golfphysics/VZ_PlayLayer.h"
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
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartApplication(folder, started, [](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        EXPECT_TRUE(ReadCustomPlaySetting("course=Panorama Links;holes=1;players=1;computers=0;scoring=0", &setting, &error));
        a.SetCustomPlay(setting);
        a.SetScriptedRun(20261215u);
    });
    ASSERT_TRUE(started);
    Zorvik2GameModeController& round = app->GetRoundController();
    AppTest::Player player(*app);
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
        if (atAddress == 0) app->SkipNextRender();
        app->RunFrame();
    }
    ASSERT_GT(atAddress, 0) << "the golfer reached the tee";
    // The file's panorama fills the settings the panorama draws from.
    const VZ_PanoramaSettings& shown = app->GetPanoramaSettings();
    ASSERT_NE(shown.pxTexture, nullptr);
    EXPECT_EQ(shown.fHeightOffset, kHeight);
    EXPECT_EQ(shown.fRotation, kTurn);
    EXPECT_EQ(shown.fHeightFactor, kSize);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_panorama.png"));

    // The grass over the course's surfaces: nothing is taken until a frame of the round runs.
    {
        VZ_Grass grass;
        grass.SetDetail(1.0f);
        grass.Initialise(Platform::ToUtf16(folder + "/Sys/Weeds.QXV").c_str(), VZ_PlayLayer::GetSurfaceTree(),
                         app->GetCourse()->GetTerrain());
        ASSERT_TRUE(grass.IsInitialised());
        ASSERT_TRUE(grass.HasGrid());
        const int free = grass.GetFreeBufferCount();
        EXPECT_TRUE(grass.GetVisibleCells().empty());
        GetGameOptions().m_iGrass = 1;
        app->RunFrame();
        EXPECT_FALSE(grass.GetVisibleCells().empty()) << "the cells round the camera";
        EXPECT_LT(grass.GetFreeBufferCount(), free) << "the cells in view took slice buffers";
        EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_grass.png"));
        GetGameOptions().m_iGrass = 0;
        grass.Release();
    }
    AppTest::StopApplication(app);
}

}  // namespace
}  // namespace VZR
