// Property tests over random shapes (fixed seeds): triangulations cover exactly the outline,
// and boolean results hold exactly the points their operation names.
#include <gtest/gtest.h>

#include <functional>

#include "features/VZ_AreaTestShapes.h"
#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"

namespace VZR {
namespace {
using namespace AreaTest;

// Shared by all the tests below. The seeds are fixed, so a case number in a failure message leads
// back to the same shapes on the next run, as long as the order of the random draws is unchanged.
constexpr int CASES = 300;
constexpr double MARGIN = 5.0;  // mm kept clear of every outline when sampling

struct Box {
    INT x0, z0, x1, z1;
};

// Smallest box around the points of all rings, in millimetres, with both ends reached by some
// point. It starts inside out, so the first point sets all four sides; without points it stays
// inside out, with x0 above x1.
Box BoxOf(const std::vector<Points>& xRings)
{
    Box b{INT(2147483647), INT(2147483647), INT(-2147483647), INT(-2147483647)};
    for (const Points& r : xRings)
        for (const VZ_RingPoint& p : r) {
            b.x0 = std::min(b.x0, p.x);
            b.z0 = std::min(b.z0, p.z);
            b.x1 = std::max(b.x1, p.x);
            b.z1 = std::max(b.z1, p.z);
        }
    return b;
}

// True when the point is closer than MARGIN to one of the rings; a distance of exactly MARGIN is
// still far enough to sample.
bool NearAny(double x, double z, const std::vector<Points>& xRings)
{
    for (const Points& r : xRings)
        if (DistanceToRing(x, z, r) < MARGIN) return true;
    return false;
}

// Inserts the midpoint of some edges, so that shapes also carry collinear points.
Points WithMidpoints(Random& xRandom, const Points& xPoints)
{
    Points xOut;
    for (size_t i = 0; i < xPoints.size(); ++i) {
        const VZ_RingPoint& a = xPoints[i];
        // The modulo joins the last point to the first, so the closing edge can get a midpoint
        // too.
        const VZ_RingPoint& b = xPoints[(i + 1) % xPoints.size()];
        xOut.push_back(a);
        // Both differences must be even, or halving would round and move the new point off the
        // edge. (0, 0) to (10, 4) can get (5, 2), while (0, 0) to (5, 4) is left alone.
        if (xRandom.Next() % 3 == 0 && (a.x - b.x) % 2 == 0 && (a.z - b.z) % 2 == 0)
            xOut.push_back({(a.x + b.x) / 2, (a.z + b.z) / 2});
    }
    return xOut;
}

Points RandomShape(Random& xRandom, INT cx, INT cz, INT iRadius)
{
    const int iCount = xRandom.Range(3, 24);
    Points xStar = RandomStar(xRandom, cx, cz, iRadius / 4, iRadius, iCount);
    return WithMidpoints(xRandom, xStar);
}

// Checks a boolean result against the predicate on a grid over the box.
void ExpectRegion(const VZ_SimpleLine& xResult, std::vector<Points> xEdges, const Box& b,
                  const std::function<bool(INT, INT)>& xExpected, int iCase)
{
    std::vector<const VZ_SimpleLine*> xAreas;
    CollectAreas(xResult, xAreas);
    // The result's own outlines join the input outlines as edges to keep clear of; xEdges is a
    // by-value copy, so the caller's list does not grow.
    for (const VZ_SimpleLine* p : xAreas) xEdges.push_back(PointsOf(*p));
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            // Widened to 64 bits so that the box's width times i cannot overflow. From -20000 to
            // 28000, i = 12 gives -20000 + 48000 * 12 / 24 = 4000.
            const INT x = b.x0 + static_cast<INT>((static_cast<int64_t>(b.x1) - b.x0) * i / n);
            const INT z = b.z0 + static_cast<INT>((static_cast<int64_t>(b.z1) - b.z0) * j / n);
            // Ring points are whole millimetres, so a corner made where two edges cross is rounded
            // and may shift its edges a little. Close to an edge the result and the predicate
            // could rightly differ.
            if (NearAny(x, z, xEdges)) continue;
            int iHits = 0;
            // Counts the areas instead of stopping at the first, so two result areas that overlap
            // give 2 and fail, just as a gap gives 0. The assertion leaves only this helper; the
            // calling test goes on with its next case.
            for (const VZ_SimpleLine* p : xAreas) iHits += p->ContainsPoint(x, z) ? 1 : 0;
            ASSERT_EQ(iHits, xExpected(x, z) ? 1 : 0) << "case " << iCase << " at " << x << ", " << z;
        }
    }
}

