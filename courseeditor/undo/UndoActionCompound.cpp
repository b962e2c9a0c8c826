/*
 * Bundles a command's actions into one undo step and hands the finished step to the undo stack.
 */
#include "courseeditor/undo/UndoActionCompound.h"

#include "courseeditor/undo/VZ_UndoStack.h"

namespace VZR {
void UndoActionCompound::Apply(int iUndo)
{
    if (iUndo) {
        // A later part may build on an earlier one: parts recorded A, B, C are undone C, B, A.
        for (auto it = m_xParts.rbegin(); it != m_xParts.rend(); ++it) (*it)->Apply(1);
    } else {
        for (auto& pxPart : m_xParts) pxPart->Apply(0);
    }
}

void VZ_UndoRecording::Record(UndoAction* pxAction)
{
    if (pxAction) m_xActions.push_back(pxAction);
}

void VZ_UndoRecording::Finish()
{
    if (m_xActions.empty()) return;
    if (m_xActions.size() == 1) {
        PushUndoAction(m_xActions.front());
    } else {
        auto* pxCompound = new UndoActionCompound;
        for (UndoAction* pxAction : m_xActions) pxCompound->Add(pxAction);
        PushUndoAction(pxCompound);
    }
    // The pushed step holds the pointers now; clearing makes a second Finish, from the destructor,
    // do nothing.
    m_xActions.clear();
}
}  // namespace VZR
