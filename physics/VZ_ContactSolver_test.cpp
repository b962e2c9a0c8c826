// The contact solver through whole substeps: bounces, the restitution window, push-out, friction
// directions, rolling resistance and sleep.
#include <gtest/gtest.h>

#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsTestSupport.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

constexpr float kRadius = kBallRadius * kScale;  // 2.135 world units

// A ball whose collision callbacks are counted.
class CountingBall : public VZ_RigidBody {
public:
    CountingBall() : VZ_RigidBody(nullptr, "Golf Ball") {}
    // Slot 1 counts calls made with the ball as body A, slot 0 those with it as body B.
    void OnCollision(VZ_RigidBody*, const VZ_ContactPoint&, INT iIsBodyA) override { ++m_aiCalls[iIsBodyA ? 1 : 0]; }
    int m_aiCalls[2] = {0, 0};
};

class IgnoringGround : public VZ_RigidBody {
public:
    IgnoringGround() : VZ_RigidBody(nullptr, "Water") {}
    // A non-zero answer asks the solver to leave the contact without effect; OnCollision is
    // counted separately to show that the report still arrives.
    INT IgnoreContact(const VZ_ContactPoint&, VZ_RigidBody*) override { return 1; }
    void OnCollision(VZ_RigidBody*, const VZ_ContactPoint&, INT) override { ++m_iCalls; }
    int m_iCalls = 0;
};

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xGround = MakeMeshBody(m_xWorld, GroundSquare(10.0f));
        // Together with the ball's 1.0 this gives a combined restitution of 0.5, the factor in
        // most of the expected rebounds.
        m_xGround.m_pxBody->SetRestitution(0.5f);
        // Without rolling resistance the bounce tests measure restitution alone; the rolling tests
        // set their own value.
        m_xGround.m_pxBody->SetRolling(0.0f);
        m_xBall.SetWorld(&m_xWorld);
        m_xBall.SetShape(new VZ_SphereShape(kRadius));
        m_xBall.SetMass(kBallMass, 0);
        m_xBall.SetRestitution(1.0f);
        m_xWorld.AddBody(&m_xBall);
    }
    // The ball just touching the ground (overlap 0.001), moving at vy m/s, without gravity.
    void Drop(float fVy, float fOverlap = 0.001f)
    {
        m_xWorld.SetGravity(VZ_Vector3(0, 0, 0));
        m_xBall.SetPositionActual(VZ_Vector3(0, kRadius - fOverlap, 0), 1);
        // Speeds are given in metres per second and stored in world units, so -2 becomes -200.
        m_xBall.SetLinearVelocity(VZ_Vector3(0, fVy * kScale, 0));
    }
    // Valid only while the world holds a contact that has at least one point.
    const VZ_ContactPoint& FirstPoint() { return m_xWorld.GetContacts().front().GetPoint(0); }

    // Declared before the bodies, so it is destroyed after them.
    VZ_PhysicsWorld m_xWorld{kScale};
    MeshBody m_xGround;
    CountingBall m_xBall;
};

TEST_F(SolverTest, BallDroppedAtTwoMetresPerSecondReboundsAtTheRestitution)
{
    Drop(-2.0f);
    m_xWorld.Update(0.01f, 0);
    // 0.99 * 0.5 * 200 gives 99 units/s upwards.
    EXPECT_NEAR(m_xBall.GetLinearVelocity().y, 0.99f * 0.5f * 200.0f, 1e-3f);
    EXPECT_EQ(m_xBall.m_aiCalls[1], 1);  // the ball is body A of its ground contact
}

TEST_F(SolverTest, WithGravityTheReboundIsOfTheSpeedAtImpact)
{
    m_xBall.SetPositionActual(VZ_Vector3(0, kRadius - 0.001f, 0), 1);
    m_xBall.SetLinearVelocity(VZ_Vector3(0, -200.0f, 0));
    m_xWorld.Update(0.01f, 0);  // gravity adds 0.1 m/s before the contact is solved
    // The ball meets the ground at 200 + 10 = 210 units/s, so it leaves at 103.95; using the speed
    // from before gravity would give 99.
    EXPECT_NEAR(m_xBall.GetLinearVelocity().y, 0.99f * 0.5f * 210.0f, 1e-3f);
}

