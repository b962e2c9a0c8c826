#include "features/VZ_SimpleLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "features/VZ_AreaTestShapes.h"

namespace VZR {
namespace {
using namespace AreaTest;

double AbsArea(const VZ_SimpleLine& xRing)
{
    return std::fabs(TwiceSignedArea(PointsOf(xRing))) / 2.0;
}

double TotalArea(const VZ_SimpleLine& xResult)
{
    std::vector<const VZ_SimpleLine*> xAreas;
    CollectAreas(xResult, xAreas);
    double dSum = 0.0;
    for (const VZ_SimpleLine* p : xAreas) dSum += AbsArea(*p);
    return dSum;
}

// Samples a grid over the box: every point farther than a margin from the given outlines lies
// in exactly one area of the result when the predicate holds, and in none otherwise.
void ExpectRegion(const VZ_SimpleLine& xResult, const std::vector<Points>& xOutlines, INT x0, INT z0, INT x1, INT z1,
                  const std::function<bool(INT, INT)>& xExpected)
{
    std::vector<const VZ_SimpleLine*> xAreas;
    CollectAreas(xResult, xAreas);
    std::vector<Points> xEdges = xOutlines;
    for (const VZ_SimpleLine* p : xAreas) xEdges.push_back(PointsOf(*p));
    const INT iStep = std::max<INT>(1, (x1 - x0) / 41);
    for (INT x = x0 + 7; x < x1; x += iStep) {
        for (INT z = z0 + 3; z < z1; z += iStep) {
            bool bNearEdge = false;
            for (const Points& xRing : xEdges) bNearEdge = bNearEdge || DistanceToRing(x, z, xRing) < 5.0;
            if (bNearEdge) continue;
            int iHits = 0;
            for (const VZ_SimpleLine* p : xAreas) iHits += p->ContainsPoint(x, z) ? 1 : 0;
            ASSERT_EQ(iHits, xExpected(x, z) ? 1 : 0) << "at " << x << ", " << z;
        }
    }
}

// Every grid point farther than a margin from the outline and the result that the result
// covers lies where the predicate holds.
void ExpectRegionWithin(const VZ_SimpleLine& xResult, const Points& xOutline, INT x0, INT z0, INT x1, INT z1,
                        const std::function<bool(INT, INT)>& xAllowed)
{
    std::vector<const VZ_SimpleLine*> xAreas;
    CollectAreas(xResult, xAreas);
    const INT iStep = std::max<INT>(1, (x1 - x0) / 41);
    for (INT x = x0 + 7; x < x1; x += iStep)
        for (INT z = z0 + 3; z < z1; z += iStep) {
            if (DistanceToRing(x, z, xOutline) < 5.0) continue;
            bool bCovered = false;
            for (const VZ_SimpleLine* p : xAreas) bCovered = bCovered || p->ContainsPoint(x, z);
            if (bCovered) {
                ASSERT_TRUE(xAllowed(x, z)) << "at " << x << ", " << z;
            }
        }
}

TEST(SimpleLineIntersect, EqualSquaresGiveTheSquare)
{
    VZ_SimpleLine a, b;
    Fill(a, Rectangle(0, 0, 1000, 1000));
    Fill(b, Rectangle(0, 0, 1000, 1000));
    a.Intersect(b);
    EXPECT_EQ(a.GetCount(), 4u);
    EXPECT_DOUBLE_EQ(TotalArea(a), 1e6);
}

TEST(SimpleLineIntersect, InnerSquareAndDisjointSquares)
{
    VZ_SimpleLine xOuter, xInner;
    Fill(xOuter, Rectangle(0, 0, 3000, 3000));
    Fill(xInner, Rectangle(1000, 1000, 2000, 2000));
    VZ_SimpleLine xResult(xOuter);
    xResult.Intersect(xInner);
    EXPECT_DOUBLE_EQ(TotalArea(xResult), 1e6);
    VZ_SimpleLine xResult2(xInner);
    xResult2.Intersect(xOuter);
    EXPECT_DOUBLE_EQ(TotalArea(xResult2), 1e6);
    VZ_SimpleLine xFar;
    Fill(xFar, Rectangle(5000, 5000, 6000, 6000));
    xResult2.Intersect(xFar);
    EXPECT_EQ(xResult2.GetCount(), 0u);
    EXPECT_EQ(xResult2.GetPieceCount(), 0u);
}

TEST(SimpleLineIntersect, OverlappingSquaresGiveTheOverlap)
{
    VZ_SimpleLine a, b;
    Fill(a, Rectangle(0, 0, 2000, 2000));
    Fill(b, Rectangle(1000, 1000, 3000, 3000));
    a.Intersect(b);
    EXPECT_EQ(a.GetCount(), 4u);
    EXPECT_EQ(a.GetWinding(), 1);
    const Points xPoints = PointsOf(a);
    for (const VZ_RingPoint& p : Rectangle(1000, 1000, 2000, 2000))
        EXPECT_TRUE(std::any_of(xPoints.begin(), xPoints.end(), [&](const VZ_RingPoint& q) { return SamePoint(p, q); }))
            << p.x << "," << p.z;
}

TEST(SimpleLineIntersect, CrossShapeGivesSeveralPieces)
{
    // A U shape cut by a bar across both prongs: two separate parts.
    const Points xU{{0, 0}, {0, 3000}, {1000, 3000}, {1000, 1000}, {2000, 1000}, {2000, 3000}, {3000, 3000}, {3000, 0}};
    const Points xBar = Rectangle(-500, 2000, 3500, 2500);
    VZ_SimpleLine a, b;
    Fill(a, xU);
    Fill(b, xBar);
    a.Intersect(b);
    EXPECT_EQ(a.GetPieceCount(), 1u);
    EXPECT_DOUBLE_EQ(TotalArea(a), 2 * 1000.0 * 500);
    VZ_SimpleLine xU2, xBar2;
    Fill(xU2, xU);
    Fill(xBar2, xBar);
    ExpectRegion(a, {xU, xBar}, -600, -100, 3600, 3100,
                 [&](INT x, INT z) { return xU2.ContainsPoint(x, z) && xBar2.ContainsPoint(x, z); });
}

TEST(SimpleLineIntersect, SelfTouchingRingIsSplitAndBothLoopsCount)
{
    // Two squares meeting at (1000, 1000), which is a corner of the other ring.
    const Points xPinched{{0, 0},       {0, 1000},    {1000, 1000}, {1000, 2000},
                          {2000, 2000}, {2000, 1000}, {1000, 1000}, {1000, 0}};
    const Points xDiamond{{1000, 1000}, {500, 1500}, {1000, 2500}, {2500, 1500}, {2000, 500}};
    VZ_SimpleLine a, b;
    Fill(a, xPinched);
    Fill(b, xDiamond);
    ASSERT_EQ(b.GetWinding(), 1);
    VZ_SimpleLine xA(a), xB(b);
    a.Intersect(b);
    EXPECT_GT(TotalArea(a), 0.0);
    ExpectRegion(a, {xPinched, xDiamond}, -100, -100, 2600, 2600,
                 [&](INT x, INT z) { return xA.ContainsPoint(x, z) && xB.ContainsPoint(x, z); });
}

TEST(SimpleLineIntersect, MoreCrossingsThanTheStoreHolds)
{
    // A comb whose 700 teeth cross a bar twice each: 1400 meeting points.
    Points xComb;
    const int iTeeth = 700;
    for (int i = 0; i < iTeeth; ++i) {
        xComb.push_back({i * 100, 0});
        xComb.push_back({i * 100, 2000});
        xComb.push_back({i * 100 + 50, 2000});
        xComb.push_back({i * 100 + 50, 0});
    }
    xComb.push_back({iTeeth * 100, 0});
    xComb.push_back({iTeeth * 100, -1000});
    xComb.push_back({-100, -1000});
    xComb.push_back({-100, 0});
    VZ_SimpleLine xCombRing, xBar;
    Fill(xCombRing, xComb);
    ASSERT_EQ(xCombRing.GetWinding(), 1);
    Fill(xBar, Rectangle(-50, 500, iTeeth * 100 + 10, 1500));
    {
        VZ_SimpleLine P(xCombRing), Q(xBar);
        EXPECT_FALSE(VZ_SimpleLine::InsertCrossings(P, Q, false));
        UINT uPartners = 0;
        const VZ_SimpleLineNode* n = P.GetHead();
        for (UINT i = 0; i < P.GetCount(); ++i, n = n->next)
            uPartners += n->partner && n->partner->partner == n ? 1 : 0;
        EXPECT_EQ(uPartners, 2u * 2 * iTeeth);
        EXPECT_EQ(Q.GetCount(), 4u + 2 * 2 * iTeeth);
        EXPECT_EQ(CrossingStoreUsed(), 0);
    }
    xCombRing.Intersect(xBar);
    EXPECT_NEAR(TotalArea(xCombRing), iTeeth * 50.0 * 1000, 1.0);
}

// A failure never passes for a result: two overlapping spiky outlines give the common area
// within the budget (500 points each) or say that they could not and leave the ring as it was
// (8,000 points each, which used to give a ring of three points); a hole meeting the outline in more parts than the
// budget allows leaves the outline as it was and says so, one of a few parts is cut whole.
TEST(SimpleLineBudget, LargeOverlapFinishesAndTooManyPartsGiveUpWithoutAResult)
{
    // The spiky stars of the area bench: within the budget the common area, past it (8,000
    // points each) the ring as it was and false, never an empty or partial ring.
    for (const int n : {500, 4000, 8000}) {
        Random xRandomA(3), xRandomB(4);
        const Points A = RandomStar(xRandomA, 0, 0, 80000, 100000, n);
        const Points B = RandomStar(xRandomB, 60000, 30000, 80000, 100000, n);
        VZ_SimpleLine a, b;
        Fill(a, A);
        Fill(b, B);
        VZ_SimpleLine xA(a), xB(b);
        const bool bDone = a.Intersect(b);
        if (n == 500) {
            EXPECT_TRUE(bDone);
        }
        if (n == 8000) {
            EXPECT_FALSE(bDone);
        }
        if (bDone) {
            ExpectRegion(a, {A, B}, -100000, -100000, 160000, 130000,
                         [&](INT x, INT z) { return xA.ContainsPoint(x, z) && xB.ContainsPoint(x, z); });
        } else {
            EXPECT_EQ(a.GetCount(), xA.GetCount()) << n;
            EXPECT_DOUBLE_EQ(AbsArea(a), AbsArea(xA)) << n;
            EXPECT_EQ(a.GetPieceCount(), 0u) << n;
        }
    }

    // A comb whose 300 teeth poke into the outline from below: 300 separate parts to cut.
    const int iTeeth = 300;
    Points xComb{{-500, -5000}, {iTeeth * 2000 + 500, -5000}, {iTeeth * 2000 + 500, -2000}};
    for (int i = iTeeth - 1; i >= 0; --i) {
        const INT x0 = i * 2000, x1 = x0 + 1000;
        xComb.insert(xComb.end(), {{x1, -2000}, {x1, 2000}, {x0, 2000}, {x0, -2000}});
    }
    xComb.push_back({-500, -2000});
    if (TwiceSignedArea(xComb) < 0.0) xComb = Reversed(xComb);  // winding 2, as a hole
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(-1000, 0, iTeeth * 2000 + 1000, 5000));
    Fill(xHole, xComb);
    ASSERT_EQ(xHole.GetWinding(), 2);
    EXPECT_FALSE(xOutline.Clip(xHole));
    EXPECT_EQ(xOutline.GetPieceCount(), 0u);
    EXPECT_EQ(xOutline.GetCount(), 4u);
    EXPECT_DOUBLE_EQ(AbsArea(xOutline), (iTeeth * 2000.0 + 2000) * 5000);

