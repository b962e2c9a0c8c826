/*
 * Moves actions between the undo and redo lists of a history and picks that history by the current
 * editor mode. A push empties the redo list of the picked history alone, while a step carries the
 * front action to the other list and then applies it. The applying flag, raised around each step,
 * turns pushes and steps made by the running action into deletions and no-ops.
 */
#include "courseeditor/undo/VZ_UndoStack.h"

#include <cassert>

namespace VZR {
void VZ_UndoHistory::Push(UndoAction* pxAction)
{
    ClearList(REDO_LIST);
    std::deque<UndoAction*>& xUndo = m_axLists[UNDO_LIST];
    xUndo.push_front(pxAction);
    // With 16 actions held, the next push makes 17, and the one at the back, the oldest, is
    // deleted.
    if (xUndo.size() > kMaxUndo) {
        UndoAction* pxOldest = xUndo.back();
        xUndo.pop_back();
        DeleteAndNull(pxOldest);
    }
}

void VZ_UndoHistory::Step(int iRedo)
{
    std::deque<UndoAction*>& xSource = m_axLists[iRedo ? REDO_LIST : UNDO_LIST];
    std::deque<UndoAction*>& xTarget = m_axLists[iRedo ? UNDO_LIST : REDO_LIST];
    if (xSource.empty()) return;
    UndoAction* pxAction = xSource.front();
    xSource.pop_front();
    // The action changes lists before it runs, so code that looks at the lists meanwhile finds it
    // already on the other side.
    xTarget.push_front(pxAction);
    if (iRedo) pxAction->Redo();
    else pxAction->Undo();
}

void VZ_UndoHistory::ClearList(int iList)
{
    std::deque<UndoAction*>& xList = m_axLists[iList & 1];
    // Taken out first: an action's destructor may delete entities whose listeners look here.
    std::deque<UndoAction*> xDoomed;
    xDoomed.swap(xList);
    for (UndoAction*& pxAction : xDoomed) DeleteAndNull(pxAction);
}

void VZ_UndoHistory::Clear()
{
    ClearList(UNDO_LIST);
    ClearList(REDO_LIST);
}

int VZ_UndoStack::GetHistoryIndex() const
{
    switch (GetEditorMode()) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void VZ_UndoStack::Push(UndoAction* pxAction)
{
    assert(pxAction);
    if (m_bApplying) {
        delete pxAction;
        return;
    }
    m_axHistories[GetHistoryIndex()].Push(pxAction);
    if (m_piChanged) *m_piChanged = 1;
}

void VZ_UndoStack::Step(int iRedo)
{
    if (m_bApplying) return;
    m_bApplying = true;
    m_axHistories[GetHistoryIndex()].Step(iRedo);
    m_bApplying = false;
}

void VZ_UndoStack::ClearAll()
{
    for (VZ_UndoHistory& xHistory : m_axHistories) xHistory.Clear();
}

void PushUndoAction(UndoAction* pxAction)
{
    if (VZ_UndoStack* pxStack = VZ_UndoStack::Get()) pxStack->Push(pxAction);
    else delete pxAction;
}
}  // namespace VZR
