// The play camera states on the sample course: a ball on the first hole, struck or placed by
// the test, the play input filled as the round fills it, the states run frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_Hole.h"
#include "course/VZ_PinObject.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"
#include "features/VZ_Hybrid.h"
#include "play/camera/VZCameraStateFlyBy.h"
#include "play/camera/VZCameraStatesBall.h"
#include "play/camera/VZCameraStatesFixed.h"
#include "play/camera/VZCameraStatesFollow.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "play/camera/VZCameraStatesTV.h"
#include "play/camera/VZCameraStatesViews.h"
#include "play/camera/VZ_CameraTestSupport.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/camera/VZ_ShotCameras.h"
#include "terrain/VZ_QTNode.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_TreeResources.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDt = 1.0f / 60.0f;

void ExpectNear(const VZ_Vector3& a, const VZ_Vector3& b, float e = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, e);
    EXPECT_NEAR(a.y, b.y, e);
    EXPECT_NEAR(a.z, b.z, e);
}

// The sample course in play on hole 1, a golf camera made current and a ball on the first tee.
class PlayStatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        PlayTest::BeginPlay(m_xCourse, 1);
        m_pxHole = m_xCourse.GetCurrentHole();
        ASSERT_NE(m_pxHole, nullptr);
        VZ_Environment::Get().SetDefaults();
        m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 64, 0);
        ASSERT_NO_FATAL_FAILURE(FirstTeeAndAim(m_xCourse, *m_pxHole, m_vTee, m_vDir));
        m_pxBall->Place(VZ_GolfBall::PLACE_ON_TEE, m_vTee, PhysicsTest::Identity(), false);

        m_fSavedFov = GetGameOptions().m_fFieldOfView;
        GetGameOptions().m_fFieldOfView = 1.0f;
        m_pxCamera = MakePlayCamera(*m_pxBall, m_xCourse, m_vDir);
        VZ_CameraPlayInput& x = m_pxCamera->GetPlayInput();
        x.bHasHUD = true;
        x.vLineUpPosition = m_vTee - m_vDir * 3.0f + VZ_Vector3(0.0f, 1.7f, 0.0f);
    }
    void TearDown() override
    {
        m_pxCamera.reset();
        m_pxBall.reset();
        GetGameOptions().m_fFieldOfView = m_fSavedFov;
        if (VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
        m_xCourse.Reset();
    }

    float Ground(const VZ_Vector3& p) const { return m_xCourse.GetTerrain()->GetHeight(p.x, p.z); }
    VZ_CameraPlayInput& Input() { return m_pxCamera->GetPlayInput(); }

    // The camera seen from where the shot is played: behind the tee, looking along the hole.
    void StandBehindTee()
    {
        m_pxCamera->SetPosition(m_vTee - m_vDir * 4.0f + VZ_Vector3(0.0f, 1.8f, 0.0f));
        m_pxCamera->m_fPitch = -0.1f;
        m_pxCamera->m_fYaw = -std::atan2(m_vDir.x, m_vDir.z);
        m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->SetState(&VZCameraStateFixed::Instance());
    }

    // A full drive along the hole; the rest point is predicted as the round predicts it.
    void Strike(float fPower = 1.0f)
    {
        const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_DRIVER);
        const float fSpeed = VZ_Clubs::BallSpeed(CLUB_DRIVER, fPower);
        const VZ_Vector3 v = m_vDir * (fSpeed * std::cos(pxClub->LaunchLoft)) +
                             VZ_Vector3(0.0f, fSpeed * std::sin(pxClub->LaunchLoft), 0.0f);
        m_pxBall->StrikeBall(v, VZ_Vector3(m_vDir.z, 0.0f, -m_vDir.x) * -pxClub->Spin, false);
    }

    // One frame: the world's substeps, the ball, then the camera.
    void Step(float dt = kDt)
    {
        VZ_PlayLayer::GetWorld()->Update(dt, 0);
        m_pxBall->Update();
        m_pxCamera->UpdateWithTimes(dt, dt);
    }

    void PutBall(const VZ_Vector3& p)
    {
        m_pxBall->SetPositionActual(p * VZ_PlayLayer::GetWorld()->GetScale(), 1);
        m_pxBall->SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    }

    CourseTest::CourseFixture m_xFixture;
    VZ_Course2 m_xCourse;
    VZ_Hole* m_pxHole = nullptr;
    std::unique_ptr<VZ_GolfBall> m_pxBall;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_Vector3 m_vTee{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vDir{0.0f, 0.0f, 1.0f};
    float m_fSavedFov = 0.0f;
};

TEST(ShotCameras, RandomNeverGivesFixedOrItselfAndUnknownIdsAreTheBallCamera)
{
    for (int i = 0; i < 5000; ++i) {
        const int id = VZ_ShotCameras::ResolveId(VZ_ShotCameras::kRandom);
        ASSERT_TRUE(id >= 0 && id <= 13 && id != 5 && id != 6) << id;
    }
    EXPECT_EQ(VZ_ShotCameras::ResolveId(3), 3);
    EXPECT_EQ(VZ_ShotCameras::StateForId(14), &VZCameraStateBallCam::Instance());
    EXPECT_EQ(VZ_ShotCameras::StateForId(6), &VZCameraStateBallCam::Instance());
    EXPECT_EQ(VZ_ShotCameras::StateForId(13), &VZCameraStateHoleCam::Instance());
    EXPECT_EQ(VZ_ShotCameras::CaptionTextId(6), 1000545u);
    EXPECT_EQ(VZ_ShotCameras::CaptionTextId(7), 1000721u);
    EXPECT_EQ(VZ_ShotCameras::CaptionTextId(14), 0u);
}