    // The same through ProcessHoles: the ring keeps its points and its hole.
    VZ_SimpleLine xRing, xHoleRing;
    Fill(xRing, Rectangle(-1000, 0, iTeeth * 2000 + 1000, 5000));
    Fill(xHoleRing, xComb);
    xRing.AddHole(xHoleRing);
    EXPECT_FALSE(VZ_SimpleLine::ProcessHoles(xRing));
    EXPECT_EQ(xRing.GetCount(), 4u);
    EXPECT_EQ(xRing.GetHoleCount(), 1u);
    EXPECT_EQ(xRing.GetPieceCount(), 0u);

    // A comb of a few teeth is cut whole.
    VZ_SimpleLine xSmall, xSmallHole;
    Fill(xSmall, Rectangle(-1000, 0, 9000, 5000));
    Points xFew{{-500, -5000}, {8500, -5000}, {8500, -2000}};
    for (int i = 3; i >= 0; --i)
        xFew.insert(xFew.end(),
                    {{i * 2000 + 1000, -2000}, {i * 2000 + 1000, 2000}, {i * 2000, 2000}, {i * 2000, -2000}});
    xFew.push_back({-500, -2000});
    if (TwiceSignedArea(xFew) < 0.0) xFew = Reversed(xFew);
    Fill(xSmallHole, xFew);
    EXPECT_TRUE(xSmall.Clip(xSmallHole));
    double dPieces = 0.0;
    for (size_t i = 0; i < xSmall.GetPieceCount(); ++i) dPieces += AbsArea(*xSmall.GetPiece(i));
    EXPECT_NEAR(dPieces, 10000.0 * 5000 - 4 * 1000.0 * 2000, 1.0);
}

TEST(SimpleLineClip, HoleInsideMakesTwoPiecesAroundIt)
{
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(0, 0, 3000, 3000));
    Fill(xHole, Reversed(Rectangle(1000, 1000, 2000, 2000)));
    xOutline.Clip(xHole);
    EXPECT_EQ(xOutline.GetCount(), 4u);  // own points unchanged
    EXPECT_EQ(xOutline.GetPieceCount(), 2u);
    double dPieces = 0.0;
    for (size_t i = 0; i < xOutline.GetPieceCount(); ++i) dPieces += AbsArea(*xOutline.GetPiece(i));
    EXPECT_DOUBLE_EQ(dPieces, 9e6 - 1e6);
    VZ_SimpleLine xOut2, xHole2;
    Fill(xOut2, Rectangle(0, 0, 3000, 3000));
    Fill(xHole2, Rectangle(1000, 1000, 2000, 2000));
    VZ_SimpleLine xPieces;
    for (size_t i = 0; i < xOutline.GetPieceCount(); ++i) xPieces.NewPiece()->CopyPointsFrom(*xOutline.GetPiece(i));
    ExpectRegion(xPieces, {Rectangle(0, 0, 3000, 3000), Rectangle(1000, 1000, 2000, 2000)}, -100, -100, 3100, 3100,
                 [&](INT x, INT z) { return xOut2.ContainsPoint(x, z) && !xHole2.ContainsPoint(x, z); });
}

