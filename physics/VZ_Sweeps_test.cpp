// Continuous collision and the one-body probes of the physics world.
#include <gtest/gtest.h>

#include <list>

#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_SweptSphereTest.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

// In world units, like the velocities and GetPositionActual in these tests. MakeSphere takes its
// centre and radius in metres.
constexpr float kRadius = kBallRadius * kScale;

// A horizontal triangle whose winding gives the normal +y, so only downward moves can hit it. Its
// tip is the corner (10, y, 0).
VZ_CollisionTriangle Plate(float y)
{
    return {{VZ_Vector3(-10, y, -10), VZ_Vector3(-10, y, 10), VZ_Vector3(10, y, 0)}};
}

// Calls VZ_SweptSphereTest directly, without a world step. The world is declared before the plates
// because MakeMeshBody needs it already constructed.
class SweptSphereTest : public ::testing::Test {
protected:
    bool Sweep(const VZ_Vector3& a, const VZ_Vector3& b, float r, VZ_SweptHit& xHit)
    {
        // The minimum fraction stands for a hundredth of the radius: r = 0.1 over a move of 2
        // gives 0.0005, and a radius fraction of 0.05.
        const float L = (b - a).Length();
        m_xTest.SetMove(a, b, r, 0.01f * r / L, r / L);
        return m_xTest.TestBody(m_xPlates.m_pxBody.get(), xHit);
    }
    VZ_PhysicsWorld m_xWorld{1.0f};
    MeshBody m_xPlates = MakeMeshBody(m_xWorld, {Plate(0.0f)}, false);
    VZ_SweptSphereTest m_xTest;
};

