// Undo actions that change an entity that stays in the course: moves (of entities and of line
// control points), object scale, rotation and height, and the lock flag.
//
// They find the entity by identifier when applied. Each keeps the old and the new value so that
// Undo and Redo give back exactly the recorded values, never a value with the rounding of an
// added and subtracted difference.
//
// Owner: the undo histories. Main thread only.
#pragma once

#include <vector>

#include "courseeditor/undo/UndoAction.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_BaseWorld;
class VZ_InteractiveLine;
class VZ_LineControlPt;
class VZ_QTNode;

// Every control point of the line moved by the delta; the height splines' points (roles 3 and
// 4) then put on the terrain (height 0 without one); the line redrawn.
void MoveSplineOverTerrain(VZ_InteractiveLine& xLine, const VZ_Vector3& vDelta, const VZ_QTNode* pxTerrain);
// Control point positions of an interactive line, in ring order.
std::vector<VZ_Vector3> SnapshotControlPoints(const VZ_InteractiveLine& xLine);

// The end of a drag of an entity. The delta is new minus old position.
class UndoActionMoveEntity : public UndoActionBase {
public:
    UndoActionMoveEntity(VZ_Entity* pxEntity, VZ_BaseWorld* pxCourse, const VZ_Vector3& vDelta);
    // The exact positions before and after (an entity that is not a line).
    void SetPositions(const VZ_Vector3& vOld, const VZ_Vector3& vNew);
    // The exact control points before and after (a spline line moved in the Surface mode).
    void SetControlPoints(std::vector<VZ_Vector3> xOld, std::vector<VZ_Vector3> xNew);
    void Apply(int iUndo) override;
    const VZ_Vector3& GetDelta() const { return m_vDelta; }

private:
    VZ_BaseWorld* m_pxCourse;
    VZ_Vector3 m_vDelta;
    bool m_bPositions = false;
    VZ_Vector3 m_vOld{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vNew{0.0f, 0.0f, 0.0f};
    std::vector<VZ_Vector3> m_xOldPoints;
    std::vector<VZ_Vector3> m_xNewPoints;
};

// The end of a drag of one control point; the base is about the owner line.
class UndoActionMoveControlPoint : public UndoActionBase {
public:
    UndoActionMoveControlPoint(VZ_InteractiveLine* pxOwner, VZ_LineControlPt* pxPoint, const VZ_Vector3& vDelta);
    void Apply(int iUndo) override;

private:
    INT m_iSeconds = 0, m_iMilliseconds = 0, m_iSerial = 0;
    GUID m_xGuid{};
    VZ_Vector3 m_vOld;
    VZ_Vector3 m_vNew;
};

// Object scale (x, y, z factors), rotation (three angles, radians) and height offset.
class UndoActionObjScale : public UndoActionBase {
public:
    UndoActionObjScale(VZ_Entity* pxEntity, const VZ_Vector3& vOld, const VZ_Vector3& vNew);
    void Apply(int iUndo) override;
    VZ_Vector3 m_vOld, m_vNew;
};

class UndoActionObjRotation : public UndoActionBase {
public:
    UndoActionObjRotation(VZ_Entity* pxEntity, const VZ_Vector3& vOld, const VZ_Vector3& vNew);
    void Apply(int iUndo) override;
    VZ_Vector3 m_vOld, m_vNew;
};

// A placed entity's height offset; on a moving object, its model's.
class UndoActionObjHeight : public UndoActionBase {
public:
    UndoActionObjHeight(VZ_Entity* pxEntity, float fOld, float fNew);
    void Apply(int iUndo) override;
    float m_fOld, m_fNew;
};

// Lock or Unlock; iLocked 1 when the command locked the entity.
class UndoActionLockUnlockEntity : public UndoActionBase {
public:
    UndoActionLockUnlockEntity(VZ_Entity* pxEntity, int iLocked) : UndoActionBase(pxEntity, 0), m_iLocked(iLocked) {}
    void Apply(int iUndo) override;
    int m_iLocked;
};
}  // namespace VZR