// Takes the side of the point against each edge: equal signs mean inside, for either winding, and
// 0 counts as inside. For corners (0, 0), (4, 0), (0, 4) the point (1, 1) gives 4, 8, 4 and is
// inside; (5, 5) gives 20 and -24 for the first two and is outside.
bool InTriangle(double x, double z, const VZ_TriangleRecord& t)
{
    double s[3];
    for (int k = 0; k < 3; ++k) {
        const VZ_Vector3& a = t.corners[k];
        const VZ_Vector3& b = t.corners[(k + 1) % 3];
        // The corners are single precision; widening them before the subtraction keeps the
        // differences from being rounded again.
        s[k] = (static_cast<double>(b.x) - a.x) * (z - a.z) - (static_cast<double>(b.z) - a.z) * (x - a.x);
    }
    return (s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0);
}

TEST(AreaGeometryProperty, RingTriangulationCoversTheOutlineExactly)
{
    Random xRandom(20240611);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points xShape = RandomShape(xRandom, xRandom.Range(-50000, 50000), xRandom.Range(-50000, 50000), 20000);
        const double dArea = std::fabs(TwiceSignedArea(xShape)) / 2.0;
        for (INT iFlag = 0; iFlag < 2; ++iFlag) {
            VZ_SimpleLine xRing, xShapeRing;
            Fill(xRing, xShape);
            // This copy is kept out of Triangulate, so the containment checks do not depend on
            // what that call leaves in xRing.
            Fill(xShapeRing, xShape);
            VZ_TriangleList xList;
            VZ_SimpleLine::Triangulate(xRing, xList, iFlag);
            // A simple outline of n points splits into n - 2 triangles, and the points inserted on
            // straight edges count as well: 24 points must give 22.
            ASSERT_EQ(xList.GetCount(), xShape.size() - 2) << "case " << iCase;
            // Metres in single precision: compare the areas in square millimetres loosely.
            EXPECT_NEAR(std::fabs(TriangleListArea(xList)) * 1e6, dArea, dArea * 1e-5 + 100.0) << "case " << iCase;
            for (const VZ_TriangleRecord* t = xList.GetFirst(); t; t = t->next) {
                // The corners are in metres and the outline in millimetres: x values of 1, 2 and 3
                // give a centre at 2000. A triangle laid across a notch of the outline would have
                // its centre outside.
                const double cx = (t->corners[0].x + t->corners[1].x + t->corners[2].x) / 3.0 * 1000.0;
                const double cz = (t->corners[0].z + t->corners[1].z + t->corners[2].z) / 3.0 * 1000.0;
                if (DistanceToRing(cx, cz, xShape) > MARGIN) {
                    EXPECT_TRUE(xShapeRing.ContainsPoint(static_cast<INT>(cx), static_cast<INT>(cz)))
                        << "case " << iCase;
                }
            }
            const Box b = BoxOf({xShape});
            // Runs from 1/16 to 15/16 of the box, leaving out its sides, where the outline
            // touches.
            for (int i = 1; i < 16; ++i)
                for (int j = 1; j < 16; ++j) {
                    const double x = b.x0 + (b.x1 - b.x0) * (i / 16.0), z = b.z0 + (b.z1 - b.z0) * (j / 16.0);
                    // ContainsPoint gets the coordinates cut to whole millimetres while InTriangle
                    // gets the fractions; 50 mm from the outline that difference cannot change the
                    // answer.
                    if (DistanceToRing(x, z, xShape) < 50.0) continue;
                    int iHits = 0;
                    for (const VZ_TriangleRecord* t = xList.GetFirst(); t; t = t->next)
                        iHits += InTriangle(x * 0.001, z * 0.001, *t) ? 1 : 0;
                    ASSERT_EQ(iHits, xShapeRing.ContainsPoint(INT(x), INT(z)) ? 1 : 0) << "case " << iCase;
                }
        }
    }
}

