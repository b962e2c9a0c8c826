/*
 * Answers closed-form queries about rays, segments, triangles, spheres, cylinders and plane sets,
 * working only on the arguments, so there is no shared state and no order of calls. Ray tests
 * solve for a parameter t along the direction and check its limits, and those with a bool result
 * write their outputs only once a hit is certain. The segment test rejects by bounding box, then
 * goes to an end-point test for parallel lines or solves for both parameters and sorts the meeting
 * by whether they are exactly 0 or 1. Box classification runs one loop over a plane array or list,
 * and the light sweep builds such a list from a frustum.
 */
#include "foundation/VZ_Geometry.h"

#include <cmath>
#include <initializer_list>

namespace VZR {
VZ_Vector3& CartesianToSpherical(VZ_Vector3& out, const VZ_Vector3& p)
{
    const float r = p.Length();
    const float fHorizontal = SquareRoot(p.x * p.x + p.z * p.z);
    const float fPolar = r != 0.0f ? SafeAcos(p.y / r) : 0.0f;
    float fAzimuth = fHorizontal != 0.0f ? SafeAsin(p.z / fHorizontal) : 0.0f;
    // asin covers only the half circle with x >= 0, so points with negative x are mirrored. For
    // (-1, 0, -1) asin gives -pi/4 and the result is 5 pi/4; azimuths therefore run from -pi/2 to
    // 3 pi/2, not from -pi to pi.
    if (p.x < 0.0f) fAzimuth = VZ_PI - fAzimuth;
    // Written last, after every read of p, so out and p may be the same vector.
    out = VZ_Vector3(r, fPolar, fAzimuth);
    return out;
}

VZ_Vector3& SphericalToVector(VZ_Vector3& out, float fRadius, float fPolar, float fAzimuth)
{
    const float fSinPolar = Sine(fPolar);
    out = VZ_Vector3(fRadius * fSinPolar * Cosine(fAzimuth), fRadius * Cosine(fPolar),
                     fRadius * fSinPolar * Sine(fAzimuth));
    return out;
}

bool IntersectRayHorizontalPlane(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, VZ_Vector3& vPoint, float fHeight,
                                 float* pfT)
{
    if (vDir.y == 0.0f) return false;
    // With the origin at y = 10, height 4 and direction y = -2, t = -(10 - 4) / -2 = 3. An origin
    // on the plane gives zero and counts as a hit.
    const float t = -(vOrigin.y - fHeight) / vDir.y;
    if (t < 0.0f) return false;
    vPoint = vOrigin + vDir * t;
    if (pfT) *pfT = t;
    return true;
}

bool IntersectRayGround(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, VZ_Vector3& vPoint, float* pfT)
{
    return IntersectRayHorizontalPlane(vOrigin, vDir, vPoint, 0.0f, pfT);
}

float IntersectRayPlane(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& vPlanePoint,
                        const VZ_Vector3& vNormal, VZ_Vector3& vPoint)
{
    const float fDenominator = DotVector3(vNormal, vDir);
    if (fDenominator == 0.0f) return VZ_NO_HIT;
    // The normal's length cancels between numerator and denominator, so it need not be a unit
    // vector. The sign of t is left for the caller to check.
    const float t = DotVector3(vNormal, vPlanePoint - vOrigin) / fDenominator;
    vPoint = vOrigin + vDir * t;
    return t;
}

bool IntersectRayTriangle(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& v0, const VZ_Vector3& v1,
                          const VZ_Vector3& v2, float& fT)
{
    const VZ_Vector3 e1 = v1 - v0;
    const VZ_Vector3 e2 = v2 - v0;
    const VZ_Vector3 p = CrossVector3(vDir, e2);
    const float fDet = DotVector3(p, e1);
    // The determinant nears zero when the ray runs along the triangle's plane or the triangle has
    // almost no area. It grows with the direction's length and both edges, so this limit is
    // absolute and not an angle.
    if (fDet > -0.00001f && fDet < 0.00001f) return false;
    const VZ_Vector3 s = vOrigin - v0;
    // Dividing by the signed determinant makes u, v and t come out the same for either winding,
    // which is what makes the test two-sided.
    const float u = DotVector3(s, p) / fDet;
    // The slack lets a ray aimed at an edge shared by two triangles hit at least one of them
    // despite rounding.
    if (u < -0.001f || u > 1.001f) return false;
    const VZ_Vector3 q = CrossVector3(s, e1);
    const float v = DotVector3(vDir, q) / fDet;
    if (v < -0.001f || u + v > 1.001f) return false;
    fT = DotVector3(e2, q) / fDet;
    return true;
}

float IntersectRaySphere(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, const VZ_Vector3& vCentre, float fRadius)
{
    const VZ_Vector3 m = vOrigin - vCentre;
    const float a = DotVector3(vDir, vDir);
    const float e = DotVector3(vDir, m);
    const float c = DotVector3(m, m) - fRadius * fRadius;
    // Quarter discriminant of a t^2 + 2 e t + c = 0. Origin 5 from the centre, unit direction
    // towards it and radius 2 give e = -5, c = 21, a discriminant of 4 and roots 3 and 7, so 3 is
    // returned.
    const float fDisc = e * e - c * a;
    if (fDisc < 0.0f) return VZ_NO_HIT;
    if (fDisc == 0.0f) return -e / a;
    const float fRoot = SquareRoot(fDisc);
    const float t0 = (-e - fRoot) / a;
    const float t1 = (fRoot - e) / a;
    // A sphere wholly behind the origin also yields a negative root, so a negative result alone
    // does not mean that the origin is inside.
    return t0 < t1 ? t0 : t1;
}

namespace {
// Smallest root of a t^2 + 2 b t + c = 0 within [fLow, fHigh], folded into fBest.
void SideHits(float a, float b, float c, float fLow, float fHigh, float& fBest, bool& bHit)
{
    const float fDisc = b * b - a * c;
    // a is zero when the ray has no motion across the axis; it then never meets the side, and the
    // division below must not run.
    if (fDisc < 0.0f || a == 0.0f) return;
    const float fRoot = SquareRoot(fDisc);
    const float afT[2] = {(-b - fRoot) / a, (-b + fRoot) / a};
    for (float t : afT) {
        // fBest may already hold a cap hit, so a side root replaces it only when it is nearer.
        // bHit tells whether fBest holds a real hit yet.
        if (t >= fLow && t <= fHigh && (!bHit || t < fBest)) {
            fBest = t;
            bHit = true;
        }
    }
}
}  // namespace

bool IntersectRayCylinder(const VZ_Vector3& vOrigin, const VZ_Vector3& vDir, float* pfT, const VZ_Vector3& vCentre,
                          const VZ_Vector3& vAxis, float fLength, float fRadius)
{
    VZ_Vector3 n = vAxis;
    n.Normalise();
    VZ_Vector3 u;
    // Builds u at right angles to the axis from z and the larger of x and y. For a unit axis the
    // squares under the root then sum to at least one half, so the division cannot blow up.
    if (std::fabs(n.y) <= std::fabs(n.x)) {
        const float fInv = 1.0f / SquareRoot(n.z * n.z + n.x * n.x);
        u = VZ_Vector3(-n.z * fInv, 0.0f, n.x * fInv);
    } else {
        const float fInv = 1.0f / SquareRoot(n.z * n.z + n.y * n.y);
        u = VZ_Vector3(0.0f, n.z * fInv, -n.y * fInv);
    }
    const VZ_Vector3 v = CrossVector3(n, u);

    // The ray in the cylinder's frame: (ox, oy) across the axis, q along it.
    const VZ_Vector3 vRel = vOrigin - vCentre;
    const float ox = DotVector3(vRel, u), oy = DotVector3(vRel, v), q = DotVector3(vRel, n);
    const float dx = DotVector3(vDir, u), dy = DotVector3(vDir, v), k = DotVector3(vDir, n);
    const float h = fLength * 0.5f;
    const float r2 = fRadius * fRadius;

    float fBest = VZ_NO_HIT;
    bool bHit = false;
    if (std::fabs(k) >= 0.9999999f) {
        // Along the axis: through both caps or neither.
        if (ox * ox + oy * oy > r2) return false;
        // Half length 2, q = -5 and k = 1 give cap parameters 3 and 7. The smaller is kept even
        // when negative, so an origin inside the cylinder reports the entry point behind it.
        const float t0 = (-h - q) / k, t1 = (h - q) / k;
        fBest = t0 < t1 ? t0 : t1;
        bHit = true;
    } else {
        const float a = dx * dx + dy * dy;
        const float b = ox * dx + oy * dy;
        const float c = ox * ox + oy * oy - r2;
        if (std::fabs(k) <= VZ_FLOAT_EPSILON) {
            // Across the axis: parallel to the caps.
            if (std::fabs(q) > h) return false;
            // q hardly changes along the ray, so the caps set no limits and any side root counts.
            SideHits(a, b, c, -VZ_NO_HIT, VZ_NO_HIT, fBest, bHit);
        } else {
            // Parameters at which the ray meets the two cap planes; between them it is within the
            // cylinder's length. A negative k reverses their order, hence the swap.
            float tLow = (-h - q) / k, tHigh = (h - q) / k;
            if (tLow > tHigh) {
                const float fSwap = tLow;
                tLow = tHigh;
                tHigh = fSwap;
            }
            // A cap is hit only where the ray meets its plane within the radius. SideHits then
            // adds the wall hits that lie between the caps.
            for (float t : {tLow, tHigh}) {
                const float px = ox + t * dx, py = oy + t * dy;
                if (px * px + py * py <= r2 && (!bHit || t < fBest)) {
                    fBest = t;
                    bHit = true;
                }
            }
            SideHits(a, b, c, tLow, tHigh, fBest, bHit);
        }
    }
    if (bHit && pfT) *pfT = fBest;
    return bHit;
}

bool IntersectRaySegment2D(const VZ_Vector2& vOrigin, const VZ_Vector2& vDir, const VZ_Vector2& vStart,
                           const VZ_Vector2& vEnd, float& fT, VZ_Vector2& vPoint)
{
    // The direction as the difference of two points, so a direction too small to move the
    // origin counts as parallel to everything.
    const VZ_Vector2 d = (vOrigin + vDir) - vOrigin;
    const VZ_Vector2 e = vEnd - vStart;
    // Also catches a direction that vanished in the rounding above and a segment of zero length,
    // since both products are then zero.
    if (d.x * e.y == d.y * e.x) return false;
    const float fDenominator = CrossVector2(d, e);
    if (fDenominator == 0.0f) return false;
    const VZ_Vector2 w = vStart - vOrigin;
    // Origin (0, 0), direction (1, 0) and segment (2, -1) to (2, 1) give a denominator of 2,
    // segment parameter 1/2 and ray parameter 4/2 = 2, so the hit is at (2, 0).
    const float fSegment = CrossVector2(w, d) / fDenominator;
    if (fSegment < 0.0f || fSegment > 1.0f) return false;
    const float t = CrossVector2(w, e) / fDenominator;
    if (t < 0.0f) return false;
    fT = t;
    vPoint = vOrigin + vDir * t;
    return true;
}

bool PointOnSegment2D(const VZ_Vector2& p, const VZ_Vector2& a, const VZ_Vector2& b)
{
    if (p == a || p == b) return true;
    // The comparison is exact, with no tolerance: a point that rounding has moved off the line is
    // not on the segment.
    if (CrossVector2(b - a, p - a) != 0.0f) return false;
    // Divides along x unless the segment has no x extent. If a and b coincide, the division by
    // zero gives an infinity or NaN, which fails the range test below.
    const float s = b.x != a.x ? (p.x - a.x) / (b.x - a.x) : (p.y - a.y) / (b.y - a.y);
    return s >= 0.0f && s <= 1.0f;
}

namespace {
constexpr float kSegmentBoxTolerance = 0.0001f;
constexpr float kSegmentSnap = 0.00001f;

// Cheap rejection by bounding boxes. The tolerance keeps near touches alive for the parameter
// snapping: boxes 0.00005 apart still go on to the full test.
bool SegmentBoxesApart(const VZ_Vector2& a0, const VZ_Vector2& a1, const VZ_Vector2& b0, const VZ_Vector2& b1)
{
    const float fMinAX = a0.x < a1.x ? a0.x : a1.x, fMaxAX = a0.x < a1.x ? a1.x : a0.x;
    const float fMinAY = a0.y < a1.y ? a0.y : a1.y, fMaxAY = a0.y < a1.y ? a1.y : a0.y;
    const float fMinBX = b0.x < b1.x ? b0.x : b1.x, fMaxBX = b0.x < b1.x ? b1.x : b0.x;
    const float fMinBY = b0.y < b1.y ? b0.y : b1.y, fMaxBY = b0.y < b1.y ? b1.y : b0.y;
    return fMaxAX + kSegmentBoxTolerance < fMinBX || fMaxBX + kSegmentBoxTolerance < fMinAX ||
           fMaxAY + kSegmentBoxTolerance < fMinBY || fMaxBY + kSegmentBoxTolerance < fMinAY;
}

// Pulls a parameter near an end onto exactly 0 or 1, because IntersectSegments2D tells touches
// from crossings by exact comparison. 1.000004 becomes 1 and is a touch, not a miss.
float SnapParameter(float s)
{
    if (s > -kSegmentSnap && s < kSegmentSnap) return 0.0f;
    if (s > 1.0f - kSegmentSnap && s < 1.0f + kSegmentSnap) return 1.0f;
    return s;
}

void CountFlags(VZ_SegmentIntersection& r)
{
    r.m_iCount = int(r.m_bA0OnB) + int(r.m_bA1OnB) + int(r.m_bB0OnA) + int(r.m_bB1OnA);
}

// Collinear or parallel segments: decided by which end points lie on the other segment.
bool MeetParallel(const VZ_Vector2& a0, const VZ_Vector2& a1, const VZ_Vector2& b0, const VZ_Vector2& b1,
                  VZ_SegmentIntersection& r)
{
    r.m_bA0OnB = PointOnSegment2D(a0, b0, b1);
    r.m_bA1OnB = PointOnSegment2D(a1, b0, b1);
    r.m_bB0OnA = PointOnSegment2D(b0, a0, a1);
    r.m_bB1OnA = PointOnSegment2D(b1, a0, a1);
    CountFlags(r);
    if (r.m_iCount == 0) return false;
    if (r.m_iCount == 4) {
        r.m_iKind = VZ_SEGMENTS_IDENTICAL;
        return true;
    }
    // End-to-end contact sets two flags, one for each segment's shared end. A partial overlap,
    // such as 0..2 with 1..3, sets two as well, so a shared end point must be found before calling
    // it a touch. 0..2 with 0..1 sets three flags and is an overlap in spite of the common end.
    if (r.m_iCount == 2) {
        const struct {
            bool bShared;
            int iCode;
            VZ_Vector2 vPoint;
        } axShared[4] = {{a0 == b0, 1, a0}, {a0 == b1, 2, a0}, {a1 == b0, 3, a1}, {a1 == b1, 4, a1}};
        for (const auto& s : axShared) {
            if (s.bShared) {
                r.m_iKind = VZ_SEGMENTS_TOUCH;
                r.m_iEndCode = s.iCode;
                r.m_vPoint = s.vPoint;
                return true;
            }
        }
    }
    r.m_iKind = VZ_SEGMENTS_OVERLAP;
    return true;
}
}  // namespace

bool IntersectSegments2D(const VZ_Vector2& a0, const VZ_Vector2& a1, const VZ_Vector2& b0, const VZ_Vector2& b1,
                         VZ_SegmentIntersection& r)
{
    // Clears the record first, so fields that a branch below does not set read as zero. The early
    // identical case leaves the flags and count that way.
    r = VZ_SegmentIntersection{};
    if (SegmentBoxesApart(a0, a1, b0, b1)) return false;
    if ((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0)) {
        r.m_iKind = VZ_SEGMENTS_IDENTICAL;
        return true;
    }

    const VZ_Vector2 da = a1 - a0;
    const VZ_Vector2 db = b1 - b0;
    const float fDenominator = CrossVector2(da, db);
    if (fDenominator == 0.0f) return MeetParallel(a0, a1, b0, b1, r);

    const VZ_Vector2 w = b0 - a0;
    // For a from (0, 0) to (2, 2) and b from (0, 2) to (2, 0), the denominator is -8 and both
    // numerators are -4, so s = t = 0.5 and the segments cross at (1, 1).
    float s = SnapParameter(CrossVector2(w, db) / fDenominator);  // along a
    float t = SnapParameter(CrossVector2(w, da) / fDenominator);  // along b
    // Shared end points give exact parameters, whatever the rounding above.
    if (a0 == b0 || a0 == b1) s = 0.0f;
    else if (a1 == b0 || a1 == b1) s = 1.0f;
    if (b0 == a0 || b0 == a1) t = 0.0f;
    else if (b1 == a0 || b1 == a1) t = 1.0f;
    if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) return false;

