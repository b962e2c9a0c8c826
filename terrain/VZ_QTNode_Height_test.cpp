#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using QTTest::MakeLeafRoot;
using HeightTest = QTTest::TreeTest;

void SetHeights(VZ_QTNode* pxNode, float fNW, float fNE, float fSE, float fSW, float fC)
{
    const float afHeights[5] = {fNW, fNE, fSE, fSW, fC};
    for (int i = 0; i < 5; ++i) pxNode->m_apxVertices[i]->m_vPosition.y = afHeights[i];
}

TEST_F(HeightTest, LeafIsAFanOfEightPlanarTriangles)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(8.0f);
    SetHeights(pxRoot, 1.0f, 3.0f, -2.0f, 0.5f, 4.0f);
    // The ring NW, N midpoint, NE, E midpoint, SE, S midpoint, SW, W midpoint (corner averages:
    // no neighbours here).
    const VZ_Vector3 vNW(-8, 1, 8), vNE(8, 3, 8), vSE(8, -2, -8), vSW(-8, 0.5f, -8), vC(0, 4, 0);
    auto fnMid = [](const VZ_Vector3& a, const VZ_Vector3& b) { return (a + b) * 0.5f; };
    const VZ_Vector3 avRing[8] = {vNW, fnMid(vNW, vNE), vNE, fnMid(vNE, vSE),
                                  vSE, fnMid(vSE, vSW), vSW, fnMid(vSW, vNW)};
    for (int k = 0; k < 8; ++k) {
        const VZ_Vector3& a = avRing[k];
        const VZ_Vector3& b = avRing[(k + 1) % 8];
        EXPECT_NEAR(pxRoot->GetHeight(a.x, a.z), a.y, 1e-5f) << "ring point " << k;
        const VZ_Vector3 vCentroid = (vC + a + b) * (1.0f / 3.0f);
        EXPECT_NEAR(pxRoot->GetHeight(vCentroid.x, vCentroid.z), vCentroid.y, 1e-5f) << "triangle " << k;
    }
    // At the exact centre the north-west quarter's west triangle gives the centre's height.
    EXPECT_EQ(pxRoot->GetHeight(0, 0), 4.0f);
    Free(pxRoot);
}

TEST_F(HeightTest, EdgesAreInsideAndEverythingBeyondIsZero)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f, 7.25f);
    for (float x : {-64.0f, -13.5f, 0.0f, 40.0f, 64.0f}) {
        for (float z : {-64.0f, 0.0f, 21.0f, 64.0f}) EXPECT_EQ(pxRoot->GetHeight(x, z), 7.25f) << x << ", " << z;
    }
    const float fOut = std::nextafter(64.0f, 100.0f);
    EXPECT_EQ(pxRoot->GetHeight(fOut, 0), 0.0f);
    EXPECT_EQ(pxRoot->GetHeight(0, -fOut), 0.0f);
    EXPECT_EQ(pxRoot->GetHeight(1e9f, 1e9f), 0.0f);
    VZ_Vector3 vUntouched(9, 9, 9);
    pxRoot->GetNormal(fOut, 0, vUntouched);
    EXPECT_EQ(vUntouched, VZ_Vector3(9, 9, 9));
    EXPECT_EQ(pxRoot->GetMarkWeight(fOut, 0), 0.0f);
    Free(pxRoot);
}

TEST_F(HeightTest, FinerNeighbourGivesTheEdgeMidpoint)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxRoot->Split());
    VZ_QTNode* pxWest = pxRoot->m_apxChildren[0];
    VZ_QTNode* pxEast = pxRoot->m_apxChildren[1];
    ASSERT_TRUE(pxEast->Split());
    // The vertex at the middle of the shared edge belongs to the east node's children.
    VZ_QTVertex* pxShared = pxEast->m_apxChildren[0]->m_apxVertices[VZ_QT_SW];
    EXPECT_EQ(pxShared->m_vPosition, VZ_Vector3(0, 0, 128));
    pxShared->m_vPosition.y = 10.0f;
    EXPECT_NEAR(pxRoot->GetHeight(0, 128), 10.0f, 1e-5f);
    // The ground is continuous across the change of level.
    for (float z : {100.0f, 128.0f, 150.0f, 190.0f}) {
        const float fWest = pxWest->GetHeight(-0.001f, z);
        const float fEast = pxEast->GetHeight(0.001f, z);
        EXPECT_NEAR(fWest, fEast, 1e-3f) << z;
    }
    Free(pxRoot);
}

