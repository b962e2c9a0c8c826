/*
 * Checks the area cutting on a small uniform tree, first through CutNode alone and then through a
 * full write and read of a scratch file. The cutting tests compare triangle counts and summed plan
 * areas, which do not depend on how the cutter happens to split the pieces. The file test uses a
 * course box over the west half only, so it also shows which nodes are skipped.
 */
#include "features/VZ_AreaMeshBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_QTTestFixture.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMeshTestCourse.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
VZ_AreaPolygon Rectangle(VZ_Entity* pxOwner, float x0, float z0, float x1, float z1)
{
    VZ_AreaPolygon xArea;
    xArea.pxOwner = pxOwner;
    // Clockwise seen from above: winding 1.
    for (VZ_Vector3 p : {VZ_Vector3(x0, 0, z1), VZ_Vector3(x1, 0, z1), VZ_Vector3(x1, 0, z0), VZ_Vector3(x0, 0, z0)})
        xArea.xPolygon.AddVertex(p);
    return xArea;
}

// Sums the triangles' areas in the x-z plane; fabs makes the winding irrelevant. Corners (0,0),
// (4,0) and (0,3) give |4 * 3 - 0 * 0| / 2 = 6. Triangles that overlap count twice, so a wrong
// overlap shows up as too large a sum.
float Area(const VZ_OutlineTriangleSet& xSet)
{
    float f = 0.0f;
    for (const auto& t : xSet.m_xTriangles) {
        const VZ_Vector3 a = t.vertices[0].position, b = t.vertices[1].position, c = t.vertices[2].position;
        f += std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
    }
    return f;
}

// The tree spans -64 to 64 on both axes, and two splits make 4 by 4 leaves. The root is freed
// before the base class is torn down.
class AreaMeshTest : public QTTest::TreeTest {
protected:
    void SetUp() override
    {
        QTTest::TreeTest::SetUp();
        m_pxRoot = QTTest::MakeLeafRoot(64.0f);
        SplitUniform(m_pxRoot, 2);  // 32-metre leaves
    }
    void TearDown() override
    {
        Free(m_pxRoot);
        QTTest::TreeTest::TearDown();
    }
    VZ_QTNode* m_pxRoot = nullptr;
    TriMeshTest::Course m_xCourse;
    VZ_AABB m_xBox{VZ_Vector3(-64, 0, -64), VZ_Vector3(64, 0, 64)};
};
}  // namespace

// The fairway comes last and reaches beyond the node on every side, so the rough is dropped
// although it overlaps the node, and the uncut fan is used.
TEST_F(AreaMeshTest, ANodeCoveredByTheLastAreaGetsOneRecordOfItsWholeFan)
{
    VZ_Entity* pxRough = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    VZ_Entity* pxFairway = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    const std::vector<VZ_AreaPolygon> xAreas = {Rectangle(pxRough, -60, -60, 10, 10),
                                                Rectangle(pxFairway, -100, -100, 100, 100)};
    VZ_AreaMeshBuilder xBuilder(m_xCourse, m_xBox);
    std::vector<VZ_AreaPiece> xVisible;
    xBuilder.CutNode(*m_pxRoot->m_apxChildren[0], xAreas, xVisible);
    ASSERT_EQ(xVisible.size(), 1u);
    EXPECT_EQ(xVisible[0].pxOwner, pxFairway);
    EXPECT_EQ(xVisible[0].xTriangles.m_xTriangles.size(), 4u * 4u);  // four leaves, no finer neighbours
}

