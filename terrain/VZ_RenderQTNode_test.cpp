#include "terrain/VZ_RenderQTNode.h"

#include <cmath>

#include <gtest/gtest.h>

#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
class CollectSink : public VZ_TerrainVertexSink {
public:
    void Append(const VZ_TriMeshVertex* pxVertices, int iCount) override
    {
        xVertices.insert(xVertices.end(), pxVertices, pxVertices + iCount);
    }
    std::vector<VZ_TriMeshVertex> xVertices;
};

// Six planes that no point satisfies: everything is outside the frustum.
void NothingInView(VZ_RenderQTView& xView)
{
    for (VZ_Plane& xPlane : xView.axFrustum) xPlane = VZ_Plane(0.0f, 1.0f, 0.0f, -1e6f);
}

// Six planes that every point satisfies.
void EverythingInView(VZ_RenderQTView& xView)
{
    for (VZ_Plane& xPlane : xView.axFrustum) xPlane = VZ_Plane(0.0f, 1.0f, 0.0f, 1e6f);
}

class RenderQTTest : public QTTest::TreeTest {
protected:
    void SetUp() override
    {
        QTTest::TreeTest::SetUp();
        m_pxTerrain = QTTest::MakeLeafRoot(512.0f);
        SplitUniform(m_pxTerrain, 5);  // 32-metre leaves
        m_pxTerrain->RecomputeHeights();
        RenderQTBanks().Reset();
        m_pxRoot = RenderQTBanks().Allocate();
        m_pxRoot->ResetAsRoot(m_pxTerrain);
        m_xView.xAreaBox = VZ_AABB(VZ_Vector3(-512, 0, -512), VZ_Vector3(512, 0, 512));
        m_xCourse = m_xView.xAreaBox;
    }
    void TearDown() override
    {
        Free(m_pxTerrain);
        QTTest::TreeTest::TearDown();
    }
    VZ_QTNode* m_pxTerrain = nullptr;
    VZ_RenderQTNode* m_pxRoot = nullptr;
    VZ_RenderQTView m_xView;
    VZ_AABB m_xCourse;
};
}  // namespace

TEST_F(RenderQTTest, TheNodeUnderTheCameraIsNeverCulled)
{
    NothingInView(m_xView);
    m_xView.vViewpoint = VZ_Vector3(100.0f, 2.0f, -37.0f);
    m_pxRoot->Update(m_xView, false, false);
    VZ_RenderQTNode* pxLeaf = m_pxRoot->FindLeaf(100.0f, -37.0f);
    ASSERT_NE(pxLeaf, nullptr);
    EXPECT_TRUE(pxLeaf->IsVisible());
    EXPECT_FLOAT_EQ(pxLeaf->m_pxTerrain->GetWidth(), 32.0f);
    EXPECT_FALSE(m_pxRoot->FindLeaf(-400.0f, 400.0f)->IsVisible());
}

TEST_F(RenderQTTest, DetailFallsWithDistanceAndNeighboursStayWithinOneLevel)
{
    EverythingInView(m_xView);
    m_xView.vViewpoint = VZ_Vector3(0.0f, 2.0f, 0.0f);
    m_pxRoot->Update(m_xView, false, false);
    EXPECT_EQ(m_pxRoot->FindLeaf(1.0f, 1.0f)->m_iLevel, 5);
    EXPECT_LT(m_pxRoot->FindLeaf(-500.0f, 500.0f)->m_iLevel, 5);
    // Every leaf's neighbours differ from it by at most one level, and a leaf next to a finer
    // neighbour takes its edge midpoint (one more triangle in its fan).
    std::vector<VZ_RenderQTNode*> xLeaves;
    QTTest::ForEachNode(m_pxRoot, [&](VZ_RenderQTNode* pxNode) {
        if (!pxNode->HasChildren()) xLeaves.push_back(pxNode);
    });
    int iWithMidpoints = 0;
    for (VZ_RenderQTNode* pxLeaf : xLeaves) {
        int iFiner = 0;
        for (int iSide = 0; iSide < 4; ++iSide) {
            const VZ_RenderQTNode* pxNeighbour = pxLeaf->m_apxNeighbours[iSide];
            if (!pxNeighbour) continue;
            EXPECT_LE(pxLeaf->m_iLevel - pxNeighbour->m_iLevel, 1);
            if (pxNeighbour->m_iLevel == pxLeaf->m_iLevel && pxNeighbour->HasChildren()) ++iFiner;
        }
        VZ_TriMeshVertex axFan[24];
        EXPECT_EQ(pxLeaf->BuildFan(m_xCourse, axFan), (4 + iFiner) * 3);
        iWithMidpoints += iFiner > 0;
    }
    EXPECT_GT(iWithMidpoints, 0);
    CollectSink xSink;
    m_pxRoot->WriteAll(m_xCourse, xSink);
    EXPECT_EQ(xSink.xVertices.size() % 3, 0u);
    EXPECT_GT(xSink.xVertices.size(), xLeaves.size() * 12 - 1);
}

