// The HUD on the ball tests' small course: the aim, the line-up camera at the course boundary,
// the shot type and power scale, the launch from the meter's result and its prediction, the
// round's HUD (first-person toggle, short-game marker) and the stance pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBallTestSupport.h"
#include "golfphysics/VZ_ShotRange.h"
#include "play/hud/VZ_HUD2010.h"
#include "play/hud/VZ_HUDTestSupport.h"
#include "play/hud/VZ_UI_HudStanceControl.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "resources/VZ_TestLanguage.h"

namespace VZR {
namespace {

using GolfBallTest::Course;

VZ_Matrix Identity()
{
    VZ_Matrix m;
    return VZ_Matrix::Identity(m);
}

class Round : public VZ_HUDRound {
public:
    int GetPhase() const override { return phase; }
    void SetPendingPhase(int p) override { pending = p; }
    VZ_Golfer* GetCurrentGolfer() const override { return golfer; }
    VZ_SwingFigure* GetFigure(const VZ_Golfer*) const override
    {
        ++figureAsks;
        return figure;
    }
    bool IsNetworkPlay() const override { return network; }
    void SendAim(int, float, bool final) override { aims.push_back(final); }
    bool IsFreeFlyActive() const override { return freeFly; }
    void SetFreeFlyAllowed(bool allowed) override { freeFlyAllowed = allowed; }
    bool HasWalker() const override { return true; }
    void PlaceWalker(const VZ_Vector3& p, const VZ_Vector3&) override { walker = p; }
    bool GetWalkerView(VZ_Vector3* p, VZ_Vector3* a) const override
    {
        *p = walker;
        *a = VZ_Vector3(0, 0, 0);
        return true;
    }
    void StoreFirstPersonView(VZ_Golfer*, const VZ_Vector3& p, const VZ_Vector3&) override { stored = p; }

    int phase = kPhaseLineUpShot;
    int pending = -1;
    VZ_Golfer* golfer = nullptr;
    VZ_SwingFigure* figure = nullptr;
    mutable int figureAsks = 0;
    bool network = false;
    std::vector<bool> aims;
    bool freeFly = false;
    bool freeFlyAllowed = true;
    VZ_Vector3 walker{0, 0, 0};
    VZ_Vector3 stored{0, 0, 0};
};

class HUDTest : public ::testing::Test {
protected:
    // slope: the ground rises that many metres per metre eastwards.
    explicit HUDTest(float slope = 0.0f) : course(0.0f, false, slope) {}
    static void SetUpTestSuite() { VZ_Clubs::InitCarryTables(); }
    void SetUp() override
    {
        VZ_Environment::Get().SetDefaults();
        golfer.CreateBall(nullptr);
        round.golfer = &golfer;
        PlaceBall(VZ_Vector3(-40.0f, 0.0f, 0.0f));
        // The line-up view is the program's, left by whatever ran before: start at the first.
        while (hud.GetAimView() != 0) hud.CycleAimView();
        hud.ResetCameraHeight();
    }
    void PlaceBall(const VZ_Vector3& p) { golfer.GetBall()->Place(VZ_GolfBall::PLACE_ON_GROUND, p, Identity(), false); }
    void SelectClub(int club)
    {
        for (int i = 0; i < VZ_Golfer::kBagSlots; ++i)
            if (golfer.Bag[i] == club) golfer.CurrClubIndex = i;
    }
    // The ball on the ground at start (its height ignored) with the club selected, aimed at the pin.
    VZ_GolfBall* LineUpAtPin(int club, VZ_Vector3 start)
    {
        SelectClub(club);
        course.m_xRound.m_iClub = club;
        start.y = course.m_pxTerrain->GetHeight(start.x, start.z);
        PlaceBall(start);
        const VZ_Vector3 pin = course.m_xCourse.GetCurrentHole()->GetPinPosition();
        hud.SetAimFromDirection(VZ_Vector3(pin.x - start.x, 0.0f, pin.z - start.z));
        return golfer.GetBall();
    }
    // A putt on a green with the sample course's green's surface, struck from start (on the
    // ground there) at the meter's power at the guide's mark after the line-up's choice of power
    // scale, aimed at the pin: where it comes to rest.
    VZ_Vector3 PuttAtTheGuide(VZ_Vector3 start)
    {
        SurfaceProperties& green =
            const_cast<VZ_GolfTemplate*>(course.m_xTemplates.m_xTemplates[course.m_pxGreen])->GetNormal();
        green = {0.4f, 0.35f, 0.033f, 1.0f, 1.0f, 1.0f, 0.4f, 0.85f, 0.0f, 0.9f};
        golfer.Profile.Personal.PwrAcc = 0.5f;
        VZ_GolfBall* ball = LineUpAtPin(VZ_Golfer::kClubPutter, start);
        hud.ChooseShotType();
        EXPECT_GT(hud.GetPredictedDistance(), ball->DistanceToPin()) << "the power scale leaves the pin within reach";
        float power = hud.GetMeter().GetGuidePower();  // the meter swung to the guide's mark
        float spin = 0.0f;
        VZ_Vector3 v;
        hud.GetVel(&spin, &power, &v, false, nullptr, false);
        ball->StrikeBall(v, VZ_Vector3(0.0f, 0.0f, 0.0f), false);
        for (int i = 0; i < 60 * 30 && ball->GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
            course.m_xWorld.Update(1.0f / 60.0f, 0);
            ball->Update();
        }
        return ball->GetPositionMetres();
    }
    VZ_Vector3 Velocity(float power, float* spin = nullptr, const float* spinOverride = nullptr)
    {
        float s = 0.0f;
        VZ_Vector3 v;
        hud.GetVel(spin != nullptr ? spin : &s, &power, &v, false, spinOverride, true);
        return v;
    }

