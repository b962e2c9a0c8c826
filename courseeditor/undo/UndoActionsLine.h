// Undo actions on course lines: adding and deleting a line with everything that follows it,
// and turning or scaling a line about its centroid.
//
// Adding and deleting keep the removed lines themselves (VZ_HeldLineGroup) and put them back at
// their old places, so a line drawn with a border (a cart path) comes and goes as one, and a
// border or blend comes back linked to the line it follows.
//
// Owner: the undo histories. Main thread only.
#pragma once

#include "courseeditor/undo/UndoAction.h"
#include "courseeditor/undo/VZ_HeldLineGroup.h"

namespace VZR {
class VZ_BaseWorld;
class VZ_Line;
// The line as an entity (VZ_Line derives from VZ_Entity; declared here to keep the header light).
VZ_Entity* LineEntity(VZ_Line* pxLine);

// Pushed after a line was added to the course (drawing, Add Border, Add Blend, Paste).
class UndoActionAddLine : public UndoActionBase {
public:
    UndoActionAddLine(VZ_BaseWorld* pxWorld, VZ_Line* pxLine);
    void Apply(int iUndo) override;
    bool IsHolding() const { return m_xHeld.IsHolding(); }

private:
    VZ_BaseWorld* m_pxWorld;
    VZ_HeldLineGroup m_xHeld;
};

// Delete of a line: the constructor takes the line and its followers out of the course.
class UndoActionDeleteLine : public UndoActionBase {
public:
    UndoActionDeleteLine(VZ_BaseWorld* pxWorld, VZ_Line* pxLine);
    void Apply(int iUndo) override;
    bool IsHolding() const { return m_xHeld.IsHolding(); }
    size_t GetHeldCount() const { return m_xHeld.GetCount(); }

private:
    VZ_BaseWorld* m_pxWorld;
    VZ_HeldLineGroup m_xHeld;
};

// A spline line (types 11, 19, 20) turned about its centroid by the angle (radians).
class UndoActionRotateLine : public UndoActionBase {
public:
    explicit UndoActionRotateLine(VZ_Line* pxLine, float fAngle = 0.0f)
        : UndoActionBase(LineEntity(pxLine), 0), m_fAngle(fAngle)
    {
    }
    void Apply(int iUndo) override;
    float m_fAngle;
};

// A line scaled about its centroid by the factor.
class UndoActionScaleLine : public UndoActionBase {
public:
    explicit UndoActionScaleLine(VZ_Line* pxLine, float fFactor = 1.0f)
        : UndoActionBase(LineEntity(pxLine), 0), m_fFactor(fFactor)
    {
    }
    void Apply(int iUndo) override;
    float m_fFactor;
};
}  // namespace VZR
