// A drive on the sample course, drawn headless and saved frame by frame for eyes: the ball
// struck from the tee of the par five, in flight with its trail, landing on the fairway,
// rolling and at rest, under the game's sky dome and clouds, with the terrain drawn through the
// play layer's terrain texture, the sample course's trees along both sides of the hole and the
// flag on the green beyond. The frames go to drive_01.png ... in the frames folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_HookRecords.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_DriveTreeStand.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 800, kHeight = 600;

bool TrailsShown()
{
    return true;
}

class DriveFrames : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "drive_frames")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        m_pxBallModel = Object(u"BALL.VQ2");
        ASSERT_NE(m_pxBallModel, nullptr);
        VZ_GolfBall::SetSharedModels(m_pxBallModel, nullptr);

        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        GetGameOptions().m_iBallTrail = 1;
        g_xRenderBallTrail.Initialise();
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 10.5f));  // mid-morning
        SetUpTrees();
    }

    // The tree engine over the shipped trees of the objects folder.
    void SetUpTrees() { ASSERT_TRUE(m_xTrees.Initialise((std::string(VZ_GAME_DIR) + "/Sys/Objects").c_str())); }

    void TearDown() override
    {
        if (real != nullptr) {
            g_xRenderBallTrail.SetOwner(nullptr);
            g_xRenderBallTrail.Release();
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            VZ_GolfBall::SetSharedModels(nullptr, nullptr);
            m_xTrees.Release();
            m_xSky.Release();
        }
        m_xCourse.Reset();  // its placed objects hold models of the fixture's manager
        PlayTest::FrameFixture::TearDown();
    }

    // One frame from the camera: sky, terrain, flagstick, ball and trail.
    void DrawFrame(const VZ_SceneCamera& xCamera, VZ_GolfBall& xBall, VZ_Pin* pxPin, const std::string& sName)
    {
        UseCamera(xCamera);
        VZ_PlayLayer::RenderScene(nullptr);

        real->BeginScene();
        m_xSky.DrawWithGround();
        m_xTrees.Draw(xCamera);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (pxPin) pxPin->Render(0);
        xBall.Render(VZ_GolfBall::kRenderBall);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &xCamera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xCamera.xProjection);
        g_xRenderBallTrail.Render();
        real->EndScene();
        SaveFrame(sName);
    }

    VZ_Model* m_pxBallModel = nullptr;
    PlayTest::FrameSky m_xSky;
    DriveTreeStand m_xTrees;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    VZ_ScopedHook m_xTrailOption{GetGameOptions().m_iBallTrail};
    VZ_ScopedHook m_xTrailShown = VZ_ScopedHook::Setter(
        [](VZ_RenderBallTrail::StateHook h) { g_xRenderBallTrail.SetStateHook(h); }, &TrailsShown, nullptr);
};