TEST(SimpleLineClip, HoleTouchingAtOneCorner)
{
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(0, 0, 3000, 3000));
    // A diamond whose left corner touches the outline's left edge.
    Fill(xHole, Reversed(Points{{0, 1500}, {1000, 2500}, {2000, 1500}, {1000, 500}}));
    ASSERT_EQ(xHole.GetWinding(), 2);
    VZ_SimpleLine xHoleCopy(xHole);
    xOutline.Clip(xHole);
    EXPECT_EQ(xOutline.GetPieceCount(), 2u);
    VZ_SimpleLine xPieces, xOut2;
    Fill(xOut2, Rectangle(0, 0, 3000, 3000));
    for (size_t i = 0; i < xOutline.GetPieceCount(); ++i) xPieces.NewPiece()->CopyPointsFrom(*xOutline.GetPiece(i));
    ExpectRegion(xPieces, {Rectangle(0, 0, 3000, 3000), PointsOf(xHoleCopy)}, -100, -100, 3100, 3100,
                 [&](INT x, INT z) { return xOut2.ContainsPoint(x, z) && !xHoleCopy.ContainsPoint(x, z); });
}

TEST(SimpleLineClip, HoleOutsideLeavesTheOutline)
{
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(0, 0, 3000, 3000));
    Fill(xHole, Reversed(Rectangle(5000, 5000, 6000, 6000)));
    xOutline.Clip(xHole);
    ASSERT_EQ(xOutline.GetPieceCount(), 1u);
    EXPECT_EQ(xOutline.GetPiece(0)->GetCount(), 4u);
    EXPECT_DOUBLE_EQ(AbsArea(*xOutline.GetPiece(0)), 9e6);
}