    const bool bEndA = s == 0.0f || s == 1.0f;
    const bool bEndB = t == 0.0f || t == 1.0f;
    if (!bEndA && !bEndB) {
        r.m_iKind = VZ_SEGMENTS_CROSS;
        r.m_vPoint = a0 + da * s;
        return true;
    }
    r.m_iKind = VZ_SEGMENTS_TOUCH;
    r.m_bA0OnB = s == 0.0f;
    r.m_bA1OnB = s == 1.0f;
    r.m_bB0OnA = t == 0.0f;
    r.m_bB1OnA = t == 1.0f;
    CountFlags(r);
    if (bEndA && bEndB) {
        // a1 meeting b0 gives 3 + 0 = 3, and a1 meeting b1 gives 3 + 1 = 4. The point is copied
        // from the end itself, which avoids the rounding of a0 + da * s.
        r.m_iEndCode = (s == 0.0f ? 1 : 3) + (t == 0.0f ? 0 : 1);
        r.m_vPoint = s == 0.0f ? a0 : a1;
    } else if (bEndA) {
        r.m_iEndCode = s == 0.0f ? 5 : 6;
        r.m_vPoint = s == 0.0f ? a0 : a1;
    } else {
        r.m_iEndCode = t == 0.0f ? 7 : 8;
        r.m_vPoint = t == 0.0f ? b0 : b1;
    }
    return true;
}

