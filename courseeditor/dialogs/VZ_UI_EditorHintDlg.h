// VZ_UI_EditorHintDlg: the editor's hint panel in the top-left corner (a few lines of text, the
// last usually "Press escape to cancel.") for tools that run modally while the 3D view stays
// live behind them: letting go of Escape ends the tool through its Cancel path, and every other
// frame the camera moves on and the trees sway on. Subclasses add their own input after the common part.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include <initializer_list>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_UI_EditorHintDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kEscapeText = 252;  // "Press escape to cancel."

    // The lines by text id; fHeight is the panel's height as a fraction of the screen's.
    VZ_UI_EditorHintDlg(std::initializer_list<int> xTextIds, float fHeight);

    // Escape let go: VOnEscape, the mouse reset, 1. Else the camera and the tree engine updated
    // (unless the scene waits) and VUpdateTool.
    int VUpdate() override;

protected:
    virtual void VOnEscape() { VZ_UI_DlgOkCancel::VOnCancel(); }
    virtual int VUpdateTool() { return 0; }
    // True while the tool's own menu has the input: the scene behind stands still meanwhile.
    virtual bool VSceneWaits() const { return false; }
    // The camera and the trees behind the panel move on by one frame; bLods also gives the
    // course's trees their detail for the camera's new place.
    static void UpdateSceneBehind(bool bLods = false);

private:
    bool m_bEscapeWasDown = false;
};
}  // namespace VZR