TEST_F(HeightTest, DegenerateTriangleGivesItsHighestCorner)
{
    // So small that every triangle's doubled area seen from above is below 0.00001.
    VZ_QTNode* pxRoot = MakeLeafRoot(0.001f);
    SetHeights(pxRoot, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pxRoot->GetHeight(-0.0005f, 0.0008f), 5.0f);  // C, NW, north midpoint
    EXPECT_EQ(pxRoot->GetHeight(0.0005f, -0.0008f), 0.0f);  // C, SE, south midpoint
    Free(pxRoot);
}

TEST_F(HeightTest, NormalIsBilinearInTheCornerNormalsAndClamped)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(10.0f);
    pxRoot->m_apxVertices[VZ_QT_NW]->m_vNormal = VZ_Vector3(0, 1, 0);
    pxRoot->m_apxVertices[VZ_QT_SW]->m_vNormal = VZ_Vector3(0, 1, 0);
    pxRoot->m_apxVertices[VZ_QT_NE]->m_vNormal = VZ_Vector3(1, 0, 0);
    pxRoot->m_apxVertices[VZ_QT_SE]->m_vNormal = VZ_Vector3(1, 0, 0);
    pxRoot->m_apxVertices[VZ_QT_CENTRE]->m_vNormal = VZ_Vector3(0, 0, 1);  // takes no part
    VZ_Vector3 vNormal;
    pxRoot->GetNormal(10, 3, vNormal);  // on the east edge: g = 1
    EXPECT_EQ(vNormal, VZ_Vector3(1, 0, 0));
    pxRoot->GetNormal(0, 0, vNormal);
    EXPECT_NEAR(vNormal.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(vNormal.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(vNormal.z, 0.0f);
    Free(pxRoot);
}

TEST_F(HeightTest, HeightNearWalksAcrossNeighbours)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    pxRoot->SplitAtPointToLevel(-200, -200, 5);
    pxRoot->SplitAtPointToLevel(150, 60, 4);
    int iVertex = 0;
    QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = static_cast<float>((iVertex++ * 37) % 11);
    });
    const VZ_QTNode* pxStart = pxRoot->FindLeaf(-200, -200);
    for (float x = -250; x <= 250; x += 23.7f) {
        for (float z = -250; z <= 250; z += 31.1f)
            EXPECT_EQ(pxStart->GetHeightNear(x, z), pxRoot->GetHeight(x, z)) << x << ", " << z;
    }
    EXPECT_EQ(pxStart->GetHeightNear(-300, 0), 0.0f);  // no neighbour to the west
    Free(pxRoot);
}

// GetHeightAlong gives GetHeight's bits whatever leaf it starts from: along paths of 2 cm to
// 70 cm steps, and at the points where the leaf choice is a tie (corners, edge midpoints and
// quarter points of every leaf, the root's edges), past the terrain's edge and at NaN.
TEST_F(HeightTest, HeightAlongAPathHasTheBitsOfGetHeight)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    pxRoot->SplitAtPointToLevel(-200, -200, 7);
    pxRoot->SplitAtPointToLevel(150, 60, 5);
    pxRoot->SplitAtPointToLevel(0.5f, -0.5f, 8);
    int iVertex = 0;
    QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = 0.37f * static_cast<float>((iVertex++ * 37) % 11) - 1.3f;
    });
    const auto fnBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    VZ_QTHeightPath xPath;
    int iCount = 0;
    const auto fnSame = [&](float x, float z) {
        EXPECT_EQ(fnBits(pxRoot->GetHeightAlong(x, z, xPath)), fnBits(pxRoot->GetHeight(x, z))) << x << ", " << z;
        ++iCount;
    };
    struct Path {
        float x, z, dx, dz, fStep;
        int iSteps;
    };
    const Path axPaths[] = {{-255, -250, 0.6f, 0.8f, 0.02f, 3000},
                            {-250, -200, 1.0f, 0.0f, 0.7f, 800},
                            {10, -1, -0.8f, 0.6f, 0.05f, 2000},
                            {300, 100, -1.0f, 0.1f, 0.3f, 2500},
                            {-256, 256, 0.0f, -1.0f, 0.25f, 2100}};
    for (const Path& xPath : axPaths) {
        for (int i = 0; i < xPath.iSteps; ++i)
            fnSame(xPath.x + xPath.dx * xPath.fStep * i, xPath.z + xPath.dz * xPath.fStep * i);
    }
    // Every leaf's tie points, visited in tree order from wherever the last query ended.
    QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        if (pxNode->HasChildren()) return;
        const VZ_Vector3 vSW = pxNode->Corner(VZ_QT_SW);
        const VZ_Vector3 vNE = pxNode->Corner(VZ_QT_NE);
        for (float u : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const float x = vSW.x + (vNE.x - vSW.x) * u;
            const float z = vSW.z + (vNE.z - vSW.z) * u;
            fnSame(x, vSW.z);
            fnSame(x, vNE.z);
            fnSame(vSW.x, z);
            fnSame(vNE.x, z);
            fnSame(x, z);
        }
    });
    for (float f : {-256.0f, 256.0f, -256.001f, 256.001f}) {
        fnSame(f, 13.0f);
        fnSame(13.0f, f);
        fnSame(f, f);
    }
    fnSame(std::nanf(""), 3.0f);
    fnSame(3.0f, std::nanf(""));
    EXPECT_GT(iCount, 12000);
    Free(pxRoot);
}

