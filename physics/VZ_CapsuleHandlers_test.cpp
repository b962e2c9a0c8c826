/*
 * Checks the capsule handlers, and the box against a plane, with small scenes whose contacts can
 * be worked out by hand. The first two tests call the triangle measure directly on a fixed floor
 * triangle. The others place bodies in a world, dispatch one pair and read back the single contact
 * record. Pairs are often given in the reverse order, to show that the handler itself decides
 * which body becomes A.
 */
#include <gtest/gtest.h>

#include "foundation/VZ_Maths.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_CapsuleContacts.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

// The corner order makes the face normal point up: (0, 0, 20) x (20, 0, 10) = (0, 400, 0).
const VZ_TriangleShape kFloor(VZ_Vector3(-10, 0, -10), VZ_Vector3(-10, 0, 10), VZ_Vector3(10, 0, 0));

TEST(CapsuleTriangleContactsTest, LyingFlatTouchesWithBothEnds)
{
    VZ_CapsuleTriangleContact ax[3];
    // Both end centres are 0.05 above the floor with a radius of 0.1, so each separation is 0.05 -
    // 0.1 = -0.05.
    const int n = CapsuleTriangleContacts(VZ_Vector3(-1, 0.05f, 0), VZ_Vector3(1, 0.05f, 0), 0.1f, kFloor, ax);
    ASSERT_EQ(n, 2);  // the segment does not cross the face
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(ax[i].m_fSeparation, -0.05f, 1e-6f);
        EXPECT_EQ(ax[i].m_vNormal, VZ_Vector3(0, 1, 0));
    }
    EXPECT_EQ(ax[0].m_vPoint, VZ_Vector3(-1, 0, 0));
}

TEST(CapsuleTriangleContactsTest, StandingThroughTheFaceAddsTheCrossing)
{
    VZ_CapsuleTriangleContact ax[3];
    // The lower end is 0.05 from the face and touches; the upper one at height 1 does not. The
    // crossing therefore lands in slot 1, at 0.05 / 1.05 of the segment, with the full -r as its
    // separation.
    const int n = CapsuleTriangleContacts(VZ_Vector3(0, -0.05f, 0), VZ_Vector3(0, 1, 0), 0.1f, kFloor, ax);
    ASSERT_EQ(n, 2);  // the lower end sphere and the crossing
    EXPECT_NEAR(ax[1].m_vPoint.y, 0.0f, 1e-6f);
    EXPECT_EQ(ax[1].m_vPoint.x, 0.0f);
    EXPECT_EQ(ax[1].m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(ax[1].m_fSeparation, -0.1f);
}

// Gives each test its own world, so no contacts carry over from one test to the next.
class CapsuleHandlerTest : public ::testing::Test {
protected:
    // Only dynamic bodies are given a mass; the planes in these tests are made without one.
    std::unique_ptr<VZ_RigidBody> Body(VZ_CollisionShape* pxShape, const VZ_Vector3& vPosition,
                                       const VZ_Matrix& xOrientation, bool bDynamic)
    {
        auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Body");
        pxBody->SetWorld(&m_xWorld);
        pxBody->SetShape(pxShape);
        if (bDynamic) pxBody->SetMass(1.0f, 0);
        pxBody->SetPositionActual(vPosition, 1);
        pxBody->SetOrientation(xOrientation);
        return pxBody;
    }
    static VZ_Matrix Lying()
    {
        VZ_Matrix x;
        return VZ_Matrix::RotationZ(x, VZ_HALF_PI);  // axis along x
    }
    // Null for no record and also for several, so a non-null check proves that there is exactly
    // one. The pointer refers to the world's own record and must not be used after ClearContacts.
    const VZ_Contact* Only() { return m_xWorld.GetContacts().size() == 1 ? &m_xWorld.GetContacts().front() : nullptr; }

    VZ_PhysicsWorld m_xWorld{1.0f};
};

TEST_F(CapsuleHandlerTest, EitherOrderGivesTheSameRecordAgainstAMesh)
{
    MeshBody xMesh = MakeMeshBody(m_xWorld, GroundSquare(5.0f), false);
    auto pxCapsule = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0.3f, 0.05f, 2.0f), Lying(), true);
    m_xWorld.Dispatch({xMesh.m_pxBody.get(), pxCapsule.get()});
    ASSERT_NE(Only(), nullptr);
    // A copy, because the world's record is cleared before the second dispatch.
    const VZ_Contact xFirst = *Only();
    m_xWorld.ClearContacts();
    m_xWorld.Dispatch({pxCapsule.get(), xMesh.m_pxBody.get()});
    ASSERT_NE(Only(), nullptr);
    // The capsule must be body A in both runs, although the mesh came first in the first one.
    EXPECT_EQ(Only()->GetBodyA(), pxCapsule.get());
    EXPECT_EQ(xFirst.GetBodyA(), pxCapsule.get());
    ASSERT_EQ(Only()->GetPointCount(), xFirst.GetPointCount());
    for (int i = 0; i < xFirst.GetPointCount(); ++i)
        EXPECT_EQ(Only()->GetPoint(i).m_vLocalA, xFirst.GetPoint(i).m_vLocalA);
}

