// The published sample course in play: its terrain meshes are drawn through the triangle-mesh
// renderer around the camera, cut open at the played cup, and receive the sun's shadow maps.
// The frame (build/frames/mesh_green_cup.png) stands a golfer's eye height off the first green
// looking at the hole, with trees beside the green casting their shadows over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "foundation/VZ_GameOptions.h"
#include "golfphysics/VZ_DriveTreeStand.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "render/GeometryBuffer.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/RenderEffect.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 800, kHeight = 600;

class PlayMeshFrame : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "mesh_frame")) GTEST_SKIP() << "no headless device";
        // The terrain effect is built for one shadow map, as the shadow option 1 gives.
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(1);
        m_iSavedShadows = GetGameOptions().m_iShadows;
        GetGameOptions().m_iShadows = 1;
        UseCupAndPinModels();
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_PUBLISHED);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
        ASSERT_TRUE(m_xCourse.m_bTriMeshesRead);
        ASSERT_TRUE(m_xTrees.Initialise((std::string(VZ_GAME_DIR) + "/Sys/Objects").c_str()));

        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 15.0f));
    }
    void TearDown() override
    {
        if (real != nullptr) {
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            m_xTrees.Release();
            m_xSky.Release();
            GetGameOptions().m_iShadows = m_iSavedShadows;
            SetShadowMapCount(0);
            RenderEffect::SetShaderModel(0);
            SetSceneLightDirection({0.0f, -1.0f, 0.0f});
        }
        m_xCourse.Reset();  // its placed objects hold models of the fixture's manager
        PlayTest::FrameFixture::TearDown();
    }

    // Shadow maps of the trees and flagstick, then sky, ground, trees, cup and flagstick.
    std::vector<DWORD> DrawFrame(const VZ_SceneCamera& xCamera, VZ_Pin* pxPin, VZ_Cup* pxCup)
    {
        UseCamera(xCamera);
        VZ_PlayLayer::RenderScene(nullptr);
        real->BeginScene();
        m_xTrees.Draw(xCamera);  // brings the trees' levels of detail to this camera
        ShadowRenderRequest xShadows;
        const VZ_Vector3 vAt = xCamera.vPosition;
        xShadows.xSceneBox = VZ_AABB(vAt - VZ_Vector3(150.0f, 30.0f, 150.0f), vAt + VZ_Vector3(150.0f, 30.0f, 150.0f));
        std::vector<VZ_Entity*> xCasters;
        if (pxPin) xCasters.push_back(pxPin);
        xShadows.pxEntities = &xCasters;
        xShadows.pxTrees = m_xTrees.ShadowCasters();
        VZ_PlayLayer::GetShadowMaps()->Render(xShadows);

        m_xSky.DrawWithGround();
        if (pxCup) pxCup->Render(0);
        m_xTrees.Draw(xCamera);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (pxPin) pxPin->Render(0);
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    }

    // Mean brightness (0..255) of the pixels within r of where a ground point shows.
    float Brightness(const std::vector<DWORD>& xPixels, const VZ_SceneCamera& xCamera, VZ_Vector3 p, int r = 2)
    {
        p.y = m_xCourse.GetTerrain()->GetHeight(p.x, p.z);
        D3DXVECTOR3 vClip;
        const D3DXVECTOR3 vWorld(p.x, p.y, p.z);
        D3DXVec3TransformCoord(&vClip, &vWorld, &xCamera.xViewProjection);
        const int cx = static_cast<int>((vClip.x * 0.5f + 0.5f) * kWidth);
        const int cy = static_cast<int>((0.5f - vClip.y * 0.5f) * kHeight);
        EXPECT_TRUE(cx >= r && cx < static_cast<int>(kWidth) - r && cy >= r && cy < static_cast<int>(kHeight) - r);
        float fSum = 0.0f;
        int n = 0;
        for (int y = std::max(cy - r, 0); y <= std::min(cy + r, static_cast<int>(kHeight) - 1); ++y)
            for (int x = std::max(cx - r, 0); x <= std::min(cx + r, static_cast<int>(kWidth) - 1); ++x) {
                const DWORD c = xPixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
                fSum += (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0f;
                ++n;
            }
        return n ? fSum / static_cast<float>(n) : 0.0f;
    }

    PlayTest::FrameSky m_xSky;
    DriveTreeStand m_xTrees;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    INT m_iSavedShadows = 0;
};