// The path keeps what the last triangle's heights decide: after heights are edited, or the
// leaves beside the path's leaf split (new midpoints on its rim), a reset path gives
// GetHeight's bits again, starting from a point in the same triangle.
TEST_F(HeightTest, HeightAlongAfterEditsAndSplitsOnceReset)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    pxRoot->SplitAtPointToLevel(0.0f, 0.0f, 3);
    const auto fnBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    VZ_QTHeightPath xPath;
    const float afX[] = {3.1f, 3.3f, 3.5f, 2.9f, 7.7f};
    for (int iEdit = 0; iEdit < 4; ++iEdit) {
        QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
                pxVertex->m_vPosition.y = 0.25f * float(iEdit + 1) * pxVertex->m_vPosition.x + 0.1f * float(iEdit);
        });
        xPath.Reset();
        for (float x : afX)
            EXPECT_EQ(fnBits(pxRoot->GetHeightAlong(x, 1.3f, xPath)), fnBits(pxRoot->GetHeight(x, 1.3f))) << iEdit;
    }
    // Split the leaves around the path's leaf: its midpoints become the new vertices.
    const VZ_QTNode* pxLeaf = xPath.pxLeaf;
    ASSERT_NE(pxLeaf, nullptr);
    const float fWidth = pxLeaf->GetWidth();
    pxRoot->SplitAtPointToLevel(afX[0] + fWidth, 1.3f, pxLeaf->m_sLevel + 1);
    pxRoot->SplitAtPointToLevel(afX[0], 1.3f + fWidth, pxLeaf->m_sLevel + 1);
    QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = 0.01f * pxVertex->m_vPosition.x * pxVertex->m_vPosition.z;
    });
    xPath.Reset();
    for (float x = -5.0f; x < 20.0f; x += 0.37f)
        for (float z = -5.0f; z < 20.0f; z += 0.41f)
            EXPECT_EQ(fnBits(pxRoot->GetHeightAlong(x, z, xPath)), fnBits(pxRoot->GetHeight(x, z))) << x << ", " << z;
    Free(pxRoot);
}

TEST_F(HeightTest, MarkWeightInterpolatesTheCornerMarks)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(10.0f);
    pxRoot->m_apxVertices[VZ_QT_NW]->m_wFlags = VZ_QTV_FIRST_MARKED;   // weight 1
    pxRoot->m_apxVertices[VZ_QT_NE]->m_wFlags = VZ_QTV_SECOND_MARKED;  // its own weight
    pxRoot->m_apxVertices[VZ_QT_NE]->m_fMarkWeight = 0.5f;
    pxRoot->m_apxVertices[VZ_QT_SE]->m_fMarkWeight = 0.9f;  // unmarked: 0
    EXPECT_EQ(pxRoot->GetMarkWeight(0, 0), 0.375f);
    EXPECT_EQ(pxRoot->GetMarkWeight(-10, 10), 1.0f);
    EXPECT_EQ(pxRoot->GetMarkWeight(10, -10), 0.0f);
    for (VZ_QTVertex* pxVertex : pxRoot->m_apxVertices) pxVertex->m_wFlags = 0;
    Free(pxRoot);
}