TEST_F(RenderQTTest, SplittingNextToATwoLevelsCoarserNeighbourSplitsItFirst)
{
    ASSERT_TRUE(m_pxRoot->Split(m_xView.xAreaBox));
    VZ_RenderQTNode* pxNW = m_pxRoot->m_apxChildren[0];
    ASSERT_TRUE(pxNW->Split(m_xView.xAreaBox));
    VZ_RenderQTNode* pxInner = pxNW->m_apxChildren[1];  // touches the NE quarter across its east side
    EXPECT_FALSE(m_pxRoot->m_apxChildren[1]->HasChildren());
    ASSERT_TRUE(pxInner->Split(m_xView.xAreaBox));
    EXPECT_TRUE(m_pxRoot->m_apxChildren[1]->HasChildren());
    EXPECT_EQ(pxInner->m_apxChildren[1]->m_apxNeighbours[VZ_QT_EAST]->m_iLevel, 2);
}

TEST_F(RenderQTTest, PickFindsTheGroundAsDrawn)
{
    EverythingInView(m_xView);
    m_xView.vViewpoint = VZ_Vector3(0.0f, 2.0f, 0.0f);
    m_pxRoot->Update(m_xView, false, false);
    VZ_Vector3 vHit;
    const VZ_Vector3 vOrigin(-100.0f, 50.0f, 0.0f), vDirection(1.0f, -0.5f, 0.0f);
    ASSERT_TRUE(m_pxRoot->Pick(vOrigin, vDirection, -100.0f, 0.0f, 400.0f, 0.0f, vHit));
    EXPECT_NEAR(vHit.x, 0.0f, 0.01f);
    EXPECT_NEAR(vHit.y, 0.0f, 0.01f);
    EXPECT_FALSE(m_pxRoot->Pick(VZ_Vector3(0, 50, 0), VZ_Vector3(0, 1, 0), 0, 0, 0, 0, vHit));
}
namespace {
// The centre vertex of each fan the sink received (every triangle starts at its fan's centre).
std::vector<VZ_Vector3> FanCentres(const CollectSink& xSink)
{
    std::vector<VZ_Vector3> xCentres;
    for (size_t i = 0; i < xSink.xVertices.size(); i += 3) {
        const VZ_TriMeshVertex& v = xSink.xVertices[i];
        const VZ_Vector3 c(v.x, v.y, v.z);
        if (xCentres.empty() || !(xCentres.back() == c)) xCentres.push_back(c);
    }
    return xCentres;
}
}  // namespace

TEST_F(RenderQTTest, RingWriterSkipsLeavesWhoseSphereIsOutsideTheFrustum)
{
    EverythingInView(m_xView);
    m_xView.fNearSplitDistance = 1e6f;  // every leaf at 32 m
    m_pxRoot->Update(m_xView, false, false);
    VZ_RenderQTRings xRings;  // no levels: the world-texture ring alone
    CollectSink xAll;
    m_pxRoot->WriteRing(0, false, xRings, m_xCourse, xAll);
    ASSERT_EQ(xAll.xVertices.size(), 1024u * 12u);

    // Only x >= 0 is in view: a leaf centred at x = -16 still reaches it (radius 22.6 m), one at
    // x = -48 does not.
    VZ_Plane axFrustum[6];
    for (VZ_Plane& xPlane : axFrustum) xPlane = VZ_Plane(0.0f, 1.0f, 0.0f, 1e6f);
    axFrustum[0] = VZ_Plane(1.0f, 0.0f, 0.0f, 0.0f);
    xRings.pxFrustum = axFrustum;
    CollectSink xCulled;
    m_pxRoot->WriteRing(0, false, xRings, m_xCourse, xCulled);
    EXPECT_EQ(xCulled.xVertices.size(), 17u * 32u * 12u);
    for (const VZ_Vector3& c : FanCentres(xCulled)) EXPECT_GE(c.x, -16.0f);
}

