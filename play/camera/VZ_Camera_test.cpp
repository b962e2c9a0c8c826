// The camera entity: frustum tests, lens, orbit view, screen transforms and picking, the
// free-fly toggle, saved views, the scene view it writes, and the editor's cameras.
#include "play/camera/VZ_Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "features/VZ_LineServices.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "foundation/VZ_GameOptions.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
using namespace Platform;

constexpr float kPi = 3.14159265f;

// A golf camera at the origin looking north (+z), made current for the states.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f));
        VZ_Camera::SetCurrent(m_pxCamera.get());
        LookNorth();
    }
    void TearDown() override { m_pxCamera.reset(); }

    void LookNorth()
    {
        m_pxCamera->SetPosition(VZ_Vector3(0.0f, 0.0f, 0.0f));
        m_pxCamera->m_fPitch = m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
    }
    static void ExpectNear(const VZ_Vector3& a, const VZ_Vector3& b, float e = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, e);
        EXPECT_NEAR(a.y, b.y, e);
        EXPECT_NEAR(a.z, b.z, e);
    }

    std::unique_ptr<VZ_GolfCam> m_pxCamera;
};

TEST_F(CameraTest, FrustumPlanesFaceInwardsAndClassifySpheres)
{
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < VZ_Camera::kPlaneCount; ++i)
        EXPECT_GT(m_pxCamera->GetWorldPlanes()[i].Value(VZ_Vector3(0.0f, 0.0f, 10.0f)), 0.0f) << "plane " << i;
    EXPECT_EQ(m_pxCamera->ClassifySphere(VZ_Vector3(0.0f, 0.0f, 10.0f), 1.0f), 1);
    EXPECT_EQ(m_pxCamera->ClassifySphere(VZ_Vector3(0.0f, 0.0f, -10.0f), 1.0f), 0);
    EXPECT_EQ(m_pxCamera->ClassifySphere(VZ_Vector3(0.0f, 0.0f, 3000.0f), 5.0f), 2);
    // Crossing the near plane first, then wholly outside the left plane: outside.
    EXPECT_EQ(m_pxCamera->ClassifySphere(VZ_Vector3(-1000.0f, 0.0f, 0.1f), 0.5f), 0);
    EXPECT_FALSE(m_pxCamera->IsSphereVisible(VZ_Vector3(-1000.0f, 0.0f, 0.1f), 0.5f));
    EXPECT_EQ(m_pxCamera->ClassifyBox(VZ_Vector3(-1, -1, 9), VZ_Vector3(1, 1, 11)), VZ_BOX_INSIDE);
    std::vector<VZ_Plane> xPlanes;
    m_pxCamera->GetFrustumPlanes(xPlanes);
    EXPECT_EQ(xPlanes.size(), 6u);
}

TEST_F(CameraTest, BoxesOutsideOnePlaneOrEmptyAreNotVisible)
{
    EXPECT_TRUE(m_pxCamera->IsBoxVisible(VZ_Vector3(-1, -1, 5), VZ_Vector3(1, 1, 6)));
    EXPECT_FALSE(m_pxCamera->IsBoxVisible(VZ_Vector3(-1, -1, -6), VZ_Vector3(1, 1, -5)));
    // An empty box is never visible, even one whose y and z would enclose the camera.
    EXPECT_FALSE(m_pxCamera->IsBoxVisible(VZ_AABB()));
    EXPECT_FALSE(m_pxCamera->IsBoxVisible(VZ_Vector3(5, -100, -100), VZ_Vector3(-5, 100, 100)));
    // Other planes than the camera's.
    const VZ_Plane axBehind[6] = {{0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0},
                                  {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}};
    EXPECT_FALSE(m_pxCamera->IsBoxVisible(VZ_Vector3(-1, -1, 5), VZ_Vector3(1, 1, 6), axBehind));
}

TEST_F(CameraTest, FieldOfViewIsClampedToOneToNinetyDegrees)
{
    const struct {
        float in, out;
    } kCases[] = {{0.0f, kPi / 180.0f}, {3.0f, kPi / 2.0f}, {-1.0f, kPi / 180.0f}, {1.0f, 1.0f}, {NAN, kPi / 180.0f}};
    for (const auto& c : kCases) {
        m_pxCamera->SetFov(c.in);
        EXPECT_NEAR(m_pxCamera->GetFov(), c.out, 1e-6f) << c.in;
    }
}