TEST_F(PlayMeshFrame, TheGreenIsDrawnFromMeshesWithTheCupCutOutAndTreeShadows)
{
    // The sun is set from the hole's line below; the shadow maps take it when they render.
    SetSceneLightDirection({0.0f, -1.0f, 0.0f});
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PlayLayer::SetTerrainPassEnabled(true);
    ASSERT_NE(VZ_PlayLayer::GetMeshRenderer(), nullptr);
    ASSERT_NE(VZ_PlayLayer::GetShadowMaps(), nullptr);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    PinRecord& xPin = pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)];
    ASSERT_NE(xPin.pxCup, nullptr);
    VZ_Vector3 vPin = xPin.vPosition;
    vPin.y = m_xCourse.GetTerrain()->GetHeight(vPin.x, vPin.z);

    // Stand 6 m short of the hole, on the line from the tee, at a golfer's eye height.
    const std::vector<VZ_Vector3> xGuide = pxHole->GetGuidePoints(&pxHole->m_xTees.front());
    VZ_Vector3 vDir = vPin - xGuide.front();
    vDir.y = 0.0f;
    vDir.Normalise();
    const VZ_Vector3 vSide(-vDir.z, 0.0f, vDir.x);
    VZ_Vector3 vEye = vPin - vDir * 6.0f;
    vEye.y = m_xCourse.GetTerrain()->GetHeight(vEye.x, vEye.z) + 1.65f;

    // Afternoon sun from ahead and to the left, 40 degrees up: an oak off the green that way
    // throws its crown's shadow over the green beyond the hole.
    VZ_Vector3 vToSunFlat = vSide * 0.85f + vDir * 0.5f;
    vToSunFlat.Normalise();
    const VZ_Vector3 vToSun = vToSunFlat * 0.766f + VZ_Vector3(0.0f, 0.643f, 0.0f);
    SetSceneLightDirection(-vToSun);
    const float fCrown = 7.0f;                                    // height of the oak's crown centre
    const VZ_Vector3 vShade = vPin + vDir * 4.0f + vSide * 1.0f;  // vSide points left
    const VZ_Vector3 vOak = vShade + vToSunFlat * (fCrown * 0.766f / 0.643f);
    auto Plant = [&](DriveTreeStand::Kind eKind, const VZ_Vector3& v, float fYaw, float fScale) {
        m_xTrees.Plant(eKind, v.x, m_xCourse.GetTerrain()->GetHeight(v.x, v.z), v.z, fYaw, fScale);
    };
    Plant(DriveTreeStand::kOak, vOak, 0.7f, 0.8f);
    Plant(DriveTreeStand::kPine, vPin + vDir * 34.0f - vSide * 12.0f, 1.9f, 1.1f);
    Plant(DriveTreeStand::kBirch, vPin + vDir * 26.0f - vSide * 20.0f, 0.2f, 1.0f);
    Plant(DriveTreeStand::kBush, vPin + vDir * 18.0f - vSide * 16.0f, 2.4f, 1.0f);
    Plant(DriveTreeStand::kOak, vPin + vDir * 45.0f + vSide * 1.0f, 3.1f, 1.2f);
    Plant(DriveTreeStand::kPine, vPin + vDir * 52.0f + vSide * 15.0f, 0.9f, 1.3f);
    auto* pxFlag = static_cast<VZ_Pin*>(xPin.pxPin);

    // The hole alone, from just above: without the cup's liner the cut-out shows what lies
    // behind the ground, the sky, where the green would otherwise be.
    const VZ_SceneCamera xClose = VZ_SceneCamera::LookAt(vPin - vDir * 0.45f + VZ_Vector3(0.0f, 0.5f, 0.0f), vPin, 0.8f,
                                                         Aspect(), 0.05f, 3000.0f);
    const std::vector<DWORD> xBare = DrawFrame(xClose, nullptr, nullptr);
    auto Colour = [&](const std::vector<DWORD>& xPixels, const VZ_SceneCamera& xCamera, const VZ_Vector3& p) {
        D3DXVECTOR3 vClip;
        const D3DXVECTOR3 vWorld(p.x, p.y, p.z);
        D3DXVec3TransformCoord(&vClip, &vWorld, &xCamera.xViewProjection);
        const int x = std::clamp(static_cast<int>((vClip.x * 0.5f + 0.5f) * kWidth), 0, static_cast<int>(kWidth) - 1);
        const int y = std::clamp(static_cast<int>((0.5f - vClip.y * 0.5f) * kHeight), 0, static_cast<int>(kHeight) - 1);
        return xPixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    };
    const auto Green = [](DWORD c) { return static_cast<int>((c >> 8) & 0xFF); };
    const auto Blue = [](DWORD c) { return static_cast<int>(c & 0xFF); };
    const DWORD dwHole = Colour(xBare, xClose, vPin);
    const DWORD dwTurf = Colour(xBare, xClose, vPin + vSide * 0.12f);
    EXPECT_GT(Blue(dwHole), Green(dwHole)) << std::hex << dwHole;
    EXPECT_GT(Green(dwTurf), Blue(dwTurf)) << std::hex << dwTurf;
    DrawFrame(xClose, pxFlag, xPin.pxCup);
    SaveFrame("mesh_cup_closeup.png");

    const VZ_SceneCamera xCamera =
        VZ_SceneCamera::LookAt(vEye, vPin + vDir * 4.0f + VZ_Vector3(0.0f, 0.6f, 0.0f), 0.9f, Aspect(), 0.1f, 3000.0f);
    const std::vector<DWORD> xFrame = DrawFrame(xCamera, pxFlag, xPin.pxCup);
    SaveFrame("mesh_green_cup.png");

    // The ground round the camera is the meshes' (the renderer lent its slots this frame).
    EXPECT_GT(VZ_PlayLayer::GetMeshNodeCount(), 0u);
    VZ_TriMeshRenderer* pxRenderer = VZ_PlayLayer::GetMeshRenderer();
    EXPECT_GT(pxRenderer->GetCopyCount(), 0u);
    EXPECT_GT(pxRenderer->GetFrameCounter(), 0u);

    // The oak's shadow darkens the green where it falls, against the sunlit green short of
    // the hole.
    const VZ_Vector3 vOpen = vPin - vDir * 2.5f - vSide * 1.0f;
    EXPECT_LT(Brightness(xFrame, xCamera, vShade), 0.75f * Brightness(xFrame, xCamera, vOpen));
}