TEST_F(RenderQTTest, EachRingDrawsItsAreaAndLeavesTheFinerRingsSafeBoxToIt)
{
    EverythingInView(m_xView);
    m_xView.fNearSplitDistance = 1e6f;
    m_pxRoot->Update(m_xView, false, false);
    const VZ_AABB axAreas[2] = {VZ_AABB(VZ_Vector3(-64, 0, -64), VZ_Vector3(64, 0, 64)),
                                VZ_AABB(VZ_Vector3(-256, 0, -256), VZ_Vector3(256, 0, 256))};
    const VZ_AABB axSafes[2] = {VZ_AABB(VZ_Vector3(-33, 0, -33), VZ_Vector3(33, 0, 33)),
                                VZ_AABB(VZ_Vector3(-225, 0, -225), VZ_Vector3(225, 0, 225))};
    VZ_RenderQTRings xRings;
    xRings.iLevelCount = 2;
    xRings.pxAreaBoxes = axAreas;
    xRings.pxSafeBoxes = axSafes;
    CollectSink axRing[3];
    for (int i = 0; i < 3; ++i) m_pxRoot->WriteRing(i, false, xRings, m_xCourse, axRing[i]);
    // Ring 0: the 4 x 4 leaves overlapping its area box (edges inclusive add one row each side).
    EXPECT_EQ(FanCentres(axRing[0]).size(), 6u * 6u);
    // Ring 1: its area less the 2 x 2 leaves wholly inside ring 0's safe box.
    EXPECT_EQ(FanCentres(axRing[1]).size(), 18u * 18u - 2u * 2u);
    for (const VZ_Vector3& c : FanCentres(axRing[1])) EXPECT_FALSE(std::fabs(c.x) < 32.0f && std::fabs(c.z) < 32.0f);
    // The world ring: everything but what lies wholly inside ring 1's safe box.
    EXPECT_EQ(FanCentres(axRing[2]).size(), 32u * 32u - 14u * 14u);
}

TEST_F(RenderQTTest, AroundMeshesTheFocusBoxIsLeftToTheMeshesAndItsBorderIsFinest)
{
    EverythingInView(m_xView);
    m_xView.vViewpoint = VZ_Vector3(0.0f, 2.0f, 0.0f);
    m_xView.fDetailThreshold = 1e6f;  // no split for roughness: only the focus box refines
    m_xView.xFocusBox = VZ_AABB(VZ_Vector3(-64, 0, -64), VZ_Vector3(64, 0, 64));
    m_pxRoot->UpdateAroundMeshes(m_xView, false, false);
    CollectSink xSink;
    m_pxRoot->WriteAll(m_xCourse, xSink);
    ASSERT_FALSE(xSink.xVertices.empty());
    for (const VZ_Vector3& c : FanCentres(xSink)) EXPECT_FALSE(std::fabs(c.x) < 64.0f && std::fabs(c.z) < 64.0f);
    // Just outside the box the leaves are as fine as the mesh border; far away they stay coarse.
    for (const auto& p : {std::pair(70.0f, 0.0f), std::pair(-70.0f, 10.0f), std::pair(0.0f, 70.0f)}) {
        VZ_RenderQTNode* pxLeaf = m_pxRoot->FindLeaf(p.first, p.second);
        ASSERT_NE(pxLeaf, nullptr);
        EXPECT_TRUE(pxLeaf->IsVisible());
        EXPECT_EQ(pxLeaf->m_iLevel, 5) << p.first << ", " << p.second;
    }
    EXPECT_LT(m_pxRoot->FindLeaf(-500.0f, 500.0f)->m_iLevel, 5);
}
}  // namespace VZR