TEST_F(CameraTest, OrbitStraightOverheadHasAWellDefinedUp)
{
    for (float fAzimuth : {0.0f, 0.7f, -2.0f}) {
        m_pxCamera->m_fOrbitPolar = 0.0f;
        m_pxCamera->m_fOrbitAzimuth = fAzimuth;
        m_pxCamera->SetPosition(VZ_Camera::OrbitPosition(200.0f, 0.0f, fAzimuth));
        m_pxCamera->m_bLookAt = 1;
        m_pxCamera->m_pxLookAtTarget = nullptr;
        m_pxCamera->UpdateView();
        ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, -1.0f, 0.0f));
        ExpectNear(m_pxCamera->GetUp(), VZ_Vector3(-std::cos(fAzimuth), 0.0f, -std::sin(fAzimuth)));
        EXPECT_TRUE(std::isfinite(m_pxCamera->GetView()._11));
    }
}

TEST_F(CameraTest, TheLookAtFlagLastsOneUpdate)
{
    VZ_Entity xTarget;
    xTarget.SetPosition(VZ_Vector3(10.0f, 0.0f, 0.0f));
    m_pxCamera->m_bLookAt = 1;
    m_pxCamera->m_pxLookAtTarget = &xTarget;
    m_pxCamera->UpdateView();
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(1.0f, 0.0f, 0.0f));
    m_pxCamera->UpdateWithTimes(0.016f, 0.016f);  // no state sets it again: angles rule
    EXPECT_EQ(m_pxCamera->m_bLookAt, 0u);
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(CameraTest, ViewsPopLastInFirstOutAndAnEmptyPopChangesNothing)
{
    m_pxCamera->PopView();
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(0.0f, 0.0f, 0.0f));
    m_pxCamera->SetPosition(VZ_Vector3(1.0f, 2.0f, 3.0f));
    m_pxCamera->SetFov(0.5f);
    m_pxCamera->PushView();
    m_pxCamera->SetPosition(VZ_Vector3(4.0f, 5.0f, 6.0f));
    m_pxCamera->SetFov(0.7f);
    m_pxCamera->PushView();
    m_pxCamera->SetPosition(VZ_Vector3(9.0f, 9.0f, 9.0f));
    m_pxCamera->PopView();
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(m_pxCamera->GetFov(), 0.7f);
    m_pxCamera->PopView();
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(m_pxCamera->GetFov(), 0.5f);
    EXPECT_EQ(m_pxCamera->GetSavedViewCount(), 0u);
    m_pxCamera->PopView();
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CameraTest, AfterItsUpdateTheSceneViewIsTheCamerasAndFramingFitsTheBox)
{
    m_pxCamera->SetPosition(VZ_Vector3(5.0f, 6.0f, 7.0f));
    m_pxCamera->m_fYaw = 0.3f;
    m_pxCamera->UpdateWithTimes(0.02f, 0.02f);
    const VZ_SceneCamera& xScene = GetSceneCamera();
    ExpectNear(xScene.vPosition, VZ_Vector3(5.0f, 6.0f, 7.0f));
    ExpectNear(xScene.vForward, m_pxCamera->GetForward());
    EXPECT_EQ(std::memcmp(&xScene.xViewProjection, &m_pxCamera->GetViewProjection(), sizeof(D3DXMATRIX)), 0);
    EXPECT_FLOAT_EQ(xScene.fFieldOfView, m_pxCamera->GetFov());
    // The course lines see the same camera (handle sizes, stroke spacing, alpha passes).
    ExpectNear(LineServices().m_vCameraPosition, VZ_Vector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(std::memcmp(&LineServices().m_xViewProjection, &m_pxCamera->GetViewProjection(), sizeof(D3DXMATRIX)), 0);

    // A 2 m box framed: the sphere of radius sqrt(3) fills the 60 degree view.
    VZ_Entity xBox;
    xBox.SetBounds(VZ_AABB(VZ_Vector3(-1, -1, 99), VZ_Vector3(1, 1, 101)));
    LookNorth();
    m_pxCamera->FrameObject(&xBox);
    EXPECT_NEAR(m_pxCamera->GetPosition().z, 100.0f - std::sqrt(3.0f) / std::tan(kPi / 6.0f), 1e-3f);
    // The widest view, 90 degrees, frames with its own half-angle of 45.
    m_pxCamera->SetFov(kPi / 2.0f);
    m_pxCamera->FrameObject(&xBox);
    EXPECT_NEAR(m_pxCamera->GetPosition().z, 100.0f - std::sqrt(3.0f), 1e-3f);
    m_pxCamera->FrameObject(nullptr);  // nothing
}

// --- With the headless device: the screen matrix, picking ---------------------------------------------

class CameraScreenTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 800, 600);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f));
        m_pxCamera->m_fPitch = 0.0f;
        m_pxCamera->UpdateView();
    }
    void TearDown() override
    {
        m_pxCamera.reset();
        RenderTest::RenderingFixture::TearDown();
    }
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
};

