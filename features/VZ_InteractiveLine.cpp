// VZ_InteractiveLine: the control-point ring and the whole-line operations.
#include "features/VZ_InteractiveLine.h"

#include "features/VZ_LineServices.h"

namespace VZR {
VZ_InteractiveLine::VZ_InteractiveLine(VZ_EntityRegistry* pxRegistry) : VZ_Line(pxRegistry, 0, 0) {}

// Makes its own control points instead of sharing them, since a point belongs to the ring of one
// owner. Both rings are walked in step, so order and first point match.
VZ_InteractiveLine::VZ_InteractiveLine(VZ_EntityRegistry* pxRegistry, const VZ_InteractiveLine& xOther)
    : VZ_Line(pxRegistry, xOther)
{
    if (AddControlPoints(xOther.m_uControlPointCount)) {
        VZ_LineControlPt* pxTo = m_pxFirstControlPoint;
        const VZ_LineControlPt* pxFrom = xOther.m_pxFirstControlPoint;
        for (UINT i = 0; i < m_uControlPointCount; ++i, pxTo = pxTo->m_pxNext, pxFrom = pxFrom->m_pxNext) {
            pxTo->SetPosition(pxFrom->GetPosition());
            pxTo->m_iCorner = pxFrom->m_iCorner;
        }
    }
    m_iCanAddRemove = xOther.m_iCanAddRemove;
    m_iCanMove = xOther.m_iCanMove;
}

VZ_InteractiveLine::~VZ_InteractiveLine()
{
    VZ_InteractiveLine::ClearControlPoints();
}

// --- Ring -------------------------------------------------------------------------------------------

void VZ_InteractiveLine::LinkControlPointAfter(VZ_LineControlPt* pxAfter, VZ_LineControlPt* pxPoint)
{
    // A null pxAfter starts a ring of one point linked to itself, so pass it just for an empty
    // ring; otherwise the old points would be cut off while still counted.
    pxPoint->m_pxOwner = this;
    if (!pxAfter) {
        pxPoint->m_pxNext = pxPoint->m_pxPrev = pxPoint;
        m_pxFirstControlPoint = pxPoint;
    } else {
        pxPoint->m_pxPrev = pxAfter;
        pxPoint->m_pxNext = pxAfter->m_pxNext;
        // The old neighbour is updated before pxAfter lets go of it. Inserting C after A in the
        // ring A B gives A C B; with A alone, C becomes both its next and its previous.
        pxAfter->m_pxNext->m_pxPrev = pxPoint;
        pxAfter->m_pxNext = pxPoint;
    }
    ++m_uControlPointCount;
}

// Puts the new points in front: adding two to the ring A B gives Y X A B. Callers set the
// positions afterwards.
bool VZ_InteractiveLine::AddControlPoints(UINT n)
{
    return TakeLineControlPoints(n, [&](VZ_LineControlPt* pxPoint, UINT) {
        // Before the current first, which makes it the new first.
        LinkControlPointAfter(m_pxFirstControlPoint ? m_pxFirstControlPoint->m_pxPrev : nullptr, pxPoint);
        m_pxFirstControlPoint = pxPoint;
    });
}

// A null pxAfter appends at the end of the ring. It returns null when no point can be taken, and
// it does not rebuild, so the drawn points stay as they were until the caller does.
VZ_LineControlPt* VZ_InteractiveLine::InsertControlPointAfter(VZ_LineControlPt* pxAfter, const VZ_Vector3& vPosition)
{
    VZ_LineControlPt* pxPoint = TakeLineControlPoint();
    if (!pxPoint) return nullptr;
    pxPoint->PlaceWithoutBounds(vPosition);
    LinkControlPointAfter(pxAfter ? pxAfter : (m_pxFirstControlPoint ? m_pxFirstControlPoint->m_pxPrev : nullptr),
                          pxPoint);
    return pxPoint;
}

void VZ_InteractiveLine::RemoveControlPoint(VZ_LineControlPt* pxPoint)
{
    // A point of another line is refused, because unlinking it here would spoil that line's ring
    // and this one's count.
    if (!pxPoint || pxPoint->m_pxOwner != this || m_uControlPointCount == 0) return;
    if (m_uControlPointCount == 1) {
        m_pxFirstControlPoint = nullptr;
    } else {
        pxPoint->m_pxPrev->m_pxNext = pxPoint->m_pxNext;
        pxPoint->m_pxNext->m_pxPrev = pxPoint->m_pxPrev;
        if (pxPoint == m_pxFirstControlPoint) m_pxFirstControlPoint = pxPoint->m_pxNext;
    }
    // The picked pointer must not outlive the point, which is given back below.
    if (m_pxPickedControlPoint == pxPoint) m_pxPickedControlPoint = nullptr;
    --m_uControlPointCount;
    GiveLineControlPoint(pxPoint);
    Rebuild(0);
}

void VZ_InteractiveLine::ClearControlPoints()
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i) {
        // Read before p is given back, after which its links must not be used.
        VZ_LineControlPt* pxNext = p->m_pxNext;
        GiveLineControlPoint(p);
        p = pxNext;
    }
    m_pxFirstControlPoint = nullptr;
    m_pxPickedControlPoint = nullptr;
    m_uControlPointCount = 0;
}