TEST_F(HeightTest, SweepFindsTheFirstGroundContactAlongTheSegment)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f, 2.0f);
    SplitUniform(pxRoot, 3);  // 16-metre cells
    VZ_Vector3 vHit;
    // Falling steeply from (-50, 10, -50) towards the north-east: the ground at y = 2 is met
    // eight metres down, two cells on.
    const VZ_Vector3 vOrigin(-50, 10, -50);
    const VZ_Vector3 vDirection(3, -1, 1);
    ASSERT_EQ(pxRoot->SweepSegment(vOrigin, vDirection, -50, -50, -10, -36.6667f, vHit), 1);
    EXPECT_NEAR(vHit.x, -26.0f, 1e-4f);
    EXPECT_NEAR(vHit.y, 2.0f, 1e-4f);
    EXPECT_NEAR(vHit.z, -42.0f, 1e-4f);

    // A pyramid in the third cell: the ray enters its south face at t = 50 / 13 and would
    // leave through its east face further on; the contact is the entry.
    VZ_QTNode* pxBump = pxRoot->FindLeaf(-40, -46);
    pxBump->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = 20.0f;
    ASSERT_EQ(pxRoot->SweepSegment(vOrigin, vDirection, -50, -50, -10, -36.6667f, vHit), 1);
    const float fEntry = 50.0f / 13.0f;
    EXPECT_NEAR(vHit.x, -50.0f + 3.0f * fEntry, 1e-4f);
    EXPECT_NEAR(vHit.y, 10.0f - fEntry, 1e-4f);
    EXPECT_NEAR(vHit.z, -50.0f + fEntry, 1e-4f);

    // Rising away from the ground, or starting outside the terrain: no contact.
    EXPECT_EQ(pxRoot->SweepSegment(vOrigin, VZ_Vector3(1, 1, 0), -50, -50, 50, -50, vHit), 0);
    EXPECT_EQ(pxRoot->SweepSegment(vOrigin, vDirection, -70, -50, -10, -50, vHit), 0);
    Free(pxRoot);
}
// The ground under the ray at parameter t minus the ray's height: the first t >= 0 where the ray
// is at or under the ground, found by marching in fine steps and refining by halving; negative
// when the ray stays above the ground until it leaves the terrain (half-size fHalf).
float ReferenceContact(const VZ_QTNode* pxRoot, float fHalf, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection)
{
    auto fnAbove = [&](float t) {
        const VZ_Vector3 v = vOrigin + vDirection * t;
        return v.y - pxRoot->GetHeight(v.x, v.z);
    };
    auto fnInside = [&](float t) {
        const VZ_Vector3 v = vOrigin + vDirection * t;
        return std::fabs(v.x) <= fHalf && std::fabs(v.z) <= fHalf;
    };
    const float fStep = 0.02f / std::sqrt(vDirection.x * vDirection.x + vDirection.z * vDirection.z);
    float fLow = 0.0f;
    if (fnAbove(fLow) <= 0.0f) return 0.0f;
    for (float fHigh = fStep; fnInside(fHigh); fLow = fHigh, fHigh += fStep) {
        if (fnAbove(fHigh) > 0.0f) continue;
        for (int i = 0; i < 40; ++i) {
            const float fMid = 0.5f * (fLow + fHigh);
            (fnAbove(fMid) > 0.0f ? fLow : fHigh) = fMid;
        }
        return fHigh;
    }
    return -1.0f;
}

struct SweepCase {
    const char* m_szName;
    VZ_Vector3 m_vOrigin;
    VZ_Vector3 m_vDirection;
    bool m_bContact;
};

// A pyramid on one leaf from -64 to 64: corners at 0, the centre at 10.
TEST_F(HeightTest, SweepOnlyCountsContactsAheadOfTheOrigin)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(64.0f);
    pxRoot->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = 10.0f;
    const SweepCase axCases[] = {
        {"rising away from a slope the line met behind the origin", {-60, 1, 0}, {1, 0.5f, 0}, false},
        {"falling onto the west face", {-60, 20, 0}, {1, -0.5f, 0}, true},
        {"level, into the west face", {-60, 5, 0}, {1, 0, 0}, true},
        {"level, grazing over the apex", {-60, 10.5f, 0}, {1, 0, 0}, false},
        {"rising over the falling east face", {50, 3, 5}, {1, 0.2f, 0}, false},
        {"falling steeply onto the north face", {3, 30, 40}, {0.2f, -1, 0.3f}, true},
    };
    for (const SweepCase& xCase : axCases) {
        const VZ_Vector3& o = xCase.m_vOrigin;
        const VZ_Vector3& d = xCase.m_vDirection;
        VZ_Vector3 vHit(99, 99, 99);
        const int iResult = pxRoot->SweepSegment(o, d, o.x, o.z, o.x + d.x * 200, o.z + d.z * 200, vHit);
        ASSERT_EQ(iResult, xCase.m_bContact ? 1 : 0)
            << xCase.m_szName << ": " << vHit.x << ", " << vHit.y << ", " << vHit.z;
        if (!xCase.m_bContact) continue;
        const float t = ReferenceContact(pxRoot, 64.0f, o, d);
        ASSERT_GE(t, 0.0f) << xCase.m_szName;
        const VZ_Vector3 vExpected = o + d * t;
        EXPECT_NEAR(vHit.x, vExpected.x, 1e-3f) << xCase.m_szName;
        EXPECT_NEAR(vHit.y, vExpected.y, 1e-3f) << xCase.m_szName;
        EXPECT_NEAR(vHit.z, vExpected.z, 1e-3f) << xCase.m_szName;
    }
    // The level ray meets the west face where its height is 5: halfway up.
    VZ_Vector3 vHit;
    ASSERT_EQ(pxRoot->SweepSegment({-60, 5, 0}, {1, 0, 0}, -60, 0, 40, 0, vHit), 1);
    EXPECT_NEAR(vHit.x, -32.0f, 1e-4f);
    Free(pxRoot);
}

