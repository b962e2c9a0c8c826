#include "features/VZ_RingEdgeGrid.h"

#include <gtest/gtest.h>

#include "features/VZ_AreaTestShapes.h"
#include "features/VZ_SimpleLineGeometry.h"

namespace VZR {
namespace {
using namespace AreaTest;

// The grid answers exactly as the walks over both rings do, and the edge it names is crossed:
// segments between nodes of a jagged outline and a hole on a coarse lattice (shared lines,
// collinear edges), and to points a few millimetres off their edges, where the tolerance
// decides.
TEST(RingEdgeGrid, AnswersAsTheRingWalks)
{
    Random xRandom(31);
    Points xOutline, xHole;
    for (const VZ_RingPoint& p : RandomStar(xRandom, 0, 0, 20000, 40000, 300))
        if (xOutline.empty() || !SamePoint(xOutline.back(), {p.x / 500 * 500, p.z / 500 * 500}))
            xOutline.push_back({p.x / 500 * 500, p.z / 500 * 500});
    for (const VZ_RingPoint& p : Reversed(RandomStar(xRandom, 3000, 0, 4000, 12000, 120)))
        if (xHole.empty() || !SamePoint(xHole.back(), {p.x / 500 * 500, p.z / 500 * 500}))
            xHole.push_back({p.x / 500 * 500, p.z / 500 * 500});
    VZ_SimpleLine O, H;
    Fill(O, xOutline);
    Fill(H, xHole);
    const VZ_RingEdgeGrid xGrid(O, H);
    const Points xAll = [&] {
        Points x = PointsOf(O);
        const Points y = PointsOf(H);
        x.insert(x.end(), y.begin(), y.end());
        return x;
    }();
    int iHits = 0;
    for (int i = 0; i < 20000; ++i) {
        const VZ_RingPoint a = xAll[xRandom.Next() % xAll.size()];
        VZ_RingPoint b = xAll[xRandom.Next() % xAll.size()];
        if (i % 2) b = {b.x + xRandom.Range(-3, 3), b.z + xRandom.Range(-3, 3)};
        const bool bWalks = SegmentHitsRing(a, b, O.GetHead()) || SegmentHitsRing(a, b, H.GetHead());
        const VZ_SimpleLineNode* pHit = xGrid.FirstHitEdge(a, b);
        ASSERT_EQ(pHit != nullptr, bWalks) << i;
        if (pHit) {
            EXPECT_TRUE(SegmentsCrossAwayFromEnds(a, b, *pHit, *pHit->next));
            ++iHits;
        }
    }
    EXPECT_GT(iHits, 1000);
}
}  // namespace
}  // namespace VZR