// Each end projects on the matching end of the other capsule, so two distinct pairs are each found
// from both sides. Four adds are made and the record is expected to hold two points.
TEST_F(CapsuleHandlerTest, ParallelCapsulesReportTheirEndPairsTwice)
{
    auto pxA = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0, 0.15f, 0), Lying(), true);
    auto pxB = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0, 0, 0), Lying(), true);
    m_xWorld.Dispatch({pxA.get(), pxB.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetPointCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(Only()->GetPoint(i).m_fSeparation, -0.05f, 1e-5f);
        EXPECT_NEAR(Only()->GetPoint(i).m_vNormal.y, 1.0f, 1e-6f);
    }
}

TEST_F(CapsuleHandlerTest, CrossingCapsulesMeetInOnePointOnTheSecondAxis)
{
    // Turns B's axis from y to z, at right angles to A's. That takes the closest-point path, which
    // meets at both middles.
    VZ_Matrix xAlongZ;
    VZ_Matrix::RotationX(xAlongZ, VZ_HALF_PI);
    auto pxA = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0, 0.15f, 0), Lying(), true);
    auto pxB = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0, 0, 0), xAlongZ, true);
    m_xWorld.Dispatch({pxA.get(), pxB.get()});
    ASSERT_NE(Only(), nullptr);
    ASSERT_EQ(Only()->GetPointCount(), 1);
    EXPECT_NEAR(Only()->GetPoint(0).m_vLocalB.y, 0.0f, 1e-6f);  // on B's axis, not its surface
    EXPECT_NEAR(Only()->GetPoint(0).m_fSeparation, -0.05f, 1e-5f);
}

TEST_F(CapsuleHandlerTest, CapsuleAgainstSphereAndPlane)
{
    auto pxCapsule = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(0, 0.05f, 0), Lying(), true);
    // The centre is 0.55 above the capsule's end at x = 1 and the radii add up to 0.6, which gives
    // -0.05.
    auto pxSphere = Body(new VZ_SphereShape(0.5f), VZ_Vector3(1.0f, 0.6f, 0), Identity(), true);
    m_xWorld.Dispatch({pxSphere.get(), pxCapsule.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetBodyA(), pxCapsule.get());
    EXPECT_NEAR(Only()->GetPoint(0).m_fSeparation, -0.05f, 1e-5f);
    m_xWorld.ClearContacts();

    auto pxPlane =
        Body(new VZ_PlaneShape(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0)), VZ_Vector3(0, 0, 0), Identity(), false);
    m_xWorld.Dispatch({pxCapsule.get(), pxPlane.get()});
    ASSERT_NE(Only(), nullptr);
    ASSERT_EQ(Only()->GetPointCount(), 1);  // lying along the plane: one contact at the middle
    EXPECT_NEAR(Only()->GetPoint(0).m_vLocalB.x, 0.0f, 1e-6f);
    EXPECT_NEAR(Only()->GetPoint(0).m_fSeparation, -0.05f, 1e-6f);
    m_xWorld.ClearContacts();

    VZ_Matrix xTilt;
    // The ends lie cos(1.2), about 0.36, above and below the centre. With the centre at 0.4 they
    // are at about 0.76 and 0.04, so only the lower one is within 0.1 of the plane.
    VZ_Matrix::RotationZ(xTilt, 1.2f);  // one end lifted well above r
    pxCapsule->SetOrientation(xTilt);
    pxCapsule->SetPositionActual(VZ_Vector3(0, 0.4f, 0), 1);
    m_xWorld.Dispatch({pxCapsule.get(), pxPlane.get()});
    ASSERT_NE(Only(), nullptr);
    ASSERT_EQ(Only()->GetPointCount(), 1);
    VZ_Vector3 vSecond, vFirst;
    static_cast<VZ_CapsuleShape*>(pxCapsule->GetShape())
        ->GetEndPoints(pxCapsule->GetPositionActual(), xTilt, vSecond, vFirst);
    // Chosen by height, so the check does not depend on which end the tilt lowers.
    const VZ_Vector3 vLow = vFirst.y < vSecond.y ? vFirst : vSecond;
    EXPECT_NEAR(Only()->GetPoint(0).m_vLocalB.x, vLow.x, 1e-5f);
    EXPECT_NEAR(Only()->GetPoint(0).m_fSeparation, vLow.y - 0.1f, 1e-5f);
}

