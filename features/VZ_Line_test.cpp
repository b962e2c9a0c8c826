/*
 * Exercises the outline line from its point ring up to its device buffers, with small shapes whose
 * results can be worked out by hand. The first group needs no device: containment, ring edits,
 * nearest point, winding, ray casts, clean-up of outlines, area relations, templates, partner
 * links, triangulation and the line tree. The LineDevice group then checks buffer sizes and a
 * simulated device loss, and the LineDrawing group renders into a 64 pixel target and reads the
 * pixels back. A drawing test has to call Begin, draw, then call End, and it returns early when no
 * device could be started.
 */
#include "features/VZ_Line.h"
#include "features/VZ_LineTreeLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"

namespace VZR {
namespace {
using LineTest::AddPoints;

// Adds the corners in the order (0,0), (side,0), (side,side), (0,side). For side 10 the sum in
// GetWinding is 10*10 + 10*10 = 200, which is positive, so this square has winding 2.
void Square(VZ_Line& xLine, float fSide = 10.0f)
{
    AddPoints(xLine, {{0, 0}, {fSide, 0}, {fSide, fSide}, {0, fSide}});
}

TEST(Line, NewLineIsAnEmptyHiddenLineWithDefaults)
{
    // The third argument is 7 on purpose: it is non-zero but still leaves the line unfilled.
    VZ_Line xLine(nullptr, 1, 7);
    EXPECT_EQ(xLine.GetType(), VZ_ENTITY_TYPE_LINE);
    EXPECT_EQ(xLine.m_iClosed, 1);
    EXPECT_EQ(xLine.m_iFilled, 0);  // only exactly 1 counts
    EXPECT_TRUE(xLine.IsHidden());
    EXPECT_FALSE(xLine.HasFlags(VZ_ENTITY_PLACED));
    EXPECT_EQ(xLine.m_iRole, 9);
    EXPECT_EQ(xLine.GetPointCount(), 0u);
    EXPECT_EQ(xLine.m_dwGrassColour, 0xff506f4du);
}

// Edges of largest x and largest z are inside, the others outside; corners follow their edges.
TEST(Line, ContainmentOfPointsOnASquare)
{
    VZ_Line xLine(nullptr, 1, 1);
    Square(xLine);
    // The NaN row passes through the box test of ContainsPoint, where each comparison with NaN is
    // false and the negated condition therefore rejects the point.
    struct Case {
        float x, z;
        bool bInside;
    } const axCases[] = {{10, 5, true},  {5, 10, true},  {10, 10, true}, {5, 5, true},   {0, 5, false},
                         {5, 0, false},  {0, 0, false},  {0, 10, false}, {10, 0, false}, {-1, 5, false},
                         {11, 5, false}, {5, 11, false}, {5, NAN, false}};
    for (const Case& c : axCases) EXPECT_EQ(xLine.ContainsPoint(c.x, c.z), c.bInside) << c.x << ", " << c.z;
    // The height 99 is far from the outline's own height, which shows that containment looks at x
    // and z alone.
    EXPECT_TRUE(xLine.ContainsPointXZ(VZ_Vector3(3, 99, 4)));
}

TEST(Line, ContainmentFollowsAConcaveOutline)
{
    VZ_Line xLine(nullptr, 1, 1);  // a U opening towards +z
    // A crossing counts when it lies at or beyond the point's x. On row 20 the outline crosses at
    // x = 0, 10, 20 and 30: from x = 5 three crossings count (odd, inside), from 15 two (even, in
    // the gap), from 25 one (inside).
    AddPoints(xLine, {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    EXPECT_TRUE(xLine.ContainsPoint(5, 20));
    EXPECT_TRUE(xLine.ContainsPoint(25, 20));
    EXPECT_FALSE(xLine.ContainsPoint(15, 20));
    EXPECT_TRUE(xLine.ContainsPoint(15, 5));
}

TEST(Line, OpenLinesAndStaleBoxesContainNothing)
{
    // The same square as a closed line would contain (5, 5); the closed flag is tested before any
    // geometry.
    VZ_Line xOpen(nullptr, 0, 0);
    Square(xOpen);
    EXPECT_FALSE(xOpen.ContainsPoint(5, 5));

    VZ_Line xLine(nullptr, 1, 1);
    Square(xLine);
    // The box still starts at x = 0, so (-5, 3) is turned away before the edges are looked at.
    // After Rebuild the box reaches -20, and the slanted edge from (0, 10) to (-20, 0) crosses row
    // 3 at x = -14, which puts -5 inside.
    xLine.GetFirstPoint()->x = -20.0f;  // edited, not rebuilt
    EXPECT_FALSE(xLine.ContainsPoint(-5, 3));
    xLine.Rebuild(0);
    EXPECT_TRUE(xLine.ContainsPoint(-5, 3));
}

TEST(Line, RingOperations)
{
    VZ_Line xLine(nullptr, 0, 0);
    // The limit compares with the squared distance: 1.9 squared is 3.61 and is refused with a null
    // result, while 2.0 squared is exactly 4 and is accepted.
    EXPECT_NE(xLine.AddPointIfFar(VZ_Vector3(0, 0, 0), 4.0f), nullptr);
    EXPECT_EQ(xLine.AddPointIfFar(VZ_Vector3(1.9f, 0, 0), 4.0f), nullptr);
    EXPECT_NE(xLine.AddPointIfFar(VZ_Vector3(2.0f, 0, 0), 4.0f), nullptr);
    // The points form a circular list even on an open line, so a walk has to stop by count and not
    // by looking for null.
    EXPECT_EQ(xLine.GetLastPoint()->next, xLine.GetFirstPoint());
    EXPECT_EQ(xLine.GetFirstPoint()->prev, xLine.GetLastPoint());

    VZ_Line xStraight(nullptr, 0, 0);
    AddPoints(xStraight, {{0, 0}, {3, 0}, {7, 0}});
    EXPECT_FLOAT_EQ(xStraight.GetLength(), 7.0f);
    // Closing the line adds the segment from x = 7 back to x = 0, another 7.
    xStraight.m_iClosed = 1;
    EXPECT_FLOAT_EQ(xStraight.GetLength(), 14.0f);

    // Reversal keeps the first point in place and turns the rest round: 0, 3, 7 becomes 0, 7, 3.
    xStraight.Reverse();
    EXPECT_EQ(xStraight.GetFirstPoint()->x, 0.0f);
    EXPECT_EQ(xStraight.GetLastPoint()->x, 3.0f);  // the old second point
    EXPECT_EQ(xStraight.GetFirstPoint()->next->x, 7.0f);

    // Removing the first point hands that role to its successor, the one at x = 7.
    xStraight.RemovePoint(xStraight.GetFirstPoint());
    EXPECT_EQ(xStraight.GetPointCount(), 2u);
    EXPECT_EQ(xStraight.GetFirstPoint()->x, 7.0f);
    xStraight.ClearPoints();
    EXPECT_EQ(xStraight.GetFirstPoint(), nullptr);
    EXPECT_EQ(xStraight.GetLength(), 0.0f);

    VZ_Line xSquare(nullptr, 1, 1);
    Square(xSquare);
    const VZ_Vector3 c = xSquare.GetCentroid();
    EXPECT_FLOAT_EQ(c.x, 5.0f);
    EXPECT_FLOAT_EQ(c.z, 5.0f);
    // Scaling by 2 about x = 5 takes the corner at 0 to 5 + (0 - 5) * 2 = -5.
    xSquare.ScaleAbout(2.0f, c);
    EXPECT_FLOAT_EQ(xSquare.GetFirstPoint()->x, -5.0f);
}

// NearestPoint walks as many segments as there are points, so the one from (10, 10) back to (0, 0)
// takes part although the line is open. From (2, 8) the two drawn segments are both 8 away, while
// the closing one is nearest at (5, 5), with squared distance 9 + 9 = 18.
TEST(Line, NearestPointCountsTheClosingSegmentOfOpenLines)
{
    VZ_Line xLine(nullptr, 0, 0);
    AddPoints(xLine, {{0, 0}, {10, 0}, {10, 10}});
    VZ_Vector2 vNearest;
    EXPECT_FLOAT_EQ(xLine.NearestPoint(VZ_Vector2(2, 8), vNearest), std::sqrt(18.0f));
    EXPECT_FLOAT_EQ(vNearest.x, 5.0f);
    EXPECT_FLOAT_EQ(vNearest.y, 5.0f);
    // With no points the starting best of 1e30 is left as it was, and its square root 1e15 is
    // returned. The nearest point is not written in that case, so callers have to go by the
    // distance.
    VZ_Line xEmpty(nullptr, 1, 1);
    EXPECT_FLOAT_EQ(xEmpty.NearestPoint(VZ_Vector2(2, 8), vNearest), 1e15f);
}

TEST(Line, WindingAndRayCasts)
{
    VZ_Line xLine(nullptr, 1, 1);
    Square(xLine);
    const INT iWinding = xLine.GetWinding();
    EXPECT_NE(iWinding, 0);
    xLine.Reverse();
    // The two orientations are 1 and 2, so 3 minus one gives the other. Reversing swaps them.
    EXPECT_EQ(xLine.GetWinding(), 3 - iWinding);
    VZ_Line xCollinear(nullptr, 1, 1);
    // All z are 0, so each term of the winding sum is 0 and the result is 0, meaning no area.
    AddPoints(xCollinear, {{0, 0}, {5, 0}, {10, 0}});
    EXPECT_EQ(xCollinear.GetWinding(), 0);

    // The limit goes in as the farthest hit allowed and comes out as the hit found. It counts in
    // multiples of the direction, not in metres: from x = 5 with direction 2 the edge at x = 10 is
    // reached at 5 / 2 = 2.5.
    float fLimit = 1e30f;
    VZ_Vector2 vHit;
    ASSERT_TRUE(xLine.IntersectSegment(VZ_Vector2(5, 5), VZ_Vector2(2, 0), &fLimit, vHit));
    EXPECT_FLOAT_EQ(fLimit, 2.5f);
    EXPECT_FLOAT_EQ(vHit.x, 10.0f);
    // A limit of 1 reaches just x = 7, short of the edge, so there is no hit. The limit must be
    // set anew before each independent cast.
    fLimit = 1.0f;
    EXPECT_FALSE(xLine.IntersectSegment(VZ_Vector2(5, 5), VZ_Vector2(2, 0), &fLimit, vHit));
}

TEST(Line, RandomPointsStayBetweenCentreAndOutlineAndGiveUpOnTooWideMargins)
{
    // A fixed seed makes the rays the same on each run.
    SeedRandom(1234);
    VZ_Line xLine(nullptr, 1, 1);
    AddPoints(xLine, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    for (int i = 0; i < 50; ++i) {
        // The point lies on a ray from the centre, at most the hit distance less 1 away, so it
        // stays clear of the outline.
        const VZ_Vector3 p = xLine.RandomPointInside(1.0f);
        EXPECT_TRUE(xLine.ContainsPoint(p.x, p.z));
        EXPECT_LT(std::fabs(p.x), 10.0f);
    }
    // The farthest outline point is a corner, about 14.1 from the centre, so with a margin of 100
    // each of the bounded tries fails and the centre (0, 0) comes back.
    const VZ_Vector3 c = xLine.RandomPointInside(100.0f);  // no ray reaches beyond the margin
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.z, 0.0f);
}

TEST(Line, NotchesAndConcavePoints)
{
    VZ_Line xThree(nullptr, 1, 1);
    // A triangle keeps its three points even with a large limit, since fewer would leave no area.
    AddPoints(xThree, {{0, 0}, {10, 0}, {5, 5}});
    xThree.RemoveNotches(100.0f);
    EXPECT_EQ(xThree.GetPointCount(), 3u);

    // A square (winding 1 in this order) with one point pushed in: the notch goes.
    VZ_Line xNotched(nullptr, 1, 1);
    // The winding sum is 5 * (10 - 10) + 10 * (0 - 8) + 10 * (0 - 10) = -180, negative, hence
    // winding 1. The point (5, 9) lies in the dent above (5, 8), so it becomes inside once that
    // point has gone.
    AddPoints(xNotched, {{0, 0}, {0, 10}, {5, 8}, {10, 10}, {10, 0}});
    ASSERT_EQ(xNotched.GetWinding(), 1);
    xNotched.RemoveConcavePoints();
    EXPECT_EQ(xNotched.GetPointCount(), 4u);
    EXPECT_TRUE(xNotched.ContainsPoint(5, 9));
}

TEST(Line, SelfCrossingsAreCutOut)
{
    // A bow tie: the crossing at (5, 5) becomes a point and one loop goes.
    VZ_Line xLine(nullptr, 1, 1);
    AddPoints(xLine, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    std::vector<VZ_LinePoint*> xNew;
    // The user pointer carries the vector into the callback. The lambda captures nothing, which
    // lets it convert to a plain function pointer.
    auto Callback = [](void* pUser, VZ_LinePoint*, VZ_LinePoint* pxNew) {
        static_cast<std::vector<VZ_LinePoint*>*>(pUser)->push_back(pxNew);
    };
    EXPECT_EQ(xLine.RemoveSelfIntersections(Callback, &xNew), 1);
    EXPECT_EQ(xLine.GetPointCount(), 3u);
    ASSERT_FALSE(xNew.empty());
    EXPECT_FLOAT_EQ(xNew[0]->x, 5.0f);
    EXPECT_FLOAT_EQ(xNew[0]->z, 5.0f);
    // A second pass finds nothing more to cut, and it accepts a null callback.
    EXPECT_EQ(xLine.RemoveSelfIntersections(nullptr, nullptr), 0);

    VZ_Line xClean(nullptr, 1, 1);
    Square(xClean);
    EXPECT_EQ(xClean.RemoveSelfIntersections(nullptr, nullptr), 0);
    EXPECT_EQ(xClean.GetPointCount(), 4u);
}

// Covers the five results of GetAreaRelation: 0 apart, 1 same outline, 2 this one inside the
// other, 3 the other inside this one, 4 outlines crossing. Results 2 and 3 come from the same pair
// with the roles exchanged, so the order of the operands matters. The pair that lies apart is
// settled by the boxes alone, as 20 is beyond 10; the others go through the integer rings.
TEST(Line, AreaRelations)
{
    VZ_Line xBig(nullptr, 1, 1), xSmall(nullptr, 1, 1), xApart(nullptr, 1, 1), xCrossing(nullptr, 1, 1),
        xSame(nullptr, 1, 1);
    Square(xBig, 10.0f);
    AddPoints(xSmall, {{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    AddPoints(xApart, {{20, 20}, {30, 20}, {30, 30}, {20, 30}});
    AddPoints(xCrossing, {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    Square(xSame, 10.0f);
    EXPECT_EQ(xBig.GetAreaRelation(xApart), 0);
    EXPECT_EQ(xBig.GetAreaRelation(xSame), 1);
    EXPECT_EQ(xSmall.GetAreaRelation(xBig), 2);
    EXPECT_EQ(xBig.GetAreaRelation(xSmall), 3);
    EXPECT_EQ(xBig.GetAreaRelation(xCrossing), 4);
}

TEST(Line, IntegerRingsAndOutlinePolygonsFromLines)
{
    VZ_Line xLine(nullptr, 1, 1);
    // The first and last points mirror each other in x, so truncation shows on both sides of zero:
    // the magnitudes both become 1 and the signs stay.
    AddPoints(xLine, {{0.0019f, 0}, {10, 0}, {10, 10}, {-0.0019f, 10}});
    VZ_SimpleLine xRing(xLine);
    EXPECT_EQ(xRing.m_iClosed, 1);
    ASSERT_EQ(xRing.GetCount(), 4u);
    EXPECT_EQ(xRing.GetHead()->x, 1);  // truncated toward zero
    // The ring is circular too, so the head's predecessor is the last point.
    EXPECT_EQ(xRing.GetHead()->prev->x, -1);
    VZ_OutlinePolygon xPolygon;
    xPolygon.AddFromLine(&xLine);
    EXPECT_EQ(xPolygon.GetVertexCount(), 4u);
    EXPECT_EQ(xPolygon.m_pxOwnerLine, &xLine);
}

TEST(Line, TemplateReferencesAndDescriptions)
{
    LineTest::PlainTemplate xDefault, xFairway;
    xFairway.SetTexturePath(u"Textures\\Fairway.tga");
    VZ_UniqueID xID;
    xID.Generate();
    xFairway.SetID(xID);
    // The default has to be set before the line is built, because the constructor is what picks it
    // up and takes a reference.
    SetDefaultLineTemplate(&xDefault);
    {
        VZ_Line xLine(nullptr, 1, 1);
        EXPECT_EQ(xLine.GetTemplate(), &xDefault);
        EXPECT_EQ(xDefault.GetRefCount(), 1);
        // A null template returns 0 and a real one returns 1. The change moves one reference from
        // the default to the new template.
        EXPECT_EQ(xLine.SetTemplate(nullptr), 0);
        EXPECT_EQ(xLine.SetTemplate(&xFairway), 1);
        EXPECT_EQ(xDefault.GetRefCount(), 0);
        EXPECT_EQ(xFairway.GetRefCount(), 1);
        EXPECT_EQ(xLine.GetTemplateID(), xFairway.GetID());
        EXPECT_EQ(std::u16string(xLine.GetDescription()), u"Fairway.tga");
        // The description is the file name without its folder; for an overlay a translated label
        // and a colon go in front.
        xLine.SetType(VZ_ENTITY_TYPE_OVERLAY);
        EXPECT_EQ(std::u16string(xLine.GetDescription()), std::u16string(GetUIString(334)) + u": Fairway.tga");
        // The copy takes a reference of its own. Both lines end with this scope, which brings the
        // count from 2 back to 0.
        VZ_Line xCopy(nullptr, xLine);
        EXPECT_EQ(xFairway.GetRefCount(), 2);
    }
    EXPECT_EQ(xFairway.GetRefCount(), 0);
    // The default is a local object of this test, so it is withdrawn before it goes out of scope.
    // A line built from here on has no template and an empty description.
    SetDefaultLineTemplate(nullptr);
    VZ_Line xBare(nullptr, 1, 1);
    EXPECT_EQ(std::u16string(xBare.GetDescription()), u"");
}

// Deletes first the source and then the attached line, since either side may go first and the
// survivor must not keep a pointer to it. The lines are on the heap so that the test decides the
// order.
TEST(Line, PartnerLinksAreCutFromEitherSide)
{
    VZ_Line* pxSource = new VZ_Line(nullptr, 1, 1);
    VZ_Line* pxBorder = new VZ_Line(nullptr, 1, 1);
    pxBorder->AttachBorderSource(pxSource);
    EXPECT_EQ(pxSource->GetBorderLine(), pxBorder);
    EXPECT_EQ(pxBorder->GetBorderSourceID(), pxSource->GetID());
    delete pxSource;
    EXPECT_EQ(pxBorder->GetBorderSource(), nullptr);
    // The stored ID is cleared together with the pointer, so the dead line cannot be looked up
    // again through it.
    EXPECT_TRUE(pxBorder->GetBorderSourceID().IsNull());

    VZ_Line* pxBlendSource = new VZ_Line(nullptr, 1, 1);
    pxBorder->AttachBlendSource(pxBlendSource);
    delete pxBorder;
    EXPECT_EQ(pxBlendSource->GetBlendLine(), nullptr);
    delete pxBlendSource;
}

TEST(Line, TriangulationNumbersPointsWithoutADevice)
{
    VZ_Line xLine(nullptr, 1, 1);
    Square(xLine);
    std::vector<DWORD> xIndices;
    EXPECT_EQ(xLine.TriangulateArea(xIndices), 2u);
    EXPECT_EQ(xIndices.size(), 6u);
    for (DWORD i : xIndices) EXPECT_LT(i, 4u);

    // A concave outline of n points gives n - 2 triangles covering its area.
    VZ_Line xU(nullptr, 1, 1);
    AddPoints(xU, {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    xIndices.clear();
    ASSERT_EQ(xU.TriangulateArea(xIndices), 6u);
    std::vector<VZ_Vector3> xPoints;
    // The walk ends by count, because following next round the ring would not end.
    for (const VZ_LinePoint* p = xU.GetFirstPoint(); xPoints.size() < xU.GetPointCount(); p = p->next)
        xPoints.push_back(p->Position());
    float fArea = 0.0f;
    for (size_t t = 0; t < xIndices.size(); t += 3) {
        const VZ_Vector3 &a = xPoints[xIndices[t]], &b = xPoints[xIndices[t + 1]], &c = xPoints[xIndices[t + 2]];
        // Absolute areas are summed, so a triangle that covered the gap or overlapped another
        // would push the total above 900 - 200 = 700.
        fArea += std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_FLOAT_EQ(fArea, 900.0f - 200.0f);

    VZ_LineAreaMesh xMesh;
    xLine.GetFirstPoint()->y = 2.0f;
    // The four corners and the repeated first one make 5 vertices, hence 15 position floats and 10
    // texture floats. Element 1 is the height of vertex 0, which takes the given 5; element 13 = 4
    // * 3 + 1 is the height of vertex 4.
    xLine.FillArea(xMesh, 5.0f);
    ASSERT_EQ(xMesh.m_xPositions.size(), 15u);
    EXPECT_EQ(xMesh.m_xPositions[1], 5.0f);
    EXPECT_EQ(xMesh.m_xPositions[13], 2.0f);  // the repeated first point keeps its own height
    EXPECT_EQ(xMesh.m_xTexCoords.size(), 10u);
    EXPECT_EQ(xMesh.m_xIndices.size(), 6u);
}

TEST(Line, TextureCoordinatesTurnAndScale)
{
    VZ_Line xLine(nullptr, 1, 1);
    VZ_Vector2 uv = xLine.TextureCoordinates(4, 2);
    EXPECT_FLOAT_EQ(uv.x, 4.0f);
    EXPECT_FLOAT_EQ(uv.y, 2.0f);
    // The scale divides: (4, 2) at scale 2 gives (2, 1).
    xLine.m_fTextureScale = 2.0f;
    uv = xLine.TextureCoordinates(4, 2);
    EXPECT_FLOAT_EQ(uv.x, 2.0f);
    EXPECT_FLOAT_EQ(uv.y, 1.0f);
    xLine.m_fTextureScale = 1.0f;
    // A quarter turn takes (4, 2) to (2, -4). The angle is a rounded float, so the comparison
    // allows a small error.
    xLine.m_fTextureRotation = 1.5707964f;
    uv = xLine.TextureCoordinates(4, 2);
    EXPECT_NEAR(uv.x, 2.0f, 1e-5f);
    EXPECT_NEAR(uv.y, -4.0f, 1e-5f);
}

// Three nested areas are added from the outermost to the innermost, and a query has to return the
// innermost one that really contains the point. The point (21, 29) is the telling one: it lies in
// the bunker's box but outside its triangle, which on row 29 spans x from 24.5 to 25.5, so the
// fairway is found.
TEST(Line, TheLineTreeFindsTheTopmostArea)
{
    VZ_Line xRough(nullptr, 1, 1), xFairway(nullptr, 1, 1), xBunker(nullptr, 1, 1);
    AddPoints(xRough, {{0, 0}, {64, 0}, {64, 64}, {0, 64}});
    AddPoints(xFairway, {{8, 8}, {40, 8}, {40, 40}, {8, 40}});
    AddPoints(xBunker, {{20, 20}, {30, 20}, {25, 30}});
    VZ_LineTreeLinks xLinks;
    VZ_EntityQuadTree* pxRoot = AllocSpatialNode();
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->SetSquare(0, 0, 64, 64);
    pxRoot->SetLinks(&xLinks);
    for (VZ_Line* px : {&xRough, &xFairway, &xBunker}) pxRoot->AddMain(px);
    pxRoot->Subdivide(16.0f);
    EXPECT_EQ(pxRoot->FindSurfaceAt(VZ_Vector3(25, 0, 24), false), &xBunker);
    EXPECT_EQ(pxRoot->FindSurfaceAt(VZ_Vector3(21, 0, 29), false), &xFairway);
    EXPECT_EQ(pxRoot->FindSurfaceAt(VZ_Vector3(50, 0, 50), false), &xRough);
    EXPECT_EQ(pxRoot->FindSurfaceAt(VZ_Vector3(4, 0, 4), false), &xRough);
    // The tree is freed while the lines and the links it refers to still exist.
    FreeSpatialNode(pxRoot);
}

// --- Device buffers ---------------------------------------------------------------------------------

class LineDevice : public LineTest::DeviceFixture {};

// A closed line stores its first point again at the end, so 4 points give 5 vertices and 2 points
// give 3; an open one stores its points as they are. An index buffer needs a filled area, which
// neither the open line nor the two points have.
TEST_F(LineDevice, BuffersOfFilledOpenAndTooSmallLines)
{
    StartDevice();
    VZ_Line xSquare(nullptr, 1, 1);
    Square(xSquare);
    EXPECT_NE(xSquare.GetVertexBuffer(), nullptr);
    EXPECT_EQ(xSquare.GetVertexCount(), 5u);
    EXPECT_EQ(xSquare.GetIndexCount(), 6u);
    EXPECT_EQ(xSquare.GetTriangleCount(), 2u);

    VZ_Line xOpen(nullptr, 0, 0);
    AddPoints(xOpen, {{0, 0}, {1, 0}, {2, 1}, {3, 0}});
    EXPECT_EQ(xOpen.GetVertexCount(), 4u);
    EXPECT_EQ(xOpen.GetIndexBuffer(), nullptr);

    VZ_Line xTwo(nullptr, 1, 1);
    AddPoints(xTwo, {{0, 0}, {1, 0}});
    EXPECT_EQ(xTwo.GetVertexCount(), 3u);
    EXPECT_EQ(xTwo.GetIndexBuffer(), nullptr);

    VZ_Line xUndrawable(nullptr, 1, 1);
    // Cleared before the points are added, so no buffers are built. Containment works on the
    // points and does not need them.
    xUndrawable.m_iDrawable = 0;
    Square(xUndrawable);
    EXPECT_EQ(xUndrawable.GetVertexBuffer(), nullptr);
    EXPECT_TRUE(xUndrawable.ContainsPoint(5, 5));
}

// A loss leaves the line without buffers and marked as lost, and a restore rebuilds the same sizes
// from the points, which are kept in memory.
TEST_F(LineDevice, ASimulatedDeviceLossRestoresTheBuffers)
{
    StartDevice();
    VZ_Line xSquare(nullptr, 1, 1);
    Square(xSquare);
    xSquare.InvalidateDeviceObjects();
    EXPECT_TRUE(xSquare.IsDeviceLost());
    EXPECT_EQ(xSquare.GetVertexBuffer(), nullptr);
    EXPECT_EQ(xSquare.GetTriangleCount(), 0u);
    xSquare.RestoreDeviceObjects();
    EXPECT_FALSE(xSquare.IsDeviceLost());
    EXPECT_EQ(xSquare.GetVertexCount(), 5u);
    EXPECT_EQ(xSquare.GetTriangleCount(), 2u);
    // Released buffers without a loss are not brought back.
    xSquare.ReleaseBuffers();
    xSquare.RestoreDeviceObjects();
    EXPECT_EQ(xSquare.GetVertexBuffer(), nullptr);
}
}  // namespace
}  // namespace VZR

namespace VZR {
namespace {
// Drawn from straight above with a 20 m orthographic view: 64 pixels for x and z in -10..10.
class LineDrawing : public LineTest::DeviceFixture {
protected:
    // Starts the device and opens a scene that End closes. Without a device it returns before
    // drawing, so callers check started right after it.
    void Begin()
    {
        StartDevice();
        if (!started) return;
        // The up vector is +z because the view looks down along y; an up vector along y would be
        // parallel to it and give no valid matrix.
        const D3DXVECTOR3 eye(0, 10, 0), at(0, 0, 0), up(0, 0, 1);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixOrthoLH(&projection, 20.0f, 20.0f, 1.0f, 20.0f);
        source.device->BeginScene();
        // Cleared to black, so a pixel that nothing has touched reads as 0.
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        VZ_Rendering::SetTransform(D3DTS_VIEW, &view);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &projection);
        VZ_Rendering::SetWorldIdentity();
        VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
    }
    // The scene has to be ended before the back buffer is read.
    std::vector<DWORD> End()
    {
        source.device->EndScene();
        return Platform::Test::ReadBackBufferPixels(source.device);
    }
    // Pixel of the ground point (x, z).
    static DWORD At(const std::vector<DWORD>& xPixels, float x, float z)
    {
        // Each metre is 3.2 pixels and rows count downward, so z is flipped: (0, 0) maps to pixel
        // (32, 32). Coordinates must stay below 10 in x and above -10 in z, or the index leaves
        // the row or the image. Alpha is masked off.
        const int px = static_cast<int>((x + 10.0f) / 20.0f * 64.0f);
        const int py = static_cast<int>((10.0f - z) / 20.0f * 64.0f);
        return xPixels[static_cast<size_t>(py) * 64 + px] & 0xffffff;
    }
};

TEST_F(LineDrawing, SelectionSplinesDrawRedOutlinesAndFillsTakeTheGivenColour)
{
    Begin();
    if (!started) return;
    VZ_InteractiveLine xRed(nullptr);
    xRed.m_iClosed = 1;
    xRed.m_iFilled = 1;
    AddPoints(xRed, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    xRed.m_iRole = LINE_ROLE_SELECTION_SPLINE;
    VZ_Line xBlue(nullptr, 1, 1);
    // One metre smaller on each side than the red outline, so fill and outline do not cover each
    // other.
    AddPoints(xBlue, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
    xBlue.RenderArea(LINE_DRAW_FILL | LINE_DRAW_FILL_COLOUR, 0xff2060a0);
    xRed.RenderArea(LINE_DRAW_OUTLINE, 0xff00ff00);  // red whatever the caller asks
    const std::vector<DWORD> xPixels = End();
    ASSERT_FALSE(xPixels.empty());
    EXPECT_EQ(At(xPixels, 0, 0), 0x2060a0u);
    EXPECT_EQ(At(xPixels, 8, 8), 0u);
    int iRed = 0;
    for (DWORD c : xPixels) iRed += (c & 0xffffff) == 0xff0000;
    // Each side is 10 m, about 32 pixels, so roughly 128 are expected; the low threshold leaves
    // room for how the lines are rasterised.
    EXPECT_GT(iRed, 40);  // the outline's four sides
}

TEST_F(LineDrawing, TheStencilPassLeavesColoursAndRestoresTheDepthFunction)
{
    Begin();
    if (!started) return;
    VZ_Line xArea(nullptr, 1, 1);
    AddPoints(xArea, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    // Sets a known depth function first, so the check after the pass can tell that it was put
    // back.
    VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    xArea.RenderAreaToStencil(3);
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
    const std::vector<DWORD> xPixels = End();
    ASSERT_FALSE(xPixels.empty());
    // The centre is inside the area and still black, so the pass wrote no colour there.
    EXPECT_EQ(At(xPixels, 0, 0), 0u);
}
}  // namespace
}  // namespace VZR
