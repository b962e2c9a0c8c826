/*
 * Runs the height layer's editing operations on a small quadtree and reads vertex heights and leaf
 * widths back. The fixture owns the tree and lends it to the layer, so its helpers can set heights
 * and weights directly on the vertices the layer works on. A test sets heights first, then selects
 * a full-strength list and a band where it needs them, and then runs the operation. The serial and
 * falloff tests call static functions and need no selection.
 */
#include "terrain/VZ_HeightLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
class HeightLayerTest : public QTTest::TreeTest {
protected:
    void SetUp() override
    {
        QTTest::TreeTest::SetUp();
        m_pxRoot = QTTest::MakeLeafRoot(64.0f);
        SplitUniform(m_pxRoot, 4);  // 8-metre leaves, vertices every 4 metres
        m_xLayer.SetTerrain(m_pxRoot, VZ_AABB(VZ_Vector3(-64, -100, -64), VZ_Vector3(64, 100, 64)));
    }
    void TearDown() override
    {
        // The marks concern vertices of this tree, so they are cleared before the tree is freed.
        m_xLayer.ClearMarks(false);
        Free(m_pxRoot);
        QTTest::TreeTest::TearDown();
    }
    VZ_QTVertex* VertexAt(float x, float z)
    {
        // Corners lie every 8 metres, centres between them: a missing vertex ends the test.
        for (const VZ_QTVertex* p : QTTest::DistinctVertices(m_pxRoot)) {
            if (p->m_vPosition.x == x && p->m_vPosition.z == z) return const_cast<VZ_QTVertex*>(p);
        }
        ADD_FAILURE() << "no vertex at " << x << ", " << z;
        // ADD_FAILURE records the failure and carries on, so a dummy vertex gives the caller
        // something to read or write.
        static VZ_QTVertex s_xNone;
        return &s_xNone;
    }
    template <class F> void SetHeights(const F& fnHeight)
    {
        for (const VZ_QTVertex* p : QTTest::DistinctVertices(m_pxRoot))
            const_cast<VZ_QTVertex*>(p)->m_vPosition.y = fnHeight(p->m_vPosition.x, p->m_vPosition.z);
        // The heights above went straight into the vertices, so the root has to recompute what it
        // keeps about them.
        m_pxRoot->RecomputeHeights();
    }
    // Selects the vertices at the first points at full strength and those at the band points
    // with the weights given.
    void Select(const std::vector<VZ_Vector3>& xFirst, const std::vector<std::pair<VZ_Vector3, float>>& xBand)
    {
        auto Near = [](const VZ_Vector3& a, const VZ_Vector3& b) { return a.x == b.x && a.z == b.z; };
        const VZ_QTNode::LineTest fnFirst = [&](const VZ_Vector3& p) {
            for (const VZ_Vector3& q : xFirst) {
                if (Near(p, q)) return true;
            }
            return false;
        };
        const VZ_QTNode::LineTest fnSecond = [&](const VZ_Vector3& p) {
            for (const auto& q : xBand) {
                if (Near(p, q.first)) return true;
            }
            return false;
        };
        const VZ_AABB xAll(VZ_Vector3(-64, -100, -64), VZ_Vector3(64, 100, 64));
        m_xLayer.SelectByLines(fnFirst, xAll, &fnSecond, xAll, nullptr, VZ_HeightLayer::FALLOFF_LINEAR);
        // Written after the selection, so the test's own numbers replace whatever weights the
        // linear falloff gave the band.
        for (const auto& q : xBand) VertexAt(q.first.x, q.first.z)->m_fMarkWeight = q.second;
    }
    VZ_QTNode* m_pxRoot = nullptr;
    VZ_HeightLayer m_xLayer;
};
}  // namespace

