// The built-in sample course's first hole as a player sees it from the championship tee, drawn
// headless from the course file through the play layer: the game's sky with sun and clouds and
// the scenery ring at the horizon, the terrain texture, the course's own trees, grass blades and
// slices round the tee, the pond mirroring sky and trees, and the flag on the green. Saved as
// sample_hole1.png in the frames folder; the second built-in course's first two holes likewise
// (parkland_hole1.png, parkland_hole2.png) and from above (parkland_overview.png).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_OldCourseFixture.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "golfphysics/VZ_DriveTreeStand.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 960, kHeight = 600;

class SampleHoleFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "sample_hole")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        // A fair afternoon: the sun high behind the player's right shoulder.
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 15.0f, u"Clouds_Clear01.png"));
        ASSERT_TRUE(m_xTrees.Initialise((std::string(VZ_GAME_DIR) + "/Sys/Objects").c_str()));
        ASSERT_NO_FATAL_FAILURE(SetUpWater());
        PlacedServices().m_bEditorActive = false;
    }
    void TearDown() override
    {
        if (real != nullptr) {
            PlayTest::FrameMirror::Remove();
            m_xGrass.Release();
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            VZ_NormalMappedWater::ReleaseTextures();
            g_xWaterEffect.Release();
            m_xTrees.Release();
            m_xSky.Release();
        }
        m_xCourse.Reset();  // its placed objects hold models of the fixture's manager
        PlayTest::FrameFixture::TearDown();
    }

public:
    // Everything above the water from the scene camera: sky, ground, hut, trees, grass, flag.
    void DrawWorld(bool bReflected)
    {
        m_xSky.DrawWithGround(bReflected);
        m_xTrees.Draw(GetSceneCamera());
        if (!bReflected) {
            m_xGrass.Update();
            m_xGrass.Render();
        }
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (m_pxPin) m_pxPin->Render(0);
    }

protected:
    PlayTest::FrameSky m_xSky;
    DriveTreeStand m_xTrees;
    VZ_Grass m_xGrass;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    VZ_Pin* m_pxPin = nullptr;
    static inline VZ_SceneCamera s_xMain;

    // The course's hole as a player sees it from the back tee (or from fBack metres behind it
    // and fHeight above the ground, looking fLookNorth metres north of the pin), saved as the
    // frame.
    void DrawHoleFromTee(const std::string& sCourse, DWORD dwKind, int iHole, const char* pszFrame, float fBack = 1.5f,
                         float fHeight = 1.7f, float fLookNorth = 0.0f, size_t uMinTrees = 101)
    {
        ASSERT_EQ(m_xCourse.LoadFile(Platform::ToUtf16(sCourse).c_str(), dwKind, false), CourseLoadResult::Ok)
            << "built by the vz_content target";
        PlayTest::BeginPlay(m_xCourse, iHole);
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
        ASSERT_NE(pxHole, nullptr);
        ASSERT_FALSE(pxHole->m_xTees.empty());
        m_pxPin = static_cast<VZ_Pin*>(pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin);
        ASSERT_GE(m_xCourse.m_xTrees.size(), uMinTrees);
        m_xTrees.PlantCourse(m_xCourse.m_xTrees);
        m_xGrass.SetDetail(1.0f);
        m_xGrass.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Weeds.QXV").c_str(),
                            VZ_PlayLayer::GetSurfaceTree(), m_xCourse.GetTerrain());
        EXPECT_TRUE(m_xGrass.IsInitialised());
        std::vector<VZ_WaterMarker*> xWater = m_xCourse.GetWaterMarkers();
        ASSERT_FALSE(xWater.empty());
        ASSERT_NE(xWater[0]->GetWaterSurface(), nullptr);

        // A player on the back tee behind the ball, eyes 1.7 m above the ground, looking along the
        // hole to the pin over the pond.
        const std::vector<VZ_Vector3> xGuide = pxHole->GetGuidePoints(&pxHole->m_xTees.front());
        ASSERT_GE(xGuide.size(), 2u);
        VZ_QTNode* pxGround = m_xCourse.GetTerrain();
        VZ_Vector3 vDir = xGuide.back() - xGuide.front();
        vDir.y = 0.0f;
        vDir.Normalise();
        VZ_Vector3 vEye = xGuide.front() - vDir * fBack;
        vEye.y = pxGround->GetHeight(vEye.x, vEye.z) + fHeight;
        const VZ_Vector3 vPin = pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].vPosition;
        const VZ_Vector3 vLook(vPin.x, pxGround->GetHeight(vPin.x, vPin.z) + 0.5f, vPin.z + fLookNorth);
        s_xMain = VZ_SceneCamera::LookAt(vEye, vLook, 0.6f, Aspect(), 0.2f, 3000.0f);

        // The pond's mirror: the same world through the water, cut at its level.
        PlayTest::FrameMirror::Install(
            s_xMain, [](void* pxSelf) { static_cast<SampleHoleFrame*>(pxSelf)->DrawWorld(true); }, this);

        UseCamera(s_xMain);
        VZ_PlayLayer::RenderScene(nullptr);
        real->BeginScene();
        static_cast<VZ_NormalMappedWater*>(xWater[0]->GetWaterSurface())->RenderReflection();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        UseCamera(s_xMain);
        DrawWorld(false);
        for (VZ_WaterMarker* pxMarker : xWater) pxMarker->Render(0);
        VZ_Rendering::FlushQuads();
        real->EndScene();
        SaveFrame(pszFrame);

        // Sky at the top, grass under the player's feet.
        const std::vector<DWORD> xPixels = RenderTest::ReadBackBuffer(real);
        const DWORD dwSky = xPixels[5 * kWidth + kWidth / 2];
        EXPECT_GT(dwSky & 0xFF, (dwSky >> 16) & 0xFF) << std::hex << dwSky;
        const DWORD dwGround = xPixels[(kHeight - 10) * kWidth + kWidth / 2];
        EXPECT_GT((dwGround >> 8) & 0xFF, (dwGround >> 16) & 0xFF) << std::hex << dwGround;
    }
};