float ClosestPointOnLine(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vPoint)
{
    const VZ_Vector3 ab = b - a;
    // Dividing by the squared length makes t a fraction of ab, so 0 is a and 1 is b. Equal a and b
    // would give 0 / 0.
    const float t = DotVector3(ab, p - a) / DotVector3(ab, ab);
    vPoint = a + ab * t;
    return t;
}

float ClosestPointOnLine2D(const VZ_Vector2& a, const VZ_Vector2& b, const VZ_Vector2& p, VZ_Vector2& vPoint)
{
    const VZ_Vector2 ab = b - a;
    const float t = DotVector2(ab, p - a) / DotVector2(ab, ab);
    vPoint = a + ab * t;
    return t;
}

float ClosestPointOnSegment(const VZ_Vector3& a, const VZ_Vector3& b, const VZ_Vector3& p, VZ_Vector3& vPoint)
{
    const VZ_Vector3 ab = b - a;
    float t = DotVector3(ab, p - a) / DotVector3(ab, ab);
    // Clamping before the point is formed moves a projection beyond either end back to that end.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    vPoint = a + ab * t;
    return t;
}

VZ_Vector3& ClosestPointOnTriangleEdges(const VZ_Vector3& p, const VZ_Vector3& a, const VZ_Vector3& b,
                                        const VZ_Vector3& c, VZ_Vector3& vPoint, int& iFeature)
{
    VZ_Vector3 avPoint[3];
    float afT[3];
    afT[0] = ClosestPointOnSegment(a, b, p, avPoint[0]);
    afT[1] = ClosestPointOnSegment(b, c, p, avPoint[1]);
    afT[2] = ClosestPointOnSegment(c, a, p, avPoint[2]);
    const float d0 = (avPoint[0] - p).LengthSquared();
    const float d1 = (avPoint[1] - p).LengthSquared();
    const float d2 = (avPoint[2] - p).LengthSquared();
    int iEdge = 2;
    // Ties go to the earlier edge. Two edges meeting at the nearest corner tie, but the corner
    // mapping below gives the same feature: b is the end of edge 0 and the start of edge 1, both
    // 1.
    if (d0 <= d1 && d0 <= d2) iEdge = 0;
    else if (d1 <= d0 && d1 <= d2) iEdge = 1;
    vPoint = avPoint[iEdge];
    const float t = afT[iEdge];
    if (t < VZ_FLOAT_EPSILON) iFeature = iEdge;           // start corner: a, b, c
    else if (t > 0.9999999f) iFeature = (iEdge + 1) % 3;  // end corner: b, c, a
    else iFeature = 3 + iEdge;
    return vPoint;
}

