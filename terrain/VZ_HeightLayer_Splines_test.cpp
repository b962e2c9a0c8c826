/*
 * Exercises a height layer that selects, raises, roughens, simplifies and picks terrain through
 * the splines in its two slots, with a plain polygon standing in for a curve. The fixture builds a
 * flat 256-metre quadtree and hands it to the layer; tests then fill the slots, call the layer and
 * read vertices, flags and leaves straight from the tree. Slot 0 bounds the area whose vertices go
 * on the first list, slot 1 the band around it that feeds the second. Selecting can split leaves,
 * so vertices are gathered afresh afterwards. Some tests drive the tree's line walks and the brush
 * grid directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/VZ_Random.h"
#include "terrain/VZ_HeightBrushGrid.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
// A height spline that is its own control-point polygon (the course features' splines draw a
// curve through theirs; the layer sees only the interface).
class PolygonSpline final : public VZ_HeightSpline {
public:
    // The counter is optional and not owned; when given, it must outlive the spline, because the
    // destructor writes to it.
    explicit PolygonSpline(std::vector<VZ_Vector3> xPoints, int* piDeleted = nullptr)
        : m_xPoints(std::move(xPoints)), m_piDeleted(piDeleted)
    {
    }
    // Counting deletions lets a test tell whether the layer destroyed a dropped spline or handed
    // it to the history alive.
    ~PolygonSpline() override
    {
        if (m_piDeleted) ++*m_piDeleted;
    }
    // Even-odd rule: counts the edges crossed by a line running from the point towards +x, and an
    // odd count means inside. In the triangle (0,0), (8,0), (0,8), the point (2,2) has one
    // crossing, at x = 6 on the diagonal, so it is inside.
    bool ContainsPoint(float x, float z) const override
    {
        bool bInside = false;
        // j trails i by one and starts at the last point, so the closing edge is tested too. With
        // no points the loop never runs and the answer is false.
        for (size_t i = 0, j = m_xPoints.size() - 1; i < m_xPoints.size(); j = i++) {
            const VZ_Vector3& a = m_xPoints[i];
            const VZ_Vector3& b = m_xPoints[j];
            // The first condition also guards the division: an edge is used only if its ends lie
            // on different sides of z, so b.z - a.z cannot be zero. Comparing with > at both ends
            // makes a corner shared by two edges count consistently, and it leaves the corner with
            // the largest z outside the polygon.
            if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) bInside = !bInside;
        }
        return bInside;
    }
    void GetPointBounds(VZ_AABB& xBox) const override
    {
        // Starts from a fresh box so that whatever the caller passed in does not widen the result.
        xBox = VZ_AABB();
        for (const VZ_Vector3& v : m_xPoints) xBox.AddPoint(v);
    }
    // The sign of the shoelace sum, which is twice the enclosed area, gives the direction.
    // Square(16) adds -512 for each of its four edges, -2048 in all, so it returns 1; the reversed
    // order gives +2048 and 2. A polygon without area returns 0.
    int GetWinding() const override
    {
        float s = 0.0f;
        for (size_t i = 0; i < m_xPoints.size(); ++i) {
            const VZ_Vector3& a = m_xPoints[i];
            const VZ_Vector3& b = m_xPoints[(i + 1) % m_xPoints.size()];
            s += a.x * b.z - b.x * a.z;
        }
        return s < 0.0f ? 1 : s > 0.0f ? 2 : 0;
    }
    // Turning the order round flips the winding between 1 and 2 and leaves the outline as it was.
    // The count lets a test check that the selection turned the spline exactly once.
    void Reverse() override
    {
        std::reverse(m_xPoints.begin(), m_xPoints.end());
        ++m_iReversed;
    }
    // Measures on the ground plane, so the y of a VZ_Vector2 carries the world z. Each edge offers
    // its closest point and the smallest distance wins; on a tie the earlier edge is kept.
    float NearestPoint(const VZ_Vector2& p, VZ_Vector2& vNearest) const override
    {
        float fBest = 1e15f;
        for (size_t i = 0; i < m_xPoints.size(); ++i) {
            const VZ_Vector3& a = m_xPoints[i];
            const VZ_Vector3& b = m_xPoints[(i + 1) % m_xPoints.size()];
            const float dx = b.x - a.x, dz = b.z - a.z;
            // Projects the point onto the edge as a fraction of its length, clamped so the result
            // stays between the two ends. For (32,4) against the edge (16,16) to (16,-16) the
            // fraction is 384 / 1024 = 0.375, which gives (16,4) at a distance of 16.
            const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
            const VZ_Vector2 q(a.x + t * dx, a.z + t * dz);
            const float d = std::hypot(q.x - p.x, q.y - p.y);
            if (d < fBest) fBest = d, vNearest = q;
        }
        return fBest;
    }
    // Solves o + t * d = a + u * e for each edge e and keeps the smallest t. The hit is thus the
    // first one along the ray, and vHit is left untouched on a miss.
    bool IntersectRay(const VZ_Vector2& o, const VZ_Vector2& d, VZ_Vector2& vHit) const override
    {
        float fBest = 1e30f;
        for (size_t i = 0; i < m_xPoints.size(); ++i) {
            const VZ_Vector3& a = m_xPoints[i];
            const VZ_Vector3& b = m_xPoints[(i + 1) % m_xPoints.size()];
            const float ex = b.x - a.x, ez = b.z - a.z;
            const float fDenominator = d.x * ez - d.y * ex;
            // A zero cross product means the ray runs parallel to the edge, and the divisions
            // below would have no answer.
            if (fDenominator == 0.0f) continue;
            const float t = ((a.x - o.x) * ez - (a.z - o.y) * ex) / fDenominator;
            const float u = ((a.x - o.x) * d.y - (a.z - o.y) * d.x) / fDenominator;
            // A t below zero lies behind the origin, and a u outside 0 to 1 lies on the edge's
            // line but beyond its ends.
            if (t >= 0.0f && u >= 0.0f && u <= 1.0f && t < fBest) {
                fBest = t;
                vHit = VZ_Vector2(o.x + t * d.x, o.y + t * d.y);
            }
        }
        return fBest < 1e30f;
    }
    int GetControlPointCount() const override { return static_cast<int>(m_xPoints.size()); }
    VZ_Vector3 GetControlPoint(int i) const override { return m_xPoints[i]; }
    // Moves the point without telling the layer. A caller that wants a reselection must follow
    // with Rebuild or VZ_HeightLayer::OnSplineChanged.
    void SetControlPoint(int i, const VZ_Vector3& v) override { m_xPoints[i] = v; }
    void Rebuild() override { VZ_HeightLayer::OnSplineChanged(); }  // as a line's change callback does
    void SetRole(int iRole) override { m_iRole = iRole; }
    // Hit when the ray passes within a metre of a control point, at the point's distance.
    bool HitTestRay(const VZ_Vector3& o, const VZ_Vector3& d, float& fDistance) override
    {
        // The first control point in order that passes is reported, even if a later one lies
        // nearer to the origin.
        for (const VZ_Vector3& p : m_xPoints) {
            const VZ_Vector3 e = p - o;
            const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
            // Dividing by the squared length makes t count direction lengths, not metres, so a
            // direction need not be normalised. A point 100 metres below the origin gives t = 50
            // for the direction (0,-2,0).
            const float t = (e.x * d.x + e.y * d.y + e.z * d.z) / dd;
            // The offset from the control point to the closest place on the ray; its squared
            // length is compared with 1, so no square root is needed.
            const VZ_Vector3 c = o + d * t - p;
            if (t > 0.0f && c.x * c.x + c.y * c.y + c.z * c.z < 1.0f) {
                fDistance = t;
                return true;
            }
        }
        return false;
    }
    void Render(int iPass) override { m_iRenderedPass = iPass; }

    std::vector<VZ_Vector3> m_xPoints;
    int m_iRenderedPass = -1;
    // Set by the layer according to the slot: the tests expect 3 in slot 0 and 4 in slot 1, also
    // after a swap.
    int m_iRole = 0;
    int m_iReversed = 0;
    int* m_piDeleted;
};

// A square about the origin, clockwise seen from above (winding 1), or anticlockwise.
std::vector<VZ_Vector3> Square(float h, bool bClockwise = true)
{
    std::vector<VZ_Vector3> x = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    if (!bClockwise) std::reverse(x.begin(), x.end());
    return x;
}

// Records each call in order and frees nothing. A test that receives a spline through xDeleted has
// to delete it itself.
class History final : public VZ_HeightSplineHistory {
public:
    void OnSplineAdded(VZ_HeightSpline* p, int iSlot) override { xAdded.push_back({p, iSlot}); }
    void OnSplineDeleted(VZ_HeightSpline* p, int iSlot) override { xDeleted.push_back({p, iSlot}); }
    std::vector<std::pair<VZ_HeightSpline*, int>> xAdded, xDeleted;
};

// Makes polygon splines: the stroke's points themselves (grown to three by repeating the
// last), and a border as the spline's box grown by the width.
class PolygonFactory final : public VZ_HeightSplineFactory {
public:
    std::unique_ptr<VZ_HeightSpline> FromPoints(const std::vector<VZ_Vector3>& xPoints) override
    {
        // A null result makes the layer leave the slot empty, which the empty stroke in the
        // factory test relies on.
        if (xPoints.empty()) return nullptr;
        std::vector<VZ_Vector3> x = xPoints;
        while (x.size() < 3) x.push_back(x.back());
        return std::make_unique<PolygonSpline>(std::move(x));
    }
    // Corners come in the same order as in Square, so the border has winding 1. A box from -16 to
    // 16 with width 10 gives a border from -26 to 26. Heights are 0 here; putting them on the
    // ground is left to the layer.
    std::unique_ptr<VZ_HeightSpline> BorderAround(const VZ_HeightSpline& xSpline, float fWidth) override
    {
        VZ_AABB b;
        xSpline.GetPointBounds(b);
        return std::make_unique<PolygonSpline>(std::vector<VZ_Vector3>{{b.m_vMin.x - fWidth, 0, b.m_vMin.z - fWidth},
                                                                       {b.m_vMin.x - fWidth, 0, b.m_vMax.z + fWidth},
                                                                       {b.m_vMax.x + fWidth, 0, b.m_vMax.z + fWidth},
                                                                       {b.m_vMax.x + fWidth, 0, b.m_vMin.z - fWidth}});
    }
};

class HeightSplinesTest : public QTTest::TreeTest {
protected:
    // The base fixture is set up before any node is made, and the layer gets the tree only once it
    // has been split. The noise tables are filled here because the noise tests depend on them.
    void SetUp() override
    {
        QTTest::TreeTest::SetUp();
        InitialiseNoiseTables();
        m_pxRoot = QTTest::MakeLeafRoot(128.0f);
        SplitUniform(m_pxRoot, 3);  // 32-metre leaves
        m_xLayer.SetTerrain(m_pxRoot, VZ_AABB(VZ_Vector3(-128, -100, -128), VZ_Vector3(128, 100, 128)));
    }
    // Order matters: the splines are dropped and the marks cleared while the vertices still exist,
    // since the layer's lists hold pointers to them, and only then is the tree freed. A test that
    // set a history must have removed it by now, or these calls would reach a destroyed object.
    void TearDown() override
    {
        m_xLayer.SetSpline(0, nullptr);
        m_xLayer.SetSpline(1, nullptr);
        m_xLayer.ClearMarks(false);
        Free(m_pxRoot);
        QTTest::TreeTest::TearDown();
    }
    // Gives each vertex once, although neighbouring leaves share corners, and without const so
    // that tests can write heights and flags. The result describes the tree at the time of the
    // call; after a split it lacks the new vertices.
    std::vector<VZ_QTVertex*> Vertices()
    {
        std::vector<VZ_QTVertex*> x;
        for (const VZ_QTVertex* p : QTTest::DistinctVertices(m_pxRoot)) x.push_back(const_cast<VZ_QTVertex*>(p));
        return x;
    }
    // The larger of |x| and |z|, which for a square about the origin compares directly with its
    // half-width: below h is inside, above h is outside. It says nothing useful about splines that
    // are moved off centre.
    static float Chebyshev(const VZ_QTVertex* p)
    {
        return std::max(std::fabs(p->m_vPosition.x), std::fabs(p->m_vPosition.z));
    }
    VZ_QTNode* m_pxRoot = nullptr;
    VZ_HeightLayer m_xLayer;
};
}  // namespace

TEST_F(HeightSplinesTest, SelectionRefinesAlongTheSplinesAndWeighsTheBand)
{
    auto* pxFirst = new PolygonSpline(Square(16.0f, false));  // turned to winding 1 by the selection
    auto* pxSecond = new PolygonSpline(Square(48.0f));
    m_xLayer.SetSpline(0, pxFirst);
    m_xLayer.SetSpline(1, pxSecond);
    EXPECT_EQ(pxFirst->m_iRole, 3);
    EXPECT_EQ(pxSecond->m_iRole, 4);
    EXPECT_TRUE(m_xLayer.AreSplinesChanged());

    // Half-way across the band, and a quarter of the way, from both sides.
    EXPECT_FLOAT_EQ(m_xLayer.BandPositionOf(VZ_Vector3(32, 0, 4)), 0.5f);
    EXPECT_FLOAT_EQ(m_xLayer.BandPositionOf(VZ_Vector3(4, 0, -24)), 0.25f);

    m_xLayer.SelectBySplines(VZ_HeightLayer::FALLOFF_LINEAR);
    EXPECT_FALSE(m_xLayer.AreSplinesChanged());
    EXPECT_EQ(pxFirst->m_iReversed, 1);
    EXPECT_EQ(pxFirst->GetWinding(), 1);
    // The first spline's leaves: a twelfth of its radius (22.6 m) wide, two levels finer.
    const VZ_QTNode* pxLeaf = m_pxRoot->FindLeaf(16.0f, 3.0f);
    ASSERT_NE(pxLeaf, nullptr);
    // The width asked for is 2 * 22.63 / 24, about 1.89 metres, on terrain 256 metres across. The
    // leaf looked up lies on the edge x = 16, where the refinement is expected.
    const int iLevel = VZ_QTNode::LevelsForSize(2.0f * std::sqrt(2.0f * 16.0f * 16.0f) / 24.0f, 256.0f) + 2;
    EXPECT_GE(pxLeaf->m_sLevel, iLevel);
    EXPECT_LE(pxLeaf->GetWidth(), 1.0f);

    size_t uFirst = 0, uSecond = 0;
    for (VZ_QTVertex* p : Vertices()) {
        const float d = Chebyshev(p);
        const bool bFirst = (p->m_wFlags & VZ_QTV_FIRST_MARKED) != 0;
        const bool bSecond = (p->m_wFlags & VZ_QTV_SECOND_MARKED) != 0;
        // The checks stay a hundredth of a metre clear of both outlines, because a vertex exactly
        // on a line may fall on either side through rounding.
        if (d < 15.99f) {
            EXPECT_TRUE(bFirst) << p->m_vPosition.x << ", " << p->m_vPosition.z;
        }
        if (d > 16.01f) {
            EXPECT_FALSE(bFirst);
        }
        if (d > 16.01f && d < 47.99f) {
            EXPECT_TRUE(bSecond);
            EXPECT_GT(p->m_fMarkWeight, 0.0f);
            EXPECT_LT(p->m_fMarkWeight, 1.0f);
        }
        if (d > 48.01f) {
            EXPECT_FALSE(bSecond);
        }
        // Counting flags over the whole tree and comparing with the list sizes shows that flags
        // and lists agree, with no duplicate entry and no marked vertex left off a list.
        uFirst += bFirst, uSecond += bSecond;
    }
    EXPECT_EQ(uFirst, m_xLayer.GetFirstList().size());
    EXPECT_EQ(uSecond, m_xLayer.GetSecondList().size());
    // Weights fall across the band.
    auto WeightAt = [&](float x) {
        const VZ_QTVertex* pxBest = nullptr;
        for (const VZ_QTVertex* p : m_xLayer.GetSecondList()) {
            const float d = std::fabs(p->m_vPosition.x - x) + std::fabs(p->m_vPosition.z);
            if (!pxBest || d < std::fabs(pxBest->m_vPosition.x - x) + std::fabs(pxBest->m_vPosition.z)) pxBest = p;
        }
        EXPECT_NEAR(pxBest->m_vPosition.x, x, 2.0f);
        EXPECT_NEAR(pxBest->m_vPosition.z, 0.0f, 2.0f);
        return pxBest->m_fMarkWeight;
    };
    EXPECT_GT(WeightAt(24.0f), WeightAt(32.0f));
    EXPECT_GT(WeightAt(32.0f), WeightAt(40.0f));
    EXPECT_NEAR(WeightAt(32.0f), 0.5f, 0.1f);
}

TEST_F(HeightSplinesTest, AFirstSplineAloneSelectsNoBandAndEditsReselectAfterAChange)
{
    auto* pxFirst = new PolygonSpline(Square(16.0f));
    m_xLayer.SetSpline(0, pxFirst);
    // The edit reselects first: the marks come from the spline, none from elsewhere.
    m_xLayer.RaiseSelection(2.0f);
    EXPECT_FALSE(m_xLayer.GetFirstList().empty());
    EXPECT_TRUE(m_xLayer.GetSecondList().empty());
    EXPECT_FLOAT_EQ(m_pxRoot->GetHeight(0.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(m_pxRoot->GetHeight(60.0f, 60.0f), 0.0f);
    // The spline was reseated on the raised ground without counting as a change.
    EXPECT_FALSE(m_xLayer.AreSplinesChanged());
    // The spline was created at height 0, so matching the ground under its corner shows that the
    // layer moved its points after the edit.
    EXPECT_FLOAT_EQ(pxFirst->GetControlPoint(0).y, m_pxRoot->GetHeight(-16.0f, -16.0f));

    // Moved away: the next edit works on the new place only.
    for (int i = 0; i < 4; ++i) {
        VZ_Vector3 v = pxFirst->GetControlPoint(i);
        // Shifts the square to x from 48 to 80, clear of its old place from -16 to 16, so the two
        // edits cannot overlap and the old ground must keep its height of 2.
        v.x += 64.0f;
        pxFirst->SetControlPoint(i, v);
    }
    // SetControlPoint raises no change by itself; without this call the layer would have no sign
    // that its marks are out of date.
    VZ_HeightLayer::OnSplineChanged();
    m_xLayer.RaiseSelection(3.0f);
    EXPECT_FLOAT_EQ(m_pxRoot->GetHeight(64.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(m_pxRoot->GetHeight(0.0f, 0.0f), 2.0f);
    for (VZ_QTVertex* p : m_xLayer.GetFirstList()) EXPECT_GT(p->m_vPosition.x, 47.0f);
}

TEST_F(HeightSplinesTest, SlotsSwapRolesAndHandDroppedSplinesToTheHistory)
{
    History xHistory;
    m_xLayer.SetSplineHistory(&xHistory);
    int iDeleted = 0;
    auto* pxA = new PolygonSpline(Square(16.0f), &iDeleted);
    auto* pxB = new PolygonSpline(Square(32.0f), &iDeleted);
    m_xLayer.SetSpline(0, pxA);
    m_xLayer.SetSpline(1, pxB);
    ASSERT_EQ(xHistory.xAdded.size(), 2u);
    // Only the roles and slots change hands. pxA now sits in slot 1, which is why its deletion is
    // recorded with slot 1 although it was added to slot 0.
    m_xLayer.SwapSplines();
    EXPECT_EQ(m_xLayer.GetSpline(0), pxB);
    EXPECT_EQ(pxB->m_iRole, 3);
    EXPECT_EQ(pxA->m_iRole, 4);
    m_xLayer.DeleteSpline(pxA);
    ASSERT_EQ(xHistory.xDeleted.size(), 1u);
    EXPECT_EQ(xHistory.xDeleted[0].first, pxA);
    EXPECT_EQ(xHistory.xDeleted[0].second, 1);
    EXPECT_EQ(m_xLayer.GetSpline(1), nullptr);
    EXPECT_EQ(iDeleted, 0);  // the history owns it now
    delete pxA;
    // Without a history a dropped spline is deleted.
    m_xLayer.SetSplineHistory(nullptr);
    m_xLayer.SetSpline(0, nullptr);
    EXPECT_EQ(iDeleted, 2);
}

TEST_F(HeightSplinesTest, NoiseInsideReachesTheVerticesTheGridAddsAndLeavesTheOutsideAlone)
{
    m_xLayer.SetSpline(0, new PolygonSpline(Square(20.0f)));
    m_xLayer.SetSpline(1, new PolygonSpline(Square(40.0f)));
    m_xLayer.SelectBySplines(VZ_HeightLayer::FALLOFF_LINEAR);
    const size_t uBefore = m_xLayer.GetFirstList().size();
    // Noise with detail metres across, wherever its random offsets put it.
    SeedRandom(7);
    m_xLayer.NoiseInSplines(4.0f, 2.0f);
    EXPECT_GT(m_xLayer.GetFirstList().size(), uBefore);  // the grid refined the ground
    size_t uInside = 0, uFlat = 0;
    for (VZ_QTVertex* p : Vertices()) {
        const float d = Chebyshev(p);
        if (d > 40.01f) {
            EXPECT_EQ(p->m_vPosition.y, 0.0f);
        }
        if (d < 19.99f) {
            EXPECT_TRUE(p->m_wFlags & VZ_QTV_FIRST_MARKED);
            ++uInside;
            // Noise can pass through zero at a vertex, so a few flat ones are accepted, but fewer
            // than a tenth.
            uFlat += p->m_vPosition.y == 0.0f;
        }
    }
    EXPECT_GT(uInside, 100u);
    EXPECT_LT(uFlat, uInside / 10);  // noise everywhere inside, not only where vertices were
    EXPECT_TRUE(m_xLayer.IsTerrainChanged());
    EXPECT_EQ(QTTest::CheckTree(m_pxRoot), "");
}

TEST_F(HeightSplinesTest, NoiseOutsideLeavesTheFirstListAndWithoutASplineNoiseInsideDoesNothing)
{
    // Both slots are empty here, so there is no inside to work on and the terrain must not even be
    // flagged as changed.
    m_xLayer.NoiseInSplines(4.0f, 1.0f);
    EXPECT_FALSE(m_xLayer.IsTerrainChanged());

    m_xLayer.SetSpline(0, new PolygonSpline(Square(32.0f)));
    m_xLayer.SelectBySplines(VZ_HeightLayer::FALLOFF_LINEAR);
    m_xLayer.NoiseOutsideSplines(4.0f, 1.0f);
    size_t uOutside = 0, uMoved = 0;
    for (VZ_QTVertex* p : Vertices()) {
        if (p->m_wFlags & VZ_QTV_FIRST_MARKED) {
            EXPECT_EQ(p->m_vPosition.y, 0.0f);
        } else if (Chebyshev(p) < 127.0f) {
            ++uOutside;
            uMoved += p->m_vPosition.y != 0.0f;
        }
    }
    EXPECT_GT(uMoved, uOutside * 9 / 10);
}

TEST_F(HeightSplinesTest, SimplifyingInsideMergesOnlyInsideTheFirstSpline)
{
    SplitUniform(m_pxRoot, 6);  // 4-metre leaves everywhere
    m_xLayer.SetSpline(0, new PolygonSpline(Square(40.0f)));
    auto LeafWidth = [&](float x, float z) { return m_pxRoot->FindLeaf(x, z)->GetWidth(); };
    // The request only records which pass is due; the merging happens in RunPendingSimplify, which
    // also clears the pending pass. The ground is flat, so leaves can merge without changing its
    // shape.
    m_xLayer.RequestSimplifyInside(7, 0.01f);
    EXPECT_EQ(m_xLayer.GetPendingPass(), VZ_HeightLayer::PASS_INSIDE);
    m_xLayer.RunPendingSimplify();
    EXPECT_EQ(m_xLayer.GetPendingPass(), VZ_HeightLayer::PASS_NONE);
    EXPECT_GT(LeafWidth(2.0f, 2.0f), 4.0f);
    EXPECT_EQ(LeafWidth(100.0f, 100.0f), 4.0f);

    // Splits the merged leaves back to 4 metres, so that the outside pass starts from a uniform
    // tree and any wider leaf is its own doing.
    SplitUniform(m_pxRoot, 6);
    m_xLayer.RequestSimplifyOutside(7, 0.01f);
    m_xLayer.RunPendingSimplify();
    EXPECT_EQ(LeafWidth(2.0f, 2.0f), 4.0f);
    EXPECT_GT(LeafWidth(100.0f, 100.0f), 4.0f);

    // Without a first spline nothing runs and nothing stays pending.
    m_xLayer.SetSpline(0, nullptr);
    SplitUniform(m_pxRoot, 6);
    m_xLayer.RequestSimplifyInside(0, 0.01f);
    m_xLayer.RunPendingSimplify();
    EXPECT_EQ(LeafWidth(2.0f, 2.0f), 4.0f);
    EXPECT_EQ(m_xLayer.GetPendingPass(), VZ_HeightLayer::PASS_NONE);
}

TEST_F(HeightSplinesTest, PickingFindsTheGroundAlongTheRayWithinTheCourse)
{
    for (VZ_QTVertex* p : Vertices()) p->m_vPosition.y = 5.0f;
    // The heights were written straight into the vertices, so the tree has to bring its own stored
    // heights up to date before it is asked for a hit.
    m_pxRoot->RecomputeHeights();
    struct Case {
        VZ_Vector3 vOrigin, vDirection;
        bool bHit;
        float fX, fZ;
    };
    // The ground lies at 5. The slanting ray starts at 105 and falls 0.25 per step, so it comes
    // down after 400 steps, at x = -300 + 400 = 100.
    const Case axCases[] = {
        {{10, 100, 10}, {0, -1, 0}, true, 10, 10},       // straight down
        {{-300, 105, 0}, {1, -0.25f, 0}, true, 100, 0},  // from beyond the course, slanting down
        {{-300, 105, 0}, {-1, -0.25f, 0}, false, 0, 0},  // pointing away from the course
        {{10, 100, 10}, {0, 1, 0}, false, 0, 0},         // straight up
        {{200, 100, 0}, {0, -1, 0}, false, 0, 0},        // down, outside the course
    };
    for (const Case& c : axCases) {
        VZ_Vector3 v;
        EXPECT_EQ(m_xLayer.PickTerrain(c.vOrigin, c.vDirection, v), c.bHit) << c.vOrigin.x << " " << c.vDirection.x;
        if (!c.bHit) continue;
        EXPECT_NEAR(v.x, c.fX, 0.01f);
        EXPECT_NEAR(v.y, 5.0f, 0.01f);
        EXPECT_NEAR(v.z, c.fZ, 0.01f);
    }
}

TEST_F(HeightSplinesTest, StrokesRecordsAndBordersMakeSplinesThroughTheFactory)
{
    PolygonFactory xFactory;
    History xHistory;
    int iFollowUps = 0;
    m_xLayer.SetSplineHistory(&xHistory);
    m_xLayer.SetFirstSplineFollowUp([&] { ++iFollowUps; });

    // Without a factory the layer cannot make a spline.
    m_xLayer.AddSpline(Square(16.0f), 0);
    EXPECT_EQ(m_xLayer.GetSpline(0), nullptr);
    m_xLayer.SetSplineFactory(&xFactory);

    struct Case {
        std::vector<VZ_Vector3> xPoints;
        int iSlot;
        bool bMade;
        // A running total over the cases, not the number of calls made by one case.
        int iFollowUps;  // after the case
    };
    const Case axCases[] = {
        {Square(16.0f), 0, true, 1},
        {Square(48.0f), 1, true, 1},           // a second spline runs no follow-up
        {{{0, 0, 0}, {8, 0, 0}}, 0, true, 2},  // replaces the first
        {{}, 0, false, 2},                     // an empty stroke only drops the first
    };
    for (const Case& c : axCases) {
        // Read before the call, because the slot is replaced by it and the old spline can then be
        // reached only through the history.
        VZ_HeightSpline* pxOld = m_xLayer.GetSpline(c.iSlot);
        const size_t uDeleted = xHistory.xDeleted.size();
        m_xLayer.AddSpline(c.xPoints, c.iSlot);
        VZ_HeightSpline* pxNew = m_xLayer.GetSpline(c.iSlot);
        EXPECT_EQ(pxNew != nullptr, c.bMade);
        if (pxNew) {
            // The two-point stroke passes as well, since the factory repeats its last point until
            // there are three.
            EXPECT_GE(pxNew->GetControlPointCount(), 3);
            EXPECT_EQ(static_cast<PolygonSpline*>(pxNew)->m_iRole, c.iSlot == 0 ? 3 : 4);
            EXPECT_EQ(xHistory.xAdded.back().first, pxNew);
        }
        if (pxOld) {
            ASSERT_EQ(xHistory.xDeleted.size(), uDeleted + 1);
            EXPECT_EQ(xHistory.xDeleted.back().first, pxOld);
            delete pxOld;  // the history owns what it took
        }
        EXPECT_EQ(iFollowUps, c.iFollowUps);
        EXPECT_TRUE(m_xLayer.AreSplinesChanged());
    }

    // Everything recorded up to here was already deleted inside the loop; remembering the count
    // keeps the cleanup at the end from freeing those splines twice.
    const size_t uFreed = xHistory.xDeleted.size();

    // A record and a line's points come down onto the ground.
    for (VZ_QTVertex* p : Vertices()) p->m_vPosition.y = 3.0f;
    m_pxRoot->RecomputeHeights();
    // The given heights, 50 above and -9 below the ground, differ from 3 on purpose, so a control
    // point at 3 can only come from the ground.
    m_xLayer.AddSplineFromRecord({{-16, 50, -16}, {-16, 50, 16}, {16, 50, 16}, {16, 50, -16}});
    m_xLayer.SetSecondSplineFrom({{-40, -9, -40}, {-40, -9, 40}, {40, -9, 40}});
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        const VZ_HeightSpline* px = m_xLayer.GetSpline(iSlot);
        ASSERT_NE(px, nullptr);
        for (int i = 0; i < px->GetControlPointCount(); ++i) EXPECT_FLOAT_EQ(px->GetControlPoint(i).y, 3.0f);
    }
    EXPECT_EQ(iFollowUps, 2);  // only a drawn first spline runs the follow-up

    // A border of the first spline becomes the second; no width, no border.
    VZ_HeightSpline* pxSecond = m_xLayer.GetSpline(1);
    m_xLayer.BorderFromSpline(0.0f);
    EXPECT_EQ(m_xLayer.GetSpline(1), pxSecond);
    m_xLayer.BorderFromSpline(10.0f);
    ASSERT_NE(m_xLayer.GetSpline(1), pxSecond);
    VZ_AABB xBorder;
    m_xLayer.GetSpline(1)->GetPointBounds(xBorder);
    // The first spline reaches x = 16, and the width of 10 takes the border to 26. The factory
    // made it at height 0, so the 3 checked next shows that the layer seated it on the ground.
    EXPECT_FLOAT_EQ(xBorder.m_vMax.x, 26.0f);
    EXPECT_FLOAT_EQ(m_xLayer.GetSpline(1)->GetControlPoint(0).y, 3.0f);

    for (size_t i = uFreed; i < xHistory.xDeleted.size(); ++i) delete xHistory.xDeleted[i].first;
    // The layer still holds two splines. With the history removed it deletes them itself in the
    // teardown instead of reporting them to an object that is gone.
    m_xLayer.SetSplineHistory(nullptr);
}

TEST_F(HeightSplinesTest, PickingASplineTriesItsOwnRayTestThenTheGroundInsideIt)
{
    auto* pxFirst = new PolygonSpline(Square(16.0f));
    auto* pxSecond = new PolygonSpline(Square(48.0f));
    m_xLayer.SetSpline(0, pxFirst);
    m_xLayer.SetSpline(1, pxSecond);
    struct Case {
        VZ_Vector3 vOrigin, vDirection;
        VZ_HeightSpline* pxPicked;
        float fDistance;
    };
    // Distances count direction lengths: 100 metres down with the direction (0,-2,0) is 50. Both
    // corner cases lie where the spline's own ContainsPoint says outside, as no point has a larger
    // z, so only its ray test can claim them.
    const Case axCases[] = {
        {{0, 100, 0}, {0, -2, 0}, pxFirst, 50.0f},      // inside the first: distance in direction lengths
        {{30, 100, 0}, {0, -1, 0}, pxSecond, 100.0f},   // in the band
        {{48, 100, 48}, {0, -1, 0}, pxSecond, 100.0f},  // on the second's corner (its own test)
        {{16, 40, 16}, {0, -1, 0}, pxFirst, 40.0f},     // on the first's corner
        {{100, 100, 100}, {0, -1, 0}, nullptr, 0.0f},   // outside both
        {{0, 100, 0}, {0, 1, 0}, nullptr, 0.0f},        // the ground missed
    };
    for (const Case& c : axCases) {
        float fDistance = -1.0f;
        EXPECT_EQ(m_xLayer.PickSpline(c.vOrigin, c.vDirection, fDistance), c.pxPicked) << c.vOrigin.x;
        if (c.pxPicked) {
            EXPECT_NEAR(fDistance, c.fDistance, 1e-3f) << c.vOrigin.x;
        }
    }
}
// Vertices chosen by a line through the tree walk: the 32-metre leaves have corners every 32
// metres and centres between, so the square from -20 to 20 holds the corner at the origin and
// the four centres at (+-16, +-16); each is met through several nodes.
TEST_F(HeightSplinesTest, LineCollectionsVisitEachVertexOnceAndKeepTheirMarks)
{
    const VZ_AABB xBox(VZ_Vector3(-20, -100, -20), VZ_Vector3(20, 100, 20));
    const VZ_QTNode::LineTest fnInside = [](const VZ_Vector3& p) {
        return std::fabs(p.x) < 20.0f && std::fabs(p.z) < 20.0f;
    };
    struct Case {
        const char* szName;
        int iList;
        bool bSetsInsideFlag;
        bool bSkipsInsideFlag;
    };
    using Collect =
        void (VZ_QTNode::*)(const VZ_AABB&, const VZ_QTNode::LineTest&, int, SHORT, std::vector<VZ_QTVertex*>&);
    const std::pair<Case, Collect> axCases[] = {
        {{"InLine", 0, false, false}, &VZ_QTNode::CollectVerticesInLine},
        {{"InLineBox", 1, true, true}, &VZ_QTNode::CollectVerticesInLineBox},
        {{"InLineBoxNoMark", 1, false, true}, &VZ_QTNode::CollectVerticesInLineBoxNoMark},
    };
    for (const auto& [c, fnCollect] : axCases) {
        SCOPED_TRACE(c.szName);
        for (VZ_QTVertex* v : Vertices()) v->m_wFlags = 0;
        // One vertex found inside a line before, one first-marked: the box forms pass both by.
        VZ_QTVertex* pxCentre = m_pxRoot->FindContainingLeaf(0.5f, 0.5f)->m_apxVertices[VZ_QT_SW];
        ASSERT_EQ(pxCentre->m_vPosition.x, 0.0f);
        pxCentre->m_wFlags = VZ_QTV_INSIDE_LINE;
        std::vector<VZ_QTVertex*> xList;
        const SHORT sSerial = VZ_HeightLayer::NextTerrainEditSerial();
        (m_pxRoot->*fnCollect)(xBox, fnInside, c.iList, sSerial, xList);
        EXPECT_EQ(xList.size(), c.bSkipsInsideFlag ? 4u : 5u);
        const WORD wListFlag = c.iList == 0 ? VZ_QTV_FIRST_MARKED : VZ_QTV_SECOND_MARKED;
        for (VZ_QTVertex* v : xList) {
            EXPECT_TRUE(v->m_wFlags & wListFlag);
            EXPECT_EQ(v->m_sEditSerial, sSerial);
            EXPECT_EQ(bool(v->m_wFlags & VZ_QTV_INSIDE_LINE), c.bSetsInsideFlag || v == pxCentre);
        }
        // The same serial again finds nothing; a new one finds nothing new either.
        (m_pxRoot->*fnCollect)(xBox, fnInside, c.iList, sSerial, xList);
        (m_pxRoot->*fnCollect)(xBox, fnInside, c.iList, VZ_HeightLayer::NextTerrainEditSerial(), xList);
        EXPECT_EQ(xList.size(), c.bSkipsInsideFlag ? 4u : 5u);
    }
    // The spline form skips the first list only: after the first list took all five, the second
    // takes none of them.
    for (VZ_QTVertex* v : Vertices()) v->m_wFlags = 0;
    std::vector<VZ_QTVertex*> xFirst, xSecond;
    m_pxRoot->CollectVerticesInSpline(xBox, fnInside, 0, xFirst);
    // Nothing is left for the second list, because all five vertices already carry the first
    // list's mark; the third call shows that the first list does not take them again either.
    m_pxRoot->CollectVerticesInSpline(xBox, fnInside, 1, xSecond);
    m_pxRoot->CollectVerticesInSpline(xBox, fnInside, 0, xFirst);
    EXPECT_EQ(xFirst.size(), 5u);
    EXPECT_TRUE(xSecond.empty());
    for (VZ_QTVertex* v : Vertices()) v->m_wFlags = 0;
}

TEST_F(HeightSplinesTest, HeightsSetInALineReachOnlyTheVerticesInside)
{
    const VZ_AABB xBox(VZ_Vector3(-20, -100, -20), VZ_Vector3(20, 100, 20));
    const VZ_QTNode::LineTest fnInside = [](const VZ_Vector3& p) {
        return p.x > -20.0f && p.x < 20.0f && p.z > -20.0f && p.z < 20.0f;
    };
    const SHORT sSerial = VZ_HeightLayer::NextTerrainEditSerial();
    m_pxRoot->SetHeightsInLine(xBox, fnInside, 3.0f, sSerial);
    int iRaised = 0;
    for (VZ_QTVertex* v : Vertices()) {
        // The line test is strict, so the corners at 32 metres stay at 0 while the origin and the
        // four centres at 16 metres rise.
        EXPECT_EQ(v->m_vPosition.y, fnInside(v->m_vPosition) ? 3.0f : 0.0f);
        iRaised += v->m_vPosition.y == 3.0f;
    }
    EXPECT_EQ(iRaised, 5);
    // Stamped: the same serial changes nothing more.
    m_pxRoot->SetHeightsInLine(xBox, fnInside, 5.0f, sSerial);
    for (VZ_QTVertex* v : Vertices()) EXPECT_NE(v->m_vPosition.y, 5.0f);
    // The edit leaves vertices found inside a line before as they are.
    VZ_QTVertex* pxKept = m_pxRoot->FindContainingLeaf(0.5f, 0.5f)->m_apxVertices[VZ_QT_SW];
    pxKept->m_wFlags |= VZ_QTV_INSIDE_LINE;
    // The value is set, not added: vertices at 3 go to -2 and not to 1. The flagged corner keeps
    // its 3, which shows that the walk passes it by.
    m_pxRoot->EditVerticesInLine(-2.0f, xBox, fnInside);
    for (VZ_QTVertex* v : Vertices())
        EXPECT_EQ(v->m_vPosition.y, v == pxKept ? 3.0f : fnInside(v->m_vPosition) ? -2.0f : 0.0f);
    pxKept->m_wFlags = 0;
}

TEST_F(HeightSplinesTest, ABrushGridFromALineCoversItsBoxAndMarksTheCellsInside)
{
    // A right triangle: cells left of the diagonal x + z = 8 are inside.
    const PolygonSpline xLine({{0, 0, 0}, {8, 0, 0}, {0, 0, 8}});
    VZ_HeightBrushGrid xGrid;
    xGrid.BuildFromLine(xLine, 2.0f, true, false, 0.0f, 0.0f);
    // The box is 8 metres wide and the spacing 2, so 8 / 2 + 1 = 5 samples in each direction, with
    // cell (c, r) at (2c, 2r).
    ASSERT_EQ(xGrid.GetColumns(), 5u);
    ASSERT_EQ(xGrid.GetRows(), 5u);
    for (UINT c = 0; c < 5; ++c)
        for (UINT r = 0; r < 5; ++r)
            EXPECT_EQ(bool(xGrid.At(c, r).wFlags & VZ_HeightBrushGrid::CELL_INSIDE),
                      xLine.ContainsPoint(2.0f * c, 2.0f * r))
                << c << "," << r;
    EXPECT_TRUE(xGrid.At(1, 1).wFlags & VZ_HeightBrushGrid::CELL_INSIDE);
    EXPECT_FALSE(xGrid.At(4, 4).wFlags & VZ_HeightBrushGrid::CELL_INSIDE);
    // With the third argument false the line no longer limits the cells: the corner at (8,8),
    // outside the triangle, is marked as well.
    xGrid.BuildFromLine(xLine, 2.0f, false, false, 0.0f, 0.0f);
    EXPECT_TRUE(xGrid.At(4, 4).wFlags & VZ_HeightBrushGrid::CELL_INSIDE);
}
// Undo puts back exactly what an edit changed: no rounding from adding a negated change, and a
// vertex merged away since is left alone.
TEST_F(HeightSplinesTest, RecordedHeightsComeBackExactly)
{
    m_xLayer.SetSpline(0, new PolygonSpline(Square(16.0f)));
    m_xLayer.SetSpline(1, new PolygonSpline(Square(48.0f)));
    // A slope with fractional heights makes rounding likely, so an undo that merely subtracted the
    // change could miss the exact old value. Heights of 0 would hide that.
    for (VZ_QTVertex* v : Vertices()) v->m_vPosition.y = 0.1f * v->m_vPosition.x + 0.37f;
    std::vector<std::pair<VZ_QTVertex*, float>> xBefore;
    for (VZ_QTVertex* v : Vertices()) xBefore.emplace_back(v, v->m_vPosition.y);
    // Must be taken before the edits, as it holds the old heights. KeepChanged afterwards leaves
    // only the entries whose new height differs from the old one.
    std::vector<VZ_HeightLayer::HeightChange> xChanges = m_xLayer.SnapshotSelectionHeights();
    ASSERT_FALSE(xChanges.empty());
    for (float d : {0.3f, 7.77f, -1.234f}) m_xLayer.RaiseSelection(d);
    VZ_HeightLayer::KeepChanged(xChanges);
    ASSERT_FALSE(xChanges.empty());
    for (const auto& c : xChanges) EXPECT_NE(c.fNew, c.fOld);
    // Filled in the order of xBefore, so the same index names the same vertex when the redo is
    // checked.
    std::vector<float> xAfter;
    for (const auto& [v, y] : xBefore) xAfter.push_back(v->m_vPosition.y);
    // The flag picks the direction: true writes the old heights back, false the new ones. The
    // comparisons are exact, with no tolerance.
    m_xLayer.RestoreHeights(xChanges, true);
    for (const auto& [v, y] : xBefore) EXPECT_EQ(v->m_vPosition.y, y);
    m_xLayer.RestoreHeights(xChanges, false);
    for (size_t i = 0; i < xBefore.size(); ++i) EXPECT_EQ(xBefore[i].first->m_vPosition.y, xAfter[i]);
    // A recorded vertex that stands elsewhere now is not written.
    VZ_HeightLayer::HeightChange xMoved = xChanges.front();
    // Shifting the recorded x by a metre imitates a vertex that has been reused elsewhere; its
    // position no longer matches the record, so its height must stay as it is.
    xMoved.x += 1.0f;
    const float fKept = xMoved.pxVertex->m_vPosition.y;
    m_xLayer.RestoreHeights({xMoved}, true);
    EXPECT_EQ(xMoved.pxVertex->m_vPosition.y, fKept);
    // Nothing selected: nothing to record.
    m_xLayer.SetSpline(0, nullptr);
    m_xLayer.SetSpline(1, nullptr);
    EXPECT_TRUE(m_xLayer.SnapshotSelectionHeights().empty());
}
}  // namespace VZR
