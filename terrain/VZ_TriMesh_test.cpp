/*
 * Builds small triangle meshes, saves them and reads them back, checking both the welded result in
 * memory and the exact bytes on disk. A test adds triangles, then calls Build, and only after that
 * looks at final vertices and groups or writes the mesh. RoundTrip saves a built mesh and passes
 * its bytes to ReadBytes, which some tests also call directly with bytes they have altered.
 * Reading fills a mesh's geometry by itself, while a built mesh needs MakeGeometry before the two
 * can be compared. Each test makes its own leaf root and course, and frees the root at its end.
 */
#include "terrain/VZ_TriMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_QTTestFixture.h"
#include "terrain/VZ_TriMeshTestCourse.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
using TriMeshTest::Course;

// The height comes last and defaults to 0, so a corner on flat ground needs only its x and z: C(5,
// 0) is the point (5, 0, 0).
VZ_TriMeshCorner C(float x, float z, float y = 0.0f)
{
    return {{x, y, z}, {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f};
}

// Unlike in C, the third and fourth arguments are texture coordinates and not a height, which is
// fixed at 0 here.
VZ_TriMeshCorner CUV(float x, float z, float u, float v)
{
    return {{x, 0.0f, z}, {0.0f, 1.0f, 0.0f}, u, v};
}

// A zig-zag strip of n vertices (n - 2 triangles) inside a 1024-metre node, its points 2 cm
// apart (beyond the snapping distance).
void AddStrip(VZ_TriMesh& xMesh, int n, VZ_Entity* pxLine)
{
    // Integer division gives two successive points the same x, and the remainder moves z between
    // two rows: points 0 to 3 are (-500, -500), (-500, -499.5), (-499.98, -500) and (-499.98,
    // -499.5). The longest strip used, 65536 points, ends near x = 155.3, still inside the node.
    auto P = [](int i) { return C(-500.0f + (i / 2) * 0.02f, -500.0f + (i % 2) * 0.5f); };
    // Each triangle after the first repeats two points of the one before, so n distinct vertices
    // remain only once Build has welded the repeats. An n below 3 adds nothing.
    for (int i = 0; i + 2 < n; ++i) xMesh.AddTriangle(P(i), P(i + 1), P(i + 2), pxLine);
}

// Whether any triangle of the groups has an edge from a to b (either way).
bool HasEdge(const VZ_TriMesh& xMesh, const VZ_Vector3& a, const VZ_Vector3& b)
{
    // Positions are compared exactly and not by index, so an edge is found even if several
    // vertices share a position. Blend and overlay batches are not searched.
    const auto& xVertices = xMesh.GetFinalVertices();
    for (const auto& xGroup : xMesh.GetSurfaceGroups()) {
        for (size_t t = 0; t + 2 < xGroup.xIndices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                const VZ_Vector3& p = xVertices[xGroup.xIndices[t + k]].position;
                // The remainder closes the triangle: for k = 2 the edge runs from the third corner
                // back to the first.
                const VZ_Vector3& q = xVertices[xGroup.xIndices[t + (k + 1) % 3]].position;
                if ((p == a && q == b) || (p == b && q == a)) return true;
            }
        }
    }
    return false;
}

// Relies on three indices per triangle; a group holding fewer than three adds 0.
size_t TriangleCount(const std::vector<VZ_TriMesh::Group>& xGroups)
{
    size_t n = 0;
    for (const auto& xGroup : xGroups) n += xGroup.xIndices.size() / 3;
    return n;
}