TEST_F(PlayStatesTest, BallCameraIsPosedAfterThreeQuartersOfASecondAndThreeQuartersThereAtHalfTime)
{
    const VZ_Vector3 vStart(m_vTee.x + 60.0f, m_vTee.y + 40.0f, m_vTee.z - 30.0f);
    m_pxCamera->SetPosition(vStart);
    VZCameraStateBallCam& xState = VZCameraStateBallCam::Instance();
    m_pxCamera->SetState(&xState);
    auto Pose = [&] {
        const VZ_Vector3 p = xState.GetTrackedPoint();
        VZ_Vector3 pos = p - Input().AimDirection() * 3.0f + VZ_Vector3(0.0f, 1.0f, 0.0f);
        pos.y = std::max(pos.y, Ground(pos) + 0.5f);
        return pos;
    };
    m_pxCamera->UpdateWithTimes(0.375f, 0.375f);
    ExpectNear(m_pxCamera->GetPosition(), vStart + (Pose() - vStart) * 0.75f);
    m_pxCamera->UpdateWithTimes(0.375f, 0.375f);
    ExpectNear(m_pxCamera->GetPosition(), Pose());
    EXPECT_FLOAT_EQ(m_pxCamera->GetFov(), 1.0f);
    // The reverse camera stands in front of the ball, the close-up nearer and lower.
    m_pxCamera->SetState(&VZCameraStateReverseBallCloseUp::Instance());
    m_pxCamera->UpdateWithTimes(kDt, kDt);
    const VZ_Vector3 p = VZCameraStateReverseBallCloseUp::Instance().GetTrackedPoint();
    VZ_Vector3 vFront = p + Input().AimDirection() * 0.6f + VZ_Vector3(0.0f, 0.25f, 0.0f);
    vFront.y = std::max(vFront.y, Ground(vFront) + 0.2f);
    ExpectNear(m_pxCamera->GetPosition(), vFront);
}