TEST(AreaGeometryProperty, OutlinePolygonTriangulationCoversTheOutline)
{
    Random xRandom(77);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points xShape = RandomShape(xRandom, 0, 0, 20000);
        VZ_OutlinePolygon xPolygon;
        for (const VZ_RingPoint& p : xShape) xPolygon.AddVertex(VZ_Vector3(p.x * 0.001f, 0.0f, p.z * 0.001f));
        // Read before triangulating, so that the expected area does not depend on what Triangulate
        // does to the polygon.
        const float fArea = xPolygon.GetArea();
        VZ_OutlineTriangleSet xSet;
        xPolygon.Triangulate(xSet);
        double dSum = 0.0;
        for (const VZ_OutlineTriangle& t : xSet.m_xTriangles) {
            const VZ_Vector3 &a = t.vertices[0].position, &b = t.vertices[1].position, &c = t.vertices[2].position;
            // Twice the signed area in x and z. Corners (0, 0), (0, 1), (1, 0), written as x, z,
            // give -1, the accepted sign, and add 0.5 to the sum.
            const double dTwice = (double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x);
            EXPECT_LE(dTwice, 1e-5) << "case " << iCase;  // winding 1, or flat in single precision
            dSum += std::fabs(dTwice) / 2.0;
        }
        // The tolerance grows with the shape: 400 square metres allow 0.04 + 0.001. Overlaps would
        // raise the sum and gaps would lower it.
        EXPECT_NEAR(dSum, fArea, fArea * 1e-4 + 1e-3) << "case " << iCase;
    }
}

TEST(AreaGeometryProperty, IntersectionHoldsExactlyTheCommonPoints)
{
    Random xRandom(4242);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points A = RandomShape(xRandom, 0, 0, 20000);
        const Points B = RandomShape(xRandom, xRandom.Range(-20000, 20000), xRandom.Range(-20000, 20000), 20000);
        VZ_SimpleLine xA, xB, xResult;
        Fill(xA, A);
        Fill(xB, B);
        // Intersect changes the line it is called on, so it works on a second copy of A and xA
        // stays as the reference for the predicate.
        Fill(xResult, A);
        xResult.Intersect(xB);
        ExpectRegion(
            xResult, {A, B}, BoxOf({A, B}),
            [&](INT x, INT z) { return xA.ContainsPoint(x, z) && xB.ContainsPoint(x, z); }, iCase);
    }
}

TEST(AreaGeometryProperty, ClipHoldsExactlyTheOutlineMinusTheHole)
{
    Random xRandom(99);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points A = RandomShape(xRandom, 0, 0, 20000);
        // Unlike the holes of the ProcessHoles test below, this one is passed with its points in
        // reverse order.
        const Points H =
            Reversed(RandomShape(xRandom, xRandom.Range(-15000, 15000), xRandom.Range(-15000, 15000), 8000));
        VZ_SimpleLine xA, xH, xOutline, xHole, xPieces;
        Fill(xA, A);
        Fill(xH, H);
        Fill(xOutline, A);
        Fill(xHole, H);
        xOutline.Clip(xHole);
        // Clip leaves its result as pieces of xOutline. Copying them under an empty line has
        // ExpectRegion judge the pieces alone, without the outline's own points.
        for (size_t i = 0; i < xOutline.GetPieceCount(); ++i) xPieces.NewPiece()->CopyPointsFrom(*xOutline.GetPiece(i));
        ExpectRegion(
            xPieces, {A, H}, BoxOf({A, H}),
            [&](INT x, INT z) { return xA.ContainsPoint(x, z) && !xH.ContainsPoint(x, z); }, iCase);
    }
}