// Keeps writing and reading apart, so that a test can take the bytes of a good mesh, damage them
// and read them again without another write.
class TriMeshFixture : public QTTest::TreeTest {
protected:
    // Writes the mesh of the node, then reads it back into a new mesh with at most uLimit bytes.
    bool RoundTrip(const VZ_TriMesh& xMesh, const VZ_QTNode& xNode, Course& xCourse, VZ_TriMesh& xOut,
                   std::vector<BYTE>* pxBytes = nullptr)
    {
        const auto xPath = FileTest::ScratchPath("trimesh");
        VZ_FileStream xWrite;
        // These checks are EXPECT and not ASSERT because a failing ASSERT returns without a value,
        // which does not compile in a function returning bool.
        EXPECT_TRUE(xWrite.OpenWrite(Platform::ToUtf16(xPath.string()).c_str()));
        EXPECT_TRUE(xMesh.Write(xWrite, xNode, xCourse));
        // The stream is closed before the file is opened again by its path, so the bytes fetched
        // below are those of the finished file.
        EXPECT_TRUE(xWrite.Close());
        std::vector<BYTE> xBytes = FileTest::ReadBytes(xPath);
        // Copied before the read, so the caller has the bytes even when reading them back fails.
        if (pxBytes) *pxBytes = xBytes;
        const bool bOk = ReadBytes(xBytes, xCourse, xOut);
        std::remove(xPath.c_str());
        return bOk;
    }
    static bool ReadBytes(const std::vector<BYTE>& xBytes, Course& xCourse, VZ_TriMesh& xOut)
    {
        // RoundTrip's own file still exists while this runs, hence the second name.
        const auto xPath = FileTest::ScratchPath("trimesh_read");
        FileTest::WriteBytes(xPath, xBytes);
        VZ_FileStream xRead;
        bool bOk = false;
        if (xRead.OpenRead(Platform::ToUtf16(xPath.string()).c_str())) {
            VZ_TriMesh_SaveData xRecord;
            // What follows the record is the limit given to the mesh reader. The subtraction is
            // unsigned, so xBytes must hold at least the 60 bytes of the record.
            DWORD uLeft = static_cast<DWORD>(xBytes.size()) - VZ_TriMesh_SaveData::kSize;
            // The record comes first in the file and its counts tell the mesh reader what follows,
            // so the mesh is tried only if the record was read.
            bOk = xRecord.Read(&xRead) && xOut.Read(xRead, xRecord, xCourse, uLeft);
            // A successful read must have used up the whole section; leftover bytes would mean
            // that writer and reader disagree on the layout. After a refusal the remainder does
            // not matter.
            EXPECT_TRUE(!bOk || uLeft == 0);
            xRead.Close();
        }
        std::remove(xPath.c_str());
        return bOk;
    }
};
}  // namespace

// Takes vertex counts on both sides of each change of index width. The width follows the count and
// not the largest index: 256 vertices need no index above 255, yet are stored with two bytes each.
TEST_F(TriMeshFixture, IndexWidthFollowsVertexCount)
{
    struct Case {
        int iVertices;
        int iIndexBytes;
    };
    for (const Case& xCase : {Case{255, 1}, Case{256, 2}, Case{65535, 2}, Case{65536, 4}}) {
        VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(512.0f);
        Course xCourse;
        VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
        VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        AddStrip(xMesh, xCase.iVertices, pxLine);
        xMesh.Build(xCourse);
        // The size computed below holds only if welding left exactly the strip's own points, so a
        // wrong count ends the test here.
        ASSERT_EQ(xMesh.GetFinalVertices().size(), static_cast<size_t>(xCase.iVertices));
        VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        std::vector<BYTE> xBytes;
        ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead, &xBytes));
        const size_t uIndices = (xCase.iVertices - 2) * 3;
        // The terms are the record, one transform, 14 bytes a vertex, a group's 28-byte identifier
        // with its 4-byte count, and the indices. For 255 vertices that is 60 + 8 + 3570 + 32 +
        // 759 = 4429 bytes; for 256 it is 60 + 8 + 3584 + 32 + 1524 = 5208.
        const size_t uExpected = 60 + 8 + xCase.iVertices * 14 + 32 + uIndices * xCase.iIndexBytes;
        EXPECT_EQ(xBytes.size(), uExpected) << xCase.iVertices;
        EXPECT_EQ(xRead.GetGeometry().GetVertexCount(), static_cast<DWORD>(xCase.iVertices));
        EXPECT_EQ(xRead.GetGeometry().m_xIndices.size(), uIndices);
        Free(pxRoot);
    }
}

