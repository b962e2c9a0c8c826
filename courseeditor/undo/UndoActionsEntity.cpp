/*
 * Replays recorded edits on an entity that is looked up again at each Apply, and does nothing when
 * the lookup fails. Scale, rotation and height write the stored old or new value straight in.
 * Moves outside the height mode go through Move first, then write the recorded position over the
 * result where there is one, so rounding does not build up over repeated undo and redo. Which path
 * an entity move takes depends on the editor mode when it is applied, not when it was recorded.
 */
#include "courseeditor/undo/UndoActionsEntity.h"

#include "course/VZ_BaseWorld.h"
#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedEntity.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Guards the casts to VZ_InteractiveLine in the move actions, so a type added here must derive
// from that class.
bool IsSplineType(INT iType)
{
    return iType == VZ_ENTITY_TYPE_HYBRID || iType == VZ_ENTITY_TYPE_OVERLAY || iType == VZ_ENTITY_TYPE_WATER_LINE;
}

// Lines in these two roles take their points' y from the terrain; a fine step line keeps its own.
bool EntityIsHeightRole(INT iRole)
{
    return iRole == LINE_ROLE_SELECTION_SPLINE || iRole == LINE_ROLE_FALLOFF_SPLINE;
}

// Without a stack the answer is false, and entity moves take the ordinary path.
bool InHeightMode()
{
    const VZ_UndoStack* pxStack = VZ_UndoStack::Get();
    return pxStack && pxStack->GetEditorMode() == 2;
}

// Accepts null, so callers can pass the result of a failed lookup straight in.
VZ_PlacedEntity* AsPlaced(VZ_Entity* pxEntity)
{
    return pxEntity && pxEntity->IsPlaced() ? static_cast<VZ_PlacedEntity*>(pxEntity) : nullptr;
}

// The points are linked in a ring, so pass no more positions than the line has points, or the walk
// comes round and overwrites the first ones.
void PlaceControlPoints(VZ_InteractiveLine& xLine, const std::vector<VZ_Vector3>& xPoints)
{
    VZ_LineControlPt* p = xLine.GetFirstControlPoint();
    for (size_t i = 0; i < xPoints.size() && p; ++i, p = p->m_pxNext) p->SetPosition(xPoints[i]);
}
}  // namespace

std::vector<VZ_Vector3> SnapshotControlPoints(const VZ_InteractiveLine& xLine)
{
    std::vector<VZ_Vector3> xPoints;
    VZ_LineControlPt* p = xLine.GetFirstControlPoint();
    for (UINT i = 0; i < xLine.GetControlPointCount() && p; ++i, p = p->m_pxNext) xPoints.push_back(p->GetPosition());
    return xPoints;
}

// ---- Move entity ------------------------------------------------------------------------------

UndoActionMoveEntity::UndoActionMoveEntity(VZ_Entity* pxEntity, VZ_BaseWorld* pxCourse, const VZ_Vector3& vDelta)
    : UndoActionBase(pxEntity, 0), m_pxCourse(pxCourse), m_vDelta(vDelta)
{
}

void UndoActionMoveEntity::SetPositions(const VZ_Vector3& vOld, const VZ_Vector3& vNew)
{
    m_bPositions = true;
    m_vOld = vOld;
    m_vNew = vNew;
}

void UndoActionMoveEntity::SetControlPoints(std::vector<VZ_Vector3> xOld, std::vector<VZ_Vector3> xNew)
{
    m_xOldPoints = std::move(xOld);
    m_xNewPoints = std::move(xNew);
}

