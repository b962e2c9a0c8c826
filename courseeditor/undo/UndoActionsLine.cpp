/*
 * Takes lines out of the world and restores them, and turns or scales spline lines in place. Add
 * and delete mirror each other around a held group: undoing an add and redoing a delete both call
 * Take, the opposite directions call Restore. A line that is not found or has the wrong type is
 * left alone.
 */
#include "courseeditor/undo/UndoActionsLine.h"

#include "course/VZ_BaseWorld.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"

namespace VZR {
VZ_Entity* LineEntity(VZ_Line* pxLine)
{
    // The conversion needs the full definition of VZ_Line, which the header only declares.
    return pxLine;
}

namespace {
VZ_Line* AsLine(VZ_Entity* pxEntity)
{
    return pxEntity && VZ_Line::IsLineType(pxEntity->GetType()) ? static_cast<VZ_Line*>(pxEntity) : nullptr;
}

// Spline lines as the rotate and scale commands turn them: hybrids, overlays, water lines.
VZ_Hybrid* AsSpline(VZ_Entity* pxEntity)
{
    if (!pxEntity) return nullptr;
    const INT iType = pxEntity->GetType();
    if (iType != VZ_ENTITY_TYPE_HYBRID && iType != VZ_ENTITY_TYPE_OVERLAY && iType != VZ_ENTITY_TYPE_WATER_LINE)
        return nullptr;
    return static_cast<VZ_Hybrid*>(pxEntity);
}
}  // namespace

UndoActionAddLine::UndoActionAddLine(VZ_BaseWorld* pxWorld, VZ_Line* pxLine)
    : UndoActionBase(pxLine, 0), m_pxWorld(pxWorld)
{
}

void UndoActionAddLine::Apply(int iUndo)
{
    if (!m_pxWorld) return;
    if (iUndo) {
        if (VZ_Line* pxLine = AsLine(FindEntity())) m_xHeld.Take(*m_pxWorld, pxLine);
    } else {
        m_xHeld.Restore(*m_pxWorld);
    }
}

UndoActionDeleteLine::UndoActionDeleteLine(VZ_BaseWorld* pxWorld, VZ_Line* pxLine)
    : UndoActionBase(pxLine, 0), m_pxWorld(pxWorld)
{
    // Called from a constructor, this runs this class's own Apply; the held group is already
    // constructed by then.
    Apply(0);
}

void UndoActionDeleteLine::Apply(int iUndo)
{
    if (!m_pxWorld) return;
    if (iUndo) {
        m_xHeld.Restore(*m_pxWorld);
    } else {
        if (VZ_Line* pxLine = AsLine(FindEntity())) m_xHeld.Take(*m_pxWorld, pxLine);
    }
}

void UndoActionRotateLine::Apply(int iUndo)
{
    VZ_Hybrid* pxLine = AsSpline(FindEntity());
    if (!pxLine) return;
    pxLine->RotateAboutCentroid(iUndo ? m_fAngle : -m_fAngle);
    pxLine->Rebuild(0);
    pxLine->NotifyDependents(LINE_NOTIFY_TRANSFORMED, pxLine, nullptr);
}

void UndoActionScaleLine::Apply(int iUndo)
{
    VZ_Hybrid* pxLine = AsSpline(FindEntity());
    // Zero has no inverse for undo to apply. A factor of 2 is undone with 0.5.
    if (!pxLine || m_fFactor == 0.0f) return;
    pxLine->ScaleAboutCentroid(iUndo ? 1.0f / m_fFactor : m_fFactor);
    // Rebuilt before the notice, so dependents hear of a line already in its new shape.
    pxLine->Rebuild(0);
    pxLine->NotifyDependents(LINE_NOTIFY_SCALED, pxLine, nullptr);
}
}  // namespace VZR