// Positions are stored in steps of the node's extent and of the mesh's own height range, so they
// come back close to the built ones but not identical.
TEST_F(TriMeshFixture, RecordQuantisesAgainstTheNodeAndHeightRange)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate(), 4.0f, 0.5f);
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xMesh.AddTriangle(C(-10, -10, 1.0f), C(-10, 10, 3.0f), C(10, 10, 2.0f), pxLine);
    xMesh.Build(xCourse);
    VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    std::vector<BYTE> xBytes;
    ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead, &xBytes));
    VZ_TriMesh_SaveData::Payload xPayload;
    // The payload begins after the 16-byte header. Copying it out avoids reading floats and
    // integers through a pointer into a byte buffer.
    std::memcpy(&xPayload, xBytes.data() + 16, sizeof(xPayload));
    // A root made with 32 reaches from -32 to 32, which gives this origin and an extent of 64.
    EXPECT_EQ(xPayload.fOriginX, -32.0f);
    EXPECT_EQ(xPayload.iExtent, 64);
    EXPECT_EQ(xPayload.fMinY, 1.0f);
    EXPECT_EQ(xPayload.fMaxY, 3.0f);
    // AddTriangle takes its texture coordinates from the line's template, so all three vertices
    // count as transformed.
    EXPECT_EQ(xPayload.uExplicitVertices, 0u);
    EXPECT_EQ(xPayload.uTransformedVertices, 3u);
    EXPECT_EQ(std::memcmp(xBytes.data() + 4, "TRIM", 4), 0);

    // Build alone does not provide the geometry compared here; the mesh read from the file already
    // has its own.
    xMesh.MakeGeometry(xCourse);
    const auto& xBuilt = xMesh.GetGeometry().m_xVertices;
    const auto& xBack = xRead.GetGeometry().m_xVertices;
    ASSERT_EQ(xBack.size(), xBuilt.size());
    for (size_t i = 0; i < xBack.size(); ++i) {
        // The tolerance is one step of 65535 across the range: about 1 mm over the 64-metre
        // extent, and about 0.03 mm over the heights from 1 to 3.
        EXPECT_NEAR(xBack[i].x, xBuilt[i].x, 64.0f / 65535.0f);
        EXPECT_NEAR(xBack[i].y, xBuilt[i].y, 2.0f / 65535.0f);
        EXPECT_NEAR(xBack[i].z, xBuilt[i].z, 64.0f / 65535.0f);
        EXPECT_NEAR(xBack[i].u, xBuilt[i].u, 0.01f);
        EXPECT_NEAR(xBack[i].v, xBuilt[i].v, 0.01f);
    }
    EXPECT_EQ(xRead.GetGeometry().m_xIndices, xMesh.GetGeometry().m_xIndices);
    Free(pxRoot);
}

// Both ranges are empty here, the extent being 0 and the lowest and highest vertex both 5. The
// comparisons are exact, so a NaN from dividing by an empty range would fail them.
TEST_F(TriMeshFixture, FlatMeshAndZeroExtentReadBackAsTheirOrigin)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(0.0f, 5.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
    // A node of no width: every point lies at its origin.
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xMesh.AddTriangle(C(0, 0, 5.0f), C(0, 1, 5.0f), C(1, 1, 5.0f), pxLine);
    xMesh.Build(xCourse);
    VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead));
    for (const VZ_TriMeshVertex& xVertex : xRead.GetGeometry().m_xVertices) {
        EXPECT_EQ(xVertex.x, 0.0f);
        EXPECT_EQ(xVertex.z, 0.0f);
        EXPECT_EQ(xVertex.y, 5.0f);
    }
    Free(pxRoot);
}

// If one side kept its long edge while the other had a vertex in its middle, the two sides would
// not share their edges and a gap could show between them.
TEST_F(TriMeshFixture, TJunctionIsSplitSoBothSidesShareTheVertex)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    // Left of the edge x = 0 from z = -10 to 10: one triangle; right of it: two, meeting at
    // the edge's middle.
    xMesh.AddTriangle(C(0, -10), C(-10, 0), C(0, 10), pxLine);
    xMesh.AddTriangle(C(0, -10), C(0, 0), C(10, 0), pxLine);
    xMesh.AddTriangle(C(0, 0), C(0, 10), C(10, 0), pxLine);
    xMesh.Build(xCourse);
    // The left triangle becomes two at (0, 0), and the two on the right stay whole.
    EXPECT_EQ(TriangleCount(xMesh.GetSurfaceGroups()), 4u);
    EXPECT_FALSE(HasEdge(xMesh, {0, 0, -10}, {0, 0, 10}));
    EXPECT_TRUE(HasEdge(xMesh, {0, 0, -10}, {0, 0, 0}));
    EXPECT_TRUE(HasEdge(xMesh, {0, 0, 0}, {-10, 0, 0}));
    // Each inner vertex splits the triangle around it into three: three corners of a small
    // triangle inside a large one make seven of the large one.
    VZ_TriMesh xInner(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xInner.AddTriangle(C(-10, -10), C(0, 10), C(10, -10), pxLine);
    xInner.AddTriangle(C(0, 0), C(1, 0), C(0, -1), pxLine);
    xInner.Build(xCourse);
    // Every split puts three triangles in place of one, a gain of two: the large one goes from 1
    // to 3, 5 and 7, and the small one itself makes 8.
    EXPECT_EQ(TriangleCount(xInner.GetSurfaceGroups()), 8u);
    Free(pxRoot);
}

