// Copy and Paste of a line with the borders that follow it.
#include "courseeditor/commands/VZ_CreateMenuCommands.h"

#include "course/VZ_BaseWorld.h"
#include "features/VZ_Border.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/undo/UndoActionCompound.h"
#include "courseeditor/undo/UndoActionsLine.h"

namespace VZR {
namespace {
// A copy of a hybrid line, or of a border attached to the previous copy; none for other kinds.
VZ_Line* CopyLine(VZ_EntityRegistry* pxRegistry, VZ_Line& xLine, VZ_Line* pxPrevious)
{
    if (xLine.GetType() == VZ_ENTITY_TYPE_HYBRID) {
        auto* pxCopy = new VZ_Hybrid(pxRegistry, static_cast<VZ_Hybrid&>(xLine));
        pxCopy->ResetPointMaterials();
        pxCopy->GetID().Generate();  // each copy is an entity of its own to the undo actions
        return pxCopy;
    }
    if (xLine.GetType() == VZ_ENTITY_TYPE_BORDER) {
        auto* pxCopy = new VZ_Border(pxRegistry, static_cast<VZ_Border&>(xLine));
        pxCopy->GetID().Generate();
        pxCopy->SetSourceLine(pxPrevious);
        pxCopy->Rebuild(0);
        return pxCopy;
    }
    return nullptr;
}
}  // namespace

void VZ_CreateSurfaceMenuCommands::ClearClipboard()
{
    m_xClipboard.clear();
}

void VZ_CreateSurfaceMenuCommands::Copy(VZ_Entity* pxEntity)
{
    if (!pxEntity || !VZ_Line::IsLineType(pxEntity->GetType())) return;
    ClearClipboard();
    VZ_Line* pxPrevious = nullptr;
    for (VZ_Line* pxLine = static_cast<VZ_Line*>(pxEntity); pxLine; pxLine = pxLine->GetBorderLine()) {
        VZ_Line* pxCopy = CopyLine(nullptr, *pxLine, pxPrevious);
        if (!pxCopy) continue;
        VZ_AABB xBox;
        pxCopy->GetPointBounds(xBox);
        pxCopy->Move(-(xBox.m_vMin + xBox.m_vMax) * 0.5f);
        m_xClipboard.emplace_back(pxCopy);
        pxPrevious = pxCopy;
    }
}

VZ_Line* VZ_CreateSurfaceMenuCommands::Paste()
{
    if (m_xClipboard.empty() || !m_pxCourse) return nullptr;
    VZ_UndoRecording xRecording;
    VZ_Line* pxFirst = nullptr;
    VZ_Line* pxPrevious = nullptr;
    for (const std::unique_ptr<VZ_Line>& pxEntry : m_xClipboard) {
        VZ_Line* pxCopy = CopyLine(CourseRegistry(), *pxEntry, pxPrevious);
        if (!pxCopy) continue;
        // Under the mouse, where the user asked for it.
        if (m_bPickValid) pxCopy->Move(VZ_Vector3(m_vPick.x, 0.0f, m_vPick.z));
        m_pxCourse->AddEntity(pxCopy);
        if (pxPrevious) m_pxCourse->MoveEntityBefore(pxCopy, pxPrevious);
        xRecording.Record(new UndoActionAddLine(m_pxCourse, pxCopy));
        if (!pxFirst) pxFirst = pxCopy;
        pxPrevious = pxCopy;
    }
    m_xState.ClearGroup();
    if (pxFirst) m_xState.AddToGroup(pxFirst, 1);
    m_xState.SetCarrying(pxFirst);
    return pxFirst;
}
}  // namespace VZR