bool PointInTriangle2D(const VZ_Vector2& p, const VZ_Vector2& a, const VZ_Vector2& b, const VZ_Vector2& c)
{
    // Each product tells which side of an edge p is on. With clockwise corners they are negative
    // for inside points, so such a triangle rejects them.
    return CrossVector2(b - a, p - a) >= 0.0f && CrossVector2(c - b, p - b) >= 0.0f &&
           CrossVector2(a - c, p - c) >= 0.0f;
}

bool PointInTrianglePrism(const VZ_Vector3& p, const VZ_Vector3& v0, const VZ_Vector3& v1, const VZ_Vector3& v2,
                          const VZ_Vector3& vDir, float fTolerance)
{
    const VZ_Vector3* apCorner[4] = {&v0, &v1, &v2, &v0};
    for (int i = 0; i < 3; ++i) {
        const VZ_Vector3& s = *apCorner[i];
        const VZ_Vector3& e = *apCorner[i + 1];
        // The prism has no end along vDir; only its three sides are tested. The cross product is
        // not normalised, so fTolerance scales with the edge and direction lengths. Reversing
        // either the winding or vDir swaps which side passes.
        if (DotVector3(p - s, CrossVector3(e - s, vDir)) > fTolerance) return false;
    }
    return true;
}

int IntersectPlaneTriangle(const VZ_Vector3& vPlanePoint, const VZ_Vector3& vNormal, const VZ_Vector3& v0,
                           const VZ_Vector3& v1, const VZ_Vector3& v2, VZ_Vector3 avPoints[3])
{
    const VZ_Vector3* apCorner[3] = {&v0, &v1, &v2};
    float afDist[3];
    for (int i = 0; i < 3; ++i) {
        afDist[i] = DotVector3(vNormal, *apCorner[i] - vPlanePoint);
        // Snapping makes a corner close to the plane count as on it, so it is written once as a
        // corner and not again as a cut on an adjoining edge. This also keeps the count within the
        // three slots.
        if (std::fabs(afDist[i]) <= 0.0001f) afDist[i] = 0.0f;
    }
    if ((afDist[0] > 0.0f && afDist[1] > 0.0f && afDist[2] > 0.0f) ||
        (afDist[0] < 0.0f && afDist[1] < 0.0f && afDist[2] < 0.0f))
        return 0;

    int iCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (afDist[i] == 0.0f) avPoints[iCount++] = *apCorner[i];
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if ((afDist[i] > 0.0f && afDist[j] < 0.0f) || (afDist[i] < 0.0f && afDist[j] > 0.0f)) {
            // Distances 2, -1, -1 cut edge 0-1 at 2/3 and edge 2-0 at 1/3, giving two points. The
            // signs differ, so the divisor is never zero.
            const float f = afDist[i] / (afDist[i] - afDist[j]);
            avPoints[iCount++] = *apCorner[i] + (*apCorner[j] - *apCorner[i]) * f;
        }
    }
    return iCount;
}