void VZ_InteractiveLine::CopyControlPointsFrom(const VZ_InteractiveLine& xOther)
{
    // Marks where the copying stops. The copies go in front and the old points stay: C D copied
    // into A B gives C D A B. In an empty ring this is null and the count alone ends the loop.
    VZ_LineControlPt* pxFirstOld = m_pxFirstControlPoint;
    if (!AddControlPoints(xOther.m_uControlPointCount)) return;
    // The new points went in front of the old ones, in the order of the other's ring.
    VZ_LineControlPt* pxTo = m_pxFirstControlPoint;
    const VZ_LineControlPt* pxFrom = xOther.m_pxFirstControlPoint;
    for (UINT i = 0; i < xOther.m_uControlPointCount && pxTo != pxFirstOld;
         ++i, pxTo = pxTo->m_pxNext, pxFrom = pxFrom->m_pxNext) {
        pxTo->SetPosition(pxFrom->GetPosition());
        pxTo->m_iCorner = pxFrom->m_iCorner;
    }
}

// Appends to the points already there rather than replacing them, and keeps the given order
// because pxLast moves on with each one. Null piCorners makes all the new points smooth.
void VZ_InteractiveLine::SetControlPoints(const VZ_Vector3* pvPositions, const INT* piCorners, UINT n)
{
    VZ_LineControlPt* pxLast = m_pxFirstControlPoint ? m_pxFirstControlPoint->m_pxPrev : nullptr;
    TakeLineControlPoints(n, [&](VZ_LineControlPt* pxPoint, UINT i) {
        LinkControlPointAfter(pxLast, pxPoint);
        pxPoint->SetPosition(pvPositions[i]);
        pxPoint->m_iCorner = piCorners ? piCorners[i] : 0;
        pxLast = pxPoint;
    });
}

// An index past the count goes round the ring: with 4 points, 5 gives point 1. Null comes back for
// an empty ring.
VZ_LineControlPt* VZ_InteractiveLine::ControlPointAt(UINT uIndex) const
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; p && i < uIndex; ++i) p = p->m_pxNext;
    return p;
}

void VZ_InteractiveLine::ResetPointMaterials()
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) p->GetID().Clear();
    GetID().Clear();
}

// --- Whole line ---------------------------------------------------------------------------------------

void VZ_InteractiveLine::Move(const VZ_Vector3& vOffset)
{
    if (IsLocked()) return;
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) p->SetPosition(p->GetPosition() + vOffset);
    Rebuild(0);
    // Dependents hear of the rebuilt curve while m_vPosition is still the old one, and of the move
    // with its offset once it is updated.
    NotifyDependents(LINE_NOTIFY_REBUILT, this, nullptr);
    m_vPosition += vOffset;
    NotifyDependents(LINE_NOTIFY_MOVED, this, &vOffset);
    if ((m_iRole == LINE_ROLE_DERIVED_SHAPE || m_iRole == LINE_ROLE_COURSE_BOUNDARY) &&
        LineServices().m_pfnEditorChanged)
        LineServices().m_pfnEditorChanged();
}

// Moves just the control points; the caller has to rebuild and to tell dependents. With factor 2
// about x = 10, a point at x = 15 goes to 20.
void VZ_InteractiveLine::ScaleAbout(float fFactor, const VZ_Vector3& vCentre)
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext)
        p->SetPosition(vCentre + (p->GetPosition() - vCentre) * fFactor);
}

// The average of the control points, not the centre of the enclosed area: points crowded on one
// side pull it there.
VZ_Vector3 VZ_InteractiveLine::GetCentroid()
{
    if (m_uControlPointCount == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    VZ_Vector3 vSum(0.0f, 0.0f, 0.0f);
    const VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i, p = p->m_pxNext) vSum += p->GetPosition();
    return vSum * (1.0f / static_cast<float>(m_uControlPointCount));
}

void VZ_InteractiveLine::Reverse()
{
    VZ_LineControlPt* p = m_pxFirstControlPoint;
    for (UINT i = 0; i < m_uControlPointCount; ++i) {
        // Keeps the old next link, which the swap overwrites. The ring A B C D then reads A D C B
        // from the same first point.
        VZ_LineControlPt* pxNext = p->m_pxNext;
        p->m_pxNext = p->m_pxPrev;
        p->m_pxPrev = pxNext;
        p = pxNext;
    }
    VZ_Line::Reverse();
}

VZ_Vector3 VZ_InteractiveLine::PointAtDistance(float fDistance) const
{
    if (m_uPointCount == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const UINT uSegments = m_iClosed ? m_uPointCount : m_uPointCount - 1;
    float fSum = 0.0f;
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < uSegments; ++i, p = p->next) {
        const VZ_Vector3 a = p->Position(), b = p->next->Position();
        const float fLength = (b - a).Length();
        if (fSum + fLength >= fDistance) {
            // With lines of 10 m and 20 m, a distance of 15 falls in the second with f = 5 / 20 =
            // 0.25. The clamp turns a negative distance into the start of the curve.
            float f = fLength > 0.0f ? (fDistance - fSum) / fLength : 0.0f;
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            return a + (b - a) * f;
        }
        fSum += fLength;
    }
    // Reached when the distance exceeds the whole length, or when an open line has a single drawn
    // point.
    return m_pxLastPoint->Position();
}
}  // namespace VZR
