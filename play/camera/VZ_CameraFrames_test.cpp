// Frames for eyes through the play camera on the sample course's first hole: a drive seen
// mid-flight through each shot camera (ids 0 to 13 but the random 6), the establishing view of
// the ball at rest, the course overhead and the course's fly-by. Each frame is drawn from the
// scene view the camera writes: sky, terrain, trees, the pond with its mirror, the flagstick,
// the ball and its trail.
// The frames go to camera_shot_NN.png, camera_establish.png, camera_overhead.png and
// camera_flyby.png in the frames folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Cup.h"
#include "course/VZ_PinObject.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PathUtils.h"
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
#include "play/camera/VZCameraStateFlyBy.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "play/camera/VZCameraStatesViews.h"
#include "play/camera/VZ_CameraTestSupport.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/camera/VZ_ShotCameras.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 800, kHeight = 600;
constexpr float kDt = 1.0f / 60.0f;

bool TrailsShown()
{
    return true;
}

class CameraFrames : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(kWidth, kHeight, "camera_frames")) GTEST_SKIP() << "no headless device";
        UseCupAndPinModels();
        VZ_GolfBall::SetSharedModels(Object(u"BALL.VQ2"), nullptr);
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        m_iSavedTrail = GetGameOptions().m_iBallTrail;
        // The splash's pictures come from the game's interface archive, as in the game.
        m_sSavedDataRoot = GetDataRootFolder();
        SetDataRootFolder(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys").c_str());
        m_fSavedFov = GetGameOptions().m_fFieldOfView;
        GetGameOptions().m_iBallTrail = 1;
        GetGameOptions().m_fFieldOfView = 0.8f;
        g_xRenderBallTrail.SetStateHook(&TrailsShown);
        g_xRenderBallTrail.Initialise();
        ASSERT_TRUE(m_xSky.Initialise(m_xTextures, m_xModels, 10.5f));
        ASSERT_TRUE(m_xTrees.Initialise((std::string(VZ_GAME_DIR) + "/Sys/Objects").c_str()));
        ASSERT_NO_FATAL_FAILURE(SetUpWater());
        PlacedServices().m_bEditorActive = false;

        PlayTest::BeginPlay(m_xCourse, 1);
        VZ_PlayLayer::SetTerrainPassEnabled(true);
        m_pxHole = m_xCourse.GetCurrentHole();
        ASSERT_NE(m_pxHole, nullptr);
        m_xTrees.PlantCourse(m_xCourse.m_xTrees);
        m_pxPin = static_cast<VZ_Pin*>(m_pxHole->m_xPins[static_cast<size_t>(m_pxHole->m_iCurrentPin)].pxPin);
        ASSERT_NO_FATAL_FAILURE(FirstTeeAndAim(m_xCourse, *m_pxHole, m_vTee, m_vDir));
        VZ_Environment::Get().SetDefaults();

        m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 64, 0);
        m_pxCamera = MakePlayCamera(*m_pxBall, m_xCourse, m_vDir);
        VZ_CameraPlayInput& x = m_pxCamera->GetPlayInput();
        x.pxTee = m_pxHole->m_xTees.front().pxTeeBox;
    }

    void TearDown() override
    {
        if (real != nullptr) {
            m_pxCamera.reset();
            PlayTest::FrameMirror::Remove();
            g_xRenderBallTrail.SetOwner(nullptr);
            g_xRenderBallTrail.Release();
            g_xRenderBallTrail.SetStateHook(nullptr);
            GetGameOptions().m_iBallTrail = m_iSavedTrail;
            SetDataRootFolder(m_sSavedDataRoot.c_str());
            GetGameOptions().m_fFieldOfView = m_fSavedFov;
            m_pxBall.reset();
            if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
            VZ_NormalMappedWater::ReleaseTextures();
            g_xWaterEffect.Release();
            VZ_GolfBall::SetSharedModels(nullptr, nullptr);
            m_xTrees.Release();
            m_xSky.Release();
        }
        m_xCourse.Reset();
        PlayTest::FrameFixture::TearDown();
    }

    // The ball teed up again and driven along the hole, seen from behind the tee as the round
    // starts every shot: the fixed camera.
    void TeeOffAndDrive()
    {
        m_pxBall->Place(VZ_GolfBall::PLACE_ON_TEE, m_vTee, PhysicsTest::Identity(), false);
        m_pxBall->StartNewTrail();
        m_pxCamera->SetPosition(m_vTee - m_vDir * 5.0f + VZ_Vector3(0.0f, 1.9f, 0.0f));
        m_pxCamera->m_fPitch = -0.08f;
        m_pxCamera->m_fYaw = -std::atan2(m_vDir.x, m_vDir.z);
        m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->SetState(&VZCameraStateFixed::Instance());
        const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_DRIVER);
        const float fSpeed = VZ_Clubs::BallSpeed(CLUB_DRIVER, 1.0f);
        const VZ_Vector3 v = m_vDir * (fSpeed * std::cos(pxClub->LaunchLoft)) +
                             VZ_Vector3(0.0f, fSpeed * std::sin(pxClub->LaunchLoft), 0.0f);
        m_pxBall->StrikeBall(v, VZ_Vector3(m_vDir.z, 0.0f, -m_vDir.x) * -pxClub->Spin, false);
        g_xRenderBallTrail.SetOwner(&m_pxBall->GetTrails());
    }

    void Step()
    {
        VZ_PlayLayer::GetWorld()->Update(kDt, 0);
        m_pxBall->Update();
        if (m_pxPin != nullptr) m_pxPin->UpdateBy(kDt);
        g_xRenderBallTrail.AppendPoint();
        VZ_ParticleSystemManager::Update(kDt);
        m_pxCamera->UpdateWithTimes(kDt, kDt);
    }

    // Everything above the water from the scene camera: sky, ground, trees, the flagstick.
    void DrawWorld(bool bReflected)
    {
        m_xSky.DrawWithGround(bReflected);
        m_xTrees.Draw(GetSceneCamera());
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
        if (m_pxPin != nullptr) m_pxPin->Render(0);
    }

    // The frame from the scene view the camera wrote, the pond mirroring the world above it.
    void Draw(const std::string& sName)
    {
        m_pxCamera->Apply();
        const VZ_SceneCamera xMain = GetSceneCamera();
        PlayTest::FrameMirror::Install(
            xMain, [](void* pxSelf) { static_cast<CameraFrames*>(pxSelf)->DrawWorld(true); }, this);
        const std::vector<VZ_WaterMarker*> xWater = m_xCourse.GetWaterMarkers();
        UseCamera(xMain);
        VZ_PlayLayer::RenderScene(nullptr);
        real->BeginScene();
        for (VZ_WaterMarker* pxMarker : xWater)
            if (pxMarker->GetWaterSurface() != nullptr)
                static_cast<VZ_NormalMappedWater*>(pxMarker->GetWaterSurface())->RenderReflection();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        UseCamera(xMain);
        DrawWorld(false);
        m_pxBall->Render(VZ_GolfBall::kRenderBall);
        for (VZ_WaterMarker* pxMarker : xWater) pxMarker->Render(0);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &xMain.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xMain.xProjection);
        g_xRenderBallTrail.Render();
        VZ_ParticleSystemManager::Render();
        VZ_Rendering::FlushQuads();
        real->EndScene();
        SaveFrame(sName);
    }

    PlayTest::FrameSky m_xSky;
    DriveTreeStand m_xTrees;
    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    VZ_Hole* m_pxHole = nullptr;
    VZ_Pin* m_pxPin = nullptr;
    std::unique_ptr<VZ_GolfBall> m_pxBall;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_Vector3 m_vTee{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vDir{0.0f, 0.0f, 1.0f};
    INT m_iSavedTrail = 0;
    std::u16string m_sSavedDataRoot;
    float m_fSavedFov = 0.0f;
};