TEST_F(PlayStatesTest, TrackerFollowsAHighBallGlidesDownWithinASecondAndFreezesInWater)
{
    const VZ_Vector3 vHigh = m_vTee + m_vDir * 40.0f + VZ_Vector3(0.0f, 20.0f, 0.0f);
    PutBall(vHigh);
    VZCameraStateBallCam& xState = VZCameraStateBallCam::Instance();
    m_pxCamera->SetState(&xState);
    m_pxCamera->UpdateWithTimes(0.5f, 0.5f);
    EXPECT_EQ(xState.GetTrackingMode(), 0);
    ExpectNear(xState.GetTrackedPoint(), m_pxBall->GetPositionMetres());

    VZ_Vector3 vLow = m_vTee + m_vDir * 60.0f;
    vLow.y = Ground(vLow) + 0.3f;
    PutBall(vLow);
    m_pxCamera->UpdateWithTimes(0.25f, 0.25f);
    EXPECT_EQ(xState.GetTrackingMode(), 1);
    const VZ_Vector3 B = m_pxBall->GetPositionMetres(), G(B.x, Ground(B), B.z);
    ExpectNear(xState.GetTrackedPoint(), B + (G - B) * 0.25f);
    // A bounce back up keeps the look point on the ground under the ball.
    PutBall(vLow + VZ_Vector3(0.0f, 5.0f, 0.0f));
    m_pxCamera->UpdateWithTimes(1.0f, 1.0f);
    EXPECT_NEAR(xState.GetTrackedPoint().y, Ground(vLow), 1e-3f);

    // In water: the camera and its look point stand still.
    const VZ_Vector3 vCamera = m_pxCamera->GetPosition();
    const VZ_Vector3 vLook = m_pxCamera->GetTarget().GetPosition();
    m_pxBall->BallInWater = 1;
    PutBall(vLow + VZ_Vector3(10.0f, 0.0f, 10.0f));
    for (int i = 0; i < 30; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
    ExpectNear(m_pxCamera->GetPosition(), vCamera);
    ExpectNear(m_pxCamera->GetTarget().GetPosition(), vLook);
    EXPECT_EQ(m_pxCamera->m_pxLookAtTarget, &m_pxCamera->GetTarget());
}

TEST_F(PlayStatesTest, ChaseCameraChangesSpeedByAtMostFiftyDtAndEndsOnItsChasePoint)
{
    StandBehindTee();
    Strike();
    for (int i = 0; i < 60; ++i) Step();
    VZCameraStateChaseBallCam& xChase = VZCameraStateChaseBallCam::Instance();
    m_pxCamera->SetState(&xChase);
    const VZ_Vector3 vEntry = m_pxCamera->GetPosition();
    float fLastSpeed = 0.0f;
    bool bSwitched = false;
    for (int i = 0; i < 60 * 25; ++i) {
        Step();
        const float fSpeed = xChase.GetChaseVelocity().Length();
        if (bSwitched && xChase.IsChasing()) {
            ASSERT_LE(std::fabs(fSpeed - fLastSpeed), 50.0f * kDt + 1e-3f) << "frame " << i;
        }
        fLastSpeed = fSpeed;
        if (!bSwitched && xChase.HasSwitched()) {
            bSwitched = true;
            // The tension drift moves at 0.1 a second.
            EXPECT_LE((m_pxCamera->GetPosition() - vEntry).Length(), 0.1f * kDt * static_cast<float>(i + 2));
        }
    }
    ASSERT_TRUE(bSwitched);
    EXPECT_FALSE(xChase.IsChasing());
    VZ_Vector3 D = xChase.GetTrackedPoint() - Input().AimDirection() * 3.0f + VZ_Vector3(0.0f, 1.0f, 0.0f);
    D.y = std::max(D.y, Ground(D) + 0.2f);
    ExpectNear(m_pxCamera->GetPosition(), D);
    // A replay paused at time scale 0 moves nothing.
    const VZ_Vector3 vHeld = m_pxCamera->GetPosition();
    m_pxCamera->UpdateWithTimes(0.0f, 0.0f);
    ExpectNear(m_pxCamera->GetPosition(), vHeld, 1e-6f);
}

TEST_F(PlayStatesTest, LieSpotsStandSevenBeyondTheRestPointAtEyeHeight)
{
    StandBehindTee();
    Strike(0.8f);
    for (int i = 0; i < 60; ++i) Step();
    const VZ_Vector3 R = m_pxBall->GetPredictedRest();
    const VZ_Vector3 H = m_pxBall->GetShotStart();
    ASSERT_GT((R - H).Length(), 100.0f);
    const VZ_Vector3 s = HorizontalDirection(m_pxBall->GetPositionMetres(), R);
    VZ_Vector3 C = R + s * 7.0f;
    C.y = Ground(C) + 1.8288f;
    ASSERT_FALSE(VZ_CameraPlayInput::IsInWater(C, nullptr));
    ExpectNear(ComputeLieSpot(Input(), 0.75f, 0.1f), C);

    m_pxCamera->SetState(&VZCameraStateSnapToLie::Instance());
    ExpectNear(m_pxCamera->GetPosition(), C);
    ExpectNear(m_pxCamera->GetTarget().GetPosition(), R);

    VZCameraStateFixedToLie& xLie = VZCameraStateFixedToLie::Instance();
    StandBehindTee();
    const VZ_Vector3 vBefore = m_pxCamera->GetPosition();
    m_pxCamera->SetState(&xLie);
    EXPECT_NEAR(xLie.GetTriggerDistance(), (R - H).Length() * 0.5f, 1e-3f);
    while (!xLie.HasCut() && m_pxBall->GetMotionType() != VZ_MOTION_ASLEEP) {
        ExpectNear(m_pxCamera->GetPosition(), vBefore);
        Step();
    }
    ASSERT_TRUE(xLie.HasCut());
    Step();
    ExpectNear(m_pxCamera->GetPosition(), C);
    EXPECT_NEAR(m_pxCamera->m_fPitch, 0.0f, 1e-6f);
    ExpectNear(m_pxCamera->GetForward(), -s, 0.05f);  // back towards the ball's side

    VZCameraStateHoleCam& xHole = VZCameraStateHoleCam::Instance();
    m_pxCamera->SetState(&xHole);
    EXPECT_NEAR(xHole.GetTriggerDistance(), (R - H).Length() * 0.25f, 1e-3f);
    const VZ_Vector3 T = m_pxHole->GetPinPosition();
    const VZ_Vector3 d = HorizontalDirection(m_pxBall->GetPositionMetres(), T);
    const VZ_Vector3 A = T + d * 0.5f + SideVector(d) * 0.05f;
    ExpectNear(xHole.GetFixedPosition(), VZ_Vector3(A.x, Ground(T + d * 0.5f) + 0.1f, A.z));
}

TEST_F(PlayStatesTest, LieSpotsOverWaterAndForABallBoundForTheCup)
{
    // A rest point 7 short of the pond's centre: the spot stands 1 over the water, 2 further.
    const std::vector<VZ_WaterMarker*> xWater = m_xCourse.GetWaterMarkers();
    ASSERT_FALSE(xWater.empty());
    const VZ_WaterMarker& xPond = *xWater.front();
    VZ_Vector3 vWet = xPond.GetPosition();
    ASSERT_TRUE(VZ_CameraPlayInput::IsInWater(vWet, nullptr));
    const VZ_Vector3 vBall = vWet + VZ_Vector3(-100.0f, 0.0f, 0.0f);
    const VZ_Vector3 R = vWet + VZ_Vector3(-7.0f, 0.0f, 0.0f);
    const VZ_Vector3 C = ComputeLieSpot(Input(), vBall, R, false, 0.75f, 0.1f);
    // The level is the marker's when the test names one (a painted water area names none).
    VZ_WaterMarker* pxMarker = nullptr;
    VZ_CameraPlayInput::IsInWater(vWet, &pxMarker);
    const float fSurface = pxMarker != nullptr ? pxMarker->m_fLevel : Ground(vWet);
    ExpectNear(C, VZ_Vector3(vWet.x + 2.0f, fSurface + 1.0f + 1.8288f, vWet.z));

    // Bound for the cup: beyond the pin by k, h over the ground, 0.05 to the side; the other
    // side for a left-hander.
    const VZ_Vector3 T = m_pxHole->GetPinPosition();
    const VZ_Vector3 vFrom = T - m_vDir * 30.0f;
    const VZ_Vector3 s = HorizontalDirection(vFrom, T);
    for (bool bLeft : {false, true}) {
        Input().bLeftHanded = bLeft;
        for (const auto& k : {std::pair{0.75f, 0.1f}, std::pair{0.5f, 0.15f}}) {
            const VZ_Vector3 Q = T + s * k.first + SideVector(s) * (bLeft ? -0.05f : 0.05f);
            ExpectNear(ComputeLieSpot(Input(), vFrom, T, true, k.first, k.second),
                       VZ_Vector3(Q.x, Ground(Q) + k.second, Q.z));
        }
    }
}

// A view that a state leaves under the pond's surface is lifted above it in a round (the
// follow camera stands wherever the last view left it); without a ball (the editor) it stays.
// The drop view stands where the round's drop puts it, looking at the drop point.
TEST_F(PlayStatesTest, NoRoundViewStandsUnderWaterAndTheDropViewLooksAtTheDropPoint)
{
    const std::vector<VZ_WaterMarker*> xWater = m_xCourse.GetWaterMarkers();
    ASSERT_FALSE(xWater.empty());
    VZ_Vector3 vWet = xWater.front()->GetPosition();
    ASSERT_TRUE(VZ_CameraPlayInput::IsInWater(vWet, nullptr));
    const VZ_WaterMarker* pxPond = m_xCourse.FindWaterMarkerAt(vWet);
    ASSERT_NE(pxPond, nullptr);
    const float fLevel = pxPond->m_fLevel;
    const VZ_Vector3 vUnder(vWet.x, Ground(vWet) + 0.5f, vWet.z);
    ASSERT_LT(vUnder.y, fLevel);
    PutBall(vWet);
    m_pxBall->BallInWater = 1;
    for (bool bRound : {true, false}) {
        Input().pxBall = bRound ? m_pxBall.get() : nullptr;
        m_pxCamera->SetPosition(vUnder);
        m_pxCamera->SetState(&VZCameraStateFollowShot::Instance());
        for (int i = 0; i < 3; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
        if (bRound) {
            EXPECT_NEAR(m_pxCamera->GetPosition().y, fLevel + VZ_GolfCam::kWaterClearance, 1e-4f);
            EXPECT_NEAR(m_pxCamera->GetPosition().x, vUnder.x, 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(m_pxCamera->GetPosition().y, vUnder.y);
        }
    }

    Input().pxBall = m_pxBall.get();
    const VZ_Vector3 vStand = m_vTee + VZ_Vector3(0.0f, 1.0f, 0.0f), vDrop = m_vTee + m_vDir * 3.5f;
    Input().bHasDropView = true;
    Input().vDropCamera = vStand;
    Input().vDropLook = vDrop;
    m_pxCamera->SetState(&VZCameraStateDropBall::Instance());
    ExpectNear(m_pxCamera->GetPosition(), vStand);
    VZ_Vector3 vToDrop = vDrop - vStand;
    vToDrop.Normalise();
    EXPECT_GT(DotVector3(m_pxCamera->GetForward(), vToDrop), 0.999f);
}

TEST_F(PlayStatesTest, FollowCameraNeverMovesAndWithoutABallTheLieStatesOnlySetTheLens)
{
    StandBehindTee();
    Strike();
    const VZ_Vector3 vAt = m_pxCamera->GetPosition();
    m_pxCamera->SetState(&VZCameraStateFollowShot::Instance());
    for (int i = 0; i < 240; ++i) Step();
    ExpectNear(m_pxCamera->GetPosition(), vAt, 1e-6f);
    VZ_Vector3 vToBall = m_pxBall->GetPositionMetres() - vAt;
    vToBall.Normalise();
    EXPECT_GT(DotVector3(m_pxCamera->GetForward(), vToBall), 0.95f);

    Input().pxBall = nullptr;
    m_pxCamera->SetFov(0.3f);
    for (BaseGameState* pxState : {static_cast<BaseGameState*>(&VZCameraStateFixedToLie::Instance()),
                                   static_cast<BaseGameState*>(&VZCameraStateFixedToLieTracking::Instance()),
                                   static_cast<BaseGameState*>(&VZCameraStateHoleCam::Instance())}) {
        m_pxCamera->SetState(pxState);
        m_pxCamera->UpdateWithTimes(kDt, kDt);
        ExpectNear(m_pxCamera->GetPosition(), vAt, 1e-6f);
        EXPECT_FLOAT_EQ(m_pxCamera->GetFov(), 1.0f);
    }
}

TEST_F(PlayStatesTest, TVPinCameraStandsBehindThePinClearOfObstaclesAndKeepsItsDepthOfFieldOrdered)
{
    const VZ_Vector3 T = m_pxHole->GetPinPosition();
    const VZ_Vector3 d = HorizontalDirection(m_vTee, T);
    // Nothing to touch (no world): 3.5 x 7 beyond the pin, 8 above the ground.
    Input().pxWorld = nullptr;
    Input().pxTee = nullptr;  // the tee's centre is then the origin
    StandBehindTee();
    m_pxCamera->SetState(&VZCameraStateTVStylePin::Instance());
    const VZ_Vector3 d0 = HorizontalDirection(VZ_Vector3(0.0f, 0.0f, 0.0f), T);
    VZ_Vector3 P = T + d0 * 24.5f;
    P.y = Ground(P) + 8.0f;
    ExpectNear(VZCameraStateTVStylePin::Instance().GetTVPosition(), P);

    // In the world: a sphere touching the ground is lifted in 3.5 steps until clear; the pin's
    // body never blocks and a pin hidden before stays hidden.
    Input().pxWorld = VZ_PlayLayer::GetWorld();
    OpenTVStyle xOpen;
    m_pxCamera->SetState(&xOpen);
    const VZ_Vector3 vLow = T + d * 30.0f;
    xOpen.ChooseTVPosition(vLow, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.0f, 7.0f, 0.5f, 3.5f);
    const float fLift = xOpen.GetTVPosition().y - (Ground(vLow) + 1.0f);
    EXPECT_GT(fLift, 3.0f);
    EXPECT_NEAR(std::fmod(fLift + 0.01f, 3.5f), 0.01f, 0.02f);
    EXPECT_EQ(VZ_PlayLayer::GetWorld()->SphereTest(xOpen.GetTVPosition(), 7.0f, nullptr), 0);
    // An obstacle nothing clears: the lift stops after its cap.
    xOpen.ChooseTVPosition(vLow, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0e5f, 0.5f, 3.5f);
    EXPECT_NEAR(xOpen.GetTVPosition().y, Ground(vLow) + 1.0f + 3.5f * VZCameraStateBaseTVStyle::kMaxLiftSteps, 0.5f);

    // The whole shot: the zoom within the options' lens, the depth of field ordered.
    StandBehindTee();
    Strike();
    VZCameraStateTVStylePin& xTV = VZCameraStateTVStylePin::Instance();
    m_pxCamera->SetState(&xTV);
    int iTracked = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        Step();
        if (!xTV.HasSwitched()) continue;
        ++iTracked;
        ASSERT_LE(m_pxCamera->GetFov(), 1.0f + 1e-6f);
        const float* pfDoF = xTV.GetDepthOfField();
        ASSERT_GE(pfDoF[0], 0.1f) << "frame " << iTracked << " of the tracking";
        for (int k = 1; k < 4; ++k) ASSERT_GE(pfDoF[k], pfDoF[k - 1]);
        // Focused on the ball from the cut on (whatever an earlier shot left): sharp from at
        // most 10 short of it to 10 beyond it.
        const float fBall = (m_pxBall->GetPositionMetres() - xTV.GetTVPosition()).Length();
        ASSERT_LE(pfDoF[1], std::max(fBall - 10.0f, pfDoF[0]) + 1e-2f) << "frame " << iTracked << " of the tracking";
        ASSERT_NEAR(pfDoF[2], fBall + 10.0f, 1e-2f) << "frame " << iTracked << " of the tracking";
    }
    EXPECT_GT(iTracked, 60);
    ExpectNear(m_pxCamera->GetPosition(), xTV.GetTVPosition());
}

TEST_F(PlayStatesTest, EstablishingViewSettlesInThreeSecondsAndNeverNarrowsAWiderView)
{
    VZ_Vector3 vRest = m_vTee + m_vDir * 150.0f;
    vRest.y = Ground(vRest) + VZ_GolfBall::kRadius;
    PutBall(vRest);
    StandBehindTee();
    m_pxCamera->SetFov(1.3f);  // wider than the options' 1.0
    VZCameraStateEstablishBallPos& xState = VZCameraStateEstablishBallPos::Instance();
    m_pxCamera->SetState(&xState);
    for (int i = 0; i < 180; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
    m_pxCamera->UpdateWithTimes(0.1f, 0.1f);
    EXPECT_GE(xState.GetElapsed(), 3.0f);
    VZ_Vector3 vDest = xState.GetDestination();
    vDest.y = std::max(vDest.y, Ground(vDest) + 0.1f);
    ExpectNear(m_pxCamera->GetPosition(), vDest, 0.01f);
    // Far from the pin: 2 behind the ball on the line to the pin, 0.5 above the ground.
    const VZ_Vector3 v = HorizontalDirection(vRest, m_pxHole->GetPinPosition());
    EXPECT_NEAR(vDest.x, vRest.x - 2.0f * v.x, 0.05f);
    EXPECT_NEAR(vDest.z, vRest.z - 2.0f * v.z, 0.05f);
    EXPECT_FLOAT_EQ(m_pxCamera->GetFov(), 1.3f);
    for (int k = 0; k < 4; ++k) EXPECT_GE(xState.GetDepthOfField()[k], 0.1f);
}

// A short putt or a holed ball: the view of the ball at rest ends at least the clearance away
// from the golfer standing beside it, and the side view across ball and hole is taken from the
// side he does not stand on (never a close-up of his legs).
TEST_F(PlayStatesTest, TheBallAtRestIsNeverViewedFromInsideTheGolfer)
{
    const VZ_Vector3 T = m_pxHole->GetPinPosition();
    const VZ_Vector3 vBall = T - m_vDir * 0.5f;
    m_pxBall->Place(VZ_GolfBall::PLACE_ON_GROUND, vBall, PhysicsTest::Identity(), false);
    const VZ_Vector3 v = HorizontalDirection(vBall, T);
    const VZ_Vector3 side(-v.z, 0.0f, v.x);
    VZ_Entity figure;
    figure.ClearFlags(VZ_ENTITY_HIDDEN);
    figure.SetPosition(vBall + side * 0.6f);  // where the plain side view would stand
    Input().pxCharacter = &figure;
    VZCameraStateEstablishBallPos& xState = VZCameraStateEstablishBallPos::Instance();
    for (bool bHoled : {false, true}) {
        SCOPED_TRACE(bHoled ? "holed" : "short of the hole");
        m_pxBall->BallInCup = bHoled ? 1 : 0;
        StandBehindTee();
        m_pxCamera->SetPosition(vBall - v * 1.0f + VZ_Vector3(0.0f, 1.0f, 0.0f));
        m_pxCamera->SetState(&xState);
        const VZ_Vector3 vDest = xState.GetDestination();
        const VZ_Vector3 G = figure.GetPosition();
        EXPECT_GE(std::hypot(vDest.x - G.x, vDest.z - G.z), VZCameraStateEstablishBallPos::kGolferClearance - 1e-3f);
        EXPECT_GE(vDest.y, Ground(vDest) + 0.2f - 1e-3f);
        if (!bHoled) {
            EXPECT_LT(DotVector3(vDest - vBall, side), 0.0f);
        }
    }
    m_pxBall->BallInCup = 0;
    Input().pxCharacter = nullptr;
}

TEST_F(PlayStatesTest, SlideShowCyclesTheHolesAndOverheadAtNinetyDegreesUsesEightyNine)
{
    VZCameraStateTeeSlideShow& xShow = VZCameraStateTeeSlideShow::Instance();
    m_pxCamera->SetState(&xShow);
    std::vector<int> xShown{xShow.GetHoleShown()};
    for (int i = 0; i < 16 * 60; ++i) {
        m_pxCamera->UpdateWithTimes(kDt, kDt);
        if (xShow.GetHoleShown() != xShown.back()) xShown.push_back(xShow.GetHoleShown());
    }
    EXPECT_EQ(xShown, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_NEAR(m_pxCamera->GetPosition().y, Ground(m_pxCamera->GetPosition()) + 6.0f, 1e-3f);

    // No course: the box of -100..100 about the origin; at 90 degrees the height uses 89.
    Input().pxCourse = nullptr;
    GetGameOptions().m_fFieldOfView = kPi / 2.0f;
    VZCameraStateCourseOverhead& xOver = VZCameraStateCourseOverhead::Instance();
    m_pxCamera->SetState(&xOver);
    const float r = std::sqrt(2.0f) * 100.0f;
    EXPECT_NEAR(xOver.GetEndPoint().y, r / std::tan(0.5f * (kPi / 2.0f - kPi / 180.0f)), 0.01f);
    for (int i = 0; i < 60 * 20; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
    EXPECT_NEAR(xOver.GetTravelled(), xOver.GetPathLength(), 1e-3f);
    ExpectNear(m_pxCamera->GetPosition(), xOver.GetEndPoint(), 0.05f);
    ExpectNear(m_pxCamera->GetForward(), VZ_Vector3(0.0f, -1.0f, 0.0f), 0.01f);
}

TEST_F(PlayStatesTest, LineUpViewModesAndTheReactionCameraSides)
{
    VZCameraStateLineUpShot::InitialiseStatic();
    VZ_Entity xFigure;
    xFigure.SetPosition(m_vTee - m_vDir * 0.5f);
    Input().pxCharacter = &xFigure;
    VZCameraStateLineUpShot& xLineUp = VZCameraStateLineUpShot::Instance();
    const float fAim = Input().fAimAngle;
    const struct {
        int mode;
        float pitch, yaw;
    } kModes[] = {{0, -0.19634955f, -fAim}, {1, -0.13089969f, -fAim}, {2, -0.13089969f, kPi - fAim}};
    for (const auto& c : kModes) {
        VZCameraStateLineUpShot::SetViewMode(c.mode);
        m_pxCamera->SetState(&xLineUp);
        EXPECT_FLOAT_EQ(m_pxCamera->m_fPitch, c.pitch);
        EXPECT_FLOAT_EQ(m_pxCamera->m_fYaw, c.yaw);
        ExpectNear(m_pxCamera->GetPosition(), Input().vLineUpPosition);
    }
    ExpectNear(m_pxCamera->GetForward() * -1.0f, VZ_Vector3(m_vDir.x, 0.0f, m_vDir.z), 0.15f);
    EXPECT_EQ(VZCameraStateLineUpShot::NextViewMode(), 0);

    // Reaction: behind the golfer, a unit to the right-handed golfer's side; the other side
    // for a left-hander.
    const VZ_Vector3 G = xFigure.GetPosition();
    const VZ_Vector3 d = HorizontalDirection(G, m_pxBall->GetPositionMetres());
    VZ_Vector3 B = G - d * 4.0f;
    B.y = Ground(B) + 1.5f;
    m_pxCamera->SetState(&VZCameraStateReaction::Instance());
    ExpectNear(m_pxCamera->GetPosition(), B - SideVector(d));
    Input().bLeftHanded = true;
    m_pxCamera->SetState(&VZCameraStateReaction::Instance());
    ExpectNear(m_pxCamera->GetPosition(), B + SideVector(d));
    EXPECT_EQ(m_pxCamera->m_pxLookAtTarget, m_pxBall.get());
}

// The fly-by's recorder as the application gives it, counting what it is asked.
class CountingRecorder : public IVZ_FlyByRecorder {
public:
    bool RunRecordDialog(WCHAR* szName, int iNameSize, int* piSize, int* piRate, int* piQuality) override
    {
        ++iDialogs;
        std::char_traits<WCHAR>::copy(szName, u"Hole One", 9);
        *piSize = *piRate = *piQuality = 1;
        return true;
    }
    bool StartRecording(const WCHAR* szPath, int, int, int) override
    {
        sPath = szPath;
        ++iStarts;
        return true;
    }
    void StopRecording() override { ++iStops; }
    bool RecordKeyReleased() override { return bRelease && !(bRelease = false); }

    int iDialogs = 0, iStarts = 0, iStops = 0;
    bool bRelease = false;
    std::u16string sPath;
};

TEST_F(PlayStatesTest, DefaultFlyByTakesEightSecondsKeepsAboveGroundAndRecordsOneWholeLoop)
{
    VZCameraStateFlyBy& xFly = VZCameraStateFlyBy::Instance();
    CountingRecorder xRecorder;
    xFly.SetRecorder(&xRecorder);
    xFly.SetSourcePath(nullptr);
    m_pxCamera->SetState(&xFly);
    ASSERT_GT(xFly.GetLength(), 100.0f);
    EXPECT_NEAR(xFly.GetSpeed() * VZCameraStateFlyBy::kDefaultSeconds, xFly.GetLength(), 1e-2f);
    int iFrames = 0;
    while (xFly.GetLoopCount() == 0 && iFrames < 60 * 60) {
        m_pxCamera->UpdateWithTimes(kDt, kDt);
        ++iFrames;
        const VZ_Vector3 p = m_pxCamera->GetPosition();
        ASSERT_GE(p.y, Ground(p) + 0.5f - 1e-3f);
    }
    EXPECT_EQ(xFly.GetLoopCount(), 1);
    EXPECT_GT(iFrames, 8 * 60);  // easing in and out makes it longer than 8 s
    EXPECT_LT(iFrames, 20 * 60);

    // Record: the run restarts at 0 and the recording stops as that loop ends.
    for (int i = 0; i < 30; ++i) m_pxCamera->UpdateWithTimes(kDt, kDt);
    xRecorder.bRelease = true;
    m_pxCamera->UpdateWithTimes(kDt, kDt);
    EXPECT_TRUE(xFly.IsRecording());
    EXPECT_EQ(xRecorder.iStarts, 1);
    const std::u16string sEnd = u"Flybys\\Hole One.WMV";
    ASSERT_GE(xRecorder.sPath.size(), sEnd.size());
    EXPECT_EQ(xRecorder.sPath.substr(xRecorder.sPath.size() - sEnd.size()), sEnd);
    EXPECT_LT(xFly.GetDistance(), xFly.GetLength() * 0.01f);
    while (xFly.IsRecording()) {
        const int iLoops = xFly.GetLoopCount();
        m_pxCamera->UpdateWithTimes(kDt, kDt);
        if (!xFly.IsRecording()) {
            EXPECT_EQ(xFly.GetLoopCount(), iLoops + 1);
        }
    }
    EXPECT_EQ(xRecorder.iStops, 1);
    m_pxCamera->SetState(&VZCameraStateFixed::Instance());
    EXPECT_EQ(xRecorder.iStops, 1);
    xFly.SetRecorder(nullptr);

    // The typed name is a bare name under "Flybys".
    WCHAR szPath[MAX_PATH];
    EXPECT_FALSE(VZCameraStateFlyBy::MakeRecordingPath(u"..", szPath, MAX_PATH));
    EXPECT_FALSE(VZCameraStateFlyBy::MakeRecordingPath(u"..\\..\\evil", szPath, MAX_PATH));
    EXPECT_FALSE(VZCameraStateFlyBy::MakeRecordingPath(u"", szPath, MAX_PATH));
    ASSERT_TRUE(VZCameraStateFlyBy::MakeRecordingPath(u"\\evil/name", szPath, MAX_PATH));
    const std::u16string s(szPath);
    EXPECT_EQ(s.find(u".."), std::u16string::npos);
    EXPECT_EQ(s.substr(s.rfind(u'\\') + 1), u"evilname.WMV");
}

// A path drawn in the editor keeps its points' heights above the ground, and a closed one flies
// round to its start.
TEST_F(PlayStatesTest, AnEditorLinePathFliesAtItsHeightsAboveTheGround)
{
    const VZ_Vector3 a[4] = {m_vTee + VZ_Vector3(0, 4, 0), m_vTee + m_vDir * 40.0f + VZ_Vector3(0, 4, 0),
                             m_vTee + m_vDir * 40.0f + VZ_Vector3(40, 4, 0), m_vTee + VZ_Vector3(40, 4, 0)};
    for (const int iClosed : {0, 1}) {
        VZ_HybridParams xParams;
        xParams.m_iClosed = iClosed;
        VZ_Hybrid xLine(m_xCourse.GetRegistry(), a, 4, xParams);
        VZ_FlyByPath xPath;
        xPath.m_pxKey = &xLine;
        // Its target keys too: before the first key the camera looks at that key's target.
        xPath.m_iLookAtMode = 2;
        const VZ_Vector3 vKey = m_vTee + m_vDir * 80.0f;
        for (const float fTime : {0.3f, 0.7f, 0.9f}) {
            VZ_FlyByKey& xKey = xPath.m_xKeys[xPath.AddKey(fTime)];
            xKey.vPosition = VZ_Vector3(vKey.x + 10.0f * fTime, 2.0f, vKey.z);
        }
        VZCameraStateFlyBy& xFly = VZCameraStateFlyBy::Instance();
        xFly.SetSourcePath(&xPath);
        m_pxCamera->SetState(&xFly);
        const VZ_LinePoint* pxFirst = xLine.GetFirstPoint();
        ASSERT_NE(pxFirst, nullptr);
        const VZ_Vector3 p = m_pxCamera->GetPosition();
        EXPECT_NEAR(p.y, Ground(p) + pxFirst->Position().y, 0.05f) << iClosed;
        const VZ_Vector3 vLook = m_pxCamera->m_pxLookAtTarget->GetPosition();
        EXPECT_NEAR(vLook.y, Ground(vLook) + 2.0f, 0.05f) << iClosed;
        // Closed, the run goes back to its first point: longer than the open line by the last side.
        // Closed, the end of the run meets its start again.
        if (iClosed) {
            const VZ_Vector3 vStart = m_pxCamera->GetPosition();
            const float fStep = (xFly.GetLength() - 0.01f) / xFly.GetSpeed();
            m_pxCamera->UpdateWithTimes(fStep, fStep);
            EXPECT_GT(xFly.GetDistance(), xFly.GetLength() - 0.1f);
            ExpectNear(m_pxCamera->GetPosition(), vStart, 0.2f);
        }
        m_pxCamera->SetState(&VZCameraStateFixed::Instance());
        xFly.SetSourcePath(nullptr);
    }
}

TEST_F(PlayStatesTest, CourseFlyByFliesThroughItsKeysLookingAtItsTarget)
{
    ASSERT_FALSE(m_xCourse.m_xFlyBys.empty());
    const VZ_FlyByPath& xPath = *m_xCourse.m_xFlyBys.front();
    VZCameraStateFlyBy& xFly = VZCameraStateFlyBy::Instance();
    xFly.SetSourcePath(&xPath);
    m_pxCamera->SetState(&xFly);
    ExpectNear(m_pxCamera->GetPosition(), xPath.m_xKeys.front().vPosition, 0.5f);
    const VZ_Vector3 vTarget(xPath.m_vLookAt.x, Ground(xPath.m_vLookAt) + xPath.m_vLookAt.y, xPath.m_vLookAt.z);
    ExpectNear(m_pxCamera->m_pxLookAtTarget->GetPosition(), vTarget);
    EXPECT_FLOAT_EQ(xFly.GetSpeed(), xPath.m_fDuration);
    xFly.SetSourcePath(nullptr);
}

// A 2 iron over the first hole's pond at powers that find its near edge, its middle and its
// far side, watched through every shot camera as the round does (the fixed view for a second,
// then the chosen camera) until well after the splash: the camera stays above the water and
// the ground, and from the moment the ball meets the water the splash, where it met the
// surface, stands in the picture within half a second and stays there, never above a view
// turned up to the sky.
TEST_F(PlayStatesTest, EveryShotCameraWatchesABallIntoThePondFromAboveTheWater)
{
    const std::vector<VZ_WaterMarker*> xWater = m_xCourse.GetWaterMarkers();
    ASSERT_FALSE(xWater.empty());
    const float fLevel = xWater.front()->m_fLevel;
    const VZ_ClubData* pxClub = VZ_Clubs::Get(CLUB_2_IRON);
    const struct {
        float fPower;
        const char* pszWhere;
    } kShots[] = {{0.45f, "the near edge"}, {0.6f, "the middle"}, {0.7f, "the far side"}};
    for (const auto& xShot : kShots) {
        for (int iId = 0; iId <= 13; ++iId) {
            if (iId == VZ_ShotCameras::kRandom || iId == VZ_ShotCameras::kFixed) continue;
            const std::string sCase = std::string(xShot.pszWhere) + ", camera " + std::to_string(iId);
            m_pxBall->Place(VZ_GolfBall::PLACE_ON_TEE, m_vTee, PhysicsTest::Identity(), false);
            StandBehindTee();
            const float fSpeed = VZ_Clubs::BallSpeed(CLUB_2_IRON, xShot.fPower);
            const VZ_Vector3 v = m_vDir * (fSpeed * std::cos(pxClub->LaunchLoft)) +
                                 VZ_Vector3(0.0f, fSpeed * std::sin(pxClub->LaunchLoft), 0.0f);
            m_pxBall->StrikeBall(v, VZ_Vector3(m_vDir.z, 0.0f, -m_vDir.x) * -pxClub->Spin, false);
            for (int i = 0; i < 60; ++i) Step();
            m_pxCamera->SetState(VZ_ShotCameras::StateForId(iId));
            VZ_Vector3 vSplash(0.0f, 0.0f, 0.0f), vLast = m_pxBall->GetPositionMetres();
            int iSplash = -1;
            float fLowest = 1e9f;
            for (int i = 0; i < 60 * 6 && (iSplash < 0 || i < iSplash + 60 * 4); ++i) {
                Step();
                const VZ_Vector3 b = m_pxBall->GetPositionMetres();
                // Where the flight crossed the surface: the splash.
                if (iSplash < 0 && b.y < fLevel && VZ_CameraPlayInput::IsInWater(b, nullptr)) {
                    const float t = vLast.y > b.y ? std::clamp((vLast.y - fLevel) / (vLast.y - b.y), 0.0f, 1.0f) : 1.0f;
                    vSplash = vLast + (b - vLast) * t;
                    iSplash = i;
                }
                vLast = b;
                const VZ_Vector3 c = m_pxCamera->GetPosition();
                VZ_WaterMarker* pxPond = nullptr;
                const bool bOverWater = VZ_CameraPlayInput::IsInWater(c, &pxPond) && pxPond != nullptr;
                fLowest = std::min(fLowest, c.y - (bOverWater ? pxPond->m_fLevel : Ground(c)));
                if (iSplash < 0 || i < iSplash + 30) continue;
                // Half a second on: the splash in the picture, the view not turned up.
                const VZ_Vector3 f = m_pxCamera->GetForward();
                VZ_Vector3 d = vSplash - c;
                const float fAhead = DotVector3(d, f);
                ASSERT_GT(fAhead, 0.0f) << sCase << ": the splash behind the camera, frame " << i;
                const float fHalf = m_pxCamera->GetFov() * 0.5f;
                d.Normalise();
                const float fOff = std::acos(std::clamp(DotVector3(d, f), -1.0f, 1.0f));
                ASSERT_LT(fOff, fHalf) << sCase << ": the splash out of the picture, frame " << i;
                ASSERT_LE(f.y, 0.05f) << sCase << ": the view turned up, frame " << i;
            }
            ASSERT_GE(iSplash, 0) << sCase << ": the ball found the pond";
            // Over the water by at least the close-ups' own clearance, above the ground as the
            // lowest camera stands.
            EXPECT_GE(fLowest, 0.09f) << sCase;
            const VZ_Vector3 c = m_pxCamera->GetPosition();
            VZ_WaterMarker* pxPond = nullptr;
            if (VZ_CameraPlayInput::IsInWater(c, &pxPond) && pxPond != nullptr) {
                EXPECT_GE(c.y, pxPond->m_fLevel + 0.25f) << sCase << ": the last view lies on the water";
            }
        }
    }
}

// The built-in courses' fly-bys against their trees: every tree standing as the course places
// it, with the shipped models, and the camera flown along each path frame by frame as the
// fly-by state flies it (the course's paths, and a hole's own default path from its tees over
// its markers to its green). The camera keeps clear of every tree's crown.
class FlyByClearance : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xEngine.m_strObjectsFolder = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objects");
        ASSERT_EQ(m_xEngine.Initialise(SpeedTreeEngineParams()), 1);
    }
    void TearDown() override
    {
        m_xTrees.clear();
        m_xCourse.Reset();
    }
    bool Load(const std::string& sCourse)
    {
        m_xTrees.clear();
        m_xCourse.Reset();
        const std::u16string sPath = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Courses/" + sCourse + ".VJ2");
        if (m_xCourse.LoadFile(sPath.c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok) return false;
        // Planted as the game plants them, into the course's registry, which owns them.
        PlantCourseTrees(m_xCourse, m_xEngine);
        if (VZ_EntityRegistry* pxPlaced = m_xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false))
            for (VZ_Entity* pxEntity : pxPlaced->GetEntities()) {
                auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity);
                if (pxTree == nullptr || pxTree->GetKind() != PLACED_TREE) continue;
                pxTree->UpdateBounds();
                m_xTrees.push_back(pxTree);
            }
        return true;
    }
    // The least distance from p to a tree's box, and that tree's index.
    float Nearest(const VZ_Vector3& p, size_t* puTree) const
    {
        float fBest = 1e30f;
        for (size_t i = 0; i < m_xTrees.size(); ++i) {
            const VZ_AABB b = m_xTrees[i]->GetBounds();
            const float dx = std::max({b.m_vMin.x - p.x, 0.0f, p.x - b.m_vMax.x});
            const float dy = std::max({b.m_vMin.y - p.y, 0.0f, p.y - b.m_vMax.y});
            const float dz = std::max({b.m_vMin.z - p.z, 0.0f, p.z - b.m_vMax.z});
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (d < fBest) fBest = d, *puTree = i;
        }
        return fBest;
    }
    // One whole run of the path (null: the current hole's own), the least clearance seen.
    float Fly(const VZ_FlyByPath* pxPath, std::string* psWhere)
    {
        VZ_GolfCam xCamera(nullptr, VZ_Vector3(0.0f, 600.0f, 0.0f));
        VZ_Camera::SetCurrent(&xCamera);
        xCamera.GetPlayInput().pxCourse = &m_xCourse;
        VZCameraStateFlyBy& xFly = VZCameraStateFlyBy::Instance();
        xFly.SetSourcePath(pxPath);
        xCamera.SetState(&xFly);
        float fLeast = 1e30f;
        for (int i = 0; i < 60 * 300 && xFly.GetLoopCount() == 0; ++i) {
            const VZ_Vector3 p = xCamera.GetPosition();
            size_t uTree = 0;
            const float d = Nearest(p, &uTree);
            if (d < fLeast) {
                fLeast = d;
                const VZ_AABB b = m_xTrees[uTree]->GetBounds();
                char sz[256];
                std::snprintf(sz, sizeof(sz),
                              "camera (%.1f, %.1f, %.1f), tree box (%.1f..%.1f, %.1f..%.1f, %.1f..%.1f)", p.x, p.y, p.z,
                              b.m_vMin.x, b.m_vMax.x, b.m_vMin.y, b.m_vMax.y, b.m_vMin.z, b.m_vMax.z);
                *psWhere = sz;
            }
            xCamera.UpdateWithTimes(1.0f / 30.0f, 1.0f / 30.0f);
        }
        EXPECT_EQ(xFly.GetLoopCount(), 1);
        xCamera.SetState(&VZCameraStateFixed::Instance());
        xFly.SetSourcePath(nullptr);
        return fLeast;
    }

    CourseTest::CourseFixture m_xFixture;
    Zorvik2SpeedTreeEngine m_xEngine;
    VZ_Course2 m_xCourse;
    std::vector<SpeedTreeInstance*> m_xTrees;  // the course's own
};

TEST_F(FlyByClearance, EveryFlyByOfTheBuiltInCoursesClearsTheTrees)
{
    constexpr float kMargin = 5.0f;  // metres between the camera and the box round a tree
    for (const char* pszCourse : {"Sample Links", "Thornfield Park"}) {
        ASSERT_TRUE(Load(pszCourse)) << pszCourse;
        ASSERT_GT(m_xTrees.size(), 50u) << pszCourse;
        ASSERT_FALSE(m_xTrees.front()->GetBounds().IsEmptyX()) << pszCourse << ": the tree models";
        ASSERT_FALSE(m_xCourse.m_xFlyBys.empty()) << pszCourse;
        for (size_t i = 0; i < m_xCourse.m_xFlyBys.size(); ++i) {
            std::string sWhere;
            EXPECT_GT(Fly(m_xCourse.m_xFlyBys[i].get(), &sWhere), kMargin)
                << pszCourse << ", course fly-by " << i << ": " << sWhere;
        }
        // A hole's fly-by: its own paths, or the path the camera makes from the hole, whose
        // side of the green is drawn at random: a few draws.
        for (const auto& pxHole : m_xCourse.GetHoles()) {
            if (pxHole->m_iNumber < 1) continue;
            m_xCourse.SetCurrentHole(pxHole->m_iNumber);
            std::vector<const VZ_FlyByPath*> xPaths;
            for (const auto& pxPath : pxHole->m_xFlyBys) xPaths.push_back(pxPath.get());
            if (xPaths.empty()) xPaths.assign(4, nullptr);
            for (size_t i = 0; i < xPaths.size(); ++i) {
                SeedRandom(static_cast<uint32_t>(1 + i));
                std::string sWhere;
                EXPECT_GT(Fly(xPaths[i], &sWhere), kMargin)
                    << pszCourse << ", hole " << pxHole->m_iNumber << " fly-by " << i << ": " << sWhere;
            }
        }
    }
}
}  // namespace
}  // namespace VZR
