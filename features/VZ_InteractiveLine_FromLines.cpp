// VZ_InteractiveLine: control points made from other shapes. A reduction keeps a source point
// where the source has turned far enough or run long enough since the last kept one, so that a
// spline through the kept points follows the source with few handles. Bands put control points
// on both sides of an open centre line at half the width.
#include "features/VZ_InteractiveLine.h"

#include <vector>

#include "features/VZ_LineServices.h"

namespace VZR {
namespace {
// Turn limits are in radians and lengths in metres. The first, third and fourth steer Reduce; the
// two copy limits belong to CopyPointsFrom.
constexpr float kSplineTurn = 0.43633232f;  // 25 degrees
constexpr float kCopyTurn = 0.06981317f;    // 4 degrees
constexpr float kLengthStep = 50.0f;
constexpr float kFineLengthStep = 10.0f;
constexpr float kCopyDistance = 10.0f;

// The common form of line points and plain positions, so that Reduce and BuildBand serve both. The
// mark travels along and ends up as the control point's corner mark.
struct SourcePoint {
    VZ_Vector3 vPosition;
    INT iMark;
};

std::vector<SourcePoint> FromLine(const VZ_Line& xLine)
{
    std::vector<SourcePoint> xPoints;
    xPoints.reserve(xLine.GetPointCount());
    const VZ_LinePoint* p = xLine.GetFirstPoint();
    // The ring has no null end, so the walk is bounded by the point count.
    for (UINT i = 0; i < xLine.GetPointCount(); ++i, p = p->next) xPoints.push_back({p->Position(), p->mark});
    return xPoints;
}

std::vector<SourcePoint> FromPositions(const VZ_Vector3* pvPositions, UINT n)
{
    std::vector<SourcePoint> xPoints;
    xPoints.reserve(n);
    for (UINT i = 0; i < n; ++i) xPoints.push_back({pvPositions[i], 0});
    return xPoints;
}

// The turn at P between the ground directions A->P and P->B, radians.
float TurnAt(const VZ_Vector3& a, const VZ_Vector3& p, const VZ_Vector3& b)
{
    // Height is left out, so a slope without a change of ground direction counts as no turn.
    // Straight on gives 0, a right angle about 1.57.
    VZ_Vector2 d1(p.x - a.x, p.z - a.z), d2(b.x - p.x, b.z - p.z);
    NormaliseVector2(d1);
    NormaliseVector2(d2);
    return SafeAcos(DotVector2(d1, d2));
}

// Indices of the kept source points; the point after the last one is the first.
std::vector<UINT> Reduce(const std::vector<SourcePoint>& xSource, float fTurn, float fStep, bool* pbLastKept)
{
    std::vector<UINT> xKept;
    const UINT n = static_cast<UINT>(xSource.size());
    *pbLastKept = false;
    if (n == 0) return xKept;
    // The first point is kept whatever its shape, so a source with points never reduces to
    // nothing.
    xKept.push_back(0);
    float fAngle = 0.0f, fLength = 0.0f;
    for (UINT i = 1; i < n; ++i) {
        const VZ_Vector3& a = xSource[i - 1].vPosition;
        const VZ_Vector3& p = xSource[i].vPosition;
        // The wrap also applies to open lines: at the last point the turn is measured towards the
        // first. On a straight open line that is a half turn, which is why its end is kept.
        const VZ_Vector3& b = xSource[(i + 1) % n].vPosition;
        // Turns add up without sign, so bends to the left and right do not cancel. Three bends of
        // 10 degrees in a row reach 30 and keep the third point, though none exceeds 25 alone.
        fAngle += TurnAt(a, p, b);
        // The segment from point 0 to point 1 is not counted. With points 1 m apart and a step of
        // 50, the length first exceeds the step at point 52, and after the reset at point 103.
        if (i > 1) fLength += (p - a).Length();
        if (fAngle > fTurn || fLength > fStep) {
            xKept.push_back(i);
            fAngle = fLength = 0.0f;
        }
    }
    *pbLastKept = xKept.back() == n - 1;
    return xKept;
}

// Unit perpendicular (-(to.z - from.z), to.x - from.x) in the ground plane.
VZ_Vector2 Perpendicular(const VZ_Vector3& from, const VZ_Vector3& to)
{
    // The second component holds z. A direction along +x gives (0, 1), that is +z, so BuildBand
    // puts its first side there.
    VZ_Vector2 v(-(to.z - from.z), to.x - from.x);
    NormaliseVector2(v);
    return v;
}
}  // namespace

void VZ_InteractiveLine::ControlPointsFromLine(const VZ_Line& xSource, INT iClosed)
{
    const std::vector<SourcePoint> xPoints = FromLine(xSource);
    ClearControlPoints();
    bool bLastKept = false;
    std::vector<UINT> xKept =
        Reduce(xPoints, kSplineTurn, m_iRole == LINE_ROLE_FINE_STEP ? kFineLengthStep : kLengthStep, &bLastKept);
    // An open line must reach its last source point. A closed one leaves it out once three points
    // are kept, because the ring joins back to the first anyway; with fewer, the last point is
    // added even then. An empty source leaves the line without control points.
    if (!xPoints.empty() && !bLastKept && (xKept.size() < 3 || iClosed == 0))
        xKept.push_back(static_cast<UINT>(xPoints.size() - 1));
    std::vector<VZ_Vector3> xPositions;
    std::vector<INT> xCorners;
    for (UINT i : xKept) {
        xPositions.push_back(xPoints[i].vPosition);
        xCorners.push_back(xPoints[i].iMark);
    }
    SetControlPoints(xPositions.data(), xCorners.data(), static_cast<UINT>(xPositions.size()));
}

// Same reduction as ControlPointsFromLine, but plain positions carry no marks, so none are passed
// on.
void VZ_InteractiveLine::ControlPointsFromPoints(const VZ_Vector3* pvPositions, UINT n, INT iClosed)
{
    const std::vector<SourcePoint> xPoints = FromPositions(pvPositions, n);
    ClearControlPoints();
    bool bLastKept = false;
    std::vector<UINT> xKept =
        Reduce(xPoints, kSplineTurn, m_iRole == LINE_ROLE_FINE_STEP ? kFineLengthStep : kLengthStep, &bLastKept);
    if (n > 0 && !bLastKept && (xKept.size() < 3 || iClosed == 0)) xKept.push_back(n - 1);
    std::vector<VZ_Vector3> xPositions;
    for (UINT i : xKept) xPositions.push_back(pvPositions[i]);
    SetControlPoints(xPositions.data(), nullptr, static_cast<UINT>(xPositions.size()));
}

namespace {
// The band's control points around the kept centre points, in ring order.
void BuildBand(const std::vector<SourcePoint>& xPoints, float fWidth, bool bSquareEnds, std::vector<VZ_Vector3>& xOut,
               std::vector<INT>& xMarks)
{
    bool bLastKept = false;
    std::vector<UINT> xKept = Reduce(xPoints, kSplineTurn, kLengthStep, &bLastKept);
    if (xKept.size() == 1 && xPoints.size() > 1) xKept.push_back(static_cast<UINT>(xPoints.size() - 1));
    const size_t k = xKept.size();
    // A band needs a direction and therefore two centre points. With fewer, the output stays empty
    // and the callers end up with no control points.
    if (k < 2) return;
    auto K = [&](size_t i) -> const VZ_Vector3& { return xPoints[xKept[i]].vPosition; };
    std::vector<VZ_Vector2> xOffsets(k);
    for (size_t i = 0; i < k; ++i) {
        VZ_Vector3 vPrev, vNext;
        if (i > 0) vPrev = K(i - 1);
        else {
            // The first and last centre points lack a neighbour, so one is made up a unit further
            // out along the end segment. Both perpendiculars then agree, and the band ends at
            // right angles to its centre line.
            VZ_Vector3 u = K(0) - K(1);
            u.Normalise();
            vPrev = K(0) + u;
        }
        if (i + 1 < k) vNext = K(i + 1);
        else {
            VZ_Vector3 u = K(k - 1) - K(k - 2);
            u.Normalise();
            vNext = K(k - 1) + u;
        }
        const VZ_Vector2 a = Perpendicular(vPrev, K(i)), b = Perpendicular(K(i), vNext);
        // The mean of the two unit perpendiculars, scaled to half the width. On a straight stretch
        // with width 4 the offset is 2; at a right-angled bend the mean is only 0.71 long, so the
        // offset there is about 1.41.
        xOffsets[i] = (a + b) * 0.5f * (fWidth * 0.5f);
    }
    const INT iFirstMark = xPoints[xKept[0]].iMark;
    auto Push = [&](const VZ_Vector3& v, INT iMark) {
        xOut.push_back(v);
        xMarks.push_back(iMark);
    };
    if (bSquareEnds) {
        VZ_Vector2 u(K(1).x - K(0).x, K(1).z - K(0).z);
        NormaliseVector2(u);
        // One extra point on the centre line, half a width before the start: with width 4 and a
        // start at x = 0 running along +x, it lies at x = -2. The far end gets its counterpart
        // below.
        Push(VZ_Vector3(K(0).x - u.x * fWidth * 0.5f, K(0).y, K(0).z - u.y * fWidth * 0.5f), iFirstMark);
    }
    // One side runs forwards and the other, below, backwards, so that the ring goes round the band
    // without crossing itself.
    for (size_t i = 0; i < k; ++i)
        Push(VZ_Vector3(K(i).x + xOffsets[i].x, K(i).y, K(i).z + xOffsets[i].y), xPoints[xKept[i]].iMark);
    if (bSquareEnds) {
        VZ_Vector2 u(K(k - 1).x - K(k - 2).x, K(k - 1).z - K(k - 2).z);
        NormaliseVector2(u);
        Push(VZ_Vector3(K(k - 1).x + u.x * fWidth * 0.5f, K(k - 1).y, K(k - 1).z + u.y * fWidth * 0.5f), iFirstMark);
    }
    for (size_t i = k; i-- > 0;)
        Push(VZ_Vector3(K(i).x - xOffsets[i].x, K(i).y, K(i).z - xOffsets[i].y), xPoints[xKept[i]].iMark);
}
}  // namespace

void VZ_InteractiveLine::BandFromPoints(const VZ_Vector3* pvPositions, UINT n, float fWidth)
{
    std::vector<VZ_Vector3> xBand;
    std::vector<INT> xMarks;
    // The band is built in local vectors first; the existing control points are cleared only
    // afterwards.
    BuildBand(FromPositions(pvPositions, n), fWidth, false, xBand, xMarks);
    ClearControlPoints();
    SetControlPoints(xBand.data(), nullptr, static_cast<UINT>(xBand.size()));
}

void VZ_InteractiveLine::BandFromLine(const VZ_Line& xSource, float fWidth, INT iSquareEnds, INT iKeepInside)
{
    std::vector<VZ_Vector3> xBand;
    std::vector<INT> xMarks;
    BuildBand(FromLine(xSource), fWidth, iSquareEnds != 0, xBand, xMarks);
    const VZ_Line* pxBoundary =
        iKeepInside && LineServices().m_pfnCourseBoundary ? LineServices().m_pfnCourseBoundary() : nullptr;
    // Without the request, the service or a boundary, the band stays as built. A line that is
    // itself the boundary is not fitted to itself.
    if (pxBoundary && pxBoundary != this) {
        for (VZ_Vector3& v : xBand) {
            if (pxBoundary->ContainsPoint(v.x, v.z)) continue;
            // Starts at the point's own position, which therefore stands if the search writes
            // nothing. Only x and z are moved; the height is kept.
            VZ_Vector2 vNearest(v.x, v.z);
            pxBoundary->NearestPoint(VZ_Vector2(v.x, v.z), vNearest);
            v.x = vNearest.x;
            v.z = vNearest.y;
        }
    }
    ClearControlPoints();
    SetControlPoints(xBand.data(), xMarks.data(), static_cast<UINT>(xBand.size()));
}

void VZ_InteractiveLine::CopyPointsFrom(const VZ_Line& xOther)
{
    // Returns before anything is cleared, so a source with two points or fewer leaves the present
    // control points in place.
    if (xOther.GetPointCount() <= 2) return;
    ClearControlPoints();
    // A spline hands over its control points directly instead of having its curve reduced. The
    // cast relies on this type being set only on interactive lines.
    if (xOther.GetType() == VZ_ENTITY_TYPE_HYBRID) {
        CopyControlPointsFrom(static_cast<const VZ_InteractiveLine&>(xOther));
        return;
    }
    const std::vector<SourcePoint> xPoints = FromLine(xOther);
    const UINT n = static_cast<UINT>(xPoints.size());
    std::vector<VZ_Vector3> xKept{xPoints[0].vPosition};
    float fAngle = 0.0f;
    UINT uPassed = 0;
    for (UINT i = 1; i < n; ++i) {
        const VZ_Vector3& p = xPoints[i].vPosition;
        fAngle += TurnAt(xPoints[i - 1].vPosition, p, xPoints[(i + 1) % n].vPosition);
        const VZ_Vector3& vLast = xKept.back();
        const float dx = p.x - vLast.x, dz = p.z - vLast.z;
        // A point is kept after a turn of 4 degrees, after more than a tenth of the source points
        // were skipped, or beyond 10 m in a straight line from the last kept one. For 41 points 1
        // m apart, the limit is 4 skipped points, so every sixth point is kept, and then the end
        // by its half turn.
        if (fAngle > kCopyTurn || uPassed > n / 10 || dx * dx + dz * dz > kCopyDistance * kCopyDistance) {
            xKept.push_back(p);
            fAngle = 0.0f;
            uPassed = 0;
        } else {
            ++uPassed;
        }
    }
    SetControlPoints(xKept.data(), nullptr, static_cast<UINT>(xKept.size()));
}

void VZ_InteractiveLine::KeepPointsInside(const VZ_Line& xArea)
{
    // The count is taken beforehand because each removal lowers the member; every original point
    // is thus visited once.
    const UINT uCount = m_uControlPointCount;
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < uCount && p; ++i) {
        // Read before the removal, which unlinks the point and returns it to the pool.
        VZ_LineControlPt* pxNext = p->m_pxNext;
        if (!xArea.ContainsPointXZ(p->GetPosition())) {
            RemoveControlPoint(p);
            // Tested only after a removal, so a line that already had fewer than three points, all
            // inside, keeps them.
            if (m_uControlPointCount < 3) {
                ClearControlPoints();
                return;
            }
        }
        p = pxNext;
    }
}
}  // namespace VZR