TEST_F(PlayMeshFrame, MeshesDrawOnlyWhereTheyCoverTheGroundUnderTheCamera)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    VZ_PlayLayer::SetTerrainPassEnabled(true);
    ASSERT_NE(VZ_PlayLayer::GetMeshRenderer(), nullptr);
    auto Look = [&](float x, float z) {
        const float y = m_xCourse.GetTerrain()->GetHeight(x, z) + 1.7f;
        UseCamera(VZ_SceneCamera::LookAt({x, y, z}, {x - 30.0f, y - 1.0f, z}, 0.9f, Aspect(), 0.1f, 3000.0f));
        VZ_PlayLayer::RenderScene(nullptr);
        return VZ_PlayLayer::GetMeshNodeCount();
    };
    // Inside the boundary the meshes tile the ground and are drawn round the camera.
    EXPECT_GT(Look(900.0f, 0.0f), 0u);
    // The node across the boundary (x 960 to 1024, the boundary at 1000) is painted only in
    // part: the render quadtree draws all the ground there rather than leave a gap.
    EXPECT_EQ(Look(995.0f, 0.0f), 0u);
    EXPECT_EQ(Look(1500.0f, 0.0f), 0u);  // off the course: no mesh at all
}

// Under the ground lies the hole outline: the course boundary's area as one flat sheet one unit
// below the lowest ground, so no gap shows the clear colour.
TEST_F(PlayMeshFrame, TheHoleOutlineLiesOneUnitBelowTheLowestGround)
{
    PlayTest::BeginPlay(m_xCourse, 1);
    const GeometryBuffer* pxOutline = VZ_PlayLayer::GetHoleOutline();
    ASSERT_NE(pxOutline, nullptr);
    EXPECT_GE(pxOutline->GetIndexCount(), 3u);
    EXPECT_EQ(pxOutline->GetIndexCount() % 3, 0u);
    const float fLowest = std::min(VZ_PlayLayer::GetDrawingTree()->GetBounds().m_vMin.y,
                                   static_cast<float>(m_xCourse.GetTerrain()->m_sMinHeight));
    EXPECT_FLOAT_EQ(VZ_PlayLayer::GetHoleOutlineHeight(), fLowest - 1.0f);
}
}  // namespace
}  // namespace VZR