TEST_F(SweptSphereTest, DownOntoAPlateBacksOffToASmallOverlap)
{
    VZ_SweptHit xHit{};
    ASSERT_TRUE(Sweep(VZ_Vector3(0, 1, 0), VZ_Vector3(0, -1, 0), 0.1f, xHit));
    // The centre crosses the plate at 0.5. Going back from an overlap of 0.1 to 0.01 takes 0.09 of
    // the 2 units, or 0.045, which leaves 0.455.
    EXPECT_NEAR(xHit.m_fFraction, 0.455f, 1e-6f);
    // The distance is the gap measured before the time is backed off, so it is the full radius and
    // not -0.01.
    EXPECT_FLOAT_EQ(xHit.m_fDistance, -0.1f);
    EXPECT_EQ(xHit.m_vPoint, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(xHit.m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(m_xTest.GetMaxFraction(), 1.0f + 0.05f / 2.0f);
}

TEST_F(SweptSphereTest, OnlyMovesAgainstTheFaceCount)
{
    VZ_SweptHit xHit{};
    EXPECT_FALSE(Sweep(VZ_Vector3(0, -1, 0), VZ_Vector3(0, 1, 0), 0.1f, xHit));          // along the normal
    // The sphere overlaps the plate during this whole move, but a direction at right angles to the
    // normal does not count as moving against the face.
    EXPECT_FALSE(Sweep(VZ_Vector3(-1, 0.05f, 0), VZ_Vector3(1, 0.05f, 0), 0.1f, xHit));  // parallel
}

TEST_F(SweptSphereTest, PassingNearAnEdgeHitsAtTheCrossingWithTheEdgePoint)
{
    VZ_SweptHit xHit{};
    // The path passes 0.095 beside the plate's tip, inside the radius of 0.1. The overlap of 0.005
    // is below the 0.01 allowance, so the crossing time 0.5 is kept as it is.
    ASSERT_TRUE(Sweep(VZ_Vector3(10.095f, 1, 0), VZ_Vector3(10.095f, -1, 0), 0.1f, xHit));
    EXPECT_FLOAT_EQ(xHit.m_fFraction, 0.5f);
    EXPECT_EQ(xHit.m_vPoint, VZ_Vector3(10, 0, 0));
    EXPECT_NEAR(xHit.m_fDistance, -0.005f, 1e-5f);
}

TEST_F(SweptSphereTest, TheEarlierOfTwoPlatesWins)
{
    // The farther plate is listed first. Alone it would give 0.75 - 0.045 = 0.705, so the expected
    // 0.455 shows that the smaller fraction wins.
    MeshBody xTwo = MakeMeshBody(m_xWorld, {Plate(-0.5f), Plate(0.0f)}, false);
    VZ_SweptHit xHit{};
    m_xTest.SetMove(VZ_Vector3(0, 1, 0), VZ_Vector3(0, -1, 0), 0.1f, 0.0005f, 0.05f);
    ASSERT_TRUE(m_xTest.TestBody(xTwo.m_pxBody.get(), xHit));
    EXPECT_NEAR(xHit.m_fFraction, 0.455f, 1e-6f);
}

// Runs whole world steps and world queries at the real scale. Gravity is off, so a ball keeps a
// straight path unless a test turns gravity on.
class SweepWorldTest : public ::testing::Test {
protected:
    void SetUp() override { m_xWorld.SetGravity(VZ_Vector3(0, 0, 0)); }
    VZ_PhysicsWorld m_xWorld{kScale};
};

TEST_F(SweepWorldTest, FastBallIsPutBackToItsFirstTouchOfAThinWall)
{
    MeshBody xWall = MakeMeshBody(m_xWorld, WallAcrossX(1.5f, 1.0f, 2.0f));
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(0, 0.5f, 0), kBallRadius, kBallMass, true);
    pxBall->SetLinearVelocity(VZ_Vector3(30000.0f, 0, 0));  // 3 m in one substep
    pxBall->SetAngularVelocity(VZ_Vector3(0, 10.0f, 0));
    m_xWorld.Update(0.01f, 0);
    // Backed off to an overlap of 0.01 along the move.
    const float fExpectedT = 0.5f - (kRadius - 0.01f) / 300.0f;
    EXPECT_NEAR(pxBall->GetPositionActual().x, 300.0f * fExpectedT, 1e-3f);
    EXPECT_EQ(pxBall->GetPreviousPosition(), pxBall->GetPositionActual());  // the new state is the previous
    // The sweep changes the position only. Both velocities must survive it, because the bounce is
    // left to the contact of the next substep.
    EXPECT_EQ(pxBall->GetLinearVelocity().x, 30000.0f);
    EXPECT_NEAR(pxBall->GetAngularVelocity().y, 10.0f, 1e-5f);
    // The touch becomes a contact at the next substep, and the ball comes back.
    m_xWorld.Update(0.01f, 0);
    EXPECT_LT(pxBall->GetLinearVelocity().x, 0.0f);
    EXPECT_LT(pxBall->GetPositionActual().x, 150.0f - kRadius);
}

TEST_F(SweepWorldTest, BallThatMissesTheWallStaysWhereItWasIntegrated)
{
    MeshBody xWall = MakeMeshBody(m_xWorld, WallAcrossX(1.5f, 1.0f, 2.0f));
    // At z = 5 m the ball passes beside the wall, so it must keep the full step of 30000 * 0.01 =
    // 300 units.
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(0, 0.5f, 5.0f), kBallRadius, kBallMass, true);
    pxBall->SetLinearVelocity(VZ_Vector3(30000.0f, 0, 0));
    m_xWorld.Update(0.01f, 0);
    EXPECT_FLOAT_EQ(pxBall->GetPositionActual().x, 300.0f);
}

