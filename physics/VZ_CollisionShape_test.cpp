/*
 * Checks bounds, support points and inverse inertia against values that can be worked out by hand,
 * then the triangle tree of the mesh shape, then the collision mesh and the ray test. QueryAll
 * gathers the triangle indices that the tree's box query reports, and the tests compare them with
 * a fixed list or a brute-force scan. Each mesh is declared before the shape built from its
 * address, so it is destroyed after that shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/VZ_Maths.h"
#include "foundation/VZ_MathsTestSupport.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_CapsuleShape.h"
#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_TriMeshShape.h"
#include "physics/VZ_TriangleShape.h"

namespace VZR {
namespace {
using namespace MathsTest;
using namespace PhysicsTest;

TEST(CollisionShapeTest, SphereBoundsIgnoreTheOrientation)
{
    VZ_SphereShape xSphere(0.5f);
    EXPECT_EQ(xSphere.GetType(), VZ_SHAPE_SPHERE);
    VZ_Matrix xTurn;
    VZ_Matrix::RotationYawPitchRoll(xTurn, 0.3f, 0.2f, 0.1f);
    VZ_Vector3 vMin, vMax;
    xSphere.GetWorldBounds(VZ_Vector3(1, 2, 3), xTurn, vMin, vMax);
    EXPECT_EQ(vMin, VZ_Vector3(0.5f, 1.5f, 2.5f));
    EXPECT_EQ(vMax, VZ_Vector3(1.5f, 2.5f, 3.5f));
    VZ_Matrix xInertia;
    xSphere.GetInverseInertia(2.0f, xInertia);
    // With mass 2 and radius 0.5 the moment is 0.4 * 2 * 0.25 = 0.2, so the inverse is 5.
    EXPECT_FLOAT_EQ(xInertia.m[0][0], 1.0f / (0.4f * 2.0f * 0.25f));
    EXPECT_EQ(xInertia.m[3][3], 1.0f);
    EXPECT_EQ(xInertia.m[0][1], 0.0f);
}

TEST(CollisionShapeTest, CapsuleBoundsFollowItsAxis)
{
    // The length 2 is the distance between the end points and leaves out the caps: half of it plus
    // the radius gives the reach of 1.5 along y.
    VZ_CapsuleShape xCapsule(2.0f, 0.5f);
    VZ_Vector3 vMin, vMax;
    xCapsule.GetWorldBounds(VZ_Vector3(0, 0, 0), Identity(), vMin, vMax);
    ExpectVectorNear(vMin, VZ_Vector3(-0.5f, -1.5f, -0.5f));
    ExpectVectorNear(vMax, VZ_Vector3(0.5f, 1.5f, 0.5f));
    VZ_Matrix xTurn;
    // A quarter turn about z lays the axis along x, so the reaches of 1.5 and 0.5 change places.
    VZ_Matrix::RotationZ(xTurn, VZ_HALF_PI);
    xCapsule.GetWorldBounds(VZ_Vector3(0, 0, 0), xTurn, vMin, vMax);
    ExpectVectorNear(vMin, VZ_Vector3(-1.5f, -0.5f, -0.5f));
    ExpectVectorNear(vMax, VZ_Vector3(1.5f, 0.5f, 0.5f));
    VZ_Vector3 vSecond, vFirst;
    // The +y end is returned before the -y end, the order callers must keep to.
    xCapsule.GetEndPoints(VZ_Vector3(0, 0, 0), Identity(), vSecond, vFirst);
    EXPECT_EQ(vSecond, VZ_Vector3(0, 1, 0));
    EXPECT_EQ(vFirst, VZ_Vector3(0, -1, 0));
}

TEST(CollisionShapeTest, SupportPointsBreakTiesTowardsTheStatedCorner)
{
    VZ_CapsuleShape xCapsule(2.0f, 0.5f);
    // A zero direction ties everywhere and still has to give a definite point: the +y end, with
    // the radius laid along +x.
    EXPECT_EQ(xCapsule.GetSupport(VZ_Vector3(0, 0, 0)), VZ_Vector3(0.5f, 1.0f, 0.0f));
    EXPECT_EQ(xCapsule.GetSupport(VZ_Vector3(1, 0, 0)), VZ_Vector3(0.5f, 1.0f, 0.0f));
    // The direction need not be of unit length: the -3 still adds just one radius beyond the end
    // at -1.
    EXPECT_EQ(xCapsule.GetSupport(VZ_Vector3(0, -3, 0)), VZ_Vector3(0.0f, -1.5f, 0.0f));
    VZ_TriangleShape xTriangle(VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 1));
    // All three corners have dot product 0 here, so the first one wins.
    EXPECT_EQ(xTriangle.GetSupport(VZ_Vector3(0, 1, 0)), VZ_Vector3(0, 0, 0));
    // Corners 1 and 2 tie at 1, and the lower index is kept. In the next case the products are 0,
    // -1 and 2, so corner 2 wins outright.
    EXPECT_EQ(xTriangle.GetSupport(VZ_Vector3(1, 0, 1)), VZ_Vector3(1, 0, 0));
    EXPECT_EQ(xTriangle.GetSupport(VZ_Vector3(-1, 0, 2)), VZ_Vector3(0, 0, 1));
    EXPECT_EQ(xTriangle.GetLocalMin(), VZ_Vector3(0, 0, 0));
    EXPECT_EQ(xTriangle.GetLocalMax(), VZ_Vector3(1, 0, 1));
}

TEST(CollisionShapeTest, CapsuleInertiaUsesTheStatedMoments)
{
    VZ_CapsuleShape xCapsule(1.0f, 0.5f);
    VZ_Matrix x;
    // The expected inverses correspond to moments of 3 across the axis and 2 about it for a mass
    // of 12.
    xCapsule.GetInverseInertia(12.0f, x);
    EXPECT_FLOAT_EQ(x.m[0][0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(x.m[1][1], 0.5f);
    EXPECT_FLOAT_EQ(x.m[2][2], 1.0f / 3.0f);
}

TEST(CollisionShapeTest, BoxSupportAndBounds)
{
    VZ_BoxShape xBox(VZ_Vector3(1, 2, 3));
    // The zero components of the direction resolve to the positive side, hence x = 1 and z = 3.
    EXPECT_EQ(xBox.GetSupport(VZ_Vector3(0, -1, 0)), VZ_Vector3(1, -2, 3));
    VZ_Vector3 vMin, vMax;
    xBox.GetWorldBounds(VZ_Vector3(10, 0, 0), Identity(), vMin, vMax);
    EXPECT_EQ(vMin, VZ_Vector3(9, -2, -3));
    EXPECT_EQ(vMax, VZ_Vector3(11, 2, 3));
}

// The indices come back in the order the tree visits them, so a caller expecting more than one
// should sort before comparing.
std::vector<int> QueryAll(const VZ_TriMeshShape& xShape, const VZ_Vector3& vMin, const VZ_Vector3& vMax)
{
    std::vector<int> aiFound;
    // The lambda captures nothing, so that it converts to a plain function pointer; the vector
    // reaches it through the user pointer instead.
    xShape.QueryBox(
        vMin, vMax, [](int i, void* p) { static_cast<std::vector<int>*>(p)->push_back(i); }, &aiFound);
    return aiFound;
}

TEST(CollisionShapeTest, TriangleTreeOfOneTriangleIsOneLeaf)
{
    VZ_CollisionMesh xMesh(1, 1.0f);
    xMesh.AddTri({{VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 1)}});
    VZ_TriMeshShape xShape(&xMesh);
    ASSERT_EQ(xShape.GetNodes().size(), 1u);
    // A left child of -1 marks a leaf.
    EXPECT_EQ(xShape.GetNodes()[0].m_iLeft, -1);
    EXPECT_EQ(xShape.GetLocalMax(), VZ_Vector3(1, 0, 1));
    EXPECT_EQ(QueryAll(xShape, VZ_Vector3(1, 0, 1), VZ_Vector3(2, 1, 2)), std::vector<int>{0});  // touching
    EXPECT_TRUE(QueryAll(xShape, VZ_Vector3(1.01f, 0, 0), VZ_Vector3(2, 1, 2)).empty());
}

TEST(CollisionShapeTest, TriangleTreeSplitsEqualCentroidsInHalves)
{
    // Two triangles with one centroid: the partition moves none, so each child takes one.
    VZ_CollisionMesh xSame(2, 1.0f);
    xSame.AddTri({{VZ_Vector3(0, 0, 0), VZ_Vector3(3, 0, 0), VZ_Vector3(0, 0, 3)}});
    // The same three corners in reverse winding give a second, distinct triangle with exactly the
    // same centroid.
    xSame.AddTri({{VZ_Vector3(0, 0, 3), VZ_Vector3(3, 0, 0), VZ_Vector3(0, 0, 0)}});
    VZ_TriMeshShape xShape(&xSame);
    // The root and its two leaves make three nodes; a split that left one side empty would not
    // give each child a count of 1.
    ASSERT_EQ(xShape.GetNodes().size(), 3u);
    EXPECT_EQ(xShape.GetNodesUsed(), 3);
    EXPECT_EQ(xShape.GetNodes()[1].m_iCount, 1);
    EXPECT_EQ(xShape.GetNodes()[2].m_iCount, 1);
}

TEST(CollisionShapeTest, TriangleTreeFindsExactlyTheTrianglesNearABox)
{
    // A 20 x 20 grid of ground squares (800 triangles).
    VZ_CollisionMesh xMesh(800, 1.0f);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const float x = static_cast<float>(i), z = static_cast<float>(j);
            xMesh.AddTri({{VZ_Vector3(x, 0, z), VZ_Vector3(x, 0, z + 1), VZ_Vector3(x + 1, 0, z + 1)}});
            xMesh.AddTri({{VZ_Vector3(x, 0, z), VZ_Vector3(x + 1, 0, z + 1), VZ_Vector3(x + 1, 0, z)}});
        }
    VZ_TriMeshShape xShape(&xMesh);
    // With one triangle in each leaf, a binary tree over n triangles has n leaves and n - 1 inner
    // nodes, here 1599.
    EXPECT_EQ(xShape.GetNodesUsed(), 2 * 800 - 1);
    // The box reaches squares 5 and 6 on both axes, which is four squares or eight triangles,
    // since each triangle's own box covers its whole square.
    const VZ_Vector3 vMin(5.5f, -1, 5.5f), vMax(6.5f, 1, 6.5f);
    std::vector<int> aiFound = QueryAll(xShape, vMin, vMax);
    std::vector<int> aiExpected;
    // The scan tests every triangle's box directly, so the expected list does not depend on the
    // tree, and it comes out in ascending order.
    for (int i = 0; i < xMesh.GetCount(); ++i) {
        VZ_AABB xBox;
        for (const VZ_Vector3& v : xMesh.GetTriangle(i).m_avCorner) xBox.AddPoint(v);
        if (AABBsOverlap(xBox.m_vMin, xBox.m_vMax, vMin, vMax)) aiExpected.push_back(i);
    }
    std::sort(aiFound.begin(), aiFound.end());
    EXPECT_EQ(aiFound, aiExpected);

    VZ_Vector3 vWorldMin, vWorldMax;
    VZ_Matrix xTurn;
    // With row vectors this quarter turn sends +x to -z and +z to +x, so the grid from 0 to 20
    // ends up at negative z.
    VZ_Matrix::RotationY(xTurn, VZ_HALF_PI);
    xShape.GetWorldBounds(VZ_Vector3(0, 0, 0), xTurn, vWorldMin, vWorldMax);
    ExpectVectorNear(vWorldMin, VZ_Vector3(0, 0, -20), 1e-4f);
    ExpectVectorNear(vWorldMax, VZ_Vector3(20, 0, 0), 1e-4f);
}

TEST(CollisionShapeTest, EmptyMeshBuildsNoTree)
{
    VZ_CollisionMesh xMesh(0, 1.0f);
    VZ_TriMeshShape xShape(&xMesh);
    EXPECT_TRUE(xShape.GetNodes().empty());
    // A query on a shape without nodes must return quietly, even for a box that would take in
    // everything.
    EXPECT_TRUE(QueryAll(xShape, VZ_Vector3(-1e9f, -1e9f, -1e9f), VZ_Vector3(1e9f, 1e9f, 1e9f)).empty());
}

TEST(CollisionMeshTest, DegenerateTrianglesAreRejected)
{
    VZ_CollisionMesh xMesh(4, 2.0f);
    // Two equal corners are enough for rejection, and a rejected triangle must leave both the
    // count and the bounds untouched.
    EXPECT_FALSE(xMesh.AddTri({{VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0)}}));
    EXPECT_EQ(xMesh.GetCount(), 0);
    EXPECT_TRUE(xMesh.GetBounds().IsEmptyX());
    // Three distinct corners on one line are accepted, so code that uses the mesh can meet
    // triangles of zero area.
    EXPECT_TRUE(xMesh.AddTri({{VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(2, 0, 0)}}));  // needle
    // Corners are stored already multiplied by the mesh's scale of 2, so x = 2 becomes 4.
    EXPECT_EQ(xMesh.GetTriangle(0).m_avCorner[2], VZ_Vector3(4, 0, 0));
    EXPECT_EQ(xMesh.GetBounds().m_vMax, VZ_Vector3(4, 0, 0));
    VZ_CollisionMesh xFlat(1, 0.0f);
    // A scale of 0 brings all the corners together, so even a sound triangle is rejected.
    EXPECT_FALSE(xFlat.AddTri({{VZ_Vector3(0, 0, 0), VZ_Vector3(1, 0, 0), VZ_Vector3(0, 0, 1)}}));
}

TEST(CollisionMeshTest, RayHitsTheNearestTriangleInFront)
{
    float fNearest = 0.0f;
    // With a null list the distance stays at its starting 0, whereas the empty list below sets it
    // to 1e30.
    EXPECT_EQ(RayHitTriangles(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), nullptr, VZ_Vector3(1, 1, 1), &fNearest), 0);
    EXPECT_EQ(fNearest, 0.0f);
    std::vector<VZ_CollisionTriangle> axTriangles;
    EXPECT_EQ(RayHitTriangles(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), &axTriangles, VZ_Vector3(1, 1, 1), &fNearest),
              0);
    EXPECT_EQ(fNearest, 1e30f);
    const auto Plate = [](float y) {
        return VZ_CollisionTriangle{{VZ_Vector3(-1, y, -1), VZ_Vector3(-1, y, 1), VZ_Vector3(1, y, 0)}};
    };
    // The farther plate is listed first, so stopping at the first hit would give 2 instead of 1.
    // Both plates lie on the ray, yet the result is 1: it is a flag and not a count.
    axTriangles = {Plate(2.0f), Plate(1.0f)};
    EXPECT_EQ(RayHitTriangles(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), &axTriangles, VZ_Vector3(1, 1, 1), &fNearest),
              1);
    EXPECT_FLOAT_EQ(fNearest, 1.0f);
    // Scaled per axis: y doubled puts the plates at 2 and 4.
    RayHitTriangles(VZ_Vector3(0, 0, 0), VZ_Vector3(0, 1, 0), &axTriangles, VZ_Vector3(1, 2, 1), &fNearest);
    EXPECT_FLOAT_EQ(fNearest, 2.0f);
    // From beyond every plate, pointing away.
    EXPECT_EQ(RayHitTriangles(VZ_Vector3(0, 5, 0), VZ_Vector3(0, 1, 0), &axTriangles, VZ_Vector3(1, 1, 1), &fNearest),
              0);
}
}  // namespace
}  // namespace VZR