// A ball on its tee peg: the sphere's centre lies on the upright capsule's axis, so there is no
// direction across it. The contact must push the ball out along the axis through the nearer end
// (up, off the peg), never into the ground.
TEST_F(CapsuleHandlerTest, SphereCentredOnTheAxisLeavesThroughTheNearerEnd)
{
    struct Case {
        float fSphereY;  // the capsule's centre is at 0, its segment from -1 to 1
        float fNormalY;  // from the sphere towards the capsule
        // Minus the way out: the distance to the nearer end, 1 - 0.8 = 0.2 in the first case, plus
        // both radii.
        float fSeparation;
    } axCases[] = {
        {0.8f, -1.0f, -(0.2f + 0.1f + 0.5f)},
        {-0.6f, 1.0f, -(0.4f + 0.1f + 0.5f)},
    };
    for (const Case& c : axCases) {
        auto pxCapsule = Body(new VZ_CapsuleShape(2.0f, 0.1f), VZ_Vector3(3, 0, 4), Identity(), true);
        auto pxSphere = Body(new VZ_SphereShape(0.5f), VZ_Vector3(3, c.fSphereY, 4), Identity(), true);
        m_xWorld.Dispatch({pxSphere.get(), pxCapsule.get()});
        ASSERT_NE(Only(), nullptr);
        const VZ_ContactPoint& xPoint = Only()->GetPoint(0);
        EXPECT_EQ(xPoint.m_vNormal, VZ_Vector3(0, c.fNormalY, 0)) << c.fSphereY;
        EXPECT_NEAR(xPoint.m_fSeparation, c.fSeparation, 1e-5f) << c.fSphereY;
        // The bodies are destroyed at the end of this pass, so the record naming them is cleared
        // first. It would also make Only see two records in the next pass.
        m_xWorld.ClearContacts();
    }
}

TEST_F(CapsuleHandlerTest, BoxRestingFlatOnAPlaneGivesItsFourLowerCorners)
{
    auto pxPlane =
        Body(new VZ_PlaneShape(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0)), VZ_Vector3(0, 0, 0), Identity(), false);
    // Half height 0.5 at centre height 0.5 puts the lower corners exactly on the plane, so this
    // also checks that touching at distance 0 counts. These values are exact in binary, which
    // allows the exact comparisons below.
    auto pxBox = Body(new VZ_BoxShape(VZ_Vector3(1, 0.5f, 2)), VZ_Vector3(0, 0.5f, 0), Identity(), true);
    m_xWorld.Dispatch({pxPlane.get(), pxBox.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetBodyA(), pxBox.get());
    ASSERT_EQ(Only()->GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Only()->GetPoint(i).m_fSeparation, 0.0f);
        EXPECT_EQ(Only()->GetPoint(i).m_vLocalA.y, -0.5f);
    }
}
}  // namespace
}  // namespace VZR