// The first two triangles are given in opposite winding, so one of them has to be turned. The
// vertical one has no area seen from above and thus no winding to go by, so it is stored twice,
// once for each side.
TEST_F(TriMeshFixture, EveryTriangleWindsOneWayAndVerticalOnesShowBothSides)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xMesh.AddTriangle(C(0, 0), C(5, 0), C(0, 5), pxLine);
    xMesh.AddTriangle(C(10, 0), C(10, 5), C(15, 0), pxLine);
    xMesh.AddTriangle(C(20, 0, 0.0f), C(25, 0, 0.0f), C(22, 0, 4.0f), pxLine);  // vertical
    xMesh.Build(xCourse);
    const auto& xVertices = xMesh.GetFinalVertices();
    const auto& xIndices = xMesh.GetSurfaceGroups().at(0).xIndices;
    // Two flat triangles and two copies of the vertical one, with three indices each.
    ASSERT_EQ(xIndices.size(), 12u);
    for (size_t t = 0; t < 6; t += 3) {
        const VZ_Vector3& p0 = xVertices[xIndices[t]].position;
        const VZ_Vector3& p1 = xVertices[xIndices[t + 1]].position;
        const VZ_Vector3& p2 = xVertices[xIndices[t + 2]].position;
        // This is twice the signed area in x and z. As given, the first triangle yields 25 and the
        // second -25; after Build both must be negative.
        EXPECT_LT((p1.z - p2.z) * p0.x + (p2.z - p0.z) * p1.x + (p0.z - p1.z) * p2.x, 0.0f);
    }
    // The second copy starts at the same vertex and swaps the other two, which reverses its
    // winding.
    EXPECT_EQ(xIndices[6], xIndices[9]);
    EXPECT_EQ(xIndices[7], xIndices[11]);
    EXPECT_EQ(xIndices[8], xIndices[10]);
    Free(pxRoot);
}

// The two distances, 4 mm and 6 mm, enclose the snapping limit. A snapped vertex must lie exactly
// on the edge, so x is compared with 32 without a tolerance.
TEST_F(TriMeshFixture, VerticesNearTheNodeEdgeSnapOntoIt)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
    struct Case {
        float fFromEdge;
        bool bSnapped;
    };
    for (const Case& xCase : {Case{0.004f, true}, Case{0.006f, false}}) {
        VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        const float x = 32.0f - xCase.fFromEdge;
        xMesh.AddTriangle(C(x, 0), C(20, 0), C(20, 5), pxLine);
        xMesh.Build(xCourse);
        bool bFound = false;
        for (const auto& xVertex : xMesh.GetFinalVertices()) bFound |= xVertex.position.x == 32.0f;
        EXPECT_EQ(bFound, xCase.bSnapped) << xCase.fFromEdge;
    }
    Free(pxRoot);
}

