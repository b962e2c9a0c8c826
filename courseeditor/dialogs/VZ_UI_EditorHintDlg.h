// VZ_UI_EditorHintDlg: the editor's hint panel in the top-left corner (a few lines of text, the
// last usually "Press escape to cancel.") for tools that run modally while the 3D view stays
// live behind them: letting go of Escape ends the tool through its Cancel path, and every other
// frame the camera moves on. Subclasses add their own input after the common part.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include <initializer_list>

#include "ui/core/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_UI_EditorHintDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kEscapeText = 252; // "Press escape to cancel."

    // The lines by text id; fHeight is the panel's height as a fraction of the screen's.
    VZ_UI_EditorHintDlg(std::initializer_list<int> xTextIds, float fHeight);

    // Escape let go: VOnEscape, the mouse reset, 1. Else the camera updated and VUpdateTool.
    int VUpdate() override;

protected:
    virtual void VOnEscape() { VZ_UI_DlgOkCancel::VOnCancel(); }
    virtual int VUpdateTool() { return 0; }

private:
    bool m_bEscapeWasDown = false;
};
} // namespace VZR