TEST_F(HeightLayerTest, SmoothingLeavesAPlaneUnchangedAndSpreadsAPeak)
{
    SetHeights([](float x, float z) { return 0.25f * x - 0.125f * z + 3.0f; });
    // The box ends 24 metres short of the ground's edge, so samples four metres away still lie on
    // the plane, whose average around a point is its own height there.
    m_xLayer.SmoothTerrainInBox(VZ_AABB(VZ_Vector3(-40, -100, -40), VZ_Vector3(40, 100, 40)), 4.0f);
    for (const VZ_QTVertex* p : QTTest::DistinctVertices(m_pxRoot))
        EXPECT_NEAR(p->m_vPosition.y, 0.25f * p->m_vPosition.x - 0.125f * p->m_vPosition.z + 3.0f, 1e-4f);
    EXPECT_TRUE(m_xLayer.IsTerrainChanged());

    SetHeights([](float x, float z) { return x == 8.0f && z == 8.0f ? 16.0f : 0.0f; });
    m_xLayer.SmoothTerrainInBox(VZ_AABB(VZ_Vector3(8, -100, 8), VZ_Vector3(8, 100, 8)), 8.0f);  // corner spacing
    // With a weight of 4 in 16 for the centre and the neighbours at zero, 16 becomes 4 * 16 / 16 =
    // 4.
    EXPECT_FLOAT_EQ(VertexAt(8.0f, 8.0f)->m_vPosition.y, 4.0f);
}

TEST_F(HeightLayerTest, FalloffWeightsAcrossTheBand)
{
    struct Case {
        int iType;
        float fAtHalf;
    };
    for (const Case& c : {Case{0, 0.5f}, Case{1, 0.75f}, Case{2, 0.25f}, Case{3, 0.5f}}) {
        EXPECT_FLOAT_EQ(VZ_HeightLayer::FalloffWeight(0.0f, c.iType), 1.0f) << c.iType;
        EXPECT_FLOAT_EQ(VZ_HeightLayer::FalloffWeight(1.0f, c.iType), 0.0f) << c.iType;
        // At the middle of the band type 1 lies above the straight line, type 2 below it, and
        // types 0 and 3 on it.
        EXPECT_FLOAT_EQ(VZ_HeightLayer::FalloffWeight(0.5f, c.iType), c.fAtHalf) << c.iType;
    }
}