TEST_F(SweepWorldTest, ShortAndDegenerateMovesFindNothing)
{
    MeshBody xWall = MakeMeshBody(m_xWorld, WallAcrossX(0.0f, 1.0f, 2.0f));
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(-0.02f, 0.5f, 0));
    VZ_SweptHit xHit{};
    // A marker value: TestBody sets the fraction to 1 for a mesh before it looks for hits, so
    // finding 1e30 afterwards shows that the rejected moves left the result alone.
    xHit.m_fFraction = 1e30f;
    const VZ_Vector3 a(-2.0f, 50.0f, 0.0f);
    EXPECT_EQ(m_xWorld.SweepTest(pxBall.get(), a, a + VZ_Vector3(0.0201f, 0, 0), 2.135f, &xHit), 0);  // < r / 100
    EXPECT_EQ(m_xWorld.SweepTest(pxBall.get(), a, a, 0.0f, &xHit), 0);
    EXPECT_EQ(
        m_xWorld.SweepTest(pxBall.get(), a, VZ_Vector3(std::numeric_limits<float>::infinity(), 0, 0), 2.0f, &xHit), 0);
    EXPECT_EQ(xHit.m_fFraction, 1e30f);
    EXPECT_EQ(m_xWorld.SweepTest(pxBall.get(), VZ_Vector3(-20.0f, 50.0f, 0), VZ_Vector3(5.0f, 50.0f, 0), 2.0f, &xHit),
              1);
    // The move is 25 long and meets the wall after 20, at 0.8. The radius of 2 less the 0.01
    // overlap is then taken off as 1.99 / 25.
    EXPECT_NEAR(xHit.m_fFraction, 0.8f - 1.99f / 25.0f, 1e-6f);
}

TEST_F(SweepWorldTest, CapsuleSweepsBothEndsAndTheEarlierWins)
{
    MeshBody xWall = MakeMeshBody(m_xWorld, WallAcrossX(1.5f, 1.0f, 2.0f));
    VZ_RigidBody xPeg(nullptr, "Tee");
    xPeg.SetWorld(&m_xWorld);
    xPeg.SetShape(new VZ_CapsuleShape(10.0f, 1.0f));
    xPeg.SetMass(0.02f, 1);
    VZ_Matrix xLying;
    xPeg.SetOrientation(VZ_Matrix::RotationZ(xLying, VZ_HALF_PI));  // axis along x
    xPeg.SetPosition(VZ_Vector3(0, 0.5f, 0));
    m_xWorld.AddBody(&xPeg);
    m_xWorld.AddSphereBody(&xPeg);
    xPeg.SetLinearVelocity(VZ_Vector3(30000.0f, 0, 0));
    m_xWorld.Update(0.01f, 0);
    VZ_Vector3 vSecond, vFirst;
    static_cast<VZ_CapsuleShape*>(xPeg.GetShape())
        ->GetEndPoints(xPeg.GetPositionActual(), xPeg.GetOrientation(), vSecond, vFirst);
    // Which end leads depends on the direction of the rotation, so the larger x is picked instead
    // of relying on the order of the two end points.
    const float fLeading = vSecond.x > vFirst.x ? vSecond.x : vFirst.x;
    EXPECT_NEAR(fLeading + 1.0f, 150.01f, 1e-2f);  // the leading end just touches the wall
    // The peg is a local object and the world belongs to the fixture, so it must be taken out
    // before it goes out of scope.
    m_xWorld.RemoveBody(&xPeg);
}

// Records what a probed body hears.
class ListeningBall : public VZ_RigidBody {
public:
    ListeningBall() : VZ_RigidBody(nullptr, "Golf Ball") {}
    // Both lists grow together in call order, so the same index in each describes one collision.
    void OnCollision(VZ_RigidBody* pxOther, const VZ_ContactPoint&, INT iIsBodyA) override
    {
        m_aiSides.push_back(iIsBodyA);
        m_apxOthers.push_back(pxOther);
    }
    std::vector<INT> m_aiSides;
    std::vector<VZ_RigidBody*> m_apxOthers;
};