TEST_F(CameraFrames, ADriveThroughEachShotCameraTheEstablishingViewOverheadAndFlyBy)
{
    for (int iId = 0; iId <= 13; ++iId) {
        if (iId == VZ_ShotCameras::kRandom) continue;
        TeeOffAndDrive();
        // The Shot phase: the fixed view for the first second, then the chosen camera.
        for (int i = 0; i < 60; ++i) Step();
        m_pxCamera->SetState(VZ_ShotCameras::StateForId(iId));
        for (int i = 0; i < 150; ++i) Step();  // 3.5 s into the shot: descending
        const VZ_Vector3 p = m_pxCamera->GetPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << iId;
        // The cameras that watch the ball have it in view; the fixed, lie and hole cameras
        // look where it will come to rest.
        const bool bWatches = iId != 5 && iId != 7 && iId != 9 && iId != 13;
        EXPECT_TRUE(!bWatches || m_pxCamera->IsSphereVisible(m_pxBall->GetPositionMetres(), 1.0f))
            << "camera " << iId << " loses the ball";
        char acName[40];
        std::snprintf(acName, sizeof acName, "camera_shot_%02d.png", iId);
        Draw(acName);
    }

    // The ball at rest, then the establishing view settles in 3 s.
    for (int i = 0; i < 60 * 25 && m_pxBall->GetMotionType() != VZ_MOTION_ASLEEP; ++i) Step();
    m_pxCamera->SetState(&VZCameraStateEstablishBallPos::Instance());
    for (int i = 0; i < 190; ++i) Step();
    Draw("camera_establish.png");

    m_pxCamera->SetState(&VZCameraStateCourseOverhead::Instance());
    for (int i = 0; i < 60 * 11; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
    Draw("camera_overhead.png");

    ASSERT_FALSE(m_xCourse.m_xFlyBys.empty());
    VZCameraStateFlyBy& xFly = VZCameraStateFlyBy::Instance();
    xFly.SetSourcePath(m_xCourse.m_xFlyBys.front().get());
    m_pxCamera->SetState(&xFly);
    while (xFly.GetDistance() < 0.45f * xFly.GetLength()) m_pxCamera->UpdateWithTimes(kDt, kDt);
    Draw("camera_flyby.png");
    xFly.SetSourcePath(nullptr);
    m_pxCamera->SetState(&VZCameraStateFixed::Instance());
}

// The flagstick's body (built with the shared pin model) never blocks the TV search, and a pin
// that was hidden before stays hidden.
TEST_F(CameraFrames, ThePinNeverBlocksTheTVSearch)
{
    const VZ_Vector3 T = m_pxHole->GetPinPosition();
    const float fGround = m_xCourse.GetTerrain()->GetHeight(T.x, T.z);
    OpenTVStyle xOpen;
    m_pxCamera->SetState(&xOpen);
    VZ_PinObject* pxPinObject = m_pxHole->m_xPins[static_cast<size_t>(m_pxHole->m_iCurrentPin)].pxPin;
    pxPinObject->RebuildFlag(false, VZ_PlayLayer::GetWorld());  // the flagstick's body, as the round builds it
    VZ_Entity* pxPin = pxPinObject->GetEntity();
    const VZ_Vector3 vAtPin(T.x, fGround + 1.2f, T.z);
    ASSERT_GT(VZ_PlayLayer::GetWorld()->SphereTest(vAtPin, 0.5f, nullptr), 0) << "the flagstick is in the world";
    xOpen.ChooseTVPosition(vAtPin, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.2f, 0.5f, 0.5f, 3.5f);
    EXPECT_NEAR(xOpen.GetTVPosition().y, fGround + 1.2f, 1e-3f);
    EXPECT_FALSE(pxPin->IsHidden());
    EXPECT_FALSE(pxPin->GetRigidBody(0)->HasBodyFlag(VZ_BODY_DISABLED));
    pxPin->AddFlags(VZ_ENTITY_HIDDEN);
    xOpen.ChooseTVPosition(vAtPin, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.2f, 0.5f, 0.5f, 3.5f);
    EXPECT_TRUE(pxPin->IsHidden());
    pxPin->ClearFlags(VZ_ENTITY_HIDDEN);

    m_pxCamera->SetState(&VZCameraStateFixed::Instance());
}

// A 2 iron at 60 per cent into the middle of the pond, through the ball camera: a third of a
// second after the ball meets the water the camera has stopped above the surface, behind the
// splash, looking down at it.
TEST_F(CameraFrames, ABallIntoThePondSeenThroughTheBallCamera)
{
    m_pxBall->Place(VZ_GolfBall::PLACE_ON_TEE, m_vTee, PhysicsTest::Identity(), false);
    m_pxBall->StartNewTrail();
    m_pxCamera->SetPosition(m_vTee - m_vDir * 5.0f + VZ_Vector3(0.0f, 1.9f, 0.0f));
    m_pxCamera->SetState(&VZCameraStateFixed::Instance());
    const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_2_IRON);
    const float fSpeed = VZ_Clubs::BallSpeed(CLUB_2_IRON, 0.6f);
    m_pxBall->StrikeBall(m_vDir * (fSpeed * std::cos(pxClub->LaunchLoft)) +
                             VZ_Vector3(0.0f, fSpeed * std::sin(pxClub->LaunchLoft), 0.0f),
                         VZ_Vector3(m_vDir.z, 0.0f, -m_vDir.x) * -pxClub->Spin, false);
    g_xRenderBallTrail.SetOwner(&m_pxBall->GetTrails());
    for (int i = 0; i < 60; ++i) Step();
    m_pxCamera->SetState(VZ_ShotCameras::StateForId(0));
    for (int i = 0; i < 60 * 6 && m_pxBall->BallInWater == 0; ++i) Step();
    ASSERT_EQ(m_pxBall->BallInWater, 1) << "the ball found the pond";
    for (int i = 0; i < 20; ++i) Step();
    const VZ_WaterMarker* pxPond = m_xCourse.FindWaterMarkerAt(m_pxBall->GetWaterEntry());
    ASSERT_NE(pxPond, nullptr);
    EXPECT_NEAR(m_pxBall->GetWaterEntry().y, pxPond->m_fLevel, 0.01f) << "the splash is on the surface";
    EXPECT_GT(m_pxCamera->GetPosition().y, pxPond->m_fLevel + 0.5f);
    Draw("camera_splash.png");
}

}  // namespace
}  // namespace VZR
