/*
 * Checks sphere contacts at two levels: the bare sphere-triangle measure, and the collision
 * handlers as reached through the world's dispatch. The handler cases place bodies, dispatch one
 * pair, and read the contact the world has stored. Since contacts stay in the world, a case that
 * moves a body clears them before dispatching again. Expected values come from simple positions,
 * and several pairs are passed in reverse order to show that the sphere still becomes body A.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/VZ_MathsTestSupport.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_SphereTriangleTest.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
namespace {
using namespace MathsTest;
using namespace PhysicsTest;

// A large triangle in y = 0 with an upward normal.
const VZ_TriangleShape kFloor(VZ_Vector3(-10, 0, -10), VZ_Vector3(-10, 0, 10), VZ_Vector3(10, 0, 0));

// The feature starts at 99, which is neither 0 (face) nor 1 (edge or corner), so a value the test
// function did not write stands out.
struct Result {
    bool m_bHit = false;
    VZ_Vector3 m_vPoint{0, 0, 0};
    VZ_Vector3 m_vNormal{0, 0, 0};
    float m_fSeparation = 0.0f;
    DWORD m_dwFeature = 99;
};

Result Measure(const VZ_Vector3& c, float r, const VZ_TriangleShape& xTriangle = kFloor)
{
    Result x;
    x.m_bHit = SphereTriangleTest(c, r, xTriangle, x.m_vPoint, x.m_vNormal, x.m_fSeparation, x.m_dwFeature);
    return x;
}

// In the first two cases the centre is 0.5 from the face, once above and once below. Both give
// -0.5 and the upward normal, so the separation comes from the plain distance and does not grow
// behind the face.
TEST(SphereTriangleTestTest, FaceEdgeAndMissCases)
{
    Result x = Measure(VZ_Vector3(0, 0.5f, 0), 1.0f);
    ASSERT_TRUE(x.m_bHit);
    EXPECT_EQ(x.m_vPoint, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(x.m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(x.m_fSeparation, -0.5f);
    EXPECT_EQ(x.m_dwFeature, 0u);

    x = Measure(VZ_Vector3(0, -0.5f, 0), 1.0f);  // behind the face: the face normal
    ASSERT_TRUE(x.m_bHit);
    EXPECT_EQ(x.m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(x.m_fSeparation, -0.5f);

    // The centre is sqrt(0.5^2 + 0.3^2), about 0.58, from the corner, well within the radius, and
    // the normal runs from the corner to the centre.
    x = Measure(VZ_Vector3(10.5f, 0.3f, 0), 1.0f);  // beyond the corner (10, 0, 0)
    ASSERT_TRUE(x.m_bHit);
    EXPECT_EQ(x.m_dwFeature, 1u);
    ExpectVectorNear(x.m_vPoint, VZ_Vector3(10, 0, 0));
    VZ_Vector3 vExpected(0.5f, 0.3f, 0);
    vExpected.Normalise();
    ExpectVectorNear(x.m_vNormal, vExpected);

    // Touching at exactly the radius is a miss here, unlike sphere against sphere, where it
    // counts.
    EXPECT_FALSE(Measure(VZ_Vector3(0, 1.0f, 0), 1.0f).m_bHit);   // exactly r: no contact
    EXPECT_FALSE(Measure(VZ_Vector3(0, 2.5f, 0), 1.0f).m_bHit);   // early rejection
    EXPECT_FALSE(Measure(VZ_Vector3(12.0f, 0, 0), 1.0f).m_bHit);  // off the corner
}

// Gives each case a fresh world of scale 1. The bodies are locals of the test and are destroyed
// before the world they point to.
class HandlerTest : public ::testing::Test {
protected:
    // A static body at the origin holding the shape.
    std::unique_ptr<VZ_RigidBody> Static(VZ_CollisionShape* pxShape, const VZ_Vector3& vPosition = {0, 0, 0})
    {
        auto pxBody = std::make_unique<VZ_RigidBody>(nullptr, "Static");
        pxBody->SetWorld(&m_xWorld);
        pxBody->SetShape(pxShape);
        pxBody->SetPositionActual(vPosition, 1);
        return pxBody;
    }
    // The mass comes after Static has set the shape, because the inertia is worked out from the
    // shape. Setting it is also what makes the body movable.
    std::unique_ptr<VZ_RigidBody> Sphere(float r, const VZ_Vector3& vPosition)
    {
        auto pxBody = Static(new VZ_SphereShape(r), vPosition);
        pxBody->SetMass(1.0f, 0);
        return pxBody;
    }
    // Null means no contact record or more than one, so a non-null result also proves that the
    // pair made exactly one.
    const VZ_Contact* Only() { return m_xWorld.GetContacts().size() == 1 ? &m_xWorld.GetContacts().front() : nullptr; }

    VZ_PhysicsWorld m_xWorld{1.0f};
};

// Relative to the triangle body, raised by 1, the centre is (10.5, 0.3, 0), the corner case that
// the bare measure reports as feature 1. The handler must store 0 instead.
TEST_F(HandlerTest, SphereAgainstTriangleReportsFaceFeatureEvenOnEdges)
{
    auto pxTriangle = Static(new VZ_TriangleShape(kFloor.GetCorner(0), kFloor.GetCorner(1), kFloor.GetCorner(2)),
                             VZ_Vector3(0, 1, 0));
    auto pxSphere = Sphere(1.0f, VZ_Vector3(10.5f, 1.3f, 0));
    m_xWorld.Dispatch({pxTriangle.get(), pxSphere.get()});  // either order
    const VZ_Contact* pxContact = Only();
    ASSERT_NE(pxContact, nullptr);
    EXPECT_EQ(pxContact->GetBodyA(), pxSphere.get());
    EXPECT_EQ(pxContact->GetPoint(0).m_dwFeature, 0u);
    ExpectVectorNear(pxContact->GetPoint(0).m_vLocalB, VZ_Vector3(10, 0, 0));  // in the triangle body's frame
}

// The centre is 0.9 above one triangle's face and about 0.906 from the shared edge, so with radius
// 1 both triangles are touched. Only the face contact may remain, with separation 0.9 - 1 = -0.1.
TEST_F(HandlerTest, SphereOnAMeshSeamKeepsOnlyFaceContacts)
{
    MeshBody xGround = MakeMeshBody(m_xWorld, GroundSquare(5.0f), false);
    // The square's diagonal from (-5, -5) to (5, 5) is the shared edge; the centre lies 0.1 off it.
    auto pxSphere = Sphere(1.0f, VZ_Vector3(0.0707f, 0.9f, -0.0707f));
    m_xWorld.Dispatch({pxSphere.get(), xGround.m_pxBody.get()});
    const VZ_Contact* pxContact = Only();
    ASSERT_NE(pxContact, nullptr);
    ASSERT_EQ(pxContact->GetPointCount(), 1);
    EXPECT_EQ(pxContact->GetPoint(0).m_dwFeature, 0u);
    EXPECT_EQ(pxContact->GetPoint(0).m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_NEAR(pxContact->GetPoint(0).m_fSeparation, -0.1f, 1e-5f);

    // Away from every face only the edge contact exists, and it stays.
    m_xWorld.ClearContacts();
    // The centre is now 0.5 beyond the square's side and 0.2 above it, about 0.54 from the edge,
    // so there is a hit but no face below the centre.
    pxSphere->SetPositionActual(VZ_Vector3(5.5f, 0.2f, 0.0f), 1);
    m_xWorld.Dispatch({pxSphere.get(), xGround.m_pxBody.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetPoint(0).m_dwFeature, 1u);
}

// A triangle is turned away untested when the centre lies well outside its box; near the box, on
// every side, the batch must give just what the full test gives: at the corner that bounds the
// side, from inside the radius to past twice it.
TEST_F(HandlerTest, SphereNearATrianglesBoxGetsTheFullTestsAnswer)
{
    const VZ_Vector3 avCorner[3] = {{-2.0f, 0.0f, -1.0f}, {1.0f, 1.5f, 2.0f}, {3.0f, -0.5f, -2.0f}};
    MeshBody xMesh = MakeMeshBody(m_xWorld, {VZ_CollisionTriangle{{avCorner[0], avCorner[1], avCorner[2]}}}, false);
    const VZ_TriangleShape xTriangle(avCorner[0], avCorner[1], avCorner[2]);
    const float r = 0.5f;
    int iHits = 0;
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (const float fSide : {-1.0f, 1.0f}) {
            // Picks the corner lying furthest out on this side; for the positive x side that is
            // (3, -0.5, -2).
            const VZ_Vector3* pvBound = &avCorner[0];
            for (const VZ_Vector3& v : avCorner)
                if ((v[iAxis] - (*pvBound)[iAxis]) * fSide > 0.0f) pvBound = &v;
            // Offsets in radii, set closely around 1, where contact ends, and around 2. As the
            // centre moves straight out from the outermost corner, that corner stays the nearest
            // point: 0.99 puts it 0.495 away, a hit, and 1.01 puts it 0.505 away, a miss.
            for (const float fOut : {0.25f, 0.75f, 0.99f, 1.01f, 1.5f, 1.99f, 2.01f, 3.0f}) {
                VZ_Vector3 c = *pvBound;
                c[iAxis] += fSide * fOut * r;
                m_xWorld.ClearContacts();
                auto pxSphere = Sphere(r, c);
                m_xWorld.Dispatch({pxSphere.get(), xMesh.m_pxBody.get()});
                const Result x = Measure(c, r, xTriangle);
                SCOPED_TRACE(testing::Message() << "axis " << iAxis << ", side " << fSide << ", " << fOut << " r out");
                ASSERT_EQ(Only() != nullptr, x.m_bHit);
                if (!x.m_bHit) continue;
                ++iHits;
                // Compared exactly, as the batch is expected to give the very same value and not
                // merely a close one.
                EXPECT_EQ(Only()->GetPoint(0).m_fSeparation, x.m_fSeparation);
                EXPECT_EQ(Only()->GetPoint(0).m_dwFeature, x.m_dwFeature);
            }
        }
    // Guards against a run in which both sides agree only because nothing was ever hit.
    EXPECT_GT(iHits, 0);
}

// The radii sum to 1, so centres 1 apart just touch and give separation 0, while 1.01 apart gives
// nothing. Coincident centres have no direction between them, so the fixed upward normal is
// expected, with the full overlap of -1.
TEST_F(HandlerTest, SphereAgainstSphere)
{
    auto pxA = Sphere(0.5f, VZ_Vector3(0, 1.0f, 0));
    auto pxB = Sphere(0.5f, VZ_Vector3(0, 0, 0));
    m_xWorld.Dispatch({pxA.get(), pxB.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetBodyA(), pxA.get());
    EXPECT_EQ(Only()->GetPoint(0).m_fSeparation, 0.0f);
    EXPECT_EQ(Only()->GetPoint(0).m_vLocalB, VZ_Vector3(0, 0.5f, 0));
    m_xWorld.ClearContacts();
    pxA->SetPositionActual(VZ_Vector3(0, 1.01f, 0), 1);
    m_xWorld.Dispatch({pxA.get(), pxB.get()});
    EXPECT_TRUE(m_xWorld.GetContacts().empty());
    pxA->SetPositionActual(VZ_Vector3(0, 0, 0), 1);  // coincident
    m_xWorld.Dispatch({pxA.get(), pxB.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetPoint(0).m_vNormal, VZ_Vector3(0, 1, 0));
    EXPECT_EQ(Only()->GetPoint(0).m_fSeparation, -1.0f);
}

// The plane lies at y = 2. A centre at 2.5 gives 0.5 - 1 = -0.5, and one at -50 gives -52 - 1 =
// -53, since depth behind the plane has no limit.
TEST_F(HandlerTest, SphereAgainstPlaneCountsAnythingBehindIt)
{
    auto pxPlane = Static(new VZ_PlaneShape(VZ_Vector3(0, 2, 0), VZ_Vector3(0, 1, 0)), VZ_Vector3(0, 2, 0));
    auto pxSphere = Sphere(1.0f, VZ_Vector3(3, 2.5f, 0));
    m_xWorld.Dispatch({pxPlane.get(), pxSphere.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetBodyA(), pxSphere.get());
    EXPECT_EQ(Only()->GetPoint(0).m_fSeparation, -0.5f);
    EXPECT_EQ(Only()->GetPoint(0).m_vLocalB, VZ_Vector3(3, 0, 0));
    m_xWorld.ClearContacts();
    pxSphere->SetPositionActual(VZ_Vector3(0, -50, 0), 1);
    m_xWorld.Dispatch({pxSphere.get(), pxPlane.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetPoint(0).m_fSeparation, -53.0f);
    m_xWorld.ClearContacts();
    pxSphere->SetPositionActual(VZ_Vector3(0, 3.01f, 0), 1);
    m_xWorld.Dispatch({pxSphere.get(), pxPlane.get()});
    EXPECT_TRUE(m_xWorld.GetContacts().empty());
}

TEST_F(HandlerTest, SphereAgainstBoxOutsideAndInside)
{
    auto pxBox = Static(new VZ_BoxShape(VZ_Vector3(1, 1, 1)), VZ_Vector3(0, 0, 0));
    auto pxSphere = Sphere(0.5f, VZ_Vector3(1.25f, 0.2f, 0));
    m_xWorld.Dispatch({pxBox.get(), pxSphere.get()});
    ASSERT_NE(Only(), nullptr);
    // This refers into the world's stored contact, so it is read only before the contacts are
    // cleared.
    const VZ_ContactPoint& x = Only()->GetPoint(0);
    EXPECT_EQ(Only()->GetBodyA(), pxSphere.get());
    EXPECT_NEAR(x.m_fSeparation, -0.25f, 1e-6f);
    ExpectVectorNear(x.m_vNormal, VZ_Vector3(1, 0, 0));
    ExpectVectorNear(x.m_vLocalB, VZ_Vector3(1, 0.2f, 0));

    m_xWorld.ClearContacts();
    // The top face is 0.2 away and the radius 0.5, so leaving through it takes 0.7.
    pxSphere->SetPositionActual(VZ_Vector3(0, 0.8f, 0), 1);  // centre inside: out through the top
    m_xWorld.Dispatch({pxSphere.get(), pxBox.get()});
    ASSERT_NE(Only(), nullptr);
    EXPECT_NEAR(Only()->GetPoint(0).m_fSeparation, -0.7f, 1e-6f);
    ExpectVectorNear(Only()->GetPoint(0).m_vNormal, VZ_Vector3(0, 1, 0));

    m_xWorld.ClearContacts();
    // The overlap is 0.0001, whose square of 1e-8 is too small for the handler to report.
    pxSphere->SetPositionActual(VZ_Vector3(1.4999f, 0, 0), 1);  // overlap below the threshold
    m_xWorld.Dispatch({pxSphere.get(), pxBox.get()});
    EXPECT_TRUE(m_xWorld.GetContacts().empty());
}

// The box and the capsule both sit at the origin and overlap, so the empty contact list cannot be
// put down to distance.
TEST_F(HandlerTest, PairsWithoutAHandlerMakeNoRecord)
{
    MeshBody xMesh = MakeMeshBody(m_xWorld, GroundSquare(5.0f), false);
    auto pxTriangle = Static(new VZ_TriangleShape(kFloor.GetCorner(0), kFloor.GetCorner(1), kFloor.GetCorner(2)));
    auto pxBox = Static(new VZ_BoxShape(VZ_Vector3(1, 1, 1)));
    auto pxCapsule = Static(new VZ_CapsuleShape(1.0f, 0.5f));
    m_xWorld.Dispatch({xMesh.m_pxBody.get(), pxTriangle.get()});
    m_xWorld.Dispatch({pxCapsule.get(), pxBox.get()});
    m_xWorld.Dispatch({pxBox.get(), pxCapsule.get()});
    m_xWorld.Dispatch({pxBox.get(), pxBox.get()});
    EXPECT_TRUE(m_xWorld.GetContacts().empty());
}
}  // namespace
}  // namespace VZR
