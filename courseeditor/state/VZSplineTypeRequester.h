// VZSplineTypeRequester: the dialog in which the user chooses what a freshly drawn stroke
// becomes (a selection, a closed or open shape, a cart path, an overlay, water, forest, grass
// objects, a camera fly-by, objects along it). A list of the kinds; OK or a double click on a
// row chooses; OK with no row chosen keeps the dialog open. Built on the caller's stack, run
// modally, read (GetResult) and destroyed. Main thread.
#pragma once

#include "ui/requesters/VZ_UI_ListBoxDlg.h"

namespace VZR {
class VZSplineTypeRequester : public VZ_UI_ListBoxDlg {
public:
    struct Row {
        int textId;
        int typeCode;
    };
    static constexpr int kRowCount = 11;
    static const Row kRows[kRowCount];

    VZSplineTypeRequester();
    int VOnOk() override;
    // The type code of the chosen row after OK; -1 before.
    int GetResult() const { return m_iResult; }

private:
    int m_iResult = -1;
};
}  // namespace VZR
