/*
 * Checks how a contact between two bodies merges, replaces and drops its points, without stepping
 * a physics world. The fixture pairs a movable sphere A with a static body B. The tests add
 * points, in some cases move A or change its motion type and call Refresh, then read the points
 * back by slot, so the order of the additions matters.
 */
#include "physics/VZ_Contact.h"

#include <gtest/gtest.h>

#include "physics/VZ_PhysicsTestSupport.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

class ContactTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_xA.SetShape(new VZ_SphereShape(1.0f));
        m_xA.SetMass(1.0f, 0);  // settling
        m_xContact.Reset(&m_xA, &m_xB);
    }
    // B stays at the origin, so a world point is also the value to expect in m_vLocalB.
    void Add(const VZ_Vector3& vPoint, float fSeparation = 0.0f)
    {
        m_xContact.AddPoint(&m_xA, &m_xB, vPoint, VZ_Vector3(0, 1, 0), fSeparation, 0);
    }

    VZ_RigidBody m_xA{nullptr, "A"};
    VZ_RigidBody m_xB{nullptr, "B"};  // static
    VZ_Contact m_xContact;
};

TEST_F(ContactTest, NearPointReplacesAndKeepsItsImpulse)
{
    Add(VZ_Vector3(1, 0, 0));
    m_xContact.GetPoint(0).m_fNormalImpulse = 5.0f;
    // Only 0.01 from the stored point, so it takes over that slot and the impulse of 5 carries
    // over.
    Add(VZ_Vector3(1.01f, 0, 0));
    ASSERT_EQ(m_xContact.GetPointCount(), 1);
    EXPECT_EQ(m_xContact.GetPoint(0).m_fNormalImpulse, 5.0f);
    EXPECT_EQ(m_xContact.GetPoint(0).m_vLocalB, VZ_Vector3(1.01f, 0, 0));
    // 0.03 from the point now at 1.01 is too far to merge, so it opens slot 1 with no impulse.
    Add(VZ_Vector3(1.04f, 0, 0));
    EXPECT_EQ(m_xContact.GetPointCount(), 2);
    EXPECT_EQ(m_xContact.GetPoint(1).m_fNormalImpulse, 0.0f);
    // The point on A is lifted from the point on B by the separation along the normal.
    Add(VZ_Vector3(5, 0, 0), -0.2f);
    EXPECT_EQ(m_xContact.GetPoint(2).m_vLocalB, VZ_Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(m_xContact.GetPoint(2).m_vLocalA.y, -0.2f);
}

TEST_F(ContactTest, FifthPointKeepsTheDeepestAndTheWidestSpread)
{
    Add(VZ_Vector3(0, 0, 0), -0.1f);
    Add(VZ_Vector3(10, 0, 0));
    Add(VZ_Vector3(10, 0, 10));
    Add(VZ_Vector3(0, 0, 10));
    // At -0.05 this is shallower than slot 0, which is held; of the other three corners, the one
    // diagonally opposite slot 0 gives way.
    Add(VZ_Vector3(5, 0, 5), -0.05f);
    ASSERT_EQ(m_xContact.GetPointCount(), 4);
    EXPECT_EQ(m_xContact.GetPoint(0).m_fSeparation, -0.1f);  // the deepest stays
    EXPECT_EQ(m_xContact.GetPoint(2).m_vLocalB, VZ_Vector3(5, 0, 5));
    // A new point deeper than all of them may replace any slot; slot 2 spans the most again.
    Add(VZ_Vector3(4, 0, 6), -1.0f);
    EXPECT_EQ(m_xContact.GetPoint(2).m_vLocalB, VZ_Vector3(4, 0, 6));
}

TEST_F(ContactTest, RefreshDropsPointsThatDriftedApart)
{
    Add(VZ_Vector3(0, 0, 0));
    Add(VZ_Vector3(1, 0, 0));
    m_xA.SetPositionActual(VZ_Vector3(0, 0.02f, 0), 1);
    m_xContact.Refresh();
    EXPECT_EQ(m_xContact.GetPointCount(), 2);
    EXPECT_EQ(m_xContact.GetPoint(0).m_fSeparation, 0.02f);
    // A gap of exactly 0.02 was kept above; 0.021 drops both points.
    m_xA.SetPositionActual(VZ_Vector3(0, 0.021f, 0), 1);
    m_xContact.Refresh();
    EXPECT_EQ(m_xContact.GetPointCount(), 0);

    // A is already at height 0.021, so this point starts with no gap and the moves below are
    // purely sideways.
    Add(VZ_Vector3(0, 0, 0));
    m_xA.SetPositionActual(VZ_Vector3(0.019f, 0.021f, 0), 1);
    m_xContact.Refresh();
    EXPECT_EQ(m_xContact.GetPointCount(), 1);
    m_xA.SetPositionActual(VZ_Vector3(0.041f, 0.021f, 0), 1);  // slid more than 0.02 along the surface
    m_xContact.Refresh();
    EXPECT_EQ(m_xContact.GetPointCount(), 0);
}

TEST_F(ContactTest, SleepingPairLosesItsPointsAndAnActiveBodyWakesItsPartner)
{
    Add(VZ_Vector3(0, 0, 0));
    // B is asleep too, so neither side of the pair is active.
    m_xA.SetMotionTypeDirect(VZ_MOTION_ASLEEP);
    m_xContact.Refresh();
    EXPECT_EQ(m_xContact.GetPointCount(), 0);

    VZ_RigidBody xSleeper(nullptr, "Sleeper");
    xSleeper.SetShape(new VZ_SphereShape(1.0f));
    xSleeper.SetMass(1.0f, 0);
    xSleeper.SetMotionTypeDirect(VZ_MOTION_ASLEEP);
    m_xA.SetMotionTypeDirect(VZ_MOTION_ACTIVE);
    VZ_Contact xContact;
    xContact.Reset(&m_xA, &xSleeper);
    xContact.AddPoint(&m_xA, &xSleeper, VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), 0.0f, 0);
    xContact.Refresh();
    EXPECT_EQ(xSleeper.GetMotionType(), VZ_MOTION_ACTIVE);
    EXPECT_EQ(xContact.GetPointCount(), 1);
    // The static side is never woken.
    Add(VZ_Vector3(0, 0, 0));
    m_xContact.Refresh();
    EXPECT_EQ(m_xB.GetMotionType(), VZ_MOTION_ASLEEP);
}

TEST_F(ContactTest, RemovingByFeatureWalksFromTheEnd)
{
    m_xContact.AddPoint(&m_xA, &m_xB, VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), 0.0f, 1);
    m_xContact.AddPoint(&m_xA, &m_xB, VZ_Vector3(1, 0, 0), VZ_Vector3(0, 1, 0), 0.0f, 0);
    m_xContact.AddPoint(&m_xA, &m_xB, VZ_Vector3(2, 0, 0), VZ_Vector3(0, 1, 0), 0.0f, 1);
    // Slots 0 and 2 match. A walk upwards that filled slot 0 from the end would step past the
    // matching point just moved there.
    m_xContact.RemovePointsWithFeature(1);
    ASSERT_EQ(m_xContact.GetPointCount(), 1);
    EXPECT_EQ(m_xContact.GetPoint(0).m_vLocalB, VZ_Vector3(1, 0, 0));
}
}  // namespace
}  // namespace VZR
