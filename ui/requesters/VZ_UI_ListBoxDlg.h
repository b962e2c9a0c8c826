// VZ_UI_ListBoxDlg: a modal OK / Cancel dialog that picks one row of a list; a double click on
// a row chooses it. FitToRows sizes the dialog to its rows (at most 16 shown; more scroll).
// Built, pushed, run modally, read (GetSelection) and destroyed by the caller. Main thread.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;

class VZ_UI_ListBoxDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_ListBoxDlg(int titleId);
    explicit VZ_UI_ListBoxDlg(const WCHAR* title);

    int VOnOk() override;

    VZ_UI_ListBoxElement* AddRow(const WCHAR* text, int userData);
    // Row i (clamped to the last) becomes the only selection; null without rows.
    VZ_UI_ListBoxElement* GetRow(int i);
    VZ_UI_ListBoxElement* GetSelection() const;
    void FitToRows(int n);
    VZ_UI_ListBox* GetList() const { return list; }

private:
    static void OnList(int code, VZ_UI_ListBoxElement* row, void* data);

    VZ_UI_ListBox* list = nullptr;
};

}  // namespace VZR