// Cells of many sizes on a tilted plane, with bumps and dips at leaf centres (the edge vertices
// stay on the plane, so the sweep's four triangles per cell are exactly the ground GetHeight
// gives). Every sweep must agree with a fine march along the ray.
TEST_F(HeightTest, SweepAgreesWithAMarchAcrossCellsOfDifferentSizes)
{
    constexpr float kHalf = 64.0f;
    VZ_QTNode* pxRoot = MakeLeafRoot(kHalf);
    pxRoot->SplitAtPointToLevel(-40, -40, 5);
    pxRoot->SplitAtPointToLevel(30, 20, 4);
    pxRoot->SplitAtPointToLevel(10, -50, 3);
    QTTest::ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
        for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
            pxVertex->m_vPosition.y = 2.0f + 0.05f * pxVertex->m_vPosition.x - 0.03f * pxVertex->m_vPosition.z;
    });
    int iBump = 0;
    QTTest::ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
        if (!pxNode->HasChildren())
            pxNode->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y += static_cast<float>((iBump++ * 7) % 9) - 3.0f;
    });

    std::mt19937 xRandom(20260);
    std::uniform_real_distribution<float> xPlace(-60.0f, 60.0f);
    std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> xClearance(0.2f, 15.0f);
    int iContacts = 0;
    for (int iRay = 0; iRay < 1500; ++iRay) {
        VZ_Vector3 vOrigin(xPlace(xRandom), 0, xPlace(xRandom));
        vOrigin.y = pxRoot->GetHeight(vOrigin.x, vOrigin.z) + xClearance(xRandom);
        VZ_Vector3 vDirection(xUnit(xRandom), 0.65f * xUnit(xRandom) - 0.35f, xUnit(xRandom));
        if (std::fabs(vDirection.x) + std::fabs(vDirection.z) < 0.1f) continue;
        const float fReference = ReferenceContact(pxRoot, kHalf, vOrigin, vDirection);
        VZ_Vector3 vHit;
        const int iResult =
            pxRoot->SweepSegment(vOrigin, vDirection, vOrigin.x, vOrigin.z, vOrigin.x + vDirection.x * 1000,
                                 vOrigin.z + vDirection.z * 1000, vHit);
        // The triangle test's small tolerance lets a ray that leaves over the rim touch the
        // extended edge triangle just outside; the march ends at the rim.
        const bool bAtRim = iResult && (std::fabs(vHit.x) > kHalf - 0.5f || std::fabs(vHit.z) > kHalf - 0.5f);
        if (fReference < 0.0f && bAtRim) continue;
        ASSERT_EQ(iResult, fReference >= 0.0f ? 1 : 0)
            << "ray " << iRay << " from " << vOrigin.x << ", " << vOrigin.y << ", " << vOrigin.z << " along "
            << vDirection.x << ", " << vDirection.y << ", " << vDirection.z << " hit " << vHit.x << ", " << vHit.y
            << ", " << vHit.z << " ground there " << pxRoot->GetHeight(vHit.x, vHit.z);
        if (!iResult) continue;
        ++iContacts;
        const VZ_Vector3 vExpected = vOrigin + vDirection * fReference;
        ASSERT_NEAR(vHit.x, vExpected.x, 0.02f) << "ray " << iRay;
        ASSERT_NEAR(vHit.y, vExpected.y, 0.02f) << "ray " << iRay;
        ASSERT_NEAR(vHit.z, vExpected.z, 0.02f) << "ray " << iRay;
    }
    EXPECT_GT(iContacts, 500);  // the table is mostly falling rays
    Free(pxRoot);
}
}  // namespace
}  // namespace VZR