TEST_F(DriveFrames, ADriveFliesWithItsTrailLandsAndRolls)
{
    const INT iHoleNumber = 3;
    PlayTest::BeginPlay(m_xCourse, iHoleNumber);
    VZ_PlayLayer::SetTerrainPassEnabled(true);
    VZ_Hole* pxHole = m_xCourse.GetCurrentHole();
    ASSERT_NE(pxHole, nullptr);
    ASSERT_FALSE(pxHole->m_xTees.empty());
    m_xTrees.PlantCourse(m_xCourse.m_xTrees);  // the sample course's own trees
    ASSERT_GT(m_xTrees.Count(), 0u);
    auto* pxPin = static_cast<VZ_Pin*>(pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin);

    // The tee and the line of the hole: towards its first aim point.
    const std::vector<VZ_Vector3> xGuide = pxHole->GetGuidePoints(&pxHole->m_xTees.front());
    ASSERT_GE(xGuide.size(), 2u);
    VZ_Vector3 vTee = xGuide[0];
    VZ_Vector3 vDir = xGuide[1] - xGuide[0];
    vDir.y = 0.0f;
    vDir.Normalise();
    vTee.y = m_xCourse.GetTerrain()->GetHeight(vTee.x, vTee.z);

    VZ_Environment::Get().SetDefaults();
    VZ_GolfBall xBall(nullptr, 64, 0);
    xBall.Place(VZ_GolfBall::PLACE_ON_TEE, vTee, PhysicsTest::Identity(), false);
    const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_DRIVER);
    const float fSpeed = VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f);
    const VZ_Vector3 vVelocity =
        vDir * (fSpeed * Cosine(pxClub->LaunchLoft)) + VZ_Vector3(0.0f, fSpeed * Sine(pxClub->LaunchLoft), 0.0f);
    const VZ_Vector3 vSpinAxis(vDir.z, 0.0f, -vDir.x);  // back spin about the horizontal across the line
    xBall.StrikeBall(vVelocity, vSpinAxis * -pxClub->Spin, false);
    g_xRenderBallTrail.SetOwner(&xBall.GetTrails());

    // Frames at these moments of the shot (seconds), then one at rest.
    const float afMoments[] = {0.15f, 1.0f, 2.2f, 3.6f, 5.2f};
    size_t uNext = 0;
    int iFrame = 0;
    float t = 0.0f;
    bool bLanded = false, bRollingShown = false;
    float fApex = 0.0f;
    VZ_PhysicsWorld* pxWorld = VZ_PlayLayer::GetWorld();
    // Behind the ball and a little to its right, so the trail shows its curve.
    const VZ_Vector3 vSide(-vDir.z, 0.0f, vDir.x);
    auto Chase = [&](float fBack, float fUp) {
        const VZ_Vector3 vBall = xBall.GetPositionMetres();
        VZ_Vector3 vEye = vBall - vDir * fBack - vSide * (0.35f * fBack) + VZ_Vector3(0.0f, fUp, 0.0f);
        vEye.y = std::max(vEye.y, m_xCourse.GetTerrain()->GetHeight(vEye.x, vEye.z) + 1.6f);
        return VZ_SceneCamera::LookAt(vEye, vBall + vDir * 4.0f, 0.8f, static_cast<float>(kWidth) / kHeight, 0.2f,
                                      3000.0f);
    };
    auto Save = [&](const VZ_SceneCamera& xCamera) {
        char acName[32];
        std::snprintf(acName, sizeof acName, "drive_%02d.png", ++iFrame);
        DrawFrame(xCamera, xBall, pxPin, acName);
    };
    for (int i = 0; i < 60 * 30 && xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
        pxWorld->Update(1.0f / 60.0f, 0);
        xBall.Update();
        if (pxPin) pxPin->UpdateBy(1.0f / 60.0f);
        g_xRenderBallTrail.AppendPoint();
        t += 1.0f / 60.0f;
        fApex = std::max(fApex, xBall.GetPositionMetres().y - vTee.y);
        if (!bLanded && xBall.GetFirstLanding().LengthSquared() > 0.0f) {
            bLanded = true;
            Save(Chase(5.0f, 1.4f));  // the first bounce
        }
        if (uNext < std::size(afMoments) && t >= afMoments[uNext]) {
            ++uNext;
            Save(Chase(uNext == 1 ? 3.0f : 6.0f, uNext == 1 ? 0.8f : 1.6f));
        }
        if (bLanded && !bRollingShown && t > 0.0f) {
            const VZ_Vector3 v = xBall.GetLinearVelocity();
            if (std::fabs(v.y) < 0.5f * VZ_PlayLayer::kWorldScale && v.LengthSquared() > 0.0f) {
                bRollingShown = true;
                Save(Chase(4.0f, 1.0f));
            }
        }
    }
    EXPECT_EQ(xBall.GetMotionType(), VZ_MOTION_ASLEEP);
    // At rest: seen from behind, and from above the hole, the trail running from the tee.
    Save(Chase(2.5f, 0.7f));
    const VZ_Vector3 vRest = xBall.GetPositionMetres();
    const VZ_Vector3 vMid = (vTee + vRest) * 0.5f;
    Save(VZ_SceneCamera::LookAt(vMid - vSide * 210.0f + VZ_Vector3(0.0f, 150.0f, 0.0f), vMid, 0.8f,
                                static_cast<float>(kWidth) / kHeight, 0.5f, 3000.0f));

    const float fCarry = std::hypot(xBall.GetFirstLanding().x - vTee.x, xBall.GetFirstLanding().z - vTee.z);
    const float fTotal = std::hypot(vRest.x - vTee.x, vRest.z - vTee.z);
    std::printf("sample drive: carry %.1f m, total %.1f m, apex %.1f m, %d frames\n", fCarry, fTotal, fApex, iFrame);
    EXPECT_GT(fCarry, 150.0f);
    EXPECT_GT(fTotal, fCarry);
    EXPECT_GE(iFrame, 8);
    g_xRenderBallTrail.SetOwner(nullptr);
}
}  // namespace
}  // namespace VZR