TEST_F(CameraScreenTest, WorldToScreenAndThePickingRayAgree)
{
    EXPECT_NEAR(m_pxCamera->GetAspectRatio(), 800.0f / 600.0f, 1e-5f);
    VZ_Vector3 s;
    ASSERT_TRUE(m_pxCamera->WorldToScreen(VZ_Vector3(0.0f, 0.0f, 10.0f), &s));
    EXPECT_NEAR(s.x, 400.0f, 1e-3f);
    EXPECT_NEAR(s.y, 300.0f, 1e-3f);
    // A point in the camera's own plane has w = 0: no screen position, never infinities.
    s = VZ_Vector3(-7.0f, -7.0f, -7.0f);
    EXPECT_FALSE(m_pxCamera->WorldToScreen(VZ_Vector3(3.0f, 1.0f, 0.0f), &s));
    EXPECT_EQ(s.x, -7.0f);
    // The centre pixel's ray is the forward axis; another pixel's ray comes back to it.
    VZ_Vector3 o, d;
    m_pxCamera->ScreenToWorldRay(400.0f, 300.0f, &o, &d);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
    EXPECT_NEAR(o.Length(), 0.0f, 1e-5f);
    m_pxCamera->ScreenToWorldRay(100.0f, 50.0f, &o, &d);
    ASSERT_TRUE(m_pxCamera->WorldToScreen(o + d * 50.0f, &s));
    EXPECT_NEAR(s.x, 100.0f, 0.05f);
    EXPECT_NEAR(s.y, 50.0f, 0.05f);
    EXPECT_NEAR(m_pxCamera->GetScreenScale(VZ_Vector3(0.0f, 0.0f, 10.0f)), m_pxCamera->GetProjection()._11 * 80.0f,
                1e-3f);
}

// --- Keys: free-fly and the editor's cameras ------------------------------------------------------------

class CameraKeysTest : public CameraTest {
protected:
    void SetUp() override
    {
        SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CameraTest::SetUp();
    }
    void TearDown() override
    {
        CameraTest::TearDown();
        ShutdownInput();
    }
    static void Key(BYTE code, bool down) { ASSERT_TRUE(SendSyntheticKey(code, down)); }
    // One frame of input, then the camera's update with the step.
    void Frame(float dt = 0.02f)
    {
        UpdateInputIdleTimers();
        m_pxCamera->UpdateWithTimes(dt, dt);
    }
};

TEST_F(CameraKeysTest, CtrlF1TogglesFreeFlyOnTheReleaseOfF1)
{
    Key(DIK_F1, true);
    Frame();
    Key(DIK_F1, false);
    Frame();
    EXPECT_EQ(m_pxCamera->m_bFreeFlyActive, 0u) << "F1 alone does nothing";
    Key(DIK_LCONTROL, true);
    Key(DIK_F1, true);
    Frame();
    EXPECT_EQ(m_pxCamera->m_bFreeFlyActive, 0u) << "not on the press";
    Key(DIK_F1, false);
    Frame();
    EXPECT_EQ(m_pxCamera->m_bFreeFlyActive, 1u);
    // Keys arrive as a person's do: a frame sees a release before the next change (the poll
    // takes no change after a release within one frame).
    Key(DIK_LCONTROL, false);
    Frame();
    // Free-fly: the arrows fly 4 units a second along the camera's axes.
    Key(DIK_UP, true);
    Frame(0.5f);
    EXPECT_NEAR(m_pxCamera->GetPosition().z, 2.0f, 1e-4f);
    Key(DIK_UP, false);
    Frame();
    EXPECT_NEAR(m_pxCamera->GetPosition().z, 2.0f, 1e-4f) << "released: no further flight";
    Key(DIK_RCONTROL, true);
    Key(DIK_F1, true);
    Frame();
    Key(DIK_F1, false);
    Frame();
    EXPECT_EQ(m_pxCamera->m_bFreeFlyActive, 0u);
    Key(DIK_RCONTROL, false);
}