TEST_F(SweepWorldTest, CollideBodyWithWorldReportsToTheProbedBodyOnly)
{
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(5.0f));
    ListeningBall xBall, xNeighbour;
    for (ListeningBall* px : {&xBall, &xNeighbour}) {
        px->SetWorld(&m_xWorld);
        px->SetShape(new VZ_SphereShape(kRadius));
        px->SetMass(kBallMass, 0);
    }
    // Sunk 0.1 into the ground, and the neighbour's centre is placed about 0.1 closer than two
    // radii, so the ball has exactly two overlaps to report.
    xBall.SetPositionActual(VZ_Vector3(0, kRadius - 0.1f, 0), 1);
    xNeighbour.SetPositionActual(VZ_Vector3(2 * kRadius - 0.1f, kRadius, 0), 1);
    m_xWorld.AddBody(&xNeighbour);  // listed before the ball: that pair is (neighbour, ball)
    m_xWorld.AddBody(&xBall);

    std::list<VZ_Contact> xFound;
    EXPECT_EQ(m_xWorld.CollideBodyWithWorld(&xBall, &xFound), 2);
    EXPECT_EQ(xFound.size(), 2u);
    EXPECT_TRUE(m_xWorld.GetContacts().empty());  // nothing stays in the world
    ASSERT_EQ(xBall.m_aiSides.size(), 2u);
    EXPECT_EQ(xBall.m_apxOthers[0], xGround.m_pxBody.get());
    EXPECT_EQ(xBall.m_aiSides[0], 1);  // the ball is body A of (ball, ground)
    EXPECT_EQ(xBall.m_apxOthers[1], &xNeighbour);
    EXPECT_EQ(xBall.m_aiSides[1], 0);  // and body B of (neighbour, ball)
    EXPECT_TRUE(xNeighbour.m_aiSides.empty());
    // The probe only detects: overlaps this deep would push the ball if they were also resolved.
    EXPECT_EQ(xBall.GetLinearVelocity(), VZ_Vector3(0, 0, 0));  // nothing moved
    m_xWorld.RemoveBody(&xBall);
    m_xWorld.RemoveBody(&xNeighbour);
}

TEST_F(SweepWorldTest, SphereTestFindsGroundAndHandsBackNoDanglingBody)
{
    std::list<VZ_Contact> xFound;
    EXPECT_EQ(m_xWorld.SphereTest(VZ_Vector3(0, 0.01f, 0), 0.02f, &xFound), 0);  // empty space
    EXPECT_TRUE(xFound.empty());
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(5.0f));
    // SphereTest takes metres. The centre is 1 unit above the ground and the radius is 2 units,
    // hence the separation of -1 checked below.
    EXPECT_EQ(m_xWorld.SphereTest(VZ_Vector3(0, 0.01f, 0), 0.02f, &xFound), 1);
    ASSERT_EQ(xFound.size(), 1u);
    EXPECT_EQ(xFound.front().GetBodyA(), nullptr);  // the probe is gone
    EXPECT_EQ(xFound.front().GetBodyB(), xGround.m_pxBody.get());
    EXPECT_NEAR(xFound.front().GetPoint(0).m_fSeparation, -1.0f, 1e-4f);
    // The list may be null when only the count matters. This sphere ends 3 units above the ground.
    EXPECT_EQ(m_xWorld.SphereTest(VZ_Vector3(0, 0.05f, 0), 0.02f, nullptr), 0);
}

TEST_F(SweepWorldTest, PredictRestStopsAtOnceForASleepingBodyOrNoTime)
{
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(1, 2, 3));
    pxBall->SetLinearVelocity(VZ_Vector3(500, 0, 0));
    VZ_Vector3 vRest;
    // With no time to simulate, the answer is the current position in metres, although the ball
    // has speed.
    m_xWorld.PredictRest(pxBall.get(), &vRest, 1, nullptr, 0.0f);
    EXPECT_EQ(vRest, VZ_Vector3(1, 2, 3));
    pxBall->SetMotionType(VZ_MOTION_ASLEEP);
    m_xWorld.PredictRest(pxBall.get(), &vRest, 1, nullptr, 10.0f);
    EXPECT_EQ(vRest, VZ_Vector3(1, 2, 3));
}

