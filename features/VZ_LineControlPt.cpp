/*
 * Lets a control point be picked and dragged, and keeps its line in step. RayIntersect and Move
 * act only while the point has an unlocked owner whose points can move, so whoever takes a point
 * must set its owner. Move shifts the point, rebuilds the owner and notifies its dependents, or
 * takes the shift back. Points are recycled through one pool: taking one resets it, giving it back
 * cuts its links.
 */
#include "features/VZ_LineControlPt.h"

#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineServices.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {
VZ_LineControlPt::VZ_LineControlPt()
{
    SetType(VZ_ENTITY_TYPE_LINE_CONTROL_POINT);
    ClearFlags(VZ_ENTITY_PLACED);
}

void VZ_LineControlPt::Reset(const VZ_UniqueID* pxFreshID)
{
    m_vPosition = VZ_Vector3(0.0f, 0.0f, 0.0f);
    ClearFlags(VZ_ENTITY_HIDDEN | VZ_ENTITY_PICKED | VZ_ENTITY_PLACED);
    AddFlags(VZ_ENTITY_UPDATE);
    m_pxPrev = m_pxNext = nullptr;
    m_pxOwner = nullptr;
    m_iCorner = 0;
    m_iCurvePointCount = 0;
    m_iFirstCurveIndex = m_iEndCurveIndex = -1;
    m_pxFirstCurvePoint = nullptr;
    SetType(VZ_ENTITY_TYPE_LINE_CONTROL_POINT);
    if (pxFreshID) m_xID = *pxFreshID;
    else m_xID.Generate();
}

void VZ_LineControlPt::UpdateBounds()
{
    m_xBounds = VZ_AABB(VZ_Vector3(m_vPosition.x - 0.5f, m_vPosition.y, m_vPosition.z - 0.5f),
                        VZ_Vector3(m_vPosition.x + 0.5f, m_vPosition.y, m_vPosition.z + 0.5f));
}

float ControlPointHandleSize(const VZ_Vector3& vPosition)
{
    const float fDistSq = (vPosition - LineServices().m_vCameraPosition).LengthSquared();
    if (fDistSq < 4.0f) return 0.03f;
    if (fDistSq > 1000000.0f) return 6.0f;
    // Distance 2 gives 0.03 and 1000 gives 6.0, so the size meets both limits without a jump; 502
    // gives about 3.02.
    return 0.03f + (SquareRoot(fDistSq) - 2.0f) / 998.0f * 5.97f;
}

VZ_Entity* VZ_LineControlPt::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    // Leaves pfT untouched, whereas a missed sphere below writes 1e30 to it.
    if (!m_pxOwner || m_pxOwner->IsLocked() || !m_pxOwner->m_iCanMove) return nullptr;
    const float t = IntersectRaySphere(vOrigin, vDirection, m_vPosition, ControlPointHandleSize(m_vPosition));
    if (t >= 1e30f) {
        if (pfT) *pfT = 1e30f;
        return nullptr;
    }
    if (pfT) *pfT = t;
    return this;
}

void VZ_LineControlPt::Move(const VZ_Vector3& vOffset)
{
    VZ_InteractiveLine* pxOwner = m_pxOwner;
    if (!pxOwner || pxOwner->IsLocked() || !pxOwner->m_iCanMove) return;
    if (pxOwner->m_iRole == LINE_ROLE_FREE_MOVE) {
        VZ_Entity::Move(vOffset);
        pxOwner->Rebuild(0);
        pxOwner->NotifyDependents(LINE_NOTIFY_REBUILT, pxOwner, nullptr);
        UpdateBounds();
        return;
    }
    // Counting repairs the drawn points; the rebuild after the move makes them again.
    const INT iBefore = pxOwner->RemoveSelfIntersections(nullptr, nullptr);
    VZ_Entity::Move(vOffset);
    pxOwner->Rebuild(0);
    // Only a line that was clean before can refuse the move; one that already crossed itself stays
    // draggable and is not counted again, which leaves its rebuilt points as drawn.
    if (iBefore == 0 && pxOwner->RemoveSelfIntersections(nullptr, nullptr) > 0) {
        VZ_Entity::Move(-vOffset);
        pxOwner->Rebuild(0);
    } else {
        pxOwner->NotifyDependents(LINE_NOTIFY_POINT_MOVED, pxOwner, &vOffset);
        if ((pxOwner->m_iRole == LINE_ROLE_DERIVED_SHAPE || pxOwner->m_iRole == LINE_ROLE_COURSE_BOUNDARY) &&
            LineServices().m_pfnEditorChanged)
            LineServices().m_pfnEditorChanged();
    }
    // Sent after a refused move too, since the drawn points were made anew either way.
    pxOwner->NotifyDependents(LINE_NOTIFY_REBUILT, pxOwner, nullptr);
    UpdateBounds();
}

VZ_ObjectPool<VZ_LineControlPt>& LineControlPointPool()
{
    static VZ_ObjectPool<VZ_LineControlPt> s_xPool(8192);
    return s_xPool;
}

VZ_LineControlPt* TakeLineControlPoint(const VZ_UniqueID* pxFreshID)
{
    VZ_LineControlPt* pxPoint = LineControlPointPool().Take();
    if (pxPoint) pxPoint->Reset(pxFreshID);
    return pxPoint;
}

void GiveLineControlPoint(VZ_LineControlPt* pxPoint)
{
    if (!pxPoint) return;
    pxPoint->m_pxOwner = nullptr;
    // The neighbours' links are not mended here, so the point must already be out of its ring.
    pxPoint->m_pxPrev = pxPoint->m_pxNext = nullptr;
    LineControlPointPool().Give(pxPoint);
}
}  // namespace VZR