TEST(SimpleLineClip, HoleAcrossTheBorderCutsItAway)
{
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(0, 0, 3000, 3000));
    Fill(xHole, Reversed(Rectangle(2000, 1000, 4000, 2000)));
    xOutline.Clip(xHole);
    VZ_SimpleLine xPieces, xOut2, xHole2;
    Fill(xOut2, Rectangle(0, 0, 3000, 3000));
    Fill(xHole2, Rectangle(2000, 1000, 4000, 2000));
    for (size_t i = 0; i < xOutline.GetPieceCount(); ++i) xPieces.NewPiece()->CopyPointsFrom(*xOutline.GetPiece(i));
    EXPECT_DOUBLE_EQ(TotalArea(xPieces), 9e6 - 1e6);
    ExpectRegion(xPieces, {Rectangle(0, 0, 3000, 3000), Rectangle(2000, 1000, 4000, 2000)}, -100, -100, 4100, 3100,
                 [&](INT x, INT z) { return xOut2.ContainsPoint(x, z) && !xHole2.ContainsPoint(x, z); });
}

// Holes as users draw them against an outline: the pieces hold exactly the outline minus the
// hole.
TEST(SimpleLineClip, DrawnHoleShapes)
{
    const Points xOutline = Rectangle(0, 0, 4000, 4000);
    struct Case {
        const char* pName;
        Points xHole;
        double dExpectedArea;
    };
    const Case axCases[] = {
        {"shares the left edge", Rectangle(0, 1000, 1000, 2000), 16e6 - 1e6},
        {"shares a whole side", Rectangle(0, 0, 4000, 1000), 12e6},
        {"equals the outline", Rectangle(0, 0, 4000, 4000), 0.0},
        {"covers the outline", Rectangle(-10, -10, 4010, 4010), 0.0},
        {"collinear points",
         {{1000, 1000}, {1000, 1500}, {1000, 2000}, {1500, 2000}, {2000, 2000}, {2000, 1000}},
         15e6},
        {"touches from inside at an edge point", {{0, 2000}, {1000, 2500}, {1000, 1500}}, 16e6 - 0.5e6},
        {"touches the outline's corner", {{0, 0}, {1000, 2000}, {2000, 1000}}, 16e6 - 1.5e6},
        {"thinner than the tolerance", {{1000, 1000}, {1000, 3000}, {1001, 3000}, {1001, 1000}}, 16e6},
        {"crosses twice",
         {{-500, 1000}, {-500, 3000}, {2000, 3000}, {2000, 2500}, {500, 2500}, {500, 1500}, {2000, 1500}, {2000, 1000}},
         16e6 - 2.5e6},
    };
    for (const Case& c : axCases) {
        VZ_SimpleLine xRing, xHole, xOutlineCopy, xHoleCopy;
        Fill(xRing, xOutline);
        Fill(xHole, c.xHole);
        Fill(xOutlineCopy, xOutline);
        Fill(xHoleCopy, c.xHole);
        if (xHole.GetWinding() == 1) xHole.Reverse();
        xRing.Clip(xHole);
        VZ_SimpleLine xPieces;
        for (size_t i = 0; i < xRing.GetPieceCount(); ++i) xPieces.NewPiece()->CopyPointsFrom(*xRing.GetPiece(i));
        SCOPED_TRACE(c.pName);
        ExpectRegion(xPieces, {xOutline, c.xHole}, -200, -200, 4200, 4200,
                     [&](INT x, INT z) { return xOutlineCopy.ContainsPoint(x, z) && !xHoleCopy.ContainsPoint(x, z); });
        EXPECT_NEAR(TotalArea(xPieces), c.dExpectedArea, 4000.0);
    }
}