TEST_F(SolverTest, RestitutionWindowBetweenHalfAndOneMetrePerSecond)
{
    const struct {
        float fSpeed;
        float fRebound;  // world units/s
    } axCases[] = {
        {-0.4f, 0.0f},                          // below the window: no bounce
        {-0.75f, 0.99f * 0.5f * 0.5f * 75.0f},  // halfway up the window
        {-1.0f, 0.99f * 0.5f * 100.0f},         // the full restitution from 1 m/s
    };
    for (const auto& x : axCases) {
        // Without this, points left from the previous speed would hand their normal impulse on to
        // the next case.
        m_xWorld.ClearContacts();
        Drop(x.fSpeed);
        m_xWorld.Update(0.01f, 0);
        EXPECT_NEAR(m_xBall.GetLinearVelocity().y, x.fRebound, 1e-3f) << x.fSpeed;
    }
}

TEST_F(SolverTest, TwoRestitutionsMultiply)
{
    m_xBall.SetRestitution(0.5f);
    Drop(-2.0f);
    m_xWorld.Update(0.01f, 0);
    // 0.5 * 0.5 leaves a quarter, so 200 units/s comes back as 49.5.
    EXPECT_NEAR(m_xBall.GetLinearVelocity().y, 0.25f * 0.99f * 200.0f, 1e-3f);
}