void UndoActionMoveEntity::Apply(int iUndo)
{
    VZ_EntityRegistry* pxRegistry = m_pxRegistry;
    // With no registry stored, the course's own is searched instead, which FindEntity would not
    // do.
    if (!pxRegistry && m_pxCourse) pxRegistry = m_pxCourse->GetRegistry();
    VZ_Entity* pxEntity = VZ_EntityRegistry::FindByID(pxRegistry, m_xID);
    if (!pxEntity) return;
    const VZ_Vector3 vDelta = iUndo ? -m_vDelta : m_vDelta;
    const INT iType = pxEntity->GetType();

    if (!InHeightMode()) {
        // An entity dragged from x 10 to 12.5 has delta 2.5: undo moves it by -2.5, then the
        // recorded 10 replaces the computed sum.
        pxEntity->Move(vDelta);
        const std::vector<VZ_Vector3>& xExact = iUndo ? m_xOldPoints : m_xNewPoints;
        if (IsSplineType(iType) && !xExact.empty()) {
            auto* pxLine = static_cast<VZ_InteractiveLine*>(pxEntity);
            // If the line has gained or lost points since, the recorded list no longer fits and
            // the plain delta move stands.
            if (xExact.size() == pxLine->GetControlPointCount()) {
                PlaceControlPoints(*pxLine, xExact);
                pxLine->Rebuild(0);
                pxLine->NotifyDependents(LINE_NOTIFY_REBUILT, pxLine, nullptr);
            }
        } else if (m_bPositions) {
            pxEntity->SetPosition(iUndo ? m_vOld : m_vNew);
        }
        return;
    }

    // Height mode: the entity is placed, and the height splines keep their points on the ground.
    pxEntity->SetPosition(m_bPositions ? (iUndo ? m_vOld : m_vNew) : pxEntity->GetPosition() + vDelta);
    if (iType == VZ_ENTITY_TYPE_LINE_CONTROL_POINT) {
        VZ_InteractiveLine* pxOwner = static_cast<VZ_LineControlPt*>(pxEntity)->m_pxOwner;
        if (pxOwner && (EntityIsHeightRole(pxOwner->m_iRole) || pxOwner->m_iRole == LINE_ROLE_FINE_STEP))
            pxOwner->Rebuild(0);
    } else if (iType == VZ_ENTITY_TYPE_HYBRID) {
        // Shifts each point by the delta; the recorded point lists are not used in this mode.
        MoveSplineOverTerrain(*static_cast<VZ_InteractiveLine*>(pxEntity), vDelta,
                              m_pxCourse ? m_pxCourse->GetTerrain() : nullptr);
    }
}

void MoveSplineOverTerrain(VZ_InteractiveLine& xLine, const VZ_Vector3& vDelta, const VZ_QTNode* pxTerrain)
{
    VZ_LineControlPt* p = xLine.GetFirstControlPoint();
    for (UINT i = 0; i < xLine.GetControlPointCount() && p; ++i, p = p->m_pxNext) {
        VZ_Vector3 v = p->GetPosition() + vDelta;
        // A point at (10, 3, 5) moved by (2, 1, 0) lands at x 12, z 5, and its y becomes the
        // terrain height there, not 4.
        if (EntityIsHeightRole(xLine.m_iRole)) v.y = pxTerrain ? pxTerrain->GetHeight(v.x, v.z) : 0.0f;
        p->SetPosition(v);
    }
    // Done once after the loop, so the line is not built from half-moved points.
    xLine.Rebuild(0);
}

// ---- Move control point -------------------------------------------------------------------------

UndoActionMoveControlPoint::UndoActionMoveControlPoint(VZ_InteractiveLine* pxOwner, VZ_LineControlPt* pxPoint,
                                                       const VZ_Vector3& vDelta)
    : UndoActionBase(pxOwner, 0)
{
    // The point must not be null and must already have been moved, as its present position is
    // recorded as the new one. At x 12.5 with delta 2.5, the old x is 10.
    pxPoint->GetID().GetParts(&m_iSeconds, &m_iMilliseconds, &m_iSerial, &m_xGuid);
    m_vNew = pxPoint->GetPosition();
    m_vOld = m_vNew - vDelta;
}