// Outlines that touch or cross themselves, spikes and slivers: every operation ends, and no
// piece claims ground outside the outline it was cut from.
TEST(SimpleLineBoolean, SelfTouchingOutlinesAndSpikesEnd)
{
    const std::vector<Points> xShapes = {
        {{0, 0}, {2000, 2000}, {2000, 0}, {0, 2000}},  // bow tie
        {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}, {1000, 0}},
        {{0, 0}, {0, 2000}, {1000, 2000}, {1000, 1000}, {3000, 1000}, {1000, 1000}, {1000, 0}},  // spike
        {{0, 0}, {0, 2000}, {2, 1000}},                                                          // sliver
        {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}},                                               // collinear
        {{5, 5}, {5, 5}, {5, 5}},
        {{0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}, {0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}},  // twice
    };
    const Points xOutline = Rectangle(-500, -500, 2500, 2500);
    VZ_SimpleLine xOutlineRing;
    Fill(xOutlineRing, xOutline);
    auto OnlyInside = [&](const VZ_SimpleLine& xResult) {
        ExpectRegionWithin(xResult, xOutline, -1000, -1000, 3500, 3500,
                           [&](INT x, INT z) { return xOutlineRing.ContainsPoint(x, z); });
    };
    for (size_t i = 0; i < xShapes.size(); ++i) {
        for (size_t j = 0; j < xShapes.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " with " << j);
            VZ_SimpleLine a, b, c;
            Fill(a, xShapes[i]);
            Fill(b, xShapes[j]);
            Fill(c, xOutline);
            VZ_SimpleLine xIntersection(a);
            xIntersection.Intersect(b);
            VZ_SimpleLine xClipped(c), xPieces;
            xClipped.Clip(a);
            for (size_t k = 0; k < xClipped.GetPieceCount(); ++k)
                xPieces.NewPiece()->CopyPointsFrom(*xClipped.GetPiece(k));
            OnlyInside(xPieces);
            c.AddHole(a);
            c.AddHole(b);
            VZ_SimpleLine::ProcessHoles(c);
            OnlyInside(c);
        }
    }
}

