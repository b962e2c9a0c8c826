// The hint panel of a live preview on the course: two lines at the top left ("Preview ...",
// "Press escape to cancel."), no title bar, buttons or darkened backdrop. Escape's release ends
// it (as a cancel); until then the camera flies and the preview's own frame step runs.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include "ui/core/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_UI_PreviewHintDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_PreviewHintDlg(int iFirstText);
    int VUpdate() override;

protected:
    // One frame of the preview while it runs.
    virtual void StepPreview() {}

private:
    bool m_bEscapeWasDown = false;
};
} // namespace VZR