void UndoActionMoveControlPoint::Apply(int iUndo)
{
    VZ_Entity* pxEntity = FindEntity();
    if (!pxEntity || !IsSplineType(pxEntity->GetType())) return;
    auto* pxLine = static_cast<VZ_InteractiveLine*>(pxEntity);
    // The point is searched for on its line by identifier; if it is gone, the line is left
    // untouched.
    VZ_UniqueID xPointID;
    xPointID.SetParts(m_iSeconds, m_iMilliseconds, m_iSerial, m_xGuid);
    VZ_LineControlPt* p = pxLine->GetFirstControlPoint();
    for (UINT i = 0; i < pxLine->GetControlPointCount() && p; ++i, p = p->m_pxNext) {
        if (p->GetID() != xPointID) continue;
        // Through Move, so the line redraws and its followers hear of it; then the exact value.
        const VZ_Vector3 vTarget = iUndo ? m_vOld : m_vNew;
        // Measured from where the point stands now, so the step does not rely on it being at the
        // other recorded end.
        p->Move(vTarget - p->GetPosition());
        // Squared length, so an end within 0.001 of the target counts as accepted; otherwise the
        // point stays where Move left it.
        if ((p->GetPosition() - vTarget).LengthSquared() < 1e-6f) {  // the move was accepted
            p->SetPosition(vTarget);
            pxLine->Rebuild(0);
            pxLine->NotifyDependents(LINE_NOTIFY_REBUILT, pxLine, nullptr);
        }
        return;
    }
}

// ---- Object scale, rotation, height, lock -------------------------------------------------------

UndoActionObjScale::UndoActionObjScale(VZ_Entity* pxEntity, const VZ_Vector3& vOld, const VZ_Vector3& vNew)
    : UndoActionBase(pxEntity, 0), m_vOld(vOld), m_vNew(vNew)
{
}

void UndoActionObjScale::Apply(int iUndo)
{
    if (VZ_PlacedEntity* pxPlaced = AsPlaced(FindEntity())) {
        const VZ_Vector3& v = iUndo ? m_vOld : m_vNew;
        pxPlaced->SetScaleXYZ(v.x, v.y, v.z);
    }
}

UndoActionObjRotation::UndoActionObjRotation(VZ_Entity* pxEntity, const VZ_Vector3& vOld, const VZ_Vector3& vNew)
    : UndoActionBase(pxEntity, 0), m_vOld(vOld), m_vNew(vNew)
{
}

void UndoActionObjRotation::Apply(int iUndo)
{
    if (VZ_PlacedEntity* pxPlaced = AsPlaced(FindEntity())) pxPlaced->SetRotation(iUndo ? m_vOld : m_vNew);
}

UndoActionObjHeight::UndoActionObjHeight(VZ_Entity* pxEntity, float fOld, float fNew)
    : UndoActionBase(pxEntity, 0), m_fOld(fOld), m_fNew(fNew)
{
}

void UndoActionObjHeight::Apply(int iUndo)
{
    VZ_Entity* pxEntity = FindEntity();
    // A moving object's model stands in no registry: the step is kept on the moving object,
    // which carries the model it changes.
    if (auto* pxMoving = dynamic_cast<VZ_MovingEntity*>(pxEntity)) pxEntity = pxMoving->GetModelObject();
    // A moving object without a model gives null here and is passed over.
    if (VZ_PlacedEntity* pxPlaced = AsPlaced(pxEntity)) pxPlaced->SetHeightOffset(iUndo ? m_fOld : m_fNew);
}

void UndoActionLockUnlockEntity::Apply(int iUndo)
{
    VZ_Entity* pxEntity = FindEntity();
    if (!pxEntity) return;
    // Locks when exactly one of the two is set: redo of a lock (1, 0) and undo of an unlock (0, 1)
    // add the flag, the other two cases clear it.
    if ((m_iLocked != 0) != (iUndo != 0)) pxEntity->AddFlags(VZ_ENTITY_LOCKED);
    else pxEntity->ClearFlags(VZ_ENTITY_LOCKED);
}
}  // namespace VZR