TEST(SimpleLineHoles, ThreeDisjointHoles)
{
    VZ_SimpleLine xOutline, xExpectOutline;
    Fill(xOutline, Rectangle(0, 0, 10000, 4000));
    Fill(xExpectOutline, Rectangle(0, 0, 10000, 4000));
    std::vector<Points> xHoles{Rectangle(1000, 1000, 2000, 3000), Rectangle(4000, 1000, 6000, 2000),
                               Rectangle(7000, 2500, 9000, 3500)};
    std::vector<std::unique_ptr<VZ_SimpleLine>> xHoleRings;
    for (const Points& h : xHoles) {
        VZ_SimpleLine xHole;
        Fill(xHole, h);
        xOutline.AddHole(xHole);
        xHoleRings.push_back(std::make_unique<VZ_SimpleLine>());
        Fill(*xHoleRings.back(), h);
    }
    VZ_SimpleLine::ProcessHoles(xOutline);
    EXPECT_EQ(xOutline.GetCount(), 0u);
    EXPECT_DOUBLE_EQ(TotalArea(xOutline), 40e6 - 2e6 - 2e6 - 2e6);
    std::vector<Points> xEdges = xHoles;
    xEdges.push_back(Rectangle(0, 0, 10000, 4000));
    ExpectRegion(xOutline, xEdges, -100, -100, 10100, 4100, [&](INT x, INT z) {
        if (!xExpectOutline.ContainsPoint(x, z)) return false;
        for (const auto& h : xHoleRings)
            if (h->ContainsPoint(x, z)) return false;
        return true;
    });
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
using namespace AreaTest;

// FNV-1a over a result: its points, then its pieces and holes, down the levels.
void HashRing(const VZ_SimpleLine& xRing, uint64_t& uHash)
{
    auto Mix = [&uHash](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            uHash ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
            uHash *= 1099511628211ull;
        }
    };
    Mix(xRing.GetCount());
    for (const VZ_RingPoint& p : PointsOf(xRing)) {
        Mix(p.x);
        Mix(p.z);
    }
    Mix(static_cast<int64_t>(xRing.GetPieceCount()));
    for (size_t i = 0; i < xRing.GetPieceCount(); ++i) HashRing(*xRing.GetPiece(i), uHash);
    Mix(static_cast<int64_t>(xRing.GetHoleCount()));
    for (size_t i = 0; i < xRing.GetHoleCount(); ++i) HashRing(*xRing.GetHole(i), uHash);
}

// A star whose points are snapped to a coarse lattice, so that outlines share points, run along
// each other and pass through each other's corners.
Points SnappedStar(Random& xRandom, INT cx, INT cz, INT iMin, INT iMax, int iCount, INT iStep)
{
    Points xOut;
    for (VZ_RingPoint p : RandomStar(xRandom, cx, cz, iMin, iMax, iCount)) {
        p.x = (p.x / iStep) * iStep;
        p.z = (p.z / iStep) * iStep;
        if (xOut.empty() || !SamePoint(xOut.back(), p)) xOut.push_back(p);
    }
    return xOut;
}

