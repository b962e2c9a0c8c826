// VZ_UndoStack: the editor's three undo histories, one per editor mode (Surface 0, Height 1,
// Sky 2), so that Undo in one mode never takes back a change made in another. Each history keeps
// an undo list and a redo list, newest first, and at most 16 actions in its undo list.
//
// Producers push an action after they made the change; the stack owns it from then on and may
// delete it at any later push or at ClearAll. Push goes to the history of the mode current at
// the call (read through the mode source, the editor state's mode word). While an action is
// being applied nothing is pushed: a push then (the height layer reporting a spline the action
// moved, for instance) is deleted at once, since recording it would empty the redo list under
// the running action.
//
// One instance, owned by the application (TGlobal). Main thread only.
#pragma once

#include <deque>

#include "courseeditor/undo/UndoAction.h"
#include "foundation/TGlobal.h"

namespace VZR {
class VZ_UndoHistory {
public:
    static constexpr size_t kMaxUndo = 16;
    enum List : int { UNDO_LIST = 0, REDO_LIST = 1 };

    VZ_UndoHistory() = default;
    ~VZ_UndoHistory() { Clear(); }
    VZ_UndoHistory(const VZ_UndoHistory&) = delete;
    VZ_UndoHistory& operator=(const VZ_UndoHistory&) = delete;

    void Push(UndoAction* pxAction);
    // iRedo 0 undoes the newest action, 1 redoes the newest undone one; nothing when empty.
    void Step(int iRedo);
    void Clear();
    void ClearList(int iList);
    const std::deque<UndoAction*>& GetList(int iList) const { return m_axLists[iList & 1]; }

private:
    std::deque<UndoAction*> m_axLists[2];  // newest first
};

class VZ_UndoStack : public TGlobal<VZ_UndoStack> {
public:
    VZ_UndoStack() = default;
    ~VZ_UndoStack() { ClearAll(); }

    // The editor mode word (1 Surface, 2 Height, 3 Sky) read at every push, undo and redo;
    // none reads as Surface.
    void SetModeSource(const int* piMode) { m_piMode = piMode; }
    // The editor's changed flag, set to 1 by every push (a recorded change is a change); none.
    void SetChangedFlag(int* piChanged) { m_piChanged = piChanged; }
    int GetEditorMode() const { return m_piMode ? *m_piMode : 1; }
    int GetHistoryIndex() const;

    void Push(UndoAction* pxAction);
    void Undo() { Step(0); }
    void Redo() { Step(1); }
    void ClearAll();
    bool IsApplying() const { return m_bApplying; }

    VZ_UndoHistory& GetHistory(int iIndex) { return m_axHistories[iIndex]; }

private:
    void Step(int iRedo);

    VZ_UndoHistory m_axHistories[3];
    const int* m_piMode = nullptr;
    int* m_piChanged = nullptr;
    bool m_bApplying = false;
};

// Pushes onto the program's stack; the action is deleted when there is none (tools, tests
// without an editor).
void PushUndoAction(UndoAction* pxAction);
}  // namespace VZR