TEST_F(CameraKeysTest, SurfaceCameraAcceleratesTo150InHalfASecondAnd450WithShift)
{
    VZCameraStateCreateSurface& xSurface = VZCameraStateCreateSurface::Instance();
    m_pxCamera->SetState(&xSurface);
    EXPECT_FLOAT_EQ(m_pxCamera->GetPosition().y, 1.0f);  // nothing to frame: straight down from 1
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, -1.0f, 0.0f));
    Key(DIK_UP, true);
    Key(DIK_DOWN, true);  // the first key of a pair wins
    for (int i = 0; i < 25; ++i) Frame(0.02f);
    EXPECT_NEAR(xSurface.GetTravelSpeed(), 150.0f, 1e-3f);
    EXPECT_GE(m_pxCamera->GetPosition().y, 1.0f);  // held at the floor of 1 while diving
    Key(DIK_LSHIFT, true);
    Frame(0.02f);
    EXPECT_NEAR(xSurface.GetTravelSpeed(), 450.0f, 1e-3f);
    // One release a frame, as a person's keys arrive: back to 150 without Shift, and still
    // travelling while one key of the pair is held.
    Key(DIK_LSHIFT, false);
    Frame(0.02f);
    EXPECT_NEAR(xSurface.GetTravelSpeed(), 150.0f, 1e-3f);
    Key(DIK_UP, false);
    Frame(0.02f);
    EXPECT_NEAR(xSurface.GetTravelSpeed(), 150.0f, 1e-3f);
    Key(DIK_DOWN, false);
    Frame(0.02f);
    EXPECT_EQ(xSurface.GetTravelSpeed(), 0.0f);
}

TEST_F(CameraKeysTest, SkyOrbitStaysWithinItsLimits)
{
    VZCameraStateCreateSky& xSky = VZCameraStateCreateSky::Instance();
    m_pxCamera->SetState(&xSky);
    EXPECT_FLOAT_EQ(xSky.m_fOrbitDistance, 200.0f);
    Key(DIK_UP, true);
    Key(DIK_Q, true);
    for (int i = 0; i < 100; ++i) Frame(0.05f);
    EXPECT_FLOAT_EQ(xSky.m_fOrbitDistance, 50.0f);
    EXPECT_FLOAT_EQ(xSky.m_fOrbitPolar, 0.0f);
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, -1.0f, 0.0f));  // straight down, still defined
    Key(DIK_UP, false);
    Key(DIK_Q, false);
    Key(DIK_DOWN, true);
    Key(DIK_A, true);
    for (int i = 0; i < 100; ++i) Frame(0.05f);
    EXPECT_FLOAT_EQ(xSky.m_fOrbitDistance, 500.0f);
    EXPECT_FLOAT_EQ(xSky.m_fOrbitPolar, kPi / 2.0f);
    Frame(0.05f);
    EXPECT_NEAR(m_pxCamera->GetPosition().y, 0.0f, 1e-3f);  // on the horizon
    Key(DIK_DOWN, false);
    Key(DIK_A, false);
}

TEST_F(CameraKeysTest, PeekingFromTheBallHidesTheGolferUntilTheKeyIsReleased)
{
    GetGameOptions().m_xKeyBindings.SetDefaults();  // action 5: left Shift
    VZ_Entity xFigure;
    xFigure.ClearFlags(VZ_ENTITY_HIDDEN);
    VZ_CameraPlayInput& x = m_pxCamera->GetPlayInput();
    x.bHasHUD = true;
    x.bLineUpPhase = true;
    x.pxCharacter = &xFigure;
    x.fAimAngle = 0.4f;
    x.vLineUpPosition = VZ_Vector3(1.0f, 2.0f, 3.0f);
    VZCameraStateLineUpShot::InitialiseStatic();
    m_pxCamera->SetState(&VZCameraStateLineUpShot::Instance());
    Key(DIK_LSHIFT, true);
    Frame();
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(1.0f, 0.3f, 3.0f));  // no terrain: ground 0
    EXPECT_FLOAT_EQ(m_pxCamera->m_fPitch, VZCameraStateLineUpShot::kPitchNear);
    EXPECT_TRUE(xFigure.IsHidden());
    x.bSwingUnderWay = true;  // no peek once the swing is under way
    Frame();
    EXPECT_FALSE(xFigure.IsHidden());
    x.bSwingUnderWay = false;
    Frame();
    EXPECT_TRUE(xFigure.IsHidden());
    Key(DIK_LSHIFT, false);
    Frame();
    EXPECT_FALSE(xFigure.IsHidden());
    ExpectNear(m_pxCamera->GetPosition(), VZ_Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(m_pxCamera->m_fPitch, VZCameraStateLineUpShot::kPitchWide);
    EXPECT_FLOAT_EQ(m_pxCamera->m_fYaw, -0.4f);
}

}  // namespace
}  // namespace VZR