// All three areas overlap in one leaf, and the expected sums differ if the order or the hiding
// rule changes. Were the blend line to hide what lies below, the green would vanish and the rough
// would shrink to 1024 - 625 = 399.
TEST_F(AreaMeshTest, LaterAreasHideEarlierOnesAndBlendLinesHideNothing)
{
    VZ_Entity* pxRough = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    VZ_Entity* pxGreen = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    VZ_Entity* pxBlend = m_xCourse.AddLine(VZ_ENTITY_TYPE_BLEND_LINE, nullptr);
    const std::vector<VZ_AreaPolygon> xAreas = {Rectangle(pxRough, -64, -64, 64, 64), Rectangle(pxGreen, 5, 5, 20, 20),
                                                Rectangle(pxBlend, 0, 0, 25, 25)};
    VZ_AreaMeshBuilder xBuilder(m_xCourse, m_xBox);
    std::vector<VZ_AreaPiece> xVisible;
    xBuilder.CutNode(*m_pxRoot->m_apxChildren[1]->m_apxChildren[3], xAreas, xVisible);  // leaf 0..32
    float afArea[3] = {};
    for (const VZ_AreaPiece& xPiece : xVisible) {
        // Any owner other than the rough or the green lands in the third slot, so a stray piece
        // would upset the blend line's sum.
        const int i = xPiece.pxOwner == pxRough ? 0 : (xPiece.pxOwner == pxGreen ? 1 : 2);
        afArea[i] += Area(xPiece.xTriangles);
    }
    EXPECT_NEAR(afArea[1], 15.0f * 15.0f, 0.01f);
    EXPECT_NEAR(afArea[0], 32.0f * 32.0f - 15.0f * 15.0f, 0.05f);
    EXPECT_NEAR(afArea[2], 25.0f * 25.0f, 0.05f);  // over both, hiding neither
}

// The mesh size equals the leaf width, so each of the 16 leaves is a candidate for one record.
TEST_F(AreaMeshTest, MeshesAreWrittenAndAttachedBackInTreeOrder)
{
    VZ_Entity* pxRough = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    VZ_Entity* pxGreen = m_xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &m_xCourse.AddTemplate());
    const std::vector<VZ_AreaPolygon> xAreas = {Rectangle(pxRough, -64, -64, 64, 64),
                                                Rectangle(pxGreen, -10, -12, 14, 9)};
    // Only the west half is in the course: the east nodes get no mesh.
    VZ_AreaMeshBuilder xBuilder(m_xCourse, VZ_AABB(VZ_Vector3(-64, 0, -64), VZ_Vector3(-1, 0, 64)));
    const auto xPath = FileTest::ScratchPath("areamesh");
    VZ_FileStream xWrite;
    ASSERT_TRUE(xWrite.OpenWrite(Platform::ToUtf16(xPath.string()).c_str()));
    int iWritten = 0;
    ASSERT_TRUE(xBuilder.BuildNodeMesh(*m_pxRoot, xAreas, 32.0f, nullptr, 16, iWritten, xWrite));
    ASSERT_TRUE(xWrite.Close());
    // The east leaves begin at x = 0, beyond the box's edge at -1, which leaves the 8 western
    // ones.
    EXPECT_EQ(iWritten, 8);
    const auto xBytes = FileTest::ReadBytes(xPath);
    VZ_FileStream xRead;
    ASSERT_TRUE(xRead.OpenRead(Platform::ToUtf16(xPath.string()).c_str()));
    VZ_TriMesh_SaveData xRecord;
    ASSERT_TRUE(xRecord.Read(&xRead));
    // The first header has already been read above, so its size is taken off before the walk
    // starts.
    DWORD uLeft = static_cast<DWORD>(xBytes.size()) - VZ_TriMesh_SaveData::kSize;
    int iRemaining = iWritten;
    ASSERT_TRUE(xBuilder.ReadNodeMeshes(*m_pxRoot, xRead, iRemaining, xRecord, uLeft, nullptr));
    xRead.Close();
    std::remove(xPath.c_str());
    EXPECT_EQ(iRemaining, 0);
    // Nothing left over means the reader consumed exactly the bytes the writer produced.
    EXPECT_EQ(uLeft, 0u);
    std::vector<VZ_QTNode*> xNodes;
    m_pxRoot->CollectMeshNodes(xNodes, 32.0f);
    ASSERT_EQ(xNodes.size(), 8u);
    for (VZ_QTNode* pxNode : xNodes) {
        EXPECT_LT(pxNode->Corner(VZ_QT_SW).x, 0.0f);
        EXPECT_FALSE(pxNode->m_pxTriMesh->GetGeometry().m_xSurfaces.empty());
    }
    EXPECT_EQ(m_pxRoot->FindMeshNode(-5, -5), m_pxRoot->FindLeaf(-5, -5));
    // This point lies inside the green, but its node is outside the course box and so has no mesh.
    EXPECT_EQ(m_pxRoot->FindMeshNode(5, 5), nullptr);
    m_pxRoot->FreeTriMeshes();
    xNodes.clear();
    m_pxRoot->CollectMeshNodes(xNodes, 32.0f);
    EXPECT_TRUE(xNodes.empty());
}
}  // namespace VZR