uint64_t HashOf(const VZ_SimpleLine& xRing)
{
    uint64_t uHash = 1469598103934665603ull;
    HashRing(xRing, uHash);
    return uHash;
}

// An axis-aligned rectangle with a point every iStep along its sides, winding 1.
Points LatticeRectangle(INT x0, INT z0, INT x1, INT z1, INT iStep)
{
    Points xPoints;
    for (INT z = z0; z < z1; z += iStep) xPoints.push_back({x0, z});
    for (INT x = x0; x < x1; x += iStep) xPoints.push_back({x, z1});
    for (INT z = z1; z > z0; z -= iStep) xPoints.push_back({x1, z});
    for (INT x = x1; x > x0; x -= iStep) xPoints.push_back({x, z0});
    return xPoints;
}

// The bridges of a hole are the same as before the outline's walk was indexed: the figures are
// hashes of the results the plain walks produced. Holes close to a smooth outline, many holes,
// lattice shapes where several outline points lie at one distance (ring order decides), a
// hole touching the outline at a corner, and jagged shapes where most points hide each other.
TEST(SimpleLineHoles, BridgesKeepTheirExactResults)
{
    std::vector<uint64_t> xHashes;
    {
        Random xRandom(21);
        VZ_SimpleLine xRing;
        Fill(xRing, RandomStar(xRandom, 0, 0, 95000, 100000, 1500));
        for (int i = 0; i < 24; ++i) {
            const double fAngle = i * 6.283185307179586 / 24;
            VZ_SimpleLine xHole;
            Fill(xHole, RandomStar(xRandom, static_cast<INT>(90000 * std::cos(fAngle)),
                                   static_cast<INT>(90000 * std::sin(fAngle)), 1000, 3000, 40));
            xRing.AddHole(xHole);
        }
        VZ_SimpleLine::ProcessHoles(xRing);
        xHashes.push_back(HashOf(xRing));
    }
    const Points xHoles[] = {
        Reversed(LatticeRectangle(15000, 15000, 25000, 25000, 1000)),
        Reversed(Points{{20000, 12000}, {12000, 20000}, {20000, 28000}, {28000, 20000}}),
        Reversed(LatticeRectangle(0, 10000, 10000, 20000, 1000)),    // touches the outline's side
        Reversed(Points{{20000, 0}, {17000, 5000}, {23000, 5000}}),  // a corner on the outline
    };
    for (const Points& xHolePoints : xHoles) {
        VZ_SimpleLine xRing, xHole;
        Fill(xRing, LatticeRectangle(0, 0, 40000, 40000, 1000));
        Fill(xHole, xHolePoints);
        xRing.Clip(xHole);
        xHashes.push_back(HashOf(xRing));
    }
    {
        VZ_SimpleLine xRing;
        Fill(xRing, LatticeRectangle(0, 0, 40000, 40000, 500));
        for (INT i = 0; i < 9; ++i) {
            VZ_SimpleLine xHole;
            Fill(xHole, LatticeRectangle(4000 + (i % 3) * 12000, 4000 + (i / 3) * 12000, 8000 + (i % 3) * 12000,
                                         8000 + (i / 3) * 12000, 500));
            xRing.AddHole(xHole);
        }
        VZ_SimpleLine::ProcessHoles(xRing);
        xHashes.push_back(HashOf(xRing));
    }
    {
        Random xRandom(22);
        VZ_SimpleLine xRing, xHole;
        Fill(xRing, RandomStar(xRandom, 0, 0, 80000, 100000, 2500));
        Fill(xHole, Reversed(RandomStar(xRandom, 10000, 0, 20000, 40000, 600)));
        xRing.Clip(xHole);
        xHashes.push_back(HashOf(xRing));
    }
    const std::vector<uint64_t> xExpected = {
        0xa096ed6563c8901cull, 0x5789a797f73dbc7bull, 0x3addf6a177f5449bull, 0xd1279671d6850d07ull,
        0x9b44382a4e8c333cull, 0xf786b84f3747e1f3ull, 0xcf4807a6fefcce1aull,
    };
    EXPECT_EQ(xHashes, xExpected);
}