// Runs one triangle of each kind of line through the same Build and checks where each ends up.
TEST_F(TriMeshFixture, TexturesSeparateVerticesAndWaterLeavesTheMesh)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZR::TriMeshTest::Template& xFairway = xCourse.AddTemplate();
    VZ_Entity* pxFairway = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xFairway, 0.0f);  // scale 0 reads as 1
    VZ_Entity* pxBlend = xCourse.AddLine(VZ_ENTITY_TYPE_BLEND_LINE, nullptr);
    xCourse.Find(pxBlend)->pxBlendSource = pxFairway;
    VZ_Entity* pxWater = xCourse.AddLine(VZ_ENTITY_TYPE_WATER_LINE, nullptr);
    VZ_Entity* pxOverlay = xCourse.AddLine(VZ_ENTITY_TYPE_OVERLAY, &xFairway);
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xMesh.AddTriangle(C(0, 0), C(0, 5), C(5, 0), pxFairway);
    // The same corners with their own texture coordinates stay separate vertices.
    xMesh.AddTexturedTriangle(CUV(0, 0, 0.1f, 0.2f), CUV(0, 5, 0.3f, 0.4f), CUV(5, 0, 0.5f, 0.6f), pxBlend);
    xMesh.AddTriangle(C(10, 10), C(10, 15), C(15, 10), pxWater);
    xMesh.AddTriangle(C(-10, 10), C(-10, 15), C(-5, 10), pxOverlay);
    xMesh.Build(xCourse);
    EXPECT_EQ(xMesh.GetFinalVertices().size(), 12u);  // water vertices are welded in, never used
    EXPECT_EQ(TriangleCount(xMesh.GetSurfaceGroups()), 1u);
    EXPECT_EQ(TriangleCount(xMesh.GetBlendBatches()), 1u);
    EXPECT_EQ(TriangleCount(xMesh.GetOverlayBatches()), 1u);
    // Build hands the water triangle to the course, so it appears there and in none of the mesh's
    // three lists.
    ASSERT_EQ(xCourse.m_xWater.size(), 1u);
    // Scale 0 is taken as 1: u = x, v = z.
    for (DWORD uIndex : xMesh.GetSurfaceGroups()[0].xIndices) {
        const auto& xVertex = xMesh.GetFinalVertices()[uIndex];
        EXPECT_EQ(xVertex.u, xVertex.position.x);
        EXPECT_EQ(xVertex.v, xVertex.position.z);
    }
    // The explicit coordinates come last.
    const auto& xLast = xMesh.GetFinalVertices().back();
    EXPECT_TRUE(xLast.wFlags & VZ_TriMesh::VERTEX_EXPLICIT_UV);
    VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead));
    EXPECT_EQ(xRead.GetGeometry().m_xSurfaces.size(), 1u);
    EXPECT_EQ(xRead.GetGeometry().m_xBlends.size(), 1u);
    EXPECT_EQ(xRead.GetGeometry().m_xOverlays.size(), 1u);
    Free(pxRoot);
}

// Each case damages one place in a good file. The read must fail and also leave the geometry
// empty, so that no half-read mesh remains.
TEST_F(TriMeshFixture, BadRecordsAreRefused)
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(32.0f);
    Course xCourse;
    VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
    VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    xMesh.AddTriangle(C(0, 0), C(0, 5), C(5, 0), pxLine);
    xMesh.Build(xCourse);
    VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    std::vector<BYTE> xGood;
    ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead, &xGood));
    // Layout: 60 record, 8 transform, 3 x 14 vertices, 28 identifier, 4 count, 3 indices.
    const size_t uCountAt = 60 + 8 + 42 + 28;
    const size_t uIndexAt = uCountAt + 4;
    struct Case {
        const char* pszWhat;
        size_t uOffset;  // where to write, or the length to cut to
        DWORD uValue;
        bool bCut;
    };
    // Offsets below 60 lie in the record: 28 is the transformed vertex count, 32 the surface
    // groups, 44 the transforms. 0x20000000 transforms of 8 bytes come to 2^32, which is 0 in
    // 32-bit arithmetic, so a size check has to hold out against that wrap. A length of 80 ends 12
    // bytes into the first 14-byte vertex.
    const Case axCases[] = {
        {"index beyond the vertices", uIndexAt + 1, 3, false},
        {"index count beyond the section", uCountAt, 0x40000000u, false},
        {"vertex count beyond the section", 28, 0x10000000u, false},
        {"transform count beyond the section", 44, 0x20000000u, false},
        {"group count beyond the section", 32, 0x01000000u, false},
        {"cut in the vertices", 80, 0, true},
        {"cut in the indices", uIndexAt + 2, 0, true},
    };
    for (const Case& xCase : axCases) {
        std::vector<BYTE> xBad = xGood;
        if (xCase.bCut) {
            xBad.resize(xCase.uOffset);
        } else if (xCase.uOffset == uIndexAt + 1) {
            // An index is a single byte here. Writing four bytes at 143 would run past the end of
            // the 145-byte buffer and also change the next index.
            xBad[xCase.uOffset] = static_cast<BYTE>(xCase.uValue);
        } else {
            std::memcpy(xBad.data() + xCase.uOffset, &xCase.uValue, 4);
        }
        VZ_TriMesh xBadRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        EXPECT_FALSE(ReadBytes(xBad, xCourse, xBadRead)) << xCase.pszWhat;
        EXPECT_EQ(xBadRead.GetGeometry().GetVertexCount(), 0u) << xCase.pszWhat;
    }
    // A count that is not a multiple of three is cut down to whole triangles.
    std::vector<BYTE> xOdd = xGood;
    const DWORD uTwo = 2;
    std::memcpy(xOdd.data() + uCountAt, &uTwo, 4);
    // The file is shortened to match the count of 2; otherwise a byte would be left over and
    // ReadBytes would report it. Two indices make no whole triangle, so the mesh reads well but
    // has no indices.
    xOdd.resize(uIndexAt + 2);
    VZ_TriMesh xOddRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
    EXPECT_TRUE(ReadBytes(xOdd, xCourse, xOddRead));
    EXPECT_TRUE(xOddRead.GetGeometry().m_xIndices.empty());
    Free(pxRoot);
}
}  // namespace VZR