TEST_F(HeightLayerTest, FlattenAndRaiseMoveTheBandByItsWeight)
{
    SetHeights([](float x, float z) {
        if (z != 0.0f) return 0.0f;
        return x == 0.0f ? 1.0f : (x == 8.0f ? 2.0f : (x == 16.0f ? 6.0f : (x == 24.0f ? 5.0f : 0.0f)));
    });
    Select({{0, 0, 0}, {8, 0, 0}, {16, 0, 0}}, {{{24, 0, 0}, 0.5f}});
    ASSERT_EQ(m_xLayer.GetFirstList().size(), 3u);
    ASSERT_EQ(m_xLayer.GetSecondList().size(), 1u);
    // The average is (1 + 2 + 6) / 3 = 3 and leaves the band out; the band vertex then goes half
    // the way, 5 + 0.5 * (3 - 5) = 4.
    m_xLayer.Flatten(VZ_HeightLayer::FLATTEN_AVERAGE);
    EXPECT_FLOAT_EQ(VertexAt(0, 0)->m_vPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(VertexAt(8, 0)->m_vPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(VertexAt(16, 0)->m_vPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(VertexAt(24, 0)->m_vPosition.y, 4.0f);

    VertexAt(24, 0)->m_fMarkWeight = 0.25f;
    // The new weight applies from here: the band vertex rises by 0.25 * 2, from 4 to 4.5, while
    // full strength adds the whole 2.
    m_xLayer.RaiseSelection(2.0f);
    EXPECT_FLOAT_EQ(VertexAt(8, 0)->m_vPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(VertexAt(24, 0)->m_vPosition.y, 4.5f);
    EXPECT_FLOAT_EQ(VertexAt(32, 0)->m_vPosition.y, 0.0f);

    // A target other than highest, average or lowest flattens to ground level.
    m_xLayer.Flatten(3);
    EXPECT_FLOAT_EQ(VertexAt(16, 0)->m_vPosition.y, 0.0f);
}

TEST_F(HeightLayerTest, SmoothOutsideLeavesTheFirstListAndScalesTheBand)
{
    SetHeights(
        [](float x, float z) { return x == 8.0f && z == 8.0f ? 16.0f : (x == 16.0f && z == 8.0f ? 8.0f : 0.0f); });
    Select({{8, 0, 8}}, {{{16, 0, 8}, 0.75f}});
    // Here a band weight holds a vertex back: 0.75 keeps three quarters of the old height, and
    // full strength does not move at all.
    m_xLayer.SmoothOutside(8.0f);
    EXPECT_FLOAT_EQ(VertexAt(8, 8)->m_vPosition.y, 16.0f);
    // Alone it would go from 8 to (32 + 2 * 16) / 16 = 4; a quarter of that change is 1.
    EXPECT_FLOAT_EQ(VertexAt(16, 8)->m_vPosition.y, 7.0f);
}

TEST_F(HeightLayerTest, ResetLeavesFlatGroundOfCoarseLeavesOutsideTheCourse)
{
    SetHeights([](float x, float z) { return std::sin(x) * 3.0f; });
    m_xLayer.SetTerrain(m_pxRoot, VZ_AABB(VZ_Vector3(-20, -100, -20), VZ_Vector3(20, 100, 20)));
    m_xLayer.ResetTerrain();
    for (const VZ_QTVertex* p : QTTest::DistinctVertices(m_pxRoot)) EXPECT_EQ(p->m_vPosition.y, 0.0f);
    EXPECT_LE(m_pxRoot->FindLeaf(0.0f, 0.0f)->GetWidth(), 32.0f);
    // Leaves began at 8 metres, so a wider one shows that ground outside the course was merged.
    EXPECT_GT(m_pxRoot->FindLeaf(-60.0f, 60.0f)->GetWidth(), 8.0f);
    EXPECT_EQ(QTTest::CheckTree(m_pxRoot), "");
}
TEST(HeightLayerSerials, RunPastTheTopAndSkipMinusOneAndZero)
{
    SHORT sPrevious = VZ_HeightLayer::NextTerrainEditSerial();
    bool bWrapped = false;
    // 70000 steps exceed the 65536 values of a SHORT, so the wrap is met wherever the shared
    // counter stood at the start.
    for (int i = 0; i < 70000; ++i) {
        const SHORT s = VZ_HeightLayer::NextTerrainEditSerial();
        ASSERT_NE(s, 0);
        ASSERT_NE(s, -1);
        if (sPrevious == -2) {
            EXPECT_EQ(s, 1);
            bWrapped = true;
        } else if (sPrevious == 32767) {
            EXPECT_EQ(s, -32768);
        } else {
            EXPECT_EQ(s, sPrevious + 1);
        }
        sPrevious = s;
    }
    EXPECT_TRUE(bWrapped);
}

TEST_F(HeightLayerTest, RefiningAlongALineLeavesOnlyFineLeavesOnIt)
{
    const std::vector<VZ_Vector3> xLine = {{-30, 0, -20}, {25, 0, 10}};
    VZ_HeightLayer::RefineTerrainAlongLine(*m_pxRoot, xLine, 0.5f);
    for (float f = 0.0f; f <= 1.0f; f += 0.01f) {
        const float x = -30.0f + 55.0f * f, z = -20.0f + 30.0f * f;
        // A leaf the line only clips at a corner may keep twice the width (its balanced size).
        EXPECT_LE(m_pxRoot->FindLeaf(x, z)->GetWidth(), 1.0f) << x << ", " << z;
    }
    EXPECT_EQ(QTTest::CheckTree(m_pxRoot), "");
}
}  // namespace VZR