namespace {
int ClassifyBoxPlanes(const VZ_Plane* pxPlanes, int iCount, const VZ_Vector3& vCentre, const VZ_Vector3& vHalf)
{
    bool bCrossing = false;
    for (int i = 0; i < iCount; ++i) {
        const VZ_Plane& p = pxPlanes[i];
        // Reach of the box along the plane normal. Half extents (1, 2, 1) and normal (0, 1, 0)
        // give 2: a centre value of 1 is crossing, 2 just touches and is inside, and below -2 is
        // outside.
        const float r = std::fabs(p.a) * vHalf.x + std::fabs(p.b) * vHalf.y + std::fabs(p.c) * vHalf.z;
        const float s = p.Value(vCentre);
        // Only a single plane can reject the box, so one lying outside near a corner of the volume
        // may still be reported as crossing. With no planes the result is inside.
        if (s + r < 0.0f) return VZ_BOX_OUTSIDE;
        if (s - r < 0.0f) bCrossing = true;
    }
    return bCrossing ? VZ_BOX_CROSSING : VZ_BOX_INSIDE;
}

// The twelve frustum edges: two corners and the two faces that meet there.
struct FrustumEdge {
    int iCorner0, iCorner1, iFace0, iFace1;
};
// The table fixes the numbering that callers must follow: faces 0 and 1 hold corners 0-3 and 4-7,
// faces 2 and 3 the even and odd corners, and faces 4 and 5 the corners with bit 1 set and clear.
constexpr FrustumEdge kFrustumEdges[12] = {
    {2, 3, 0, 4}, {3, 1, 0, 3}, {1, 0, 0, 5}, {0, 2, 0, 2}, {6, 7, 1, 4}, {7, 5, 1, 3},
    {5, 4, 1, 5}, {4, 6, 1, 2}, {2, 6, 2, 4}, {3, 7, 4, 3}, {1, 5, 3, 5}, {0, 4, 5, 2},
};
}  // namespace

