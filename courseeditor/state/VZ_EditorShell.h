// IVZ_EditorShell: what the editor's modes and tools use of the editor state that runs them:
// the borrowed context, the application's hooks, the keys that work in every mode, the menu
// bar's visibility, the camera of the current mode, the inner machine that runs one mode at a
// time and the command table its popups run. The editor state implements it; the Sky mode and
// the walk-through reach the editor only through it, so the tools need not know the editor
// state above them. Main thread only.
#pragma once

#include "course/VZ_Course2.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "courseeditor/state/VZ_EditorMenus.h"

namespace VZR {
class BaseGameStateMachine;

class IVZ_EditorShell {
public:
    virtual const VZ_EditorContext& GetContext() const = 0;
    virtual const VZ_EditorHooks& GetHooks() const = 0;
    // Ctrl+Z and Ctrl+Y (one step per press, on release); F5, F2 and F3 (on release).
    virtual void HandleUndoKeys() = 0;
    virtual void HandleFunctionKeys() = 0;
    virtual void ShowMenuBar(bool bShow) = 0;
    // The camera state of the current mode started again.
    virtual void ResetCamera() = 0;
    virtual BaseGameStateMachine& GetInnerMachine() = 0;
    // The editor's command table, for a popup a mode opens on no entity (the Sky mode's):
    // whether an item reaches a row (only those show), and the item's row run.
    virtual bool HasPopupCommand(EditorMenu eMenu, int iCommand) const = 0;
    virtual void RunPopupCommand(EditorMenu eMenu, int iCommand) = 0;

    // While editing is locked (the course's edit password) the modes ignore the mouse.
    static bool IsEditingUnlocked() { return VZ_Course2::IsEditingAllowed(); }

protected:
    ~IVZ_EditorShell() = default;
};
}  // namespace VZR