TEST_F(SolverTest, PenetrationGetsAPushOutSpeedAboveTheSlop)
{
    Drop(0.0f, 0.0005f);
    // The stages of a substep are run one by one, in this order, so the point can be read straight
    // after the solve.
    m_xWorld.UpdateDynamicBounds();
    m_xWorld.FindPairs();
    m_xWorld.DispatchPairs();
    m_xWorld.SolveContacts(0.01f);
    // An overlap of 0.0005 lies within the tolerated slop and gets no push; the 0.01 used next
    // does.
    EXPECT_EQ(FirstPoint().m_fBias, 0.0f);

    m_xWorld.ClearContacts();
    Drop(0.0f, 0.01f);
    m_xWorld.FindPairs();
    m_xWorld.DispatchPairs();
    m_xWorld.SolveContacts(0.01f);
    EXPECT_NEAR(FirstPoint().m_fBias, 0.1f, 1e-4f);
    // The ball was at rest, so its new speed is exactly the push-out speed.
    EXPECT_NEAR(m_xBall.GetLinearVelocity().y, 0.1f, 1e-4f);
    // Head-on, with no sliding, the tangents vanish: no friction.
    EXPECT_EQ(FirstPoint().m_axTangent[0].m_vDirection, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(FirstPoint().m_axTangent[1].m_vDirection, VZ_Vector3(0, 0, 0));
}

TEST_F(SolverTest, FastSeparatingPointIsSwitchedOff)
{
    Drop(3.0f, 0.01f);  // leaving at 300 units/s, far above ten times its bias
    m_xWorld.FindPairs();
    m_xWorld.DispatchPairs();
    m_xWorld.SolveContacts(0.01f);
    // 1.0 is the solver's mark for a point switched off and not a measured gap; the ball keeps its
    // full 300 units/s, with neither a push nor a brake.
    EXPECT_EQ(FirstPoint().m_fSeparation, 1.0f);
    EXPECT_FALSE(FirstPoint().m_bSetUp);
    EXPECT_EQ(m_xBall.GetLinearVelocity().y, 300.0f);
}

TEST_F(SolverTest, NoResponseStillReportsButChangesNothing)
{
    m_xBall.SetBodyFlags(VZ_BODY_NO_RESPONSE);
    Drop(-2.0f);
    m_xWorld.Update(0.01f, 0);
    // The callback still arrives although the velocity stays at -200, so the flag suppresses the
    // response but not the report.
    EXPECT_EQ(m_xBall.m_aiCalls[1], 1);
    EXPECT_EQ(m_xBall.GetLinearVelocity().y, -200.0f);
}

TEST_F(SolverTest, IgnoredContactLetsTheBallPassThrough)
{
    IgnoringGround xWater;
    xWater.SetWorld(&m_xWorld);
    xWater.SetShape(new VZ_TriMeshShape(m_xGround.m_pxMesh.get()));
    // The water reuses the ground's mesh, so the ordinary ground has to leave the world or it
    // would still stop the ball.
    m_xWorld.RemoveBody(m_xGround.m_pxBody.get());
    m_xWorld.AddBody(&xWater);
    Drop(-2.0f);
    m_xWorld.Update(0.01f, 0);
    EXPECT_EQ(xWater.m_iCalls, 1);  // reported
    EXPECT_EQ(m_xBall.GetLinearVelocity().y, -200.0f);
    // At 200 units/s the ball sinks about 2 units in 0.01 s, well past the 1 unit required here.
    EXPECT_LT(m_xBall.GetPositionActual().y, kRadius - 1.0f);
}

TEST_F(SolverTest, RollingResistanceStopsTheBallInsteadOfReversingIt)
{
    m_xGround.m_pxBody->SetRolling(50.0f);
    Drop(0.0f);
    m_xWorld.SetGravity(VZ_Vector3(0, -10, 0));
    m_xBall.SetLinearVelocity(VZ_Vector3(0.05f, 0, 0));
    m_xWorld.Update(0.01f, 0);
    // Resistance this strong could take away far more than 0.05 units/s in one step, so an exact 0
    // shows that it is capped at the speed there is.
    EXPECT_EQ(m_xBall.GetLinearVelocity().x, 0.0f);
}

TEST_F(SolverTest, RollingBallSlowsByItsRollingResistanceAndSleeps)
{
    m_xGround.m_pxBody->SetRolling(0.2f);
    m_xBall.SetPositionActual(VZ_Vector3(0, kRadius - 0.001f, 0), 1);
    m_xBall.SetLinearVelocity(VZ_Vector3(100.0f, 0, 0));              // 1 m/s
    // The spin about -z moves the ball's lowest point at -100 units/s relative to its centre,
    // cancelling the forward 100, so there is no sliding for friction to act on at the start.
    m_xBall.SetAngularVelocity(VZ_Vector3(0, 0, -100.0f / kRadius));  // rolling without slipping
    float fLastSpeed = 100.0f;
    int iSteps = 0;
    // The limit of 500 steps, or 5 seconds, ends the loop even if the ball never sleeps; the check
    // after it then fails.
    for (; iSteps < 500 && m_xBall.GetMotionType() != VZ_MOTION_ASLEEP; ++iSteps) {
        m_xWorld.Update(0.01f, 0);
        const float fSpeed = m_xBall.GetLinearVelocity().x;
        EXPECT_LE(fSpeed, fLastSpeed + 1e-3f) << "step " << iSteps;
        fLastSpeed = fSpeed;
        // Besides slowing down, the ball must neither hop nor sink: its centre stays within 0.05
        // units of one radius above the ground.
        EXPECT_NEAR(m_xBall.GetPositionActual().y, kRadius, 0.05f);
    }
    EXPECT_EQ(m_xBall.GetMotionType(), VZ_MOTION_ASLEEP);
    // 1 m/s against 0.2 * 5 * (1 / m) units/s^2 of resistance: about a quarter of a metre.
    EXPECT_GT(m_xBall.GetPositionMetres().x, 0.15f);
    EXPECT_LT(m_xBall.GetPositionMetres().x, 0.35f);
    // Asleep on a static ground: no points are kept.
    m_xWorld.Update(0.01f, 0);
    EXPECT_TRUE(m_xWorld.GetContacts().empty());
}
}  // namespace
}  // namespace VZR