namespace VZR {
// Indices are checked and widened a block of sixteen at a time, the rest one by one: an index
// naming no vertex is refused wherever it lies (first or last of a block, in the rest, or the
// stored one past the whole triangles), and the largest good one reads back as stored.
TEST_F(TriMeshFixture, EveryStoredIndexIsCheckedWhereverItLies)
{
    // One vertex count for each of two index widths: 200 vertices use one byte an index, 300 use
    // two.
    for (const int iVertices : {200, 300}) {
        VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(512.0f);
        Course xCourse;
        VZ_Entity* pxLine = xCourse.AddLine(VZ_ENTITY_TYPE_LINE, &xCourse.AddTemplate());
        VZ_TriMesh xMesh(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        AddStrip(xMesh, iVertices, pxLine);
        xMesh.Build(xCourse);
        VZ_TriMesh xRead(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
        std::vector<BYTE> xGood;
        ASSERT_TRUE(RoundTrip(xMesh, *pxRoot, xCourse, xRead, &xGood));
        const size_t uWidth = iVertices < 256 ? 1 : 2;
        const size_t uCountAt = 60 + 8 + iVertices * 14 + 28;
        // This is 594 or 894, neither a multiple of sixteen, so both widths leave a rest after the
        // last full block: 2 and 14 indices, or 3 and 15 with the extra one.
        const DWORD uIndices = (iVertices - 2) * 3;
        // One more stored index than the whole triangles use.
        std::vector<BYTE> xLonger = xGood;
        const DWORD uStored = uIndices + 1;
        std::memcpy(xLonger.data() + uCountAt, &uStored, 4);
        // The added index is 0, which names a real vertex, so the longer file is good until the
        // loop below changes an index.
        xLonger.insert(xLonger.end(), uWidth, 0);
        for (const DWORD uAt : {0u, 15u, 16u, 17u, 31u, uIndices - 1, uIndices}) {
            // The smallest value that must be refused and the largest that must be accepted: 200
            // and 199 for 200 vertices.
            for (const DWORD uValue : {static_cast<DWORD>(iVertices), static_cast<DWORD>(iVertices - 1)}) {
                SCOPED_TRACE(testing::Message() << iVertices << " vertices, index " << uAt << " = " << uValue);
                std::vector<BYTE> xBytes = xLonger;
                // Copies the low bytes of the value, which come first on a little-endian machine:
                // 300 is 0x012C and is written as 2C 01.
                std::memcpy(xBytes.data() + uCountAt + 4 + uAt * uWidth, &uValue, uWidth);
                VZ_TriMesh xOut(pxRoot->Corner(VZ_QT_SW), pxRoot->Corner(VZ_QT_NE));
                const bool bGood = uValue < static_cast<DWORD>(iVertices);
                ASSERT_EQ(ReadBytes(xBytes, xCourse, xOut), bGood);
                if (!bGood) continue;
                const std::vector<DWORD>& xOutIndices = xOut.GetGeometry().m_xIndices;
                // The extra stored index is checked but dropped, so the count is that of the whole
                // triangles. When uAt is that extra index, there is no value to compare below.
                ASSERT_EQ(xOutIndices.size(), uIndices);
                if (uAt < uIndices) {
                    EXPECT_EQ(xOutIndices[uAt], uValue);
                }
                // The other indices must match the unaltered mesh, which shows that widening a
                // block does not disturb its neighbours.
                for (DWORD i = 0; i < uIndices; ++i) {
                    if (i != uAt) {
                        EXPECT_EQ(xOutIndices[i], xRead.GetGeometry().m_xIndices[i]) << i;
                    }
                }
            }
        }
        Free(pxRoot);
    }
}
}  // namespace VZR