// Large operations give exactly the results they gave before the pair searches were indexed:
// the figures are hashes of the results the plain all-pairs searches produced, except where an
// operation could not finish (outlines snapped to a grid, the ring crossing itself, or touching
// itself again once a loop was split off, which left the crossings unrecorded and, for an
// outline meeting itself, gave less than the outline): those used to leave an empty, partly cut
// or wrong ring and now leave the ring as it was, and say so.
TEST(SimpleLineBoolean, LargeOperationsKeepTheirExactResults)
{
    std::vector<uint64_t> xHashes;
    for (uint32_t uSeed = 1; uSeed <= 3; ++uSeed) {
        Random xRandom(uSeed);
        const int n = 400 * static_cast<int>(uSeed);
        const Points A = RandomStar(xRandom, 0, 0, 80000, 100000, n);
        const Points B = RandomStar(xRandom, 60000, 30000, 80000, 100000, n);
        const Points C = SnappedStar(xRandom, 0, 0, 20000, 100000, n, 2000);
        const Points D = SnappedStar(xRandom, 10000, 4000, 20000, 100000, n / 2, 2000);
        const std::pair<const Points*, const Points*> xPairs[] = {{&A, &B}, {&C, &D}, {&D, &C}, {&C, &C}};
        for (const auto& [pP, pQ] : xPairs) {
            VZ_SimpleLine xRing, xOther;
            Fill(xRing, *pP);
            Fill(xOther, *pQ);
            xRing.Intersect(xOther);
            uint64_t uHash = 1469598103934665603ull;
            HashRing(xRing, uHash);
            xHashes.push_back(uHash);
        }
        // A hole crossing the outline, and an outline with holes inside, crossing and touching.
        VZ_SimpleLine xClipped;
        Fill(xClipped, C);
        VZ_SimpleLine xHole;
        Fill(xHole, Reversed(SnappedStar(xRandom, 50000, 0, 10000, 60000, n / 4, 2000)));
        xClipped.Clip(xHole);
        uint64_t uHash = 1469598103934665603ull;
        HashRing(xClipped, uHash);
        xHashes.push_back(uHash);

        VZ_SimpleLine xHoled;
        Fill(xHoled, A);
        for (int i = 0; i < 6; ++i) {
            VZ_SimpleLine xInner;
            Fill(xInner,
                 SnappedStar(xRandom, -60000 + (i % 3) * 50000, (i / 3) * 50000 - 25000, 4000, 30000, n / 10, 1000));
            xHoled.AddHole(xInner);
        }
        VZ_SimpleLine::ProcessHoles(xHoled);
        uHash = 1469598103934665603ull;
        HashRing(xHoled, uHash);
        xHashes.push_back(uHash);
    }
    // A ring crossing itself, intersected with a star.
    {
        Random xRandom(11);
        Points xEight = RandomStar(xRandom, -30000, 0, 20000, 30000, 300);
        const Points xRight = Reversed(RandomStar(xRandom, 30000, 0, 20000, 30000, 300));
        xEight.insert(xEight.end(), xRight.begin(), xRight.end());
        VZ_SimpleLine xRing, xOther;
        Fill(xRing, xEight);
        Fill(xOther, RandomStar(xRandom, 0, 0, 10000, 50000, 500));
        xRing.Intersect(xOther);
        uint64_t uHash = 1469598103934665603ull;
        HashRing(xRing, uHash);
        xHashes.push_back(uHash);
    }
    const std::vector<uint64_t> xExpected = {
        0x994d6c6b33381e2full, 0xf8a4147c44162614ull, 0x6a7c475d5a67aa3aull, 0xf8a4147c44162614ull,
        0xf8a4147c44162614ull, 0x1c3c6cb471fc85bbull, 0xedbe420e0a0301daull, 0x166f8b13a5f2e9a5ull,
        0x893eecf11051162eull, 0x166f8b13a5f2e9a5ull, 0x166f8b13a5f2e9a5ull, 0xb64ae232ae6bca4full,
        0xd3c2b4bb452a2297ull, 0x00f1d9a0c0e084b9ull, 0xea5184dfa847d99cull, 0x00f1d9a0c0e084b9ull,
        0x00f1d9a0c0e084b9ull, 0x905225ebcf0895b4ull, 0xb560617f0e67d5edull,
    };
    EXPECT_EQ(xHashes, xExpected);
}
}  // namespace
}  // namespace VZR
