/*
 * Decides how points, segments, triangles and rings on the millimetre grid lie to each other, and
 * names the contacts between two segments. The touch, crossing and contact tests share one path:
 * MeasureSegmentNearness rejects pairs with separate boxes and marks ends near the other line,
 * integer tests then judge the marked ends, and only a pair without such an end goes on to
 * RingProperCrossing. SegmentsFromPointCrossSurely instead proves a crossing for a whole box of
 * end points at once. Differences are taken in 64 bits and multiplied in 128; nearness to a line
 * is measured in single precision. Nothing is kept between calls.
 */
#include "features/VZ_SimpleLineGeometry.h"

#include <algorithm>
#include <cmath>

#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
namespace {
// A point 1 mm off a line is near, one 2 mm off is not.
constexpr float NEAR_LINE_EPSILON = 0.001414f;  // metres

using Int128 = __int128;

INT SignToWinding(Int128 v)
{
    return v < 0 ? 1 : (v > 0 ? 2 : 0);
}

// b - a in metres, single precision (the difference is taken on the integers first).
void MetresDelta(const VZ_RingPoint& a, const VZ_RingPoint& b, float& fX, float& fZ)
{
    // A float holds all whole numbers only up to 16,777,216; larger millimetre coordinates
    // converted before subtracting could lose their last digits.
    fX = static_cast<float>(static_cast<int64_t>(b.x) - a.x) * 0.001f;
    fZ = static_cast<float>(static_cast<int64_t>(b.z) - a.z) * 0.001f;
}

// Distance of p from the line through c with unit direction (vX, vZ), in metres.
bool NearLine(const VZ_RingPoint& p, const VZ_RingPoint& c, float vX, float vZ)
{
    float fX, fZ;
    MetresDelta(c, p, fX, fZ);
    // Cross product of c -> p with the unit direction: for a line along +x, (1, 0), it is simply
    // the offset in z.
    const float fDistance = fZ * vX - fX * vZ;
    return (fDistance < 0.0f ? -fDistance : fDistance) < NEAR_LINE_EPSILON;
}

void UnitDirection(const VZ_RingPoint& a, const VZ_RingPoint& b, float& vX, float& vZ)
{
    MetresDelta(a, b, vX, vZ);
    const float fLength = SquareRoot(vX * vX + vZ * vZ);
    // A segment of zero length keeps the direction (0, 0). NearLine then measures 0 for any point
    // and calls it near, which leaves the decision to the integer end tests.
    if (fLength != 0.0f) {
        vX /= fLength;
        vZ /= fLength;
    }
}

int64_t Min64(int64_t a, int64_t b)
{
    return a < b ? a : b;
}
int64_t Max64(int64_t a, int64_t b)
{
    return a > b ? a : b;
}

bool BoxesApart(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    // Boxes ending at 10 and starting at 11 still meet (10 < 10 fails); starting at 12 they are
    // apart. The slack is needed because points 1 mm apart count as coinciding. The 64-bit helpers
    // keep the - 1 from overflowing at the smallest INT.
    return Max64(a.x, b.x) < Min64(c.x, d.x) - 1 || Max64(c.x, d.x) < Min64(a.x, b.x) - 1 ||
           Max64(a.z, b.z) < Min64(c.z, d.z) - 1 || Max64(c.z, d.z) < Min64(a.z, b.z) - 1;
}

// n / d rounded to the nearest integer, halves away from zero; d > 0.
Int128 RoundDivide(Int128 n, Int128 d)
{
    // Integer division drops the fraction toward zero, so negative values are mirrored: 7 / 2
    // gives 16 / 4 = 4, and -7 / 2 gives -4.
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// A touching end point: near the other line and on the other segment (coinciding with an end
// or within it).
bool EndTouches(const VZ_RingPoint& p, const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    // The coincidence tests are not covered by RingPointWithin: with c = (0, 0) and d = (10, 0), p
    // = (-1, 0) lies outside the stretch but within 1 mm of c.
    return RingPointsCoincide(p, c) || RingPointsCoincide(p, d) || RingPointWithin(p, c, d);
}

// Leaves out contacts at c and d, so a segment that starts or ends on a ring's node does not count
// as hitting the edges there by that end.
bool EndCountsAwayFromEnds(const VZ_RingPoint& p, const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    return RingPointWithin(p, c, d) && !RingPointsCoincide(p, c) && !RingPointsCoincide(p, d);
}

void AddCode(INT aiCodes[2], INT& iCount, INT iCode)
{
    // The caller's array has two slots; a further code is dropped, so the order of the tests
    // decides which two are kept.
    if (iCount < 2) aiCodes[iCount++] = iCode;
}

bool HoldsCode(const INT aiCodes[2], INT iCount, INT iCode)
{
    for (INT i = 0; i < iCount; ++i)
        if (aiCodes[i] == iCode) return true;
    return false;
}

// Codes of a proper crossing point compared exactly with the four end points.
void AddCrossingCodes(const VZ_RingPoint& x, const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c,
                      const VZ_RingPoint& d, INT aiCodes[2], INT& iCount)
{
    if (SamePoint(x, a))
        AddCode(aiCodes, iCount,
                SamePoint(x, c) ? RING_CONTACT_A_ON_C
                                : (SamePoint(x, d) ? RING_CONTACT_A_ON_D : RING_CONTACT_A_WITHIN));
    else if (SamePoint(x, b))
        AddCode(aiCodes, iCount,
                SamePoint(x, c) ? RING_CONTACT_B_ON_C
                                : (SamePoint(x, d) ? RING_CONTACT_B_ON_D : RING_CONTACT_B_WITHIN));
    if (SamePoint(x, c))
        AddCode(aiCodes, iCount,
                SamePoint(x, a) ? RING_CONTACT_A_ON_C
                                : (SamePoint(x, b) ? RING_CONTACT_B_ON_C : RING_CONTACT_C_WITHIN));
    else if (SamePoint(x, d))
        AddCode(aiCodes, iCount,
                SamePoint(x, a) ? RING_CONTACT_A_ON_D
                                : (SamePoint(x, b) ? RING_CONTACT_B_ON_D : RING_CONTACT_D_WITHIN));
    if (iCount == 0) AddCode(aiCodes, iCount, RING_CONTACT_CROSSING);
}
}  // namespace

INT TriangleWinding(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c)
{
    // Equal to the Part's sum, evaluated on differences so that it is exact.
    const Int128 abx = static_cast<int64_t>(b.x) - a.x, abz = static_cast<int64_t>(b.z) - a.z;
    const Int128 acx = static_cast<int64_t>(c.x) - a.x, acz = static_cast<int64_t>(c.z) - a.z;
    // Example: (0, 0), (0, 10), (10, 0) gives 0 * 0 - 10 * 10 = -100, winding 1; swapping the last
    // two points gives 100, winding 2. Points on one line give 0.
    return SignToWinding(abx * acz - abz * acx);
}

// iWinding must be the winding of a, b, c. The edges are taken backwards, so a node inside gives
// the opposite winding at all three, and one on an edge gives 0 there; both count as held. A node
// outside gives iWinding for at least one edge.
bool TriangleHoldsNode(const VZ_SimpleLineNode* a, const VZ_SimpleLineNode* b, const VZ_SimpleLineNode* c,
                       const VZ_SimpleLine& ring, INT iWinding)
{
    const VZ_SimpleLineNode* pHead = ring.GetHead();
    if (!pHead) return false;
    const VZ_SimpleLineNode* m = pHead;
    for (UINT i = 0; i < ring.GetCount(); ++i, m = m->next) {
        // Corners are skipped by node, not by place: another node at a corner's point counts as
        // held.
        if (m == a || m == b || m == c) continue;
        if (TriangleWinding(*b, *a, *m) != iWinding && TriangleWinding(*a, *c, *m) != iWinding &&
            TriangleWinding(*c, *b, *m) != iWinding)
            return true;
    }
    return false;
}

// Square metres, rounded to single precision; RingSquaredDistanceExact is the one to use where
// close distances must be told apart.
float SquaredDistance(const VZ_RingPoint& p, const VZ_RingPoint& q)
{
    const float fZ = static_cast<float>(static_cast<int64_t>(q.z) - p.z) * 0.001f;
    const float fX = static_cast<float>(static_cast<int64_t>(q.x) - p.x) * 0.001f;
    return fZ * fZ + fX * fX;
}

unsigned __int128 RingSquaredDistanceExact(const VZ_RingPoint& p, const VZ_RingPoint& q)
{
    const Int128 dx = static_cast<int64_t>(q.x) - p.x;
    const Int128 dz = static_cast<int64_t>(q.z) - p.z;
    // A difference of two INTs can reach 2^32 - 1, so the sum of two squares can need 65 bits.
    return static_cast<unsigned __int128>(dx * dx) + static_cast<unsigned __int128>(dz * dz);
}

// On whole millimetres this accepts the point itself and its four direct neighbours along x or z.
bool RingPointsCoincide(const VZ_RingPoint& p, const VZ_RingPoint& q)
{
    // (1 mm)^2 = 1e-6 is below 1.999396e-6 m^2; (1 mm, 1 mm) gives 2e-6, which is not.
    return RingSquaredDistanceExact(p, q) <= 1;
}

bool RingPointWithin(const VZ_RingPoint& p, const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    const Int128 px = static_cast<int64_t>(p.x) - c.x, pz = static_cast<int64_t>(p.z) - c.z;
    const Int128 dx = static_cast<int64_t>(d.x) - c.x, dz = static_cast<int64_t>(d.z) - c.z;
    // The first test rejects points behind c, the second those farther from c than d is. Neither
    // measures the distance from the line: with c = (0, 0) and d = (10, 0), the point (0, 9)
    // passes, so callers check nearness first.
    return px * dx + pz * dz >= 0 && dx * dx + dz * dz >= px * px + pz * pz;
}

bool RingProperCrossing(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d,
                        VZ_RingPoint& xPoint)
{
    const Int128 rx = static_cast<int64_t>(b.x) - a.x, rz = static_cast<int64_t>(b.z) - a.z;
    const Int128 sx = static_cast<int64_t>(d.x) - c.x, sz = static_cast<int64_t>(d.z) - c.z;
    const Int128 wx = static_cast<int64_t>(c.x) - a.x, wz = static_cast<int64_t>(c.z) - a.z;
    // Solves a + t * r = c + q * s with t = tNum / den and q = qNum / den. Example: (0, 0) to (10,
    // 0) and (5, -5) to (5, 5) give den = -100 and both numerators -50; after the sign change t =
    // q = 50 / 100 and the point is (5, 0).
    Int128 den = rz * sx - rx * sz;
    // Parallel segments, overlapping ones included, and segments of zero length have no single
    // crossing; xPoint stays untouched.
    if (den == 0) return false;
    Int128 tNum = sx * wz - sz * wx;
    Int128 qNum = rx * wz - rz * wx;
    // A positive den lets the range tests compare numerators without dividing, and RoundDivide
    // requires it.
    if (den < 0) {
        den = -den;
        tNum = -tNum;
        qNum = -qNum;
    }
    if (tNum < 0 || tNum > den || qNum < 0 || qNum > den) return false;
    // With t between 0 and 1 the rounded point stays inside the box of a and b, so the cast back
    // to INT cannot overflow.
    xPoint.x = static_cast<INT>(a.x + RoundDivide(rx * tNum, den));
    xPoint.z = static_cast<INT>(a.z + RoundDivide(rz * tNum, den));
    return true;
}

VZ_SegmentNearness MeasureSegmentNearness(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c,
                                          const VZ_RingPoint& d)
{
    VZ_SegmentNearness xResult{};
    // The near flags stay false here, just as for a pair that may cross, so callers must test
    // bApart before AnyNear.
    if (BoxesApart(a, b, c, d)) {
        xResult.bApart = true;
        return xResult;
    }
    float uX, uZ, vX, vZ;
    UnitDirection(a, b, uX, uZ);
    UnitDirection(c, d, vX, vZ);
    xResult.bANearCD = NearLine(a, c, vX, vZ);
    xResult.bBNearCD = NearLine(b, c, vX, vZ);
    xResult.bCNearAB = NearLine(c, a, uX, uZ);
    xResult.bDNearAB = NearLine(d, a, uX, uZ);
    return xResult;
}

bool SegmentsTouch(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    const VZ_SegmentNearness n = MeasureSegmentNearness(a, b, c, d);
    if (n.bApart) return false;
    if ((n.bANearCD && EndTouches(a, c, d)) || (n.bBNearCD && EndTouches(b, c, d)) ||
        (n.bCNearAB && EndTouches(c, a, b)) || (n.bDNearAB && EndTouches(d, a, b)))
        return true;
    VZ_RingPoint x;
    // An end near the other line that touched nothing above settles the answer as no; the crossing
    // is computed only when no end is near.
    return !n.AnyNear() && RingProperCrossing(a, b, c, d, x);
}

bool SegmentsCrossAwayFromEnds(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c,
                               const VZ_RingPoint& d)
{
    const VZ_SegmentNearness n = MeasureSegmentNearness(a, b, c, d);
    if (n.bApart) return false;
    // An end resting inside the other segment counts as a crossing; two segments that merely meet
    // at their ends do not.
    if ((n.bANearCD && EndCountsAwayFromEnds(a, c, d)) || (n.bBNearCD && EndCountsAwayFromEnds(b, c, d)) ||
        (n.bCNearAB && EndCountsAwayFromEnds(c, a, b)) || (n.bDNearAB && EndCountsAwayFromEnds(d, a, b)))
        return true;
    VZ_RingPoint x;
    return !n.AnyNear() && RingProperCrossing(a, b, c, d, x);
}

// True only if a -> p crosses c -> d for every p in the box lo to hi, which needs lo <= hi on both
// axes. False means undecided, not that the segments miss each other; the caller then has to test
// the actual points.
bool SegmentsFromPointCrossSurely(const VZ_RingPoint& a, const VZ_RingPoint& lo, const VZ_RingPoint& hi,
                                  const VZ_RingPoint& c, const VZ_RingPoint& d)
{
    const VZ_RingPoint xCorners[4] = {{lo.x, lo.z}, {lo.x, hi.z}, {hi.x, lo.z}, {hi.x, hi.z}};
    // The nearness tests measure in single precision; their error stays below 1e-6 of the
    // largest coordinate difference involved, so a margin of 1.5 mm plus 1e-5 of the span over
    // the 1.414 mm tolerance settles them.
    const int64_t iSpanX = std::max<int64_t>({a.x, c.x, d.x, hi.x}) - std::min<int64_t>({a.x, c.x, d.x, lo.x});
    const int64_t iSpanZ = std::max<int64_t>({a.z, c.z, d.z, hi.z}) - std::min<int64_t>({a.z, c.z, d.z, lo.z});
    const double fSpan = double(std::max(iSpanX, iSpanZ));
    // A span of 100,000 mm gives a margin of 3 + 1 = 4 mm.
    const double fMargin = 3.0 + 1e-5 * fSpan;  // millimetres
    // a and every corner on opposite sides of the line c -> d, all beyond the margin; the
    // signed distance is linear over the box, so its corners bound it.
    const Int128 ex = static_cast<int64_t>(d.x) - c.x, ez = static_cast<int64_t>(d.z) - c.z;
    auto SideOfCD = [&](const VZ_RingPoint& p) {
        return ex * (static_cast<int64_t>(p.z) - c.z) - ez * (static_cast<int64_t>(p.x) - c.x);
    };
    // SideOfCD yields the distance times the length of c -> d, so the margin is scaled by that
    // length instead of dividing. When c equals d, both sides of the comparison are 0 and the
    // answer is false.
    const double fLineCD = fMargin * std::sqrt(double(ex * ex + ez * ez));
    const Int128 iSideA = SideOfCD(a);
    if (std::fabs(double(iSideA)) <= fLineCD) return false;
    for (const VZ_RingPoint& k : xCorners) {
        const Int128 iSide = SideOfCD(k);
        if ((iSide < 0) == (iSideA < 0) || std::fabs(double(iSide)) <= fLineCD) return false;
    }
    // c and d on opposite sides of every line a -> p, beyond the margin: (p - a) x (c - a) is
    // linear in p, and |p - a| is at most the largest corner distance.
    double fReach = 0.0;
    for (const VZ_RingPoint& k : xCorners) {
        const double fX = double(k.x) - a.x, fZ = double(k.z) - a.z;
        fReach = std::max(fReach, fX * fX + fZ * fZ);
    }
    // The longest reach gives the strictest limit, valid for the shorter lines too; the small
    // factor covers rounding in the doubles.
    const double fLineAP = fMargin * std::sqrt(fReach) * (1.0 + 1e-9);
    auto SideOfAP = [&a](const VZ_RingPoint& k, const VZ_RingPoint& q) {
        return Int128(static_cast<int64_t>(k.x) - a.x) * (static_cast<int64_t>(q.z) - a.z) -
               Int128(static_cast<int64_t>(k.z) - a.z) * (static_cast<int64_t>(q.x) - a.x);
    };
    // The first corner fixes the side of c. For the other corners c must keep that side and d the
    // opposite one, otherwise some line a -> p could pass beside the segment.
    const bool bCNegative = SideOfAP(xCorners[0], c) < 0;
    for (const VZ_RingPoint& k : xCorners) {
        const Int128 iC = SideOfAP(k, c), iD = SideOfAP(k, d);
        if ((iC < 0) != bCNegative || (iD < 0) == bCNegative || std::fabs(double(iC)) <= fLineAP ||
            std::fabs(double(iD)) <= fLineAP)
            return false;
    }
    return true;
}

// Returns the number of codes written. xPoint is set only for a proper crossing, not when codes
// come from near ends. Example: (0, 0) to (10, 0) against (10, 0) to (10, 10) finds b on c, then
// skips the same contact seen from c, and returns 1.
INT ClassifySegmentContact(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_RingPoint& c, const VZ_RingPoint& d,
                           INT aiCodes[2], VZ_RingPoint& xPoint)
{
    aiCodes[0] = aiCodes[1] = RING_CONTACT_NONE;
    INT iCount = 0;
    const VZ_SegmentNearness n = MeasureSegmentNearness(a, b, c, d);
    if (n.bApart) return 0;
    if (n.bANearCD) {
        // Coincidence comes first because RingPointWithin also accepts a point exactly on c or d.
        if (RingPointsCoincide(a, c)) AddCode(aiCodes, iCount, RING_CONTACT_A_ON_C);
        else if (RingPointsCoincide(a, d)) AddCode(aiCodes, iCount, RING_CONTACT_A_ON_D);
        else if (RingPointWithin(a, c, d)) AddCode(aiCodes, iCount, RING_CONTACT_A_WITHIN);
    }
    if (n.bBNearCD) {
        if (RingPointsCoincide(b, c)) AddCode(aiCodes, iCount, RING_CONTACT_B_ON_C);
        else if (RingPointsCoincide(b, d)) AddCode(aiCodes, iCount, RING_CONTACT_B_ON_D);
        else if (RingPointWithin(b, c, d)) AddCode(aiCodes, iCount, RING_CONTACT_B_WITHIN);
    }
    // A contact already named from the other side is not named twice.
    if (n.bCNearAB) {
        if (RingPointsCoincide(c, a)) {
            if (!HoldsCode(aiCodes, iCount, RING_CONTACT_A_ON_C)) AddCode(aiCodes, iCount, RING_CONTACT_A_ON_C);
        } else if (RingPointsCoincide(c, b)) {
            if (!HoldsCode(aiCodes, iCount, RING_CONTACT_B_ON_C)) AddCode(aiCodes, iCount, RING_CONTACT_B_ON_C);
        } else if (RingPointWithin(c, a, b)) AddCode(aiCodes, iCount, RING_CONTACT_C_WITHIN);
    }
    if (n.bDNearAB) {
        if (RingPointsCoincide(d, a)) {
            if (!HoldsCode(aiCodes, iCount, RING_CONTACT_A_ON_D)) AddCode(aiCodes, iCount, RING_CONTACT_A_ON_D);
        } else if (RingPointsCoincide(d, b)) {
            if (!HoldsCode(aiCodes, iCount, RING_CONTACT_B_ON_D)) AddCode(aiCodes, iCount, RING_CONTACT_B_ON_D);
        } else if (RingPointWithin(d, a, b)) AddCode(aiCodes, iCount, RING_CONTACT_D_WITHIN);
    }
    if (n.AnyNear()) return iCount;
    if (!RingProperCrossing(a, b, c, d, xPoint)) return 0;
    AddCrossingCodes(xPoint, a, b, c, d, aiCodes, iCount);
    return iCount;
}

// pStart may be any node of the ring. The walk ends on returning to it, so the list must be closed
// and stay unchanged meanwhile.
bool SegmentHitsRing(const VZ_RingPoint& a, const VZ_RingPoint& b, const VZ_SimpleLineNode* pStart)
{
    if (!pStart) return false;
    const VZ_SimpleLineNode* n = pStart;
    do {
        if (SegmentsCrossAwayFromEnds(a, b, *n, *n->next)) return true;
        n = n->next;
    } while (n != pStart);
    return false;
}

// The corner order is passed on unchanged, so the triangle keeps its winding.
void AddGroundTriangle(VZ_TriangleList& xList, const VZ_RingPoint& p0, const VZ_RingPoint& p1, const VZ_RingPoint& p2)
{
    xList.AddTriangle(VZ_Vector3(RingToMetres(p0.x), 0.0f, RingToMetres(p0.z)),
                      VZ_Vector3(RingToMetres(p1.x), 0.0f, RingToMetres(p1.z)),
                      VZ_Vector3(RingToMetres(p2.x), 0.0f, RingToMetres(p2.z)));
}
}  // namespace VZR
