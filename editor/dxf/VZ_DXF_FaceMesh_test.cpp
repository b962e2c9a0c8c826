#include "editor/dxf/VZ_DXF_FaceMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/dxf/VZ_DXF_TestSupport.h"

using namespace VZR;
using namespace VZR::DXFTest;

namespace {

// The plane y = 3 + 0.5 x + 0.25 z over the square [0, 10] x [0, 10], in two triangles, the
// second written clockwise.
std::vector<VZ_Vector3> SlopedSquare()
{
    auto h = [](float x, float z) { return VZ_Vector3(x, 3.0f + 0.5f * x + 0.25f * z, z); };
    return {h(0, 0), h(10, 0), h(10, 10), h(0, 0), h(0, 10), h(10, 10)};
}

}  // namespace

TEST(DXFFaceMeshTest, HeightsOnASmallMeshWithAndWithoutTheQuadtree)
{
    VZ_DXF_FaceMesh mesh;
    mesh.AddTriangles(SlopedSquare());
    ASSERT_EQ(mesh.GetTriangleCount(), 2u);
    EXPECT_EQ(mesh.GetBox().m_vMin, VZ_Vector3(0, 3, 0));
    EXPECT_EQ(mesh.GetBox().m_vMax, VZ_Vector3(10, 10.5f, 10));
    const float points[][2] = {{1, 1}, {9, 2}, {2, 9}, {5, 5}, {0, 0}, {10, 10}, {0, 10}, {7.5f, 0.1f}};
    for (bool tree : {false, true}) {
        if (tree) mesh.BuildQuadTree();
        for (const auto& p : points)
            EXPECT_NEAR(mesh.GetHeight(p[0], p[1]), 3.0f + 0.5f * p[0] + 0.25f * p[1], 1e-4f) << p[0] << "," << p[1];
        EXPECT_EQ(mesh.GetHeight(-0.1f, 5.0f), 0.0f);
        EXPECT_EQ(mesh.GetHeight(5.0f, 10.5f), 0.0f);
    }
    mesh.FreeQuadTree();
    EXPECT_FALSE(mesh.HasQuadTree());
    mesh.FreeQuadTree();  // twice is harmless
}

