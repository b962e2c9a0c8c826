// VZ_Line: the ground-plane queries: point in area, nearest point, ray casts, winding, random
// points inside and the relation of two areas.
#include "features/VZ_Line.h"

#include <algorithm>

#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Random.h"

namespace VZR {
namespace {
// Rays from the box centre that may be tried before RandomPointInside gives up.
constexpr int kRandomPointTries = 64;
}  // namespace

bool VZ_Line::ContainsPoint(float x, float z) const
{
    if (!m_iClosed) return false;
    // Written so that an empty box and NaN coordinates fail it.
    const VZ_AABB& b = m_xBounds;
    if (!(b.m_vMin.x <= x && x <= b.m_vMax.x && b.m_vMin.z <= z && z <= b.m_vMax.z)) return false;
    if (m_xBands.IsCleared()) m_xBands.Fill(m_pxFirstPoint, m_uPointCount);
    if (m_xBands.IsFilled()) return m_xBands.OddCrossings(x, z);
    bool bOdd = false;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next)
        bOdd ^= VZ_LineBands::CountsCrossing(p->x, p->z, p->next->x, p->next->z, x, z);
    return bOdd;
}

void VZ_Line::AppendSegmentsNearRows(float fLowZ, float fHighZ, std::vector<RowSegment>& xOut) const
{
    if (!m_iClosed) return;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const VZ_LinePoint* q = p->next;
        // A row z is crossed when the lower end lies below it and the higher end not.
        if (std::min(p->z, q->z) < fHighZ && std::max(p->z, q->z) >= fLowZ) xOut.push_back({p->x, p->z, q->x, q->z});
    }
}

float VZ_Line::RowLimit(const RowSegment& s, float z)
{
    // ContainsPoint counts the crossing for x up to both the segment's greater x and the
    // crossing (which rounding can put past it).
    const float fCross = VZ_LineBands::CrossingX(s.fX0, s.fZ0, s.fX1, s.fZ1, z);
    const float fRight = std::max(s.fX0, s.fX1);
    return fCross < fRight ? fCross : fRight;
}

float VZ_Line::NearestPoint(const VZ_Vector2& vPoint, VZ_Vector2& vNearest) const
{
    float fBest = 1e30f;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) {
        const VZ_LinePoint* q = p->next;
        const float dx1 = p->x - vPoint.x, dx2 = q->x - vPoint.x;
        if (dx1 * dx1 >= fBest && dx2 * dx2 >= fBest && dx1 * dx2 > 0.0f) continue;
        const float dz1 = p->z - vPoint.y, dz2 = q->z - vPoint.y;
        if (dz1 * dz1 >= fBest && dz2 * dz2 >= fBest && dz1 * dz2 > 0.0f) continue;
        const VZ_Vector2 a(p->x, p->z), b(q->x, q->z);
        VZ_Vector2 vOn = a;
        if (a != b) {
            const float t = ClosestPointOnLine2D(a, b, vPoint, vOn);
            if (t < 0.0f) vOn = a;
            else if (t > 1.0f) vOn = b;
        }
        const VZ_Vector2 d = vOn - vPoint;
        const float fDistSq = d.x * d.x + d.y * d.y;
        if (fDistSq < fBest) {
            fBest = fDistSq;
            vNearest = vOn;
        }
    }
    return SquareRoot(fBest);
}

bool VZ_Line::IntersectSegment(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, float* pfLimit,
                               VZ_Vector2& vHit) const
{
    if (m_uPointCount < 2) return false;
    const UINT uSegments = m_iClosed ? m_uPointCount : m_uPointCount - 1;
    bool bFound = false;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < uSegments; ++i, p = p->next) {
        float t = 0.0f;
        VZ_Vector2 vPoint;
        if (IntersectRaySegment2D(vOrigin, vDirection, VZ_Vector2(p->x, p->z), VZ_Vector2(p->next->x, p->next->z), t,
                                  vPoint) &&
            t < *pfLimit) {
            *pfLimit = t;
            vHit = vPoint;
            bFound = true;
        }
    }
    return bFound;
}

INT VZ_Line::GetWinding() const
{
    if (m_uPointCount <= 2) return 0;
    float s = 0.0f;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < m_uPointCount; ++i, p = p->next) s += p->x * (p->next->z - p->prev->z);
    if (s < 0.0f ? -s < 0.0001f : s < 0.0001f) return 0;
    return s < 0.0f ? 1 : 2;
}

VZ_Vector3 VZ_Line::RandomPointInside(float fMargin)
{
    VZ_AABB xBox;
    GetPointBounds(xBox);
    if (m_uPointCount == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 vCentre = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
    const VZ_Vector2 vOrigin(vCentre.x, vCentre.z);
    // An outline that no ray from the centre reaches beyond the margin would retry for ever:
    // after a bounded number of rays the centre itself is the answer.
    for (int iTry = 0; iTry < kRandomPointTries; ++iTry) {
        const float fAngle = static_cast<float>(RandomNext()) / 32767.0f * 6.2831854820251465f;
        const VZ_Vector2 vDirection(Cosine(fAngle), Sine(fAngle));
        float fDistance = 1e30f;
        VZ_Vector2 vHit;
        if (!IntersectSegment(vOrigin, vDirection, &fDistance, vHit) || !(fDistance > fMargin)) continue;
        const float r = static_cast<float>(RandomNext()) / 32767.0f;
        const float fAlong = r * (fDistance - fMargin);
        return VZ_Vector3(vCentre.x + vDirection.x * fAlong, vCentre.y, vCentre.z + vDirection.y * fAlong);
    }
    return vCentre;
}

// --- Relations of two areas --------------------------------------------------------------------------

INT VZ_Line::GetAreaRelation(const VZ_Line& xOther) const
{
    const VZ_AABB& a = m_xBounds;
    const VZ_AABB& b = xOther.m_xBounds;
    if (a.m_vMin.x > b.m_vMax.x || b.m_vMin.x > a.m_vMax.x || a.m_vMin.z > b.m_vMax.z || b.m_vMin.z > a.m_vMax.z)
        return 0;
    VZ_SimpleLine xA(*this), xB(xOther);
    return GetRingRelation(xA, xB);
}

INT VZ_Line::GetRingRelation(VZ_SimpleLine& xA, VZ_SimpleLine& xB)
{
    if (xA.GetCount() == 0 || xB.GetCount() == 0) return 0;
    // Shared points become partner nodes, so a vertex on the other outline counts as on it.
    VZ_SimpleLine::InsertCrossings(xA, xB, false);
    VZ_SimpleLine::ClassifyNodes(xA, xB);
    if (xA.m_uNodesInside == 0 && xA.m_uNodesOutside == 0) return 1;
    if (xA.m_uNodesCrossing > 0 || (xA.m_uNodesInside > 0 && xA.m_uNodesOutside > 0)) {
        VZ_SimpleLine::ClassifySegments(xA, xB);
        VZ_SimpleLine::ClassifyTransitions(xA);
        if (xA.m_iEntries > 0) return 4;
    }
    if (xA.m_uNodesInside > 0 && xA.m_uNodesOutside == 0) return 2;
    VZ_SimpleLine::ClassifyNodes(xB, xA);
    return xB.m_uNodesInside > 0 ? 3 : 0;
}
}  // namespace VZR
