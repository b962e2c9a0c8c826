#include "editor/dxf/VZ_DXF_TerrainImport.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_TerrainSection.h"

using namespace VZR;

namespace {

VZ_Vector3 OnPlane(float x, float z)
{
    return VZ_Vector3(x, 3.0f + 0.5f * x + 0.25f * z, z);
}

VZ_AABB BoxXZ(float fMinX, float fMinZ, float fMaxX, float fMaxZ)
{
    return VZ_AABB(VZ_Vector3(fMinX, 0, fMinZ), VZ_Vector3(fMaxX, 0, fMaxZ));
}

}  // namespace

TEST(DXFTerrainImportTest, RefinementSizeFollowsTheSmallerOfCourseAndMesh)
{
    struct Case {
        VZ_AABB xCourse, xMesh;
        float fSize;
    } cases[] = {
        {BoxXZ(0, 0, 8000, 6000), BoxXZ(0, 0, 4000, 3000), 3.75f},  // the mesh's diagonal, 5000 m
        {BoxXZ(0, 0, 4000, 3000), BoxXZ(0, 0, 8000, 6000), 3.75f},  // the course's
        {BoxXZ(0, 0, 4000, 3000), BoxXZ(10, 10, 4010, 3010), 3.75f},
        {BoxXZ(0, 0, 2000, 2000), BoxXZ(0, 0, 100, 100), 1.0f},  // never below a metre
        {BoxXZ(0, 0, 4000, 3000), VZ_AABB(), 3.75f},             // an empty mesh box counts for nothing
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DXFTerrainRefinementSize(c.xCourse, c.xMesh), c.fSize);
}

// A sloped triangle of a drawing, placed 20 m east and 30 m south: the ground under it takes
// its heights, the ground where the drawing has it (unplaced) and beside the triangle keeps its
// own.
TEST(DXFTerrainImportTest, PlacedTriangleGivesItsHeightsAndTheRestOfTheBoxKeepsItsOwn)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(64.0f, 2.0f);
    {
        VZ_DXF_FaceMesh mesh;
        mesh.AddTriangles({OnPlane(0, 0), OnPlane(10, 0), OnPlane(10, 10)});  // the half below x = z
        ASSERT_EQ(mesh.GetTriangleCount(), 1u);
        const VZ_AABB xCourse = BoxXZ(-64, -64, 64, 64);
        ASSERT_TRUE(ImportDXFTerrainHeights(*pxRoot, xCourse, mesh, 20.0f, -30.0f));

        EXPECT_NEAR(pxRoot->GetHeight(28.0f, -28.0f), 3.0f + 0.5f * 8 + 0.25f * 2, 1e-4f);
        EXPECT_NEAR(pxRoot->GetHeight(29.0f, -29.5f), 3.0f + 0.5f * 9 + 0.25f * 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(pxRoot->GetHeight(22.0f, -22.0f), 2.0f);  // in the box, beside the triangle
        EXPECT_FLOAT_EQ(pxRoot->GetHeight(8.0f, 2.0f), 2.0f);     // where the unplaced drawing lies
        EXPECT_FLOAT_EQ(pxRoot->GetHeight(-40.0f, 40.0f), 2.0f);
        // The triangle's edge across the leaves is kept by leaves of a metre or two; what is
        // plane on both sides merges back.
        EXPECT_LE(pxRoot->FindLeaf(25.0f, -25.5f)->GetWidth(), 2.0f);
        EXPECT_GE(pxRoot->FindLeaf(-40.0f, 40.0f)->GetWidth(), 16.0f);
        EXPECT_EQ(QTTest::CheckTree(pxRoot), "");
    }
    VZ_TerrainSection::FreeTree(pxRoot);
}