int ClassifyBoxFrustum(const VZ_Plane axPlanes[6], const VZ_Vector3& vCentre, const VZ_Vector3& vHalf)
{
    return ClassifyBoxPlanes(axPlanes, 6, vCentre, vHalf);
}

int ClassifyBoxPlanes(const VZ_PlaneList& xPlanes, const VZ_Vector3& vCentre, const VZ_Vector3& vHalf)
{
    return ClassifyBoxPlanes(xPlanes.begin(), xPlanes.Count(), vCentre, vHalf);
}

void BuildLightSweptPlanes(const VZ_Plane axFrustum[6], const VZ_Vector3& vInside, const VZ_Vector3 avCorners[8],
                           const VZ_Vector3& vLightDir, VZ_PlaneList& xOut)
{
    bool abAgainst[6];
    for (int i = 0; i < 6; ++i) {
        // Moving from inside against vLightDir only goes deeper behind a plane kept here, so it
        // still bounds the volume. A face parallel to the light is dropped.
        abAgainst[i] = DotVector3(axFrustum[i].Normal(), vLightDir) < 0.0f;
        if (abAgainst[i]) xOut.Append(axFrustum[i]);
    }
    for (const FrustumEdge& e : kFrustumEdges) {
        // Only an edge between a kept and a dropped face is on the silhouette. For an upright box
        // and light (0, -1, 0), the bottom plane is kept and its four edges add the sides, leaving
        // the top open.
        if (abAgainst[e.iFace0] == abAgainst[e.iFace1]) continue;
        const VZ_Vector3& c0 = avCorners[e.iCorner0];
        VZ_Plane xPlane = VZ_Plane::FromPoints(c0, avCorners[e.iCorner1], c0 + vLightDir * 100.0f);
        // The corner order in the table does not fix which way the new plane faces, so vInside
        // decides; it has to lie strictly inside the frustum.
        if (xPlane.Value(vInside) < 0.0f) xPlane = xPlane.Reversed();
        xOut.Append(xPlane);
    }
}
}  // namespace VZR