TEST(AreaGeometryProperty, ProcessHolesLeavesExactlyTheOutlineMinusItsHoles)
{
    Random xRandom(31337);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points A = RandomShape(xRandom, 0, 0, 20000);
        VZ_SimpleLine xA, xOutline;
        Fill(xA, A);
        Fill(xOutline, A);
        std::vector<Points> xEdges{A};
        std::vector<std::unique_ptr<VZ_SimpleLine>> xHoles;
        const int iHoles = xRandom.Range(1, 3);
        for (int h = 0; h < iHoles; ++h) {
            // Centres are drawn independently, so holes may overlap one another or reach past the
            // outline. The predicate covers both: a point must be in the outline and in none of
            // the holes.
            const Points H = RandomShape(xRandom, xRandom.Range(-15000, 15000), xRandom.Range(-15000, 15000), 5000);
            VZ_SimpleLine xHole;
            Fill(xHole, H);
            xOutline.AddHole(xHole);
            // A separate copy of each hole for the predicate, because the outline has been given
            // xHole. Held by pointer, the lines stay where they are when the vector grows.
            xHoles.push_back(std::make_unique<VZ_SimpleLine>());
            Fill(*xHoles.back(), H);
            xEdges.push_back(H);
        }
        VZ_SimpleLine::ProcessHoles(xOutline);
        ExpectRegion(
            xOutline, xEdges, BoxOf(xEdges),
            [&](INT x, INT z) {
                if (!xA.ContainsPoint(x, z)) return false;
                for (const auto& h : xHoles)
                    if (h->ContainsPoint(x, z)) return false;
                return true;
            },
            iCase);
    }
}
// Shapes as careless drawing makes them: repeated and collinear points, self-crossings, spikes,
// outlines a few millimetres wide and coordinates at the ends of the integer range.
Points DrawnShape(Random& xRandom)
{
    const int iCount = xRandom.Range(0, 30);
    const int iKind = xRandom.Range(0, 3);
    // Kind 0 crowds all points into a few millimetres, which makes repeats and tiny edges likely;
    // kind 1 spans 3 m and the others 100 m.
    const INT iSpan = iKind == 0 ? 5 : (iKind == 1 ? 3000 : 100000);
    Points xPoints;
    for (int i = 0; i < iCount; ++i) {
        // Choices 0 to 2 ask for a special point; when its condition fails, as with a repeat while
        // the list is still empty, an ordinary random point is added instead.
        const uint32_t uChoice = xRandom.Next() % 8;
        if (iKind == 2 && uChoice == 0)
            xPoints.push_back({static_cast<INT>(xRandom.Next() << 8), static_cast<INT>(xRandom.Next() << 8)});
        else if (!xPoints.empty() && uChoice == 1) xPoints.push_back(xPoints[xRandom.Next() % xPoints.size()]);
        else if (xPoints.size() >= 2 && uChoice == 2) {
            const VZ_RingPoint a = xPoints[xRandom.Next() % xPoints.size()],
                               b = xPoints[xRandom.Next() % xPoints.size()];
            // Summed in 64 bits because kind 2 can hold huge coordinates: 2000000000 twice is past
            // the range of INT, though the midpoint is not. Appended out of order, such a point
            // can fold the outline back on itself.
            xPoints.push_back({static_cast<INT>((int64_t(a.x) + b.x) / 2), static_cast<INT>((int64_t(a.z) + b.z) / 2)});
        } else xPoints.push_back({xRandom.Range(-iSpan / 2, iSpan / 2), xRandom.Range(-iSpan / 2, iSpan / 2)});
    }
    return xPoints;
}

TEST(AreaGeometryProperty, DrawnShapesNeverHangOrCrash)
{
    // Most calls here pass simply by returning. The shapes may have fewer than three points or
    // none, so empty and degenerate input goes through each operation too.
    Random xRandom(1);
    for (int iCase = 0; iCase < CASES; ++iCase) {
        const Points A = DrawnShape(xRandom), B = DrawnShape(xRandom), C = DrawnShape(xRandom);
        {
            VZ_SimpleLine a, b;
            Fill(a, A);
            Fill(b, B);
            a.Intersect(b);
            // Each call works on what the one before left in a, so the operations also meet each
            // other's results and not only fresh shapes.
            a.Clip(b);
            a.AddHole(b);
            VZ_SimpleLine c;
            Fill(c, C);
            a.AddHole(c);
            VZ_SimpleLine::ProcessHoles(a);
        }
        {
            VZ_SimpleLine a, b, d;
            Fill(a, A);
            Fill(b, B);
            a.ClipToBox(d, b);
            a.RemoveShortEdges();
            VZ_TriangleList xList;
            // Odd and even cases take turns with the flag, so both values meet drawn shapes.
            VZ_SimpleLine::Triangulate(d, xList, iCase & 1);
            EXPECT_LE(xList.GetCount(), A.size());
        }
        {
            VZ_OutlinePolygon xPolygon;
            for (const VZ_RingPoint& p : A) xPolygon.AddVertex(VZ_Vector3(RingToMetres(p.x), 0.0f, RingToMetres(p.z)));
            VZ_OutlinePolygonList xPieces;
            xPieces.push_back(std::make_unique<VZ_OutlinePolygon>());
            xPieces.back()->CopyFrom(xPolygon);
            std::vector<VZ_OutlineTriangle> xTriangles;
            // Takes the points of B in threes and drops the rest: 8 points make two triangles.
            // Writing i + 2 on the left avoids size() - 2, which would wrap to a huge value for
            // fewer than two points.
            for (size_t i = 0; i + 2 < B.size(); i += 3) {
                VZ_OutlineTriangle t{};
                for (int k = 0; k < 3; ++k)
                    t.vertices[k].position = VZ_Vector3(RingToMetres(B[i + k].x), 0.0f, RingToMetres(B[i + k].z));
                xTriangles.push_back(t);
            }
            VZ_OutlineTriangleSet xSet;
            ClipOutlinePolygons(xPieces, xTriangles, &xSet, true);
            // Triangulates the untouched polygon, not the clipped copy, into the same set that the
            // clipping was given.
            xPolygon.Triangulate(xSet);
        }
    }
}
}  // namespace
}  // namespace VZR