TEST(DXFFaceMeshTest, SharedEdgeHolesAndVerticalFaces)
{
    VZ_DXF_FaceMesh mesh;
    // Two triangles meeting along x = 5 at different heights (a step), a vertical face, and a
    // hole: nothing covers x in (20, 30).
    mesh.AddTriangles({{0, 1, 0},
                       {5, 1, 10},
                       {5, 1, 0},  // height 1, lower index
                       {5, 2, 0},
                       {5, 2, 10},
                       {10, 2, 0},  // height 2
                       {12, 0, 0},
                       {12, 5, 0},
                       {14, 0, 0},  // vertical (z constant): dropped by the
                                    // height test, not by the mesh
                       {30, 4, 0},
                       {40, 4, 0},
                       {30, 4, 10}});
    ASSERT_EQ(mesh.GetTriangleCount(), 4u);
    mesh.BuildQuadTree();
    EXPECT_FLOAT_EQ(mesh.GetHeight(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetHeight(6.0f, 1.0f), 2.0f);
    EXPECT_EQ(mesh.GetHeight(13.0f, 0.0f), 0.0f);
    EXPECT_EQ(mesh.GetHeight(25.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(mesh.GetHeight(31.0f, 1.0f), 4.0f);
}

TEST(DXFFaceMeshTest, TriplesDegenerateAndEmptyMeshes)
{
    VZ_DXF_FaceMesh mesh;
    // Seven points: two triangles, the seventh dropped; a triangle with a 0.5 mm edge dropped.
    mesh.AddTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0.0005f, 0, 0}, {0, 0, 1}, {9, 9, 9}});
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    // Every kept triangle runs counter-clockwise in (x, z).
    const std::vector<VZ_Vector3>& t = mesh.GetTriangles();
    EXPECT_GE((t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[1].z - t[0].z) * (t[2].x - t[0].x), 0.0f);

    VZ_DXF_FaceMesh empty;
    empty.AddTriangles({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(empty.GetTriangleCount(), 0u);
    EXPECT_TRUE(empty.GetBox().IsEmptyX());
    empty.BuildQuadTree();
    EXPECT_EQ(empty.GetHeight(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(empty.FindLeaf(0.0f, 0.0f), nullptr);
}

TEST(DXFFaceMeshTest, QuadtreeLeavesAndTheirTriangles)
{
    VZ_DXF_FaceMesh mesh;
    mesh.AddTriangles(SlopedSquare());
    // A small triangle whose box touches the leaf [0, 10/128] only along x = 10/128.
    const float leaf = 10.0f / 128.0f;
    mesh.AddTriangles({{leaf, 0, 5}, {leaf + 0.01f, 0, 5.02f}, {leaf + 0.02f, 0, 5}});
    mesh.BuildQuadTree();
    const VZ_DXF_QuadNode* root = mesh.FindLeaf(5.0f, 5.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_NEAR(root->m_xBox.m_vMax.x - root->m_xBox.m_vMin.x, leaf, 1e-5f);
    // On the centre lines: x = 5 goes to the lower-x side, z = 5 to the upper-z side.
    EXPECT_LE(root->m_xBox.m_vMax.x, 5.0f);
    EXPECT_GE(root->m_xBox.m_vMin.z, 5.0f);
    // The leaf left of x = 10/128 at z = 5 lists the touching triangle (index 2).
    const VZ_DXF_QuadNode* left = mesh.FindLeaf(leaf * 0.5f, 5.01f);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(std::find(left->m_xTriangles.begin(), left->m_xTriangles.end(), 2u), left->m_xTriangles.end());
    EXPECT_TRUE(std::is_sorted(left->m_xTriangles.begin(), left->m_xTriangles.end()));
    EXPECT_EQ(mesh.FindLeaf(11.0f, 5.0f), nullptr);
}

TEST(DXFFaceMeshTest, PlaneHeight)
{
    const VZ_Vector3 corner(1, 2, 3);
    // The same plane with the normal up or down.
    EXPECT_FLOAT_EQ(TrianglePlaneHeight(1, 3, corner, {0, 1, 0}), 2.0f);
    EXPECT_FLOAT_EQ(TrianglePlaneHeight(2, 3, corner, {-0.5f, 1, 0}), 2.5f);
    EXPECT_FLOAT_EQ(TrianglePlaneHeight(2, 3, corner, {0.5f, -1, 0}), 2.5f);
}

namespace {
class DXFFaceStreamTest : public DrawingFileTest {};
}  // namespace

TEST_F(DXFFaceStreamTest, QuadsBecomeTwoTrianglesAndScaleGrowsTheMesh)
{
    DrawingWriter w;
    w.Layers({"GROUND", "EMPTY"}).BeginSection("ENTITIES");
    const double a[3] = {0, 0, 1}, b[3] = {10, 0, 1}, c[3] = {10, 10, 3}, d[3] = {0, 10, 3};
    w.Face("GROUND", a, b, c);
    w.Face("GROUND", a, b, c, d);  // a four-cornered face between triangles
    const double e[3] = {20, 0, 5}, f[3] = {30, 0, 5}, g[3] = {30, 10, 5};
    w.Face("GROUND", e, f, g);
    auto document = Import(w.EndSection().EndOfFile().Text());
    const VZ_DXF_Layer* ground = Layer(*document, "GROUND");
    ASSERT_TRUE(ground->m_bHeightLayer);
    EXPECT_EQ(document->CountFaceVertices(*ground), 12u);
    ASSERT_TRUE(ground->HasFaceMesh());
    const VZ_DXF_FaceMesh& mesh = *ground->m_pFaceMesh;
    EXPECT_EQ(mesh.GetTriangleCount(), 4u);
    // The triangle after the quad keeps its own corners.
    EXPECT_FLOAT_EQ(mesh.GetHeight(28.0f, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(mesh.GetHeight(1.0f, 9.0f), 3.0f - 0.2f);  // from the quad's second half

    document->m_fScale = 2.0f;
    std::unique_ptr<VZ_DXF_FaceMesh> twice = document->BuildFaceMesh(*ground);
    ASSERT_TRUE(twice);
    const VZ_AABB& one = mesh.GetBox();
    const VZ_AABB& two = twice->GetBox();
    EXPECT_FLOAT_EQ(two.m_vMax.x - two.m_vMin.x, 2.0f * (one.m_vMax.x - one.m_vMin.x));
    EXPECT_FLOAT_EQ(two.m_vMax.y - two.m_vMin.y, 2.0f * (one.m_vMax.y - one.m_vMin.y));
    EXPECT_FLOAT_EQ(two.m_vMax.z - two.m_vMin.z, 2.0f * (one.m_vMax.z - one.m_vMin.z));
    // A layer without faces has no mesh.
    EXPECT_EQ(document->BuildFaceMesh(*Layer(*document, "EMPTY")), nullptr);
}