TEST_F(SweepWorldTest, PredictRestLeavesTheAreaAtAMultipleOfTwentySteps)
{
    m_xWorld.SetGravity(VZ_Vector3(0, -10, 0));
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(50.0f));
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(0, kBallRadius, 0));
    pxBall->SetLinearVelocity(VZ_Vector3(1000.0f, 0, 0));  // 10 m/s
    const VZ_AABB xArea(VZ_Vector3(-1, -1, -1), VZ_Vector3(1, 1, 1));
    // PredictRest moves the ball itself, so the state is saved first and put back afterwards.
    pxBall->SaveSnapshot();
    VZ_Vector3 vRest;
    m_xWorld.PredictRest(pxBall.get(), &vRest, 0, &xArea, 30.0f);
    // At about 0.1 m a step the ball passes the 1 m border after some 10 steps, but the area is
    // looked at only every 20, hence 2 m. The tolerance leaves room for slowing down.
    EXPECT_NEAR(vRest.x, 2.0f, 0.15f);  // out of the area after 20 steps of about 0.1 m
    pxBall->RestoreSnapshot();
    EXPECT_EQ(pxBall->GetPositionMetres(), VZ_Vector3(0, kBallRadius, 0));

    // Without an area it rolls until it sleeps (or the capped time runs out).
    pxBall->SetLinearVelocity(VZ_Vector3(100.0f, 0, 0));
    m_xWorld.PredictRest(pxBall.get(), &vRest, 1, nullptr, 1e30f);
    EXPECT_EQ(pxBall->GetMotionType(), VZ_MOTION_ASLEEP);
    EXPECT_GT(vRest.x, 0.05f);
    EXPECT_LT(vRest.x, 1.0f);
}

// The step callback is a plain function that receives only the body, so the count has to be a
// global. Reset it before each counted run.
int g_iSimulatedSteps = 0;
INT CountAndGoOn(VZ_RigidBody*)
{
    ++g_iSimulatedSteps;
    return 1;
}
// Returning 0 ends the simulation after the current step, while 1 lets it go on.
INT CountAndStop(VZ_RigidBody*)
{
    ++g_iSimulatedSteps;
    return 0;
}

TEST_F(SweepWorldTest, SimulateAloneFliesFreeFromTheOriginForAtMost180Seconds)
{
    m_xWorld.SetGravity(VZ_Vector3(0, -10, 0));
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(5.0f));
    // Starts 1 mm inside the ground so that the update creates a contact, which SimulateAlone must
    // then clear.
    auto pxBall = MakeSphere(m_xWorld, VZ_Vector3(3, kBallRadius - 0.001f, 0));
    m_xWorld.Update(0.01f, 0);
    ASSERT_FALSE(m_xWorld.GetContacts().empty());

    pxBall->SaveSnapshot();
    pxBall->SetLinearVelocity(VZ_Vector3(100, 0, 0));
    g_iSimulatedSteps = 0;
    m_xWorld.SimulateAlone(pxBall.get(), &CountAndStop);
    EXPECT_EQ(g_iSimulatedSteps, 1);
    EXPECT_TRUE(m_xWorld.GetContacts().empty());           // every contact of the world is gone
    EXPECT_FLOAT_EQ(pxBall->GetPositionActual().x, 1.0f);  // from the origin, no ground
    // One step of 0.01 s: gravity of 1000 units/s² first gives a speed of -10, and that speed then
    // moves the ball by -0.1.
    EXPECT_FLOAT_EQ(pxBall->GetPositionActual().y, -0.1f);

    g_iSimulatedSteps = 0;
    m_xWorld.SimulateAlone(pxBall.get(), &CountAndGoOn);
    // 180 s in steps of 0.01 s are 18000 steps. The test pins the exact count, which is two
    // higher.
    EXPECT_EQ(g_iSimulatedSteps, 18002);
    m_xWorld.SimulateAlone(pxBall.get(), nullptr);

    pxBall->RestoreSnapshot();
    EXPECT_EQ(pxBall->GetPositionMetres().x, 3.0f);
}
}  // namespace
}  // namespace VZR