TEST_F(SampleHoleFrame, FirstHoleFromTheTee)
{
    DrawHoleFromTee(VZ_SAMPLE_COURSE, COURSE_KIND_EDITOR, 1, "sample_hole1.png");
}

// An older course imported and saved, from its first tee: its lakes (one with an island) turned
// into water over sunk basins, and its bunker.
TEST_F(SampleHoleFrame, ImportedOlderCourseFromItsFirstTee)
{
    OldFixture::Course xOld = OldFixture::WaterCourse();
    OldFixture::Hole xHole;
    xHole.origin = {350.0f, 0.0f, 30.0f};
    xHole.pins = {{0.0f, 0.0f, 240.0f}};
    OldFixture::Spline xTee = OldFixture::Area(9, 70, 0, OldFixture::Box(-4, -4, 4, 4));
    xTee.texture = u"Tee.png";
    OldFixture::Spline xGreen = OldFixture::Area(8, 71, 0, OldFixture::Box(-15, 225, 15, 255));
    xGreen.texture = u"Green.png";
    xHole.splines = {xTee, xGreen};
    xOld.holes = {xHole};
    for (int i = 0; i < 24; ++i)
        xOld.trees.push_back({i % 2 ? u"Trees\\OAK.VZM" : u"Trees\\PINE.VZM",
                              {i < 12 ? 280.0f - 4.0f * float(i % 3) : 420.0f + 4.0f * float(i % 3), 0.0f,
                               60.0f + 15.0f * float(i % 12)}});
    const std::string sOld = m_xFixture.Path("Old.VZC"), sNew = m_xFixture.Path("Imported.VJ2");
    CourseTest::WriteBytes(sOld, OldFixture::Write(xOld));
    VZ_Course2 xImported;
    ASSERT_TRUE(xImported.ImportOldCourseFromFile(Platform::ToUtf16(sOld).c_str()));
    ASSERT_TRUE(xImported.SaveEditorFile(Platform::ToUtf16(sNew).c_str()));
    xImported.Reset();
    DrawHoleFromTee(sNew, COURSE_KIND_EDITOR, 1, "import_hole1.png", 6.0f, 6.0f, 0.0f, 1);
}

// The second built-in course as published, with its grass, trees and soft edges: the first
// hole down its avenue of trees, and the second over its pond.
TEST_F(SampleHoleFrame, ParklandCourseFromItsTees)
{
    const std::string sCourse = std::string(VZ_GAME_DIR) + "/Courses/Thornfield Park.VJP";
    DrawHoleFromTee(sCourse, COURSE_KIND_PUBLISHED, 1, "parkland_hole1.png");
    // Its soft edges come with the meshes: blend batches drawn with the area's texture and the
    // blend mask.
    std::vector<VZ_QTNode*> xNodes;
    m_xCourse.GetTerrain()->CollectMeshNodes(xNodes, 0.0f);
    size_t uBlends = 0, uTextured = 0;
    for (VZ_QTNode* pxNode : xNodes)
        for (const VZ_TriMeshBlendBatch& xBatch : pxNode->m_pxTriMesh->GetGeometry().m_xBlends) {
            ++uBlends;
            uTextured += xBatch.pxFirst && xBatch.pxSecond;
        }
    EXPECT_GT(uBlends, 200u);
    EXPECT_EQ(uTextured, uBlends);
}

// The park from above and behind the first tee: the avenues of the holes beyond.
TEST_F(SampleHoleFrame, ParklandOverview)
{
    const std::string sCourse = std::string(VZ_GAME_DIR) + "/Courses/Thornfield Park.VJP";
    DrawHoleFromTee(sCourse, COURSE_KIND_PUBLISHED, 1, "parkland_overview.png", 60.0f, 70.0f, 300.0f);
}

TEST_F(SampleHoleFrame, ParklandPondHoleFromTheTee)
{
    const std::string sCourse = std::string(VZ_GAME_DIR) + "/Courses/Thornfield Park.VJP";
    DrawHoleFromTee(sCourse, COURSE_KIND_PUBLISHED, 2, "parkland_hole2.png");
}
}  // namespace
}  // namespace VZR