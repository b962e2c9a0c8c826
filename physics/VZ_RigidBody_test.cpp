/*
 * Drives single rigid bodies by hand, without a world's step loop, and checks the state they end
 * up in. The cases set shape, mass and velocity, then call the substep operations in the order
 * under test, so each result can be worked out on paper. They cover mass and inertia, integration,
 * the path from active through settling to asleep, snapshots, contact history and the refusal of
 * non-finite values. Only the last case attaches a world, because it needs a scale between metres
 * and world units.
 */
#include "physics/VZ_RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/VZ_ContactPoint.h"
#include "physics/VZ_PhysicsTestSupport.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

// Zero inverse mass and zero inverse inertia are what make the body immovable: any force
// multiplied by them gives no change in velocity.
TEST(RigidBodyTest, NewBodyIsStaticAsleepEntityOfType18)
{
    VZ_RigidBody xBody(nullptr, "Test");
    EXPECT_EQ(xBody.GetType(), VZ_ENTITY_TYPE_RIGID_BODY);
    EXPECT_FALSE(xBody.HasFlags(VZ_ENTITY_UPDATE));
    EXPECT_TRUE(xBody.HasBodyFlag(VZ_BODY_STATIC));
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_ASLEEP);
    EXPECT_EQ(xBody.GetMass(), 0.0f);
    EXPECT_EQ(xBody.GetInverseMass(), 0.0f);
    EXPECT_EQ(xBody.GetLocalInverseInertia(), VZ_Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(xBody.IsPlaced(), 1);
    EXPECT_EQ(xBody.GetRigidBody(0), &xBody);
    EXPECT_EQ(xBody.GetOwner(), &xBody);
    EXPECT_EQ(xBody.GetRestitutionValue(), 0.5f);
    EXPECT_EQ(xBody.GetLinearRestThreshold(), 0.1f);
    EXPECT_EQ(xBody.GetAngularRestThreshold(), 0.5f);
}

// The second argument of SetMass keeps a massless body out of the static state. Gravity then adds
// 0 * -1000 = 0 to the force, so the velocity stays 10, while Integrate still moves the body by 10
// * 0.01 = 0.1.
TEST(RigidBodyTest, MassZeroKeptDynamicIsIntegratedButUnmoved)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xBody.SetMass(0.0f, 1);
    EXPECT_FALSE(xBody.HasBodyFlag(VZ_BODY_STATIC));
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_SETTLING);
    const VZ_Vector3 vGravity(0.0f, -1000.0f, 0.0f);
    xBody.SetLinearVelocity(VZ_Vector3(10.0f, 0.0f, 0.0f));
    xBody.ApplyGravity(0.01f, &vGravity);
    xBody.IntegrateVelocity(0.01f);
    xBody.ApplyVelocityChange(VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(0.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_EQ(xBody.GetLinearVelocity(), VZ_Vector3(10.0f, 0.0f, 0.0f));  // the force changed nothing
    xBody.Integrate(0.01f);
    EXPECT_FLOAT_EQ(xBody.GetPositionActual().x, 0.1f);  // but it moves with its velocity
}

// The shape is a capsule because its moments differ: 3 about x and 2 about y. A sphere has equal
// moments and would give the same answer even if the orientation were ignored.
TEST(RigidBodyTest, SphereMassGivesInertiaAndWorldInertiaFollowsOrientation)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_CapsuleShape(1.0f, 0.5f));
    xBody.SetMass(12.0f, 0);
    EXPECT_FLOAT_EQ(xBody.GetLocalInverseInertia().m[0][0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(xBody.GetLocalInverseInertia().m[1][1], 0.5f);
    VZ_Matrix xTurn;
    VZ_Matrix::RotationZ(xTurn, VZ_HALF_PI);
    xBody.SetOrientation(xTurn);
    // The world inertia is refreshed explicitly here, as Integrate, which also does it, is not
    // called in this case.
    xBody.UpdateWorldInertia();
    // The capsule's axis now lies along x: the moments swap between x and y.
    EXPECT_NEAR(xBody.GetWorldInverseInertia().m[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(xBody.GetWorldInverseInertia().m[1][1], 1.0f / 3.0f, 1e-6f);
}

TEST(RigidBodyTest, RestTestSettlesAtTheThresholdAndSleepsAfterTheSettleTime)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xBody.SetMass(1.0f, 0);
    xBody.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
    xBody.SetLinearVelocity(VZ_Vector3(0.1f, 0.0f, 0.0f));  // exactly at the threshold: resting
    xBody.SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.5f));
    // CheckRest squares speed and threshold alike and tests with a strict greater-than, so 0.1
    // against 0.1 is at rest. This first call only enters settling, which leaves the full 0.2 on
    // the timer.
    xBody.CheckRest(0.01f);
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_SETTLING);
    EXPECT_EQ(xBody.GetSettleTimer(), 0.2f);
    int iSteps = 0;
    // The limit of 100 ends the loop if the body never falls asleep, so a failure shows as a wrong
    // count and not as a hang.
    while (xBody.GetMotionType() == VZ_MOTION_SETTLING && iSteps < 100) {
        xBody.CheckRest(0.01f);
        ++iSteps;
    }
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_ASLEEP);
    EXPECT_EQ(iSteps, 20);  // 0.2 s of 0.01 s substeps

    // One tiny step above a threshold makes it active at once; the timer keeps its value.
    xBody.SetLinearVelocity(VZ_Vector3(std::nextafter(0.1f, 1.0f), 0.0f, 0.0f));
    const float fTimer = xBody.GetSettleTimer();
    xBody.CheckRest(0.01f);
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_ACTIVE);
    EXPECT_EQ(xBody.GetSettleTimer(), fTimer);
}

// After 0.05 s the timer stands at 0.2 - 0.05 = 0.15. A second request for settling must leave it
// there; a restart would show 0.2. The body is still static, which CheckRest does not look at.
TEST(RigidBodyTest, SettlingTwiceDoesNotRestartTheTimer)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetMotionType(VZ_MOTION_SETTLING);
    xBody.CheckRest(0.05f);
    EXPECT_FLOAT_EQ(xBody.GetSettleTimer(), 0.15f);
    xBody.SetMotionType(VZ_MOTION_SETTLING);
    EXPECT_FLOAT_EQ(xBody.GetSettleTimer(), 0.15f);
}

TEST(RigidBodyTest, IntegrationTurnsTheOrientationByTheAngularVelocity)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xBody.SetMass(1.0f, 0);
    xBody.SetAngularVelocity(VZ_Vector3(0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 100; ++i) xBody.Integrate(0.01f);
    // One radian about +y after a second (first-order steps: within a small error).
    VZ_Matrix xExpected;
    VZ_Matrix::RotationY(xExpected, 1.0f);
    const VZ_Matrix& R = xBody.GetOrientation();
    // The dot product of the two x rows is the cosine of the angle between them. It is near 1 for
    // the right turn, while a turn of one radian the other way would give cos 2, about -0.42.
    const float fSame = R.m[0][0] * xExpected.m[0][0] + R.m[0][2] * xExpected.m[0][2];
    EXPECT_GT(fSame, 0.9999f) << "turned the wrong way";
    EXPECT_EQ(R.m[3][0], 0.0f);
}

// Snapshots form a stack. The first holds (1, 2, 3) with a force step count of 0, the second (4,
// 5, 6) with velocity 7 and a count of 1, and they come back in reverse order.
TEST(RigidBodyTest, SnapshotsRestoreLastFirstAndNoneChangesNothing)
{
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xBody.SetMass(1.0f, 0);
    // With nothing saved, a restore must leave the body as it is.
    xBody.RestoreSnapshot();
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(0, 0, 0));
    xBody.SetPositionActual(VZ_Vector3(1, 2, 3), 1);
    xBody.SaveSnapshot();
    xBody.SetPositionActual(VZ_Vector3(4, 5, 6), 1);
    xBody.SetLinearVelocity(VZ_Vector3(7, 0, 0));
    const VZ_Vector3 vGravity(0, -10, 0);
    xBody.ApplyGravity(0.01f, &vGravity);
    xBody.SaveSnapshot();
    // This position is never saved, so the next restore has to discard it.
    xBody.SetPositionActual(VZ_Vector3(9, 9, 9), 1);
    xBody.RestoreSnapshot();
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(4, 5, 6));
    EXPECT_EQ(xBody.GetLinearVelocity(), VZ_Vector3(7, 0, 0));
    EXPECT_EQ(xBody.GetForceStepCount(), 1u);
    xBody.RestoreSnapshot();
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(1, 2, 3));
    EXPECT_EQ(xBody.GetForceStepCount(), 0u);
    EXPECT_EQ(xBody.GetSnapshotCount(), 0);
}

// Five contacts go into a history prepared for two, so it has to grow without losing entries. The
// last argument alternates: 0 stores the normal turned round, 1 stores it as given.
TEST(RigidBodyTest, HistoryHoldsEveryContactBeyondItsPreparedSize)
{
    VZ_RigidBody xBody(nullptr, "Test");
    VZ_RigidBody xOther(nullptr, "Other");
    xBody.EnableContactHistory(1, 2);
    VZ_ContactPoint xPoint{};
    xPoint.m_vNormal = VZ_Vector3(0, 1, 0);
    for (int i = 0; i < 5; ++i) xBody.RecordContact(&xOther, xPoint, -1.0f, i % 2);
    ASSERT_EQ(xBody.GetContactHistory().Count(), 5);
    EXPECT_EQ(xBody.GetContactHistory()[0].m_vNormal, VZ_Vector3(0, -1, 0));  // as body B: turned
    EXPECT_EQ(xBody.GetContactHistory()[1].m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_EQ(xBody.GetContactHistory()[1].m_pxOther, &xOther);
    xBody.ClearContactCount();
    EXPECT_EQ(xBody.GetContactHistory().Count(), 0);
    // Once the history is switched off, recording a contact must leave it empty.
    xBody.EnableContactHistory(0, 0);
    xBody.RecordContact(&xOther, xPoint, -1.0f, 1);
    EXPECT_EQ(xBody.GetContactHistory().Count(), 0);
}

TEST(RigidBodyTest, NonFiniteStateIsRefused)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    VZ_RigidBody xBody(nullptr, "Test");
    xBody.SetShape(new VZ_SphereShape(1.0f));
    xBody.SetMass(1.0f, 0);
    xBody.SetPositionActual(VZ_Vector3(1, 2, 3), 1);
    EXPECT_FALSE(xBody.SetPositionActual(VZ_Vector3(fNan, 0, 0), 1));
    // SetPosition is not checked through a result here, so the unchanged position below is the
    // evidence of the refusal.
    xBody.SetPosition(VZ_Vector3(0, fInf, 0));
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(1, 2, 3));
    EXPECT_FALSE(xBody.SetLinearVelocity(VZ_Vector3(0, 0, fNan)));
    EXPECT_FALSE(xBody.SetAngularVelocity(VZ_Vector3(fInf, 0, 0)));
    VZ_Matrix xBad = Identity();
    xBad.m[1][1] = fNan;
    EXPECT_FALSE(xBody.SetOrientation(xBad));
    EXPECT_FALSE(xBody.SetPlacement(VZ_Vector3(0, 0, 0), xBad, 0.01f));

    // A force that is not finite is dropped, and a state gone bad is not integrated.
    xBody.SetLinearVelocity(VZ_Vector3(1, 0, 0));
    // AddForce takes the infinity in; IntegrateVelocity is the one that notices the non-finite
    // velocity, drops it and keeps (1, 0, 0).
    xBody.AddForce(VZ_Vector3(fInf, 0, 0));
    xBody.IntegrateVelocity(0.01f);
    EXPECT_EQ(xBody.GetLinearVelocity(), VZ_Vector3(1, 0, 0));
    // WriteLinearVelocity lets through the NaN that SetLinearVelocity refuses, which is how
    // Integrate can be reached with a bad velocity. It then stops the body and leaves the position
    // alone.
    xBody.WriteLinearVelocity(VZ_Vector3(fNan, 0, 0));
    xBody.Integrate(0.01f);
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(1, 2, 3));
    EXPECT_EQ(xBody.GetLinearVelocity(), VZ_Vector3(0, 0, 0));
}

// One metre is 100 world units here. Moving from 1 to 1.5 metres in 0.5 s is 50 units in half a
// second, so the derived velocity is 100 units per second.
TEST(RigidBodyTest, PlacementOfAnImmovableBodyDerivesItsVelocity)
{
    VZ_PhysicsWorld xWorld(kScale);
    VZ_RigidBody xBody(nullptr, "Moving Ent");
    xBody.SetWorld(&xWorld);
    xBody.SetPosition(VZ_Vector3(1, 0, 0));
    EXPECT_EQ(xBody.GetPositionActual(), VZ_Vector3(100, 0, 0));
    EXPECT_TRUE(xBody.SetPlacement(VZ_Vector3(1.5f, 0, 0), Identity(), 0.5f));
    EXPECT_FLOAT_EQ(xBody.GetLinearVelocity().x, 100.0f);
    EXPECT_EQ(xBody.GetMotionType(), VZ_MOTION_ACTIVE);
    // A step of zero time must give zero velocity, not a division by zero.
    EXPECT_TRUE(xBody.SetPlacement(VZ_Vector3(2, 0, 0), Identity(), 0.0f));
    EXPECT_EQ(xBody.GetLinearVelocity(), VZ_Vector3(0, 0, 0));
    VZ_AABB xBox;
    xBody.GetWorldBoundsMetres(&xBox);
    EXPECT_EQ(xBox.m_vMin, VZ_Vector3(2, 0, 0));
}
}  // namespace
}  // namespace VZR