    // A shot struck with the club at that power from start towards the pin and stepped to rest as
    // the round steps it, the HUD shown in the ball's flight: each step's position, and the step it
    // slept on. draw: the aim marker's point and the HUD's update between every two steps, as a
    // drawn frame and the next frame's update ask for them.
    std::vector<VZ_Vector3> StrikeAndRoll(int club, const VZ_Vector3& from, float power, bool draw)
    {
        round.phase = VZ_HUDRound::kPhaseLineUpShot;
        VZ_GolfBall* ball = LineUpAtPin(club, from);
        hud.PreUpdate();
        float spin = 0.0f;
        const float zero = 0.0f;
        VZ_Vector3 v;
        hud.GetVel(&spin, &power, &v, false, &zero, false);
        ball->StrikeBall(v, VZ_Vector3(0.0f, 0.0f, 0.0f), false);
        round.phase = VZ_HUDRound::kPhaseTakeShot;
        std::vector<VZ_Vector3> steps;
        // A substep a frame, so that each run starts with no time left over from the last.
        const float step = course.m_xWorld.GetStep();
        for (int i = 0; i < 3000 && ball->GetMotionType() != VZ_MOTION_ASLEEP; ++i) {
            if (draw) {
                VZ_Vector3 marker;
                hud.GetAimPoint(&marker);
                hud.PreUpdate();
            }
            course.m_xWorld.Update(step, 0);
            ball->Update();
            steps.push_back(ball->GetPositionMetres());
        }
        round.phase = VZ_HUDRound::kPhaseLineUpShot;
        return steps;
    }

    Course course;
    VZ_Golfer golfer{VZ_Golfer::kTypeHuman};
    Round round;
    VZ_HUD2010 hud{round};
};

// --- Aim and the line-up camera ---------------------------------------------------------------------

TEST_F(HUDTest, AimTurnsFasterTheLongerTheKeyIsHeld)
{
    VZ_HUD::AimKeys left;
    left.left = true;
    EXPECT_FLOAT_EQ(hud.GetAimSpeed(), 0.01f);
    hud.HandleAimAndCamera(left, 0.1f);
    EXPECT_FLOAT_EQ(hud.GetAimAngle(), -0.001f);  // 0.1 s at 0.01 rad/s
    EXPECT_FLOAT_EQ(hud.GetAimSpeed(), 0.06f);
    for (int i = 0; i < 9; ++i) hud.HandleAimAndCamera(left, 0.1f);
    EXPECT_NEAR(hud.GetAimSpeed(), 0.51f, 1e-5f);
    for (int i = 0; i < 10; ++i) hud.HandleAimAndCamera(left, 0.1f);
    EXPECT_FLOAT_EQ(hud.GetAimSpeed(), 0.75f);
    hud.HandleAimAndCamera(VZ_HUD::AimKeys{}, 0.1f);
    EXPECT_FLOAT_EQ(hud.GetAimSpeed(), 0.01f);

    // Not while a computer golfer lines up.
    golfer.Profile.Personal.Type = VZ_Golfer::kTypeComputer;
    const float before = hud.GetAimAngle();
    hud.HandleAimAndCamera(left, 0.1f);
    EXPECT_EQ(hud.GetAimAngle(), before);
}

TEST_F(HUDTest, NetworkPlaySendsTheAimWhileItMovesAndOneFinalMessage)
{
    round.network = true;
    VZ_HUD::AimKeys right;
    right.right = true;
    auto frame = [&](const VZ_HUD::AimKeys& keys) {
        // What VHandleKeys does around the aim: this frame's motion becomes the last frame's.
        hud.HandleAimAndCamera(keys, 1.0f / 60.0f);
        hud.EndInputFrame();
    };
    for (int i = 0; i < 3; ++i) frame(right);
    for (int i = 0; i < 3; ++i) frame(VZ_HUD::AimKeys{});
    ASSERT_EQ(round.aims.size(), 4u);
    EXPECT_EQ(std::count(round.aims.begin(), round.aims.end(), true), 1);
    EXPECT_TRUE(round.aims.back());
}

TEST_F(HUDTest, CameraHeightStaysWithinItsViewsLimits)
{
    VZ_HUD::AimKeys down;
    down.down = true;
    hud.HandleAimAndCamera(down, 1.0f);
    EXPECT_FLOAT_EQ(hud.GetCameraHeight(), 1.5f);
    VZ_HUD::AimKeys up;
    up.up = true;
    hud.HandleAimAndCamera(up, 5.0f);
    EXPECT_FLOAT_EQ(hud.GetCameraHeight(), 20.0f);
    hud.CycleAimView();
    EXPECT_EQ(hud.GetAimView(), 1);
    EXPECT_FLOAT_EQ(hud.GetCameraHeight(), 1.0f);
}

TEST_F(HUDTest, ACameraPushedPastTheCourseBoundaryIsPulledBack)
{
    VZ_HybridParams params;
    params.m_uControlPointCount = 4;
    params.m_vCornerA = {-100.0f, 0.0f, -100.0f};
    params.m_vCornerB = {100.0f, 0.0f, 100.0f};
    params.m_dwFlags = HYBRID_MAKE_CORNERS;
    params.m_iClosed = 1;
    params.m_uSegmentSteps = 8;
    params.m_iFilled = 1;
    VZ_EntityRegistry registry(0);
    VZ_Hybrid boundary(&registry, params);
    course.m_xCourse.AddEntity(&boundary);
    PlaceBall(VZ_Vector3(0.0f, 0.0f, -98.0f));

    VZ_HUD::AimKeys back;
    back.back = true;
    hud.HandleAimAndCamera(back, 1.0f);  // 30 m back: the camera 33.5 m behind the ball
    // The segment from the ball to the camera leaves the course 2 m from the ball.
    EXPECT_NEAR(hud.GetCameraOffset(), -30.0f * 2.0f / 33.5f, 0.05f);
    course.m_xCourse.RemoveEntity(&boundary);
}

TEST_F(HUDTest, SetAimFromDirectionCoversEveryQuarter)
{
    const struct {
        VZ_Vector3 v;
        float a;
    } cases[] = {{{0, 0, 1}, 0.0f},       {{0, 0, -1}, 3.14159265f}, {{1, 0, 0}, 1.5707963f}, {{-1, 0, 0}, -1.5707963f},
                 {{1, 0, 1}, 0.7853982f}, {{1, 0, -1}, 2.3561945f},  {{0, 0, 0}, 1.5707963f}};
    for (const auto& c : cases) {
        hud.SetAimFromDirection(c.v);
        EXPECT_NEAR(hud.GetAimAngle(), c.a, 1e-5f) << c.v.x << "," << c.v.z;
        VZ_Vector3 f(0, 0, 1);
        hud.RotateByAim(&f, false, 0.0f);
        if (c.v.LengthSquared() > 0) {
            EXPECT_GT(DotVector3(f, c.v), 0.7f);
        }
    }
}

class CountingItem : public VZ_UI_Item {
public:
    explicit CountingItem(int* draws) : m_piDraws(draws) {}
    void VDraw(int, int) override { ++*m_piDraws; }

private:
    int* m_piDraws;
};

TEST_F(HUDTest, ToggleHUDHidesTheBarButKeepsTheMeter)
{
    int barDraws = 0;
    hud.AddChild(new CountingItem(&barDraws));
    hud.SetFlags(VZ_HUD::kFlagShown | VZ_HUD::kFlagMeterDrawn);
    hud.VDraw(1, 0);
    EXPECT_EQ(barDraws, 1);
    const int asks = round.figureAsks;
    EXPECT_GT(asks, 0);  // the meter looked for the golfer's figure to draw beside

    hud.VSetShown(false);  // Toggle HUD
    hud.VDraw(1, 0);
    EXPECT_EQ(barDraws, 1);
    EXPECT_GT(round.figureAsks, asks);
}

TEST_F(HUDTest, TheMessageLinesStandWhileTheRestOfTheHUDIsAway)
{
    hud.SetMessageLines(u"Hole 1", u"Par 4 - 380 yds");
    // A rule above and one below the first line, each of two halves.
    const auto rulesDrawn = [&] {
        const int before = VZ_Rendering::GetQueuedQuadCount();
        hud.VDraw(1, 0);
        return VZ_Rendering::GetQueuedQuadCount() - before;
    };
    hud.ClearFlags(VZ_HUD::kFlagShown);
    EXPECT_EQ(rulesDrawn(), 0);           // no message wanted
    hud.SetFlags(VZ_HUD::kFlagMessages);  // the hole's caption over the fly-by, the HUD away
    EXPECT_EQ(rulesDrawn(), 4);
    hud.VSetShown(false);  // Toggle HUD
    EXPECT_EQ(rulesDrawn(), 4);
    hud.ClearFlags(VZ_HUD::kFlagMessages);
    hud.SetFlags(VZ_HUD::kFlagWaiting);
    EXPECT_EQ(rulesDrawn(), 4);
}

TEST_F(HUDTest, ThePlayerPanelStandsOnTheMetersLayer)
{
    hud.SetFlags(VZ_HUD::kFlagShown | VZ_HUD::kFlagPlayerInfo);
    const int first = VZ_Rendering::GetQueuedQuadCount();
    hud.VDraw(1, 0);
    std::vector<int> layers;
    for (int i = first; i < VZ_Rendering::GetQueuedQuadCount(); ++i)
        layers.push_back(VZ_Rendering::GetQueuedQuad(i)->iLayer);
    // Its black bar seven layers behind the panel's own layer, 85.
    EXPECT_NE(std::find(layers.begin(), layers.end(), 92), layers.end());
}

// --- Shot type and power scale -------------------------------------------------------------------------

TEST_F(HUDTest, ABunkerShotNearThePinIsABlast)
{
    VZ_Hole* hole = course.m_xCourse.GetCurrentHole();
    hole->AddPin(VZ_Vector3(-50.0f, 0.0f, 0.0f));  // on the fairway beside the bunker
    hole->m_iCurrentPin = 1;
    SelectClub(VZ_Golfer::kClubSandWedge);
    PlaceBall(VZ_Vector3(-70.0f, 0.0f, 0.0f));
    hud.ChooseShotType();
    EXPECT_EQ(hud.GetShotType(), 2);
    PlaceBall(VZ_Vector3(-80.0f, 0.0f, 0.0f));
    hud.ChooseShotType();
    EXPECT_EQ(hud.GetShotType(), 0);
}

TEST_F(HUDTest, NormalRestoresFullPowerScale)
{
    hud.SetPowerScale(0.25f);
    hud.SetShotType(1);
    EXPECT_FLOAT_EQ(hud.GetPowerScale(), 0.25f);
    hud.SetShotType(0);
    EXPECT_FLOAT_EQ(hud.GetPowerScale(), 1.0f);
    hud.CyclePowerScale();
    EXPECT_FLOAT_EQ(hud.GetPowerScale(), 0.5f);
    hud.CyclePowerScale();
    hud.CyclePowerScale();
    EXPECT_FLOAT_EQ(hud.GetPowerScale(), 1.0f);
}

// --- Launch ----------------------------------------------------------------------------------------------

TEST_F(HUDTest, PowerVersusAccuracyScalesTheLaunch)
{
    SelectClub(VZ_Golfer::kClubDriver);
    golfer.Profile.Personal.PwrAcc = 0.0f;
    const float slow = Velocity(0.8f).Length();
    ASSERT_GT(slow, 1.0f);
    golfer.Profile.Personal.PwrAcc = 0.5f;
    EXPECT_NEAR(Velocity(0.8f).Length() / slow, 0.875f / 0.8f, 1e-5f);
    golfer.Profile.Personal.PwrAcc = 1.0f;
    testing::internal::CaptureStderr();
    const VZ_Vector3 fast = Velocity(0.8f);
    const std::string debugger = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(fast.Length() / slow, 1.1f / 0.8f, 1e-5f);
    // Each step of the launch goes to the debugger, the scaled velocity last.
    char last[128];
    std::snprintf(last, sizeof(last), "HUD::GetVel - PwrVsAcc = %f, %f, %f\n", fast.x, fast.y, fast.z);
    const size_t first = debugger.find("HUD::GetVel - VZ_Clubs::GetInitialVelocity = ");
    const size_t turned = debugger.find("HUD::GetVel - ApplyShotDir = ");
    ASSERT_NE(first, std::string::npos) << debugger;
    ASSERT_NE(turned, std::string::npos) << debugger;
    EXPECT_LT(first, turned);
    EXPECT_GT(debugger.find(last), turned) << debugger;
    EXPECT_NE(debugger.find(last), std::string::npos) << debugger;
}

// vzshot's figures are the meter's: the shot range launches a named club for a golfer at a power
// as the HUD does for the same golfer, and the ball carries as far, for any power versus accuracy.
TEST_F(HUDTest, TheShotToolCarriesAsFarAsTheMetersSwing)
{
    const VZ_Vector3 start(-40.0f, 0.0f, 0.0f);
    const float power = 0.5f;
    golfer.Bag[0] = CLUB_7_IRON;
    golfer.CurrClubIndex = 0;
    course.m_xRound.m_iClub = CLUB_7_IRON;
    hud.SetAimFromDirection(VZ_Vector3(1.0f, 0.0f, 0.0f));
    // The ball turns its strike point and spin axis by the round's aim, as the game's round
    // answers the HUD's: a round still aiming along +z put the backspin across the flight.
    course.m_xRound.m_fAim = hud.GetAimAngle();
    for (const float pwrAcc : {0.5f, 0.9f}) {
        golfer.Profile.Personal.PwrAcc = pwrAcc;
        // The shot tool's range in the same world, from the same place, for the same golfer (the
        // golfer's own ball out of its way).
        PlaceBall(VZ_Vector3(-40.0f, 0.0f, -10.0f));
        VZ_ShotResult tool;
        {
            VZ_ShotRange range(&course.m_xWorld);
            VZ_LaunchGolfer who;
            who.Club = VZ_Golfer::ClubInputsOf(golfer.Profile);
            range.SetGolfer(who);
            range.SetStart(start, hud.GetAimAngle());
            tool = range.Strike(CLUB_7_IRON, power);
        }
        VZ_GolfBall::SetRound(&course.m_xRound);
        ASSERT_TRUE(tool.Rested);

        // The meter's swing at that power, struck clean as the tool strikes it.
        PlaceBall(start);
        const float noSpin = 0.0f;
        const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(hud.ShotInputs(&power, &noSpin, false, false));
        const VZ_Vector3 velocity = shot.Velocity;
        VZ_GolfBall* ball = golfer.GetBall();
        ball->StrikeBall(velocity, shot.Spin, false);
        const VZ_Vector3 from = ball->GetPositionMetres();
        for (int i = 0; i < 6000 && ball->GetLandingCount() == 0; ++i) {
            course.m_xWorld.Update(course.m_xWorld.GetStep(), 1);
            ball->Update();
        }
        const VZ_Vector3 landing = ball->GetFirstLanding();
        const float carry = std::hypot(landing.x - from.x, landing.z - from.z);
        EXPECT_FLOAT_EQ(tool.LaunchSpeed, velocity.Length()) << pwrAcc;
        EXPECT_FLOAT_EQ(tool.Carry, carry) << pwrAcc;
        // The club table's ball speed for that carry, x 1.1, x 0.8 + 0.3 p^2.
        const float swing = VZ_Clubs::PowerForCarry(CLUB_7_IRON, power * VZ_Clubs::Get(CLUB_7_IRON)->Carries[10]);
        EXPECT_NEAR(tool.LaunchSpeed, VZ_Clubs::BallSpeed(CLUB_7_IRON, swing) * 1.1f * (0.8f + 0.3f * pwrAcc * pwrAcc),
                    0.01f)
            << pwrAcc;
    }
}

TEST_F(HUDTest, AMeterResultOfNothingStillLaunches)
{
    SelectClub(VZ_Golfer::kClubDriver);
    const VZ_Vector3 zero = Velocity(0.0f);
    EXPECT_FLOAT_EQ(hud.GetLastShotPower(), 0.001f);
    EXPECT_EQ(zero, Velocity(0.001f));
    EXPECT_GT(zero.Length(), 0.0f);
}

TEST_F(HUDTest, AClickSwingPuttsAtThreeQuartersAndTheSpinSignFollowsTheSwing)
{
    SelectClub(VZ_Golfer::kClubPutter);
    golfer.Profile.Personal.SwingType = 0;
    const VZ_Vector3 click = Velocity(0.8f);
    golfer.Profile.Personal.SwingType = 2;
    EXPECT_NEAR((Velocity(0.6f) - click).Length(), 0.0f, 1e-4f);

    const float half = 0.5f;
    const struct {
        int club, swingType;
        float spin;
    } signs[] = {{0, 0, 0.5f},  {0, 1, 0.5f},  {0, 2, -0.5f}, {0, 3, 0.5f},
                 {16, 0, 0.5f}, {16, 1, 0.5f}, {16, 2, 0.5f}, {16, 3, -0.5f}};
    for (const auto& c : signs) {
        SelectClub(c.club);
        golfer.Profile.Personal.SwingType = c.swingType;
        float spin = 0.0f;
        Velocity(0.5f, &spin, &half);
        EXPECT_FLOAT_EQ(spin, c.spin) << c.club << " " << c.swingType;
    }
}

// The swing panel shows the meter's power after the shot type's share, whichever swing putts and
// whichever way the launch goes: a click swing's putt launches at three quarters of it, but the
// player stopped the meter there.
TEST_F(HUDTest, TheSwingPanelShowsTheMetersPowerOfEveryPutt)
{
    SelectClub(VZ_Golfer::kClubPutter);
    const float factor = VZ_Clubs::GetShotPowerFactor(hud.GetShotType(), CLUB_PUTTER, hud.GetPowerScale());
    for (const int swingType : {0, 1, 2, 3}) {
        golfer.Profile.Personal.SwingType = swingType;
        hud.GetMeter().SetResult(0.8f, 0.0f, 0.0f);
        float spin = 0.0f;
        VZ_Vector3 v;
        hud.GetVel(&spin, nullptr, &v, false, nullptr, true);
        EXPECT_FLOAT_EQ(hud.GetSwingPower(), 0.8f * factor) << swingType;
        EXPECT_FLOAT_EQ(hud.GetLastShotPower(), 0.8f * factor) << swingType;
    }
    // The shot itself, struck with its spread, records the same.
    golfer.Profile.Personal.SwingType = 0;
    hud.GetMeter().SetResult(0.6f, 0.0f, 0.0f);
    hud.StrikeShot();
    EXPECT_FLOAT_EQ(hud.GetSwingPower(), 0.6f * factor);
}

TEST_F(HUDTest, APuttAlignedToTheGroundKeepsItsSpeed)
{
    Course sloped(0.0f, false, 0.1f);  // rises 0.1 m a metre eastwards
    golfer.CreateBall(nullptr);
    PlaceBall(VZ_Vector3(-40.0f, 0.0f, 0.0f));
    VZ_Vector3 n;
    ASSERT_TRUE(golfer.GetBall()->AverageContactNormal(&n));
    VZ_Vector3 v(2.0f, 0.0f, 0.0f);
    hud.AlignToGroundPlane(&v);
    EXPECT_NEAR(v.Length(), 2.0f, 1e-5f);
    EXPECT_NEAR(DotVector3(v, n), 0.0f, 1e-5f);
    EXPECT_GT(v.y, 0.0f);  // up the slope
    golfer.DeleteBall();   // the ball leaves the sloped course's world before that world goes
}

TEST_F(HUDTest, TheClubMeetsTheBallBehindAndBelowAlongTheLaunch)
{
    SelectClub(VZ_Golfer::kClubSandWedge);
    const VZ_Vector3 b = golfer.GetBall()->GetPos();
    VZ_Vector3 p;
    hud.GetStrikePoint(&p);
    EXPECT_NEAR((p - b).Length(), 0.021335f, 1e-5f);
    EXPECT_LT(p.z, b.z);
    EXPECT_LT(p.y, b.y);
    EXPECT_NEAR(p.x, b.x, 1e-5f);
    // Turned with the aim: aiming east, the club comes from the west.
    hud.SetAimFromDirection(VZ_Vector3(1.0f, 0.0f, 0.0f));
    hud.GetStrikePoint(&p);
    EXPECT_LT(p.x, b.x);
    EXPECT_NEAR(p.z, b.z, 1e-5f);
}

TEST_F(HUDTest, APuttAtTheGuidesPowerStopsAtThePin)
{
    // A flat green: for golfers of each putting swing (the click swings putt at three quarters
    // of the power), within the scatter of the ground's kicks (about 5% either way).
    for (const int swingType : {0, 2}) {
        golfer.Profile.Personal.SwingType = swingType;
        for (const float pin : {0.7f, 1.4f, 3.0f, 5.0f, 9.2f, 14.0f}) {
            const VZ_Vector3 start(75.0f - pin, 0.0f, 0.0f);
            const VZ_Vector3 rest = PuttAtTheGuide(start);
            EXPECT_NEAR(std::hypot(rest.x - start.x, rest.z - start.z), pin, 0.08f * pin + 0.05f)
                << "a " << pin << " m putt, swing type " << swingType << ", scale " << hud.GetPowerScale();
        }
    }
}

TEST_F(HUDTest, TheMarkerDrawnWhileTheBallMovesLeavesItsCourseAsItWas)
{
    // Which frames are drawn never changes the round: the marker drawn beside a moving ball
    // (a new lie every step, so no prediction is kept) must not run the ball's predictions on
    // it, which leave its settle timer and its landing count run down. A putt, and a wedge's
    // pitch through its flight, bounces and roll.
    const VZ_Vector3 pin = course.m_xCourse.GetCurrentHole()->GetPinPosition();
    struct Shot {
        int club;
        VZ_Vector3 from;
        float power;
    };
    for (const Shot& shot : {Shot{VZ_Golfer::kClubPutter, pin - VZ_Vector3(9.0f, 0.0f, 0.0f), 0.3f},
                             Shot{VZ_Golfer::kClubPitchingWedge, pin - VZ_Vector3(70.0f, 0.0f, 0.0f), 0.6f}}) {
        SCOPED_TRACE("club " + std::to_string(shot.club));
        const std::vector<VZ_Vector3> alone = StrikeAndRoll(shot.club, shot.from, shot.power, false);
        const std::vector<VZ_Vector3> drawn = StrikeAndRoll(shot.club, shot.from, shot.power, true);
        ASSERT_GT(alone.size(), 30u);
        ASSERT_EQ(drawn.size(), alone.size()) << "the ball slept on another step";
        for (size_t i = 0; i < alone.size(); ++i)
            ASSERT_TRUE(drawn[i].x == alone[i].x && drawn[i].y == alone[i].y && drawn[i].z == alone[i].z)
                << "step " << i << " of " << alone.size() << ": " << drawn[i].x << "," << drawn[i].z << " against "
                << alone[i].x << "," << alone[i].z;
    }
}

// A putt on a green that falls towards the west, from the pin's west, east or south side.
struct SlopedPutt {
    VZ_Vector3 from;  // the side of the pin the ball lies on
    float length;     // m
    float slope;      // the green's rise per metre eastwards
};

class SlopedGreenHUDTest : public HUDTest, public ::testing::WithParamInterface<SlopedPutt> {
protected:
    SlopedGreenHUDTest() : HUDTest(GetParam().slope) {}
};

TEST_P(SlopedGreenHUDTest, APuttAtTheGuidesPowerRollsThePinsDistance)
{
    // Aimed at the pin, the roll curves away from it across the slope, so it is measured by its
    // own length: the guide's rolls pass the pin as closely on its upper side as on its lower,
    // so that across the slope they run as far as the line at the pin does.
    golfer.Profile.Personal.SwingType = 2;
    const SlopedPutt& putt = GetParam();
    const VZ_Vector3 start = VZ_Vector3(75.0f, 0.0f, 0.0f) + putt.from * putt.length;
    const VZ_Vector3 rest = PuttAtTheGuide(start);
    EXPECT_NEAR(std::hypot(rest.x - start.x, rest.z - start.z), putt.length, 0.08f * putt.length + 0.05f)
        << "scale " << hud.GetPowerScale();
}

INSTANTIATE_TEST_SUITE_P(
    UpDownAndAcross, SlopedGreenHUDTest,
    ::testing::Values(SlopedPutt{{-1.0f, 0.0f, 0.0f}, 1.4f, 0.03f}, SlopedPutt{{-1.0f, 0.0f, 0.0f}, 5.0f, 0.03f},
                      SlopedPutt{{-1.0f, 0.0f, 0.0f}, 9.2f, 0.03f}, SlopedPutt{{1.0f, 0.0f, 0.0f}, 1.4f, 0.03f},
                      SlopedPutt{{1.0f, 0.0f, 0.0f}, 5.0f, 0.03f}, SlopedPutt{{1.0f, 0.0f, 0.0f}, 9.2f, 0.03f},
                      SlopedPutt{{0.0f, 0.0f, -1.0f}, 1.4f, 0.03f}, SlopedPutt{{0.0f, 0.0f, -1.0f}, 5.0f, 0.03f},
                      SlopedPutt{{0.0f, 0.0f, -1.0f}, 9.2f, 0.03f}, SlopedPutt{{0.0f, 0.0f, -1.0f}, 7.5f, 0.04f},
                      SlopedPutt{{0.0f, 0.0f, -1.0f}, 13.0f, 0.04f}),
    [](const ::testing::TestParamInfo<SlopedPutt>& info) {
        const VZ_Vector3& f = info.param.from;
        const char* side = f.x < 0.0f ? "Uphill" : f.x > 0.0f ? "Downhill" : "Across";
        return std::string(side) + std::to_string(static_cast<int>(info.param.length * 10.0f + 0.5f)) + "dmAtPerMille" +
               std::to_string(static_cast<int>(info.param.slope * 1000.0f + 0.5f));
    });

TEST_F(HUDTest, ThePuttGuideLeavesOutTheCupAndTheAim)
{
    // The guide tells the green's pace towards the pin: a post standing at the pin where the cup
    // and flagstick would stop a ball, or an aim turned away from the pin, change neither the
    // full-power roll nor the suggested power.
    SelectClub(VZ_Golfer::kClubPutter);
    course.m_xRound.m_iClub = VZ_Golfer::kClubPutter;
    golfer.Profile.Personal.SwingType = 2;
    const float pins[] = {1.4f, 5.0f, 9.2f};
    struct Guide {
        float full, power;
    };
    auto guide = [&](float pin, const VZ_Vector3& aim) {
        PlaceBall(VZ_Vector3(75.0f - pin, 0.0f, 0.0f));
        hud.SetAimFromDirection(aim);
        const float full = hud.GetPredictedDistance();
        return Guide{full, hud.GetSuggestedPower()};
    };
    std::vector<Guide> open;
    for (const float pin : pins) open.push_back(guide(pin, VZ_Vector3(1.0f, 0.0f, 0.0f)));

    std::vector<VZ_CollisionTriangle> post;
    const float h = 0.012f;
    const VZ_Vector3 c[4] = {{75.0f - h, 0.0f, -h}, {75.0f + h, 0.0f, -h}, {75.0f + h, 0.0f, h}, {75.0f - h, 0.0f, h}};
    for (int i = 0; i < 4; ++i) {
        const VZ_Vector3 a = c[i], b = c[(i + 1) % 4], up(0.0f, 0.3f, 0.0f);
        post.push_back({{a, b, b + up}});
        post.push_back({{a, b + up, a + up}});
    }
    const PhysicsTest::MeshBody stick = PhysicsTest::MakeMeshBody(course.m_xWorld, post);
    for (size_t i = 0; i < std::size(pins); ++i) {
        for (const VZ_Vector3& aim : {VZ_Vector3(1.0f, 0.0f, 0.0f), VZ_Vector3(-0.6f, 0.0f, 0.8f)}) {
            const Guide g = guide(pins[i], aim);
            EXPECT_GT(g.full, pins[i] + 1.0f) << pins[i] << " m: the full-power roll runs past the pin";
            EXPECT_NEAR(g.full, open[i].full, 1e-3f) << pins[i] << " m";
            EXPECT_NEAR(g.power, open[i].power, 1e-4f) << pins[i] << " m";
        }
    }
    course.m_xWorld.RemoveBody(stick.m_pxBody.get());
}

TEST_F(HUDTest, SuggestedPowerBlendsTwoTrials)
{
    EXPECT_FLOAT_EQ(VZ_HUD::BlendTrials(50.0f, 0.5f, 40.0f, 0.7f, 60.0f), 0.6f);
    EXPECT_FLOAT_EQ(VZ_HUD::BlendTrials(50.0f, 0.7f, 60.0f, 0.5f, 40.0f), 0.6f);
    EXPECT_FLOAT_EQ(VZ_HUD::BlendTrials(30.0f, 0.5f, 40.0f, 0.7f, 60.0f), 0.5f * 30.0f / 40.0f);
    EXPECT_FLOAT_EQ(VZ_HUD::BlendTrials(70.0f, 0.5f, 40.0f, 0.7f, 60.0f), 0.7f);
    // Two trials at the pin's distance: the lower power, never 0 / 0.
    EXPECT_FLOAT_EQ(VZ_HUD::BlendTrials(50.0f, 0.6f, 50.0f, 0.55f, 50.0f), 0.55f);
    EXPECT_FLOAT_EQ(VZ_HUD::SecondTrialPower(50.0f, 100.0f, 0.5f, 40.0f), 0.5f + 10.0f / 60.0f * 0.5f);
    EXPECT_FLOAT_EQ(VZ_HUD::SecondTrialPower(50.0f, 100.0f, 0.5f, 60.0f), 50.0f / 60.0f * 0.5f);
    EXPECT_FLOAT_EQ(VZ_HUD::ChipFactor(13.716f), 0.325f);
    EXPECT_FLOAT_EQ(VZ_HUD::ChipFactor(40.0f), 0.6f);
}

TEST_F(HUDTest, ThePuttersPowerSearchStopsWhereTheRollReachesThePin)
{
    // Rolls against power as sampled on two of the sample's greens (slow at first, then
    // running on far), and an even one. Two trials' blend misses by up to half the putt there;
    // the search stops within 2% + 2 cm of the pin.
    using Curve = std::vector<std::pair<float, float>>;
    const Curve curves[] = {
        {{0.0f, 0.0f}, {1.0f, 20.0f}},
        {{0.0f, 0.0f}, {0.0264f, 1.54f}, {0.04f, 2.55f}, {0.05f, 3.3f}, {0.1326f, 18.7f}, {1.0f, 28.1f}},
        {{0.0f, 0.0f}, {0.0353f, 3.05f}, {0.0441f, 4.1f}, {0.0895f, 20.8f}, {0.2888f, 26.4f}, {1.0f, 28.3f}},
    };
    for (const Curve& curve : curves) {
        auto roll = [&curve](float p) {
            size_t i = 1;
            while (i + 1 < curve.size() && curve[i].first < p) ++i;
            const auto [p0, d0] = curve[i - 1];
            const auto [p1, d1] = curve[i];
            return d0 + (p - p0) / (p1 - p0) * (d1 - d0);
        };
        const float full = curve.back().second;
        for (const float pin : {0.3f, 1.1f, 3.7f, 8.2f, 15.0f}) {
            const float p = VZ_HUD::SearchPuttPower(pin, full, roll);
            EXPECT_NEAR(roll(p), pin, 0.02f * pin + 0.02f)
                << pin << " m on a green rolling " << full << " m at full power";
        }
        EXPECT_EQ(VZ_HUD::SearchPuttPower(full + 1.0f, full, roll), 1.0f);
    }
    // The blend's miss on the first sampled green, for the record.
    const float p1 = 3.7f / 28.1f, d1 = 18.7f;
    const float p2 = VZ_HUD::SecondTrialPower(3.7f, 28.1f, p1, d1);
    EXPECT_LT(VZ_HUD::BlendTrials(3.7f, p1, d1, p2, 1.54f + (p2 - 0.0264f) / (0.04f - 0.0264f) * 1.01f), 0.042f);
}

TEST_F(HUDTest, ThePredictionIsCachedByItsKey)
{
    SelectClub(VZ_Golfer::kClubPitchingWedge);
    course.m_xRound.m_iClub = VZ_Golfer::kClubPitchingWedge;  // the ball's link to the round
    PlaceBall(VZ_Vector3(-100.0f, 0.0f, 0.0f));               // 175 m from the pin: out of the wedge's reach
    hud.SetAimFromDirection(VZ_Vector3(1.0f, 0.0f, 0.0f));
    course.m_xRound.m_fAim = hud.GetAimAngle();
    // The trial launches leave the program's sequence where it stood: the game's draws do not
    // depend on when (or whether) a frame asked for the prediction.
    SeedRandom(4321u);
    const float d = hud.GetPredictedDistance();
    EXPECT_EQ(GetRandomSeed(), 4321u);
    EXPECT_GT(d, 60.0f);
    EXPECT_LT(d, 175.0f);
    EXPECT_FLOAT_EQ(hud.GetSuggestedPower(), 1.0f);
    EXPECT_EQ(hud.GetPredictionCount(), 1);

    VZ_HUD::AimKeys left;
    left.left = true;
    hud.HandleAimAndCamera(left, 0.5f);
    EXPECT_EQ(hud.GetPredictedDistance(), d);
    EXPECT_EQ(hud.GetPredictionCount(), 1);

    hud.SetPowerScale(0.5f);
    hud.GetPredictedDistance();
    EXPECT_EQ(hud.GetPredictionCount(), 2);

    // Within reach: the suggested power is a fraction.
    hud.SetPowerScale(1.0f);
    PlaceBall(VZ_Vector3(75.0f - d * 0.6f, 0.0f, 0.0f));
    hud.GetPredictedDistance();
    EXPECT_EQ(GetRandomSeed(), 4321u);
    EXPECT_GT(hud.GetSuggestedPower(), 0.3f);
    EXPECT_LT(hud.GetSuggestedPower(), 0.9f);
}

TEST_F(HUDTest, TheGuideIsTheSameWhateverTheGameDrewBefore)
{
    // A lie whose luck varies the strike: the guide's trials take it from a sequence of their
    // own, so the suggested power (where a player stops the meter) does not depend on what the
    // game drew before the line-up.
    SurfaceProperties& fairway =
        const_cast<VZ_GolfTemplate*>(course.m_xTemplates.m_xTemplates[course.m_pxFairway])->GetNormal();
    fairway.MinPower = 0.7f;
    fairway.MaxPower = 1.0f;
    golfer.Profile.Personal.SwingType = 0;
    LineUpAtPin(VZ_Golfer::kClubPitchingWedge, VZ_Vector3(15.0f, 0.0f, 0.0f));
    std::vector<std::pair<float, float>> guides;  // distance, suggested power
    for (const uint32_t seed : {1u, 4321u, 0x9E3779B9u}) {
        hud.SetPowerScale(0.5f);  // another key: the next line-up is worked out afresh
        hud.GetPredictedDistance();
        hud.SetPowerScale(1.0f);
        SeedRandom(seed);
        const float d = hud.GetPredictedDistance();
        EXPECT_EQ(GetRandomSeed(), seed);
        guides.emplace_back(d, hud.GetSuggestedPower());
    }
    EXPECT_GT(guides[0].first, 60.0f) << "the pin within reach";
    EXPECT_LT(guides[0].second, 1.0f);
    for (const auto& g : guides) {
        EXPECT_EQ(g.first, guides[0].first);
        EXPECT_EQ(g.second, guides[0].second);
    }
}

// The ground rises 5% eastwards, towards the pin.
class SlopedHUDTest : public HUDTest {
protected:
    SlopedHUDTest() : HUDTest(0.05f) {}
};

TEST_F(SlopedHUDTest, TheApproachGuideIsWorkedOutTowardsThePinWhereverTheAimStands)
{
    // The ground rises towards the pin: an approach flown the other way lands downhill and runs
    // on. The prediction's key has no aim, so the guide worked out while the aim stood away from
    // the pin must be the one worked out at the pin, and the aim stays where it was.
    const struct {
        int club, shotType;
        float pin;
    } shots[] = {{VZ_Golfer::kClubPitchingWedge, 0, 60.0f}, {VZ_Golfer::kClubSandWedge, 1, 18.0f}};
    for (const auto& shot : shots) {
        SelectClub(shot.club);
        course.m_xRound.m_iClub = shot.club;
        hud.SetShotType(shot.shotType);
        const VZ_Vector3 start(75.0f - shot.pin, 0.0f, 0.0f);
        PlaceBall(VZ_Vector3(start.x, course.m_pxTerrain->GetHeight(start.x, start.z), start.z));
        std::vector<std::pair<float, float>> guides;  // full distance, suggested power
        for (const VZ_Vector3& aim :
             {VZ_Vector3(1.0f, 0.0f, 0.0f), VZ_Vector3(-1.0f, 0.0f, 0.0f), VZ_Vector3(-0.6f, 0.0f, 0.8f)}) {
            hud.SetPowerScale(0.5f);  // a key of its own, so that the next asks afresh
            hud.GetPredictedDistance();
            hud.SetPowerScale(1.0f);
            hud.SetAimFromDirection(aim);
            const float turned = hud.GetAimAngle();
            guides.emplace_back(hud.GetPredictedDistance(), hud.GetSuggestedPower());
            EXPECT_EQ(hud.GetAimAngle(), turned);
        }
        EXPECT_LT(guides[0].second, 1.0f) << "the pin within reach";
        for (size_t i = 1; i < guides.size(); ++i) {
            EXPECT_NEAR(guides[i].first, guides[0].first, 1e-3f * guides[0].first) << shot.club << " aim " << i;
            EXPECT_NEAR(guides[i].second, guides[0].second, 1e-4f) << shot.club << " aim " << i;
        }
    }
}

TEST(HUDRoundPicture, TheLogoIsScaledToASeventhOfTheScreen)
{
    float w, h;
    VZ_HUD::RoundPictureRect(100.0f, 50.0f, 1024.0f, &w, &h);
    EXPECT_FLOAT_EQ(w, 100.0f);  // small enough as it is
    VZ_HUD::RoundPictureRect(512.0f, 256.0f, 1024.0f, &w, &h);
    EXPECT_FLOAT_EQ(w, 1024.0f / 7.0f);
    EXPECT_FLOAT_EQ(h, 1024.0f / 14.0f);
    VZ_HUD::RoundPictureRect(100.0f, 400.0f, 700.0f, &w, &h);
    EXPECT_FLOAT_EQ(h, 100.0f);
    EXPECT_FLOAT_EQ(w, 25.0f);
}

// --- The round's HUD -----------------------------------------------------------------------------------

TEST_F(HUDTest, CtrlF2SwitchesFirstPersonOnTheRelease)
{
    EXPECT_EQ(hud.HandleFirstPersonToggle(true, false, true), 0);   // pressed: nothing yet
    EXPECT_EQ(hud.HandleFirstPersonToggle(false, true, false), 0);  // released without Ctrl
    EXPECT_EQ(round.pending, -1);
    EXPECT_EQ(hud.HandleFirstPersonToggle(false, true, true), 1);
    EXPECT_EQ(round.pending, VZ_HUDRound::kPhaseFirstPerson);
    EXPECT_FALSE(round.freeFlyAllowed);
    EXPECT_EQ(round.walker, golfer.GetBall()->GetPos());

    round.phase = VZ_HUDRound::kPhaseFirstPerson;
    round.walker = VZ_Vector3(1, 2, 3);
    EXPECT_EQ(hud.HandleFirstPersonToggle(false, true, true), 1);
    EXPECT_EQ(round.pending, VZ_HUDRound::kPhaseLineUpShot);
    EXPECT_TRUE(round.freeFlyAllowed);
    EXPECT_EQ(round.stored, VZ_Vector3(1, 2, 3));

    round.phase = VZ_HUDRound::kPhaseOther;
    round.pending = -1;
    EXPECT_EQ(hud.HandleFirstPersonToggle(false, true, true), 1);  // swallowed
    EXPECT_EQ(round.pending, -1);
}

TEST_F(HUDTest, TheShortGameMarkerIsSmallAndFadesNearThePin)
{
    SelectClub(VZ_Golfer::kClubDriver);
    EXPECT_FALSE(hud.IsShortGame());
    EXPECT_FLOAT_EQ(hud.GetMarkerNearSize(), 0.2f);
    EXPECT_FLOAT_EQ(hud.GetMarkerFarSize(), 3.0f);
    SelectClub(VZ_Golfer::kClubPutter);  // the putter on the fairway
    EXPECT_FLOAT_EQ(hud.GetMarkerNearSize(), 0.04f);
    EXPECT_FLOAT_EQ(hud.GetMarkerFarSize(), 1.0f);
    EXPECT_FALSE(hud.ShowsMarkerDistance());

    const float reach = VZ_GolfBall::kPinReach;
    const struct {
        float d, fade;
    } fades[] = {{0.1f, 0.0f}, {5.1f, 0.5f}, {10.0f, 1.0f}, {20.0f, 1.0f}};
    for (const auto& c : fades) {
        PlaceBall(VZ_Vector3(75.0f - c.d - reach, 0.0f, 0.0f));
        EXPECT_NEAR(hud.GetAimMarkerFade(), c.fade, 1e-3f) << c.d;
    }
}

// --- Stance ----------------------------------------------------------------------------------------------

class StanceTextTest : public VZ_TestLanguage {};

TEST_F(StanceTextTest, EightDirectionsForEitherHand)
{
    const float d = 0.6f;
    const struct {
        float x, y;
        const char16_t* right;
        const char16_t* left;
    } cases[] = {{0.05f, -0.08f, u"Normal", u"Normal"}, {0, -d, u"Low", u"Low"},
                 {d, -d, u"Low Fade", u"Low Draw"},     {d, 0, u"Fade", u"Draw"},
                 {d, d, u"High Fade", u"High Draw"},    {0, d, u"High", u"High"},
                 {-d, d, u"High Draw", u"High Fade"},   {-d, 0, u"Draw", u"Fade"},
                 {-d, -d, u"Low Draw", u"Low Fade"}};
    WCHAR text[256];
    for (const auto& c : cases) {
        VZ_UI_HudStanceControl::GetStanceText(text, 256, c.x, c.y, false, false);
        EXPECT_EQ(std::u16string(text), c.right) << c.x << "," << c.y;
        VZ_UI_HudStanceControl::GetStanceText(text, 256, c.x, c.y, true, false);
        EXPECT_EQ(std::u16string(text), c.left) << c.x << "," << c.y;
    }
    VZ_UI_HudStanceControl::GetStanceText(text, 256, 0.9f, 0.0f, false, true);  // the putter
    EXPECT_EQ(std::u16string(text), u"Normal");
}

TEST_F(HUDTest, TheKnobStaysOnTheUnitCircleAndFlopRaisesTheShot)
{
    VZ_UI_HudStanceControl pad(hud.GetRound());
    pad.x = 100.0f;
    pad.y = 100.0f;
    hud.SetStanceControl(&pad);
    float cx = 1000.0f, cy = 100.0f + pad.h * 0.5f;
    pad.Drag(&cx, &cy);
    EXPECT_FLOAT_EQ(cx, pad.x + pad.w);  // the cursor is kept inside the control
    EXPECT_NEAR(pad.GetStanceX() * pad.GetStanceX() + pad.GetStanceY() * pad.GetStanceY(), 1.0f, 1e-5f);
    cx = 1000.0f;
    cy = 1000.0f;
    pad.Drag(&cx, &cy);
    EXPECT_NEAR(pad.GetStanceX() * pad.GetStanceX() + pad.GetStanceY() * pad.GetStanceY(), 1.0f, 1e-5f);

    // The frame the button comes up still keeps the cursor inside, and the knob stays put.
    pad.SetStance(0.5f, 0.0f);
    cx = 1000.0f;
    cy = 1000.0f;
    EXPECT_FALSE(pad.DragFrame(&cx, &cy, false, false));
    EXPECT_FLOAT_EQ(cx, pad.x + pad.w);
    EXPECT_FLOAT_EQ(cy, pad.y + pad.h);
    EXPECT_FLOAT_EQ(pad.GetStanceX(), 0.5f);
    cx = 0.0f;
    EXPECT_TRUE(pad.DragFrame(&cx, &cy, false, true));
    EXPECT_FLOAT_EQ(cx, pad.x);

    pad.SetStance(0.3f, 0.0f);
    hud.SetShotType(3);
    EXPECT_FLOAT_EQ(hud.GetStanceX(), 0.3f);
    EXPECT_FLOAT_EQ(hud.GetStanceY(), 1.0f);
    hud.SetShotType(4);
    EXPECT_FLOAT_EQ(hud.GetStanceY(), -1.0f);
    hud.SetShotType(0);
    EXPECT_FLOAT_EQ(hud.GetStanceX(), 0.0f);
    EXPECT_FLOAT_EQ(hud.GetStanceY(), 0.0f);

    // With the putter the knob stays where it is.
    SelectClub(VZ_Golfer::kClubPutter);
    pad.SetStance(0.2f, 0.2f);
    pad.VUpdate();
    EXPECT_FALSE(pad.IsDragging());
    EXPECT_FLOAT_EQ(pad.GetStanceX(), 0.2f);
    hud.SetStanceControl(nullptr);
}

}  // namespace
}  // namespace VZR
