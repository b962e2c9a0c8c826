/*
 * Checks the millimetre ring, its editing, clipping, query and triangulation operations, and the
 * segment geometry under them. Most ring tests fill a ring from a point list, run one operation
 * and read the result back as points, counts, winding or signed area. Rectangle() gives winding 1
 * and Reversed() turns it into winding 2, and many expectations rest on that convention. Triangles
 * come back in metres and are turned into whole millimetres before they are compared. The last
 * test watches the node pool that rings share, so its ring has to be destroyed before the final
 * check.
 */
#include "features/VZ_SimpleLine.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "features/VZ_AreaTestShapes.h"
#include "features/VZ_SimpleLineGeometry.h"
#include "features/VZ_TriangleList.h"

namespace VZR {
namespace {
using namespace AreaTest;

using Triangle = std::tuple<INT, INT, INT, INT, INT, INT>;

// Brings the metre corners back to whole millimetres as x, z pairs and drops y, so that triangles
// compare exactly.
Triangle Mm(const VZ_TriangleRecord& t)
{
    // Rounding matters: 0.005f is slightly below 0.005, so a plain cast of the product would give
    // 4 instead of 5.
    auto mm = [](float f) { return static_cast<INT>(std::lround(f * 1000.0)); };
    return {mm(t.corners[0].x), mm(t.corners[0].z), mm(t.corners[1].x),
            mm(t.corners[1].z), mm(t.corners[2].x), mm(t.corners[2].z)};
}

// Keeps the list's own order, which runs from the newest triangle to the oldest: the first ear cut
// comes last.
std::vector<Triangle> Triangles(const VZ_TriangleList& xList)
{
    std::vector<Triangle> xOut;
    for (const VZ_TriangleRecord* t = xList.GetFirst(); t; t = t->next) xOut.push_back(Mm(*t));
    return xOut;
}

TEST(SimpleLine, AddPointCollapsesOnlyConsecutiveRepeats)
{
    VZ_SimpleLine xRing;
    EXPECT_NE(xRing.AddPoint(5, 7), nullptr);
    EXPECT_EQ(xRing.AddPoint(5, 7), nullptr);
    EXPECT_NE(xRing.AddPoint(9, 7), nullptr);
    // Equal to the first point but not to the one just before it, so it is stored. The ring
    // therefore ends on its own start point, and a closing repeat is not collapsed.
    EXPECT_NE(xRing.AddPoint(5, 7), nullptr);
    EXPECT_EQ(xRing.GetCount(), 3u);
    // Bounds are in metres while the points are in millimetres: 5 becomes 0.005.
    EXPECT_FLOAT_EQ(xRing.GetBounds().m_vMin.x, 0.005f);
    EXPECT_FLOAT_EQ(xRing.GetBounds().m_vMax.x, 0.009f);
    EXPECT_EQ(xRing.GetBounds().m_vMax.y, 0.0f);
}

TEST(SimpleLine, CopyTakesPointsAndClosedFlagOnly)
{
    VZ_SimpleLine xRing(0);
    Fill(xRing, Rectangle(0, 0, 10, 10));
    // Gives the source a piece, so that the zero piece count of the copy below means something.
    xRing.NewPiece();
    VZ_SimpleLine xCopy(xRing);
    EXPECT_EQ(xCopy.m_iClosed, 0);
    EXPECT_EQ(xCopy.GetCount(), 4u);
    EXPECT_EQ(xCopy.GetPieceCount(), 0u);
}

TEST(SimpleLine, Winding)
{
    VZ_SimpleLine xTwo;
    // Fewer than three nodes return 0 before anything is summed.
    Fill(xTwo, {{0, 0}, {1000, 0}});
    EXPECT_EQ(xTwo.GetWinding(), 0);
    VZ_SimpleLine xSquare, xReversed, xFlat;
    Fill(xSquare, Rectangle(0, 0, 1000, 1000));
    Fill(xReversed, Reversed(Rectangle(0, 0, 1000, 1000)));
    // Collinear points cancel out: 500 * (1000 - 0) + 1000 * (0 - 500) = 0.
    Fill(xFlat, {{0, 0}, {500, 500}, {1000, 1000}});
    EXPECT_EQ(xSquare.GetWinding(), 1);
    EXPECT_EQ(xReversed.GetWinding(), 2);
    EXPECT_EQ(xFlat.GetWinding(), 0);
    // Far from the origin the sum is still exact.
    VZ_SimpleLine xFar;
    // The four terms are 2000000000 twice and -2000000001 twice, so the sum is only -2. Rounding
    // the terms to single precision would lose it.
    Fill(xFar, Rectangle(2000000000, 2000000000, 2000000001, 2000000001));
    EXPECT_EQ(xFar.GetWinding(), 1);
}

// A point on the border counts as inside at the largest x and the smallest z, but not at the
// smallest x or the largest z: here 0 < x <= 1000 and 0 <= z < 1000. Two squares that share a side
// thus never both claim a point on it.
TEST(SimpleLine, ContainsPointIsHalfOpen)
{
    VZ_SimpleLine xSquare;
    Fill(xSquare, Rectangle(0, 0, 1000, 1000));
    struct Case {
        INT x, z;
        bool bInside;
    };
    const Case axCases[] = {
        {1000, 500, true}, {500, 0, true}, {0, 500, false},     {500, 1000, false}, {500, 500, true},
        {1000, 0, true},   {0, 0, false},  {1000, 1000, false}, {-1, 500, false},   {1001, 500, false},
    };
    for (const Case& c : axCases) EXPECT_EQ(xSquare.ContainsPoint(c.x, c.z), c.bInside) << c.x << "," << c.z;
    VZ_SimpleLine xReversed;
    Fill(xReversed, Reversed(Rectangle(0, 0, 1000, 1000)));
    // The same answers are expected for the reversed ring, as containment does not depend on
    // direction.
    for (const Case& c : axCases) EXPECT_EQ(xReversed.ContainsPoint(c.x, c.z), c.bInside) << c.x << "," << c.z;
    // Same points, but the closed flag is 0, which alone makes the answer false.
    VZ_SimpleLine xOpen(0);
    Fill(xOpen, Rectangle(0, 0, 1000, 1000));
    EXPECT_FALSE(xOpen.ContainsPoint(500, 500));
    // Products beyond 64 bits: a huge triangle still answers correctly.
    VZ_SimpleLine xHuge;
    // Coordinate differences reach 4000000000, so a product can reach 1.6e19, above the signed
    // 64-bit limit of about 9.2e18. The long side is x + z = 0: the first point below sums to -9
    // and is inside, (1, 1) sums to 2 and is outside.
    Fill(xHuge, {{-2000000000, -2000000000}, {-2000000000, 2000000000}, {2000000000, -2000000000}});
    EXPECT_TRUE(xHuge.ContainsPoint(-1999999999, 1999999990));
    EXPECT_FALSE(xHuge.ContainsPoint(1, 1));
}

TEST(SimpleLine, InsertBetweenKeepsAStretchOrdered)
{
    VZ_SimpleLine xRing;
    Fill(xRing, Rectangle(0, 0, 1000, 1000));
    VZ_SimpleLineNode* a = xRing.GetHead();  // (0, 0)
    VZ_SimpleLineNode* b = a->next;          // (0, 1000)
    // The new points arrive as 700, 200, 500, yet must end up ordered from a to b. The same a and
    // b are passed each time, although after the first call they are no longer neighbours.
    xRing.InsertBetween(a, {0, 700}, b);
    xRing.InsertBetween(a, {0, 200}, b);
    xRing.InsertBetween(a, {0, 500}, b);
    EXPECT_EQ(xRing.GetCount(), 7u);
    // A point already on the stretch adds no node; the existing one is returned, so the count
    // stays at 7.
    VZ_SimpleLineNode* pExisting = xRing.InsertBetween(a, {0, 500}, b);
    EXPECT_EQ(xRing.GetCount(), 7u);
    EXPECT_EQ(pExisting->z, 500);
    const Points xExpected{{0, 0}, {0, 200}, {0, 500}, {0, 700}, {0, 1000}, {1000, 1000}, {1000, 0}};
    const Points xActual = PointsOf(xRing);
    ASSERT_EQ(xActual.size(), xExpected.size());
    for (size_t i = 0; i < xExpected.size(); ++i) EXPECT_TRUE(SamePoint(xActual[i], xExpected[i])) << i;
}

TEST(SimpleLine, RemoveNodeMovesHeadAndUnlinksPartner)
{
    VZ_SimpleLine xRing, xOther;
    Fill(xRing, Rectangle(0, 0, 10, 10));
    Fill(xOther, {{0, 0}, {5, 5}, {9, 1}});
    // The partner link is set by hand in both directions, so the test can see whether removal
    // clears the one that points back from the other ring.
    xRing.GetHead()->partner = xOther.GetHead();
    xOther.GetHead()->partner = xRing.GetHead();
    VZ_SimpleLineNode* pSecond = xRing.GetHead()->next;
    xRing.RemoveNode(xRing.GetHead());
    // Removing the head passes the role to its next node; a caller that kept the old head pointer
    // must not use it again.
    EXPECT_EQ(xRing.GetHead(), pSecond);
    EXPECT_EQ(xOther.GetHead()->partner, nullptr);
    EXPECT_EQ(xRing.GetCount(), 3u);
    while (xRing.GetCount() > 0) xRing.RemoveNode(xRing.GetHead());
    // Removing the last node must leave a null head, not a node linked to itself.
    EXPECT_EQ(xRing.GetHead(), nullptr);
}

TEST(SimpleLine, RemoveShortEdges)
{
    VZ_SimpleLine xRing;
    Fill(xRing, {{0, 0}, {0, 1}, {0, 1000}, {1000, 1000}, {1000, 0}});
    xRing.RemoveShortEdges();
    const Points xLeft = PointsOf(xRing);
    ASSERT_EQ(xLeft.size(), 4u);
    // The 1 mm edge from (0,0) to (0,1) loses its first node, so the ring now starts at (0,1).
    EXPECT_TRUE(SamePoint(xLeft[0], {0, 1}));
    // Exactly 2 mm is not shorter than 2 mm.
    VZ_SimpleLine xTwoMm;
    Fill(xTwoMm, {{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    xTwoMm.RemoveShortEdges();
    EXPECT_EQ(xTwoMm.GetCount(), 4u);
    VZ_SimpleLine xTiny;
    // Every edge is 1 mm long, so the removal has to carry on until at most one node is left, and
    // still end.
    Fill(xTiny, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    xTiny.RemoveShortEdges();
    EXPECT_LE(xTiny.GetCount(), 1u);
}

TEST(SimpleLine, Reverse)
{
    VZ_SimpleLine xRing;
    Fill(xRing, Rectangle(0, 0, 10, 10));
    VZ_SimpleLineNode* pHead = xRing.GetHead();
    xRing.Reverse();
    // The head node stays the head and only the direction changes: its next node was (0,10) and is
    // now (10,0).
    EXPECT_EQ(xRing.GetHead(), pHead);
    EXPECT_EQ(xRing.GetWinding(), 2);
    EXPECT_EQ(pHead->next->x, 10);
    EXPECT_EQ(pHead->next->z, 0);
}

// A hole is stored with winding 2 whichever way the argument runs. The argument itself always ends
// with winding 1, so a ring passed in with winding 2 comes back reversed.
TEST(SimpleLine, AddHoleStoresWindingTwo)
{
    VZ_SimpleLine xOutline;
    VZ_SimpleLine xOne, xTwo, xShort;
    Fill(xOne, Rectangle(0, 0, 10, 10));
    Fill(xTwo, Reversed(Rectangle(0, 0, 10, 10)));
    Fill(xShort, {{0, 0}, {5, 5}});
    xOutline.AddHole(xOne);
    EXPECT_EQ(xOne.GetWinding(), 1);  // the argument is left as it was
    xOutline.AddHole(xTwo);
    EXPECT_EQ(xTwo.GetWinding(), 1);  // reversed in place first
    // Two points enclose no area, so no hole is added and the count stays at 2.
    xOutline.AddHole(xShort);
    ASSERT_EQ(xOutline.GetHoleCount(), 2u);
    EXPECT_EQ(xOutline.GetHole(0)->GetWinding(), 2);
    EXPECT_EQ(xOutline.GetHole(1)->GetWinding(), 2);
    EXPECT_EQ(xOutline.GetHole(2), nullptr);
}

TEST(SimpleLine, PieceList)
{
    VZ_SimpleLine xRing;
    VZ_SimpleLine* a = xRing.NewPiece();
    VZ_SimpleLine* b = xRing.NewPiece();
    VZ_SimpleLine* c = xRing.NewPiece();
    EXPECT_EQ(a->m_iClosed, 1);
    // Removal does not keep the order: a, b, c becomes c, b. A loop that removes pieces while it
    // counts up would skip the one moved into the free slot.
    xRing.RemovePiece(a);
    ASSERT_EQ(xRing.GetPieceCount(), 2u);
    EXPECT_EQ(xRing.GetPiece(0), c);  // the last piece takes the slot
    EXPECT_EQ(xRing.GetPiece(1), b);
    EXPECT_EQ(xRing.GetPiece(2), nullptr);
    xRing.DeletePieces();
    EXPECT_EQ(xRing.GetPieceCount(), 0u);
}

TEST(SimpleLine, HalfPlaneAndBoxClipping)
{
    VZ_SimpleLine xSquare, xOut;
    Fill(xSquare, Rectangle(0, 0, 1000, 1000));
    // Side +1 keeps x >= 400, a strip 600 wide. Twice the signed area is negative for winding 1,
    // so the sign also shows that clipping kept the direction.
    VZ_SimpleLine::ClipHalfPlaneX(xOut, xSquare, 400, +1);
    EXPECT_EQ(PointsOf(xOut).size(), 4u);
    EXPECT_DOUBLE_EQ(TwiceSignedArea(PointsOf(xOut)), -2.0 * 600 * 1000);
    // Side -1 keeps z <= 250.
    VZ_SimpleLine::ClipHalfPlaneZ(xOut, xSquare, 250, -1);
    EXPECT_DOUBLE_EQ(TwiceSignedArea(PointsOf(xOut)), -2.0 * 1000 * 250);
    // With no crossing, the result must be the source point for point, starting at the same head.
    VZ_SimpleLine::ClipHalfPlaneX(xOut, xSquare, -5, +1);  // all kept
    const Points xAll = PointsOf(xOut), xSource = PointsOf(xSquare);
    ASSERT_EQ(xAll.size(), xSource.size());
    for (size_t i = 0; i < xAll.size(); ++i) EXPECT_TRUE(SamePoint(xAll[i], xSource[i]));
    VZ_SimpleLine::ClipHalfPlaneX(xOut, xSquare, 2000, +1);  // nothing kept
    EXPECT_EQ(xOut.GetCount(), 0u);
    // A diagonal edge meets the clipping line at its exact, truncated crossing.
    VZ_SimpleLine xTriangle;
    Fill(xTriangle, {{0, 0}, {0, 999}, {999, 0}});
    // Keeps (0,0) and (0,999), then cuts the long edge at z = 999 + 500 * (0 - 999) / 999 = 499.
    // That crossing is the third point, and (500,0) on the last edge is the fourth.
    VZ_SimpleLine::ClipHalfPlaneX(xOut, xTriangle, 500, -1);
    const Points xCut = PointsOf(xOut);
    ASSERT_EQ(xCut.size(), 4u);
    EXPECT_TRUE(SamePoint(xCut[2], {500, 499}));
    // Box: the square cut to the box of a ring.
    VZ_SimpleLine xBox, xClipped;
    // Only the extent of this triangle counts, not its shape: x 200 to 800 and z 100 to 1500. The
    // square ends at z = 1000, which leaves 600 by 900.
    Fill(xBox, {{200, 300}, {800, 100}, {600, 1500}});
    xSquare.ClipToBox(xClipped, xBox);
    EXPECT_DOUBLE_EQ(TwiceSignedArea(PointsOf(xClipped)), -2.0 * 600 * 900);
    EXPECT_EQ(xClipped.GetWinding(), 1);
}

// The winding codes match GetWinding(): 1, 2, or 0 for collinear points.
TEST(SimpleLineGeometry, TriangleWindingAndDistance)
{
    EXPECT_EQ(TriangleWinding({0, 0}, {1, 0}, {0, 1}), 2);
    EXPECT_EQ(TriangleWinding({0, 0}, {0, 1}, {1, 0}), 1);
    EXPECT_EQ(TriangleWinding({0, 0}, {1, 1}, {2, 2}), 0);
    // Nearly collinear far from the origin: single precision would call this 0.
    EXPECT_EQ(TriangleWinding({100000000, 100000000}, {100000001, 100000000}, {200000000, 100000001}), 2);
    // Millimetres in, square metres out: 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(SquaredDistance({0, 0}, {3000, 4000}), 25.0f);
}

TEST(SimpleLineGeometry, SegmentContacts)
{
    // Shared end point: touching, but not away from the ends.
    EXPECT_TRUE(SegmentsTouch({0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}));
    // Edges that merely meet at a common end point must not count as crossing here.
    EXPECT_FALSE(SegmentsCrossAwayFromEnds({0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}));
    // An end point 1 mm off the other segment's interior counts for both.
    EXPECT_TRUE(SegmentsTouch({0, 0}, {1000, 0}, {500, 1}, {500, 1000}));
    EXPECT_TRUE(SegmentsCrossAwayFromEnds({0, 0}, {1000, 0}, {500, 1}, {500, 1000}));
    // 2 mm off: too far.
    EXPECT_FALSE(SegmentsTouch({0, 0}, {1000, 0}, {500, 2}, {500, 1000}));
    // A proper crossing counts for both; parallel and apart for neither.
    EXPECT_TRUE(SegmentsTouch({0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}));
    EXPECT_TRUE(SegmentsCrossAwayFromEnds({0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}));
    EXPECT_FALSE(SegmentsTouch({0, 0}, {1000, 0}, {0, 10}, {1000, 10}));
    // The second segment crosses the line through the first, but at x = 2000, well past its end at
    // x = 1000.
    EXPECT_FALSE(SegmentsTouch({0, 0}, {1000, 0}, {2000, -5}, {2000, 5}));
}

// A box proven crossed must hold no point for which the contact test says otherwise; the cases
// sit near the tolerance (edges passing millimetres from the point or the box, boxes reaching
// the edge's line) as well as plainly behind an edge.
TEST(SimpleLineGeometry, BoxesSurelyBehindAnEdge)
{
    // The arguments are a point, the low and high corner of a box, and an edge. True means that
    // the segments from the point to every point of the box cross the edge.
    EXPECT_TRUE(SegmentsFromPointCrossSurely({0, 0}, {-50, 20000}, {50, 20100}, {-1000, 10000}, {1000, 10000}));
    // The segment to (-50, 20000) passes z = 10000 at x = -25, just beyond the edge's end at x =
    // -20.
    EXPECT_FALSE(SegmentsFromPointCrossSurely({0, 0}, {-50, 20000}, {50, 20100}, {-20, 10000}, {1000, 10000}));
    // The box starts at z = 9000, before the edge, so segments to its near points never reach it.
    EXPECT_FALSE(SegmentsFromPointCrossSurely({0, 0}, {-50, 9000}, {50, 10000}, {-1000, 10000}, {1000, 10000}));
    // The edge lies 2 mm behind the point, on the side away from the box.
    EXPECT_FALSE(SegmentsFromPointCrossSurely({0, 2}, {-50, 20000}, {50, 20100}, {-1000, 0}, {1000, 0}));
    Random xRandom(5);
    int iProven = 0;
    for (int iCase = 0; iCase < 4000; ++iCase) {
        // Alternates between small and large layouts. At 40 the point and the edge can come within
        // millimetres of each other, where the contact tolerance matters.
        const INT iScale = iCase % 2 ? 40 : 4000;
        const VZ_RingPoint a{xRandom.Range(-iScale, iScale), xRandom.Range(-iScale, iScale)};
        const VZ_RingPoint c{xRandom.Range(-iScale, iScale), xRandom.Range(-iScale, iScale) + 2 * iScale};
        const VZ_RingPoint d{xRandom.Range(-iScale, iScale), xRandom.Range(-iScale, iScale) + 2 * iScale};
        const VZ_RingPoint lo{xRandom.Range(-iScale, iScale), xRandom.Range(2 * iScale - 10, 4 * iScale)};
        // A box spans at most 12 mm each way, so no more than 13 * 13 = 169 points have to be
        // tried.
        const VZ_RingPoint hi{lo.x + xRandom.Range(0, 12), lo.z + xRandom.Range(0, 12)};
        // False only means not proven, so such cases say nothing and are skipped; just the true
        // answers are checked.
        if (!SegmentsFromPointCrossSurely(a, lo, hi, c, d)) continue;
        ++iProven;
        for (INT x = lo.x; x <= hi.x; ++x)
            for (INT z = lo.z; z <= hi.z; ++z)
                ASSERT_TRUE(SegmentsCrossAwayFromEnds(a, {x, z}, c, d)) << iCase << ": " << x << ", " << z;
    }
    // Guards against a test that passes because nearly every case was skipped.
    EXPECT_GT(iProven, 100);
}

// The codes name which end of segment a-b or c-d makes the contact. In the second case d is (0,1),
// 1 mm from a, and still counts as lying on it.
TEST(SimpleLineGeometry, ClassifySegmentContact)
{
    struct Case {
        VZ_RingPoint a, b, c, d;
        INT iCount, iFirst;
    };
    const Case axCases[] = {
        {{0, 0}, {1000, 0}, {0, 0}, {0, 1000}, 1, RING_CONTACT_A_ON_C},
        {{0, 0}, {1000, 0}, {0, 1000}, {0, 1}, 1, RING_CONTACT_A_ON_D},
        {{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, 1, RING_CONTACT_B_ON_C},
        {{500, 0}, {500, 1000}, {0, 0}, {1000, 0}, 1, RING_CONTACT_A_WITHIN},
        {{500, 1000}, {500, 0}, {0, 0}, {1000, 0}, 1, RING_CONTACT_B_WITHIN},
        {{0, 0}, {1000, 0}, {500, 0}, {500, 1000}, 1, RING_CONTACT_C_WITHIN},
        {{0, 0}, {1000, 0}, {500, 1000}, {500, 0}, 1, RING_CONTACT_D_WITHIN},
        {{0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}, 1, RING_CONTACT_CROSSING},
        {{0, 0}, {1000, 0}, {0, 10}, {1000, 10}, 0, RING_CONTACT_NONE},
    };
    for (const Case& c : axCases) {
        INT aiCodes[2];
        VZ_RingPoint x{};
        EXPECT_EQ(ClassifySegmentContact(c.a, c.b, c.c, c.d, aiCodes, x), c.iCount);
        // Checked even when the count is 0, so the first code must be written as RING_CONTACT_NONE
        // and not left unset.
        EXPECT_EQ(aiCodes[0], c.iFirst);
        if (c.iFirst == RING_CONTACT_CROSSING) {
            EXPECT_TRUE(SamePoint(x, {500, 500}));
        }
    }
}

TEST(SimpleLine, SelfIntersection)
{
    // These rings have at most 8 nodes, so they take the plain pair loop; the grid is used from 64
    // nodes on.
    VZ_SimpleLine xSquare, xBowTie, xPinched, xTriangle;
    Fill(xSquare, Rectangle(0, 0, 1000, 1000));
    Fill(xBowTie, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    // Two squares joined at (1000,1000), which the ring visits twice. No edges cross there; the
    // touch alone counts.
    Fill(xPinched,
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}, {1000, 0}});
    // In a triangle all edges are neighbours, so there is no pair to test.
    Fill(xTriangle, {{0, 0}, {0, 10}, {10, 0}});
    EXPECT_FALSE(xSquare.HasSelfIntersection());
    EXPECT_TRUE(xBowTie.HasSelfIntersection());
    EXPECT_TRUE(xPinched.HasSelfIntersection());
    EXPECT_FALSE(xTriangle.HasSelfIntersection());
}

TEST(SimpleLine, SplitSelfLoopMovesOneLoop)
{
    VZ_SimpleLine xPinched, xLoop;
    Fill(xPinched,
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}, {1000, 0}});
    EXPECT_GT(VZ_SimpleLine::SplitSelfLoop(xPinched, xLoop), 0u);
    EXPECT_FALSE(xPinched.HasSelfIntersection());
    // No node is lost or added: each loop takes one of the two nodes at (1000,1000).
    EXPECT_EQ(xPinched.GetCount() + xLoop.GetCount(), 8u);
    // Both loops are squares of 1000 by 1000, so these checks hold whichever one is moved out and
    // whichever way it runs.
    EXPECT_DOUBLE_EQ(std::fabs(TwiceSignedArea(PointsOf(xPinched))), 2e6);
    EXPECT_DOUBLE_EQ(std::fabs(TwiceSignedArea(PointsOf(xLoop))), 2e6);
}

TEST(SimpleLine, FindVisibleNode)
{
    VZ_SimpleLine xOutline, xHole;
    Fill(xOutline, Rectangle(0, 0, 3000, 3000));
    Fill(xHole, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}});
    ASSERT_EQ(xHole.GetWinding(), 2);
    VZ_SimpleLineNode* pFrom = xHole.GetHead();  // (1000, 1000)
    // The limit is a squared distance in square metres, so 1e30f excludes nothing here. The corner
    // (0,0) is 1 m away in both x and z, a squared distance of 2, which is why a limit of 1 finds
    // no node further down.
    VZ_SimpleLineNode* pSeen = VZ_SimpleLine::FindVisibleNode(pFrom, xOutline.GetHead(), 1e30f);
    ASSERT_NE(pSeen, nullptr);
    EXPECT_TRUE(SamePoint(*pSeen, {0, 0}));
    // The far corner (3000, 3000) lies behind the hole: the walk from it goes on to (3000, 0).
    VZ_SimpleLineNode* pFar = xOutline.GetHead()->next->next;
    ASSERT_TRUE(SamePoint(*pFar, {3000, 3000}));
    EXPECT_TRUE(SegmentHitsRing(*pFrom, *pFar, xHole.GetHead()));
    pSeen = VZ_SimpleLine::FindVisibleNode(pFrom, pFar, 1e30f);
    ASSERT_NE(pSeen, nullptr);
    // The answer follows ring order and not distance: (3000,0) has squared distance 5, while the
    // visible (0,0) has only 2.
    EXPECT_TRUE(SamePoint(*pSeen, {3000, 0}));
    // A limit excludes nodes at or beyond it.
    EXPECT_EQ(VZ_SimpleLine::FindVisibleNode(pFrom, xOutline.GetHead(), 1.0f), nullptr);
    // Partnered nodes are never chosen.
    xOutline.GetHead()->partner = xHole.GetHead()->next;
    xHole.GetHead()->next->partner = xOutline.GetHead();
    pSeen = VZ_SimpleLine::FindVisibleNode(pFrom, xOutline.GetHead(), 1e30f);
    ASSERT_NE(pSeen, nullptr);
    EXPECT_FALSE(SamePoint(*pSeen, {0, 0}));
}

TEST(SimpleLine, TriangulateSquaresAndTriangles)
{
    VZ_TriangleList xList;
    VZ_SimpleLine xSquare;
    Fill(xSquare, Rectangle(0, 0, 1000, 1000));
    VZ_SimpleLine::Triangulate(xSquare, xList, 0);
    EXPECT_EQ(xList.GetCount(), 2u);
    // Triangulation uses up the ring: each ear cut removes a node, so a caller that still needs
    // the outline must pass a copy.
    EXPECT_EQ(xSquare.GetCount(), 3u);  // the last three stay
    xList.Release();
    VZ_SimpleLine xBackwards;
    // With winding 2 no corner of the square forms a triangle of winding 1, so there is no ear.
    // The call returns before the closing triangle is added, and the ring keeps its four nodes.
    Fill(xBackwards, Reversed(Rectangle(0, 0, 1000, 1000)));
    VZ_SimpleLine::Triangulate(xBackwards, xList, 0);
    EXPECT_EQ(xList.GetCount(), 0u);
    EXPECT_EQ(xBackwards.GetCount(), 4u);
    VZ_SimpleLine xThree;
    // Three nodes skip ear clipping and its winding test, so this triangle is added despite its
    // winding of 2.
    Fill(xThree, {{0, 0}, {1000, 0}, {0, 1000}});  // winding 2
    VZ_SimpleLine::Triangulate(xThree, xList, 1);
    EXPECT_EQ(xList.GetCount(), 1u);
}

TEST(SimpleLine, TriangulateCutsTheShortestDiagonalOrTheFirstEar)
{
    // Convex, winding 1; diagonal (0,0)-(2000,2000) is the shorter one.
    const Points xQuad{{0, 0}, {0, 3000}, {2000, 2000}, {3000, 0}};
    {
        VZ_SimpleLine xRing;
        Fill(xRing, xQuad);
        VZ_TriangleList xList;
        VZ_SimpleLine::Triangulate(xRing, xList, 0);
        const std::vector<Triangle> xGot = Triangles(xList);
        ASSERT_EQ(xGot.size(), 2u);
        // Cutting (0,3000) or (3000,0) leaves the same diagonal, with squared length 8000000
        // against 18000000 for the other one. On a tie the node met first from the head wins, so
        // (0,3000) is cut first and its triangle comes last in the list.
        EXPECT_EQ(xGot[1], Triangle(0, 0, 0, 3000, 2000, 2000));
        EXPECT_EQ(xGot[0], Triangle(0, 0, 2000, 2000, 3000, 0));
    }
    {
        VZ_SimpleLine xRing;
        Fill(xRing, xQuad);
        VZ_TriangleList xList;
        VZ_SimpleLine::Triangulate(xRing, xList, 1);
        const std::vector<Triangle> xGot = Triangles(xList);
        ASSERT_EQ(xGot.size(), 2u);
        EXPECT_EQ(xGot[1], Triangle(3000, 0, 0, 0, 0, 3000));  // the head's neighbours joined
    }
}

TEST(SimpleLine, TriangulateStopsWithoutAnEar)
{
    VZ_SimpleLine xBowTie;
    Fill(xBowTie, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {-500, 500}});
    VZ_TriangleList xList;
    VZ_SimpleLine::Triangulate(xBowTie, xList, 0);  // must end, whatever it finds
    // Five nodes allow at most two cuts and the closing triangle. How many are found is left open,
    // since the ring crosses itself.
    EXPECT_LE(xList.GetCount(), 3u);
}

TEST(SimpleLine, NodePoolGrowsAndShrinksByBlocks)
{
    // A reference to the shared pool, so the count below reflects what the ring's nodes do to it.
    VZ_ObjectPool<VZ_SimpleLineNode>& xPool = SimpleLineNodePool();
    {
        VZ_SimpleLine xRing;
        for (INT i = 0; i < 65536 + 10; ++i) xRing.AddPoint(i, i % 2);
        EXPECT_GE(xPool.BlockCount(), 2);
    }
    // The ring was destroyed with the inner scope and gave its nodes back; the pool drops the
    // extra blocks but keeps one.
    EXPECT_EQ(xPool.BlockCount(), 1);
}
}  // namespace
}  // namespace VZR
