// VZ_UI_ControlsDlg: the options page that shows the key or mouse button of each game action,
// rebinds the actions the player may rebind (one key per action: taking a key from another
// action leaves that one unbound, and OK refuses while any action is unbound), resets every
// binding to its default and sets the putting mouse sensitivity. The options record takes the
// bindings only on OK.
//
// VZ_UI_GetKeyDlg: the small modal dialog that waits for one key press or one mouse-button
// release; the fixed bindings (Esc, F6, F7, F8) cannot be captured.
//
// Main thread only.
#pragma once

#include <vector>

#include "foundation/VZ_KeyBindings.h"
#include "menus/options/VZ_TabbedDlg.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {

class IVZ_GameOptionsTarget;
class VZ_UI_Button;

class VZ_UI_GetKeyDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTitleText = 1000690;   // "Assign New Key"
    static constexpr int kPromptText = 1000691;  // "Press New Key For"

    explicit VZ_UI_GetKeyDlg(const WCHAR* actionName);

    int VUpdate() override;
    int VHandleKeys() override;

    void Reserve(INT binding) { m_aiReserved.push_back(binding); }
    INT GetCaptured() const { return m_iCaptured; }

private:
    int Capture(INT binding);

    INT m_iCaptured = 0;
    std::vector<INT> m_aiReserved;
};

class VZ_UI_ControlsDlg : public VZ_UI_OptionsPage {
public:
    static constexpr int kTitleText = 1000779;    // "Controls"
    static constexpr int kUnboundText = 1001179;  // "Please assign a key to all controls."
    static constexpr int kRowCount = 20;
    static constexpr int kFixedRows = 4;

    struct Row {
        int textId;
        int rebindable;
        INT binding;
        VZ_UI_Button* button;  // a child of the page; null for a fixed row
    };

    // target: takes the sensitivity the swing uses on OK; may be null.
    explicit VZ_UI_ControlsDlg(IVZ_GameOptionsTarget* target);

    bool VCanAccept() override;
    int VOnOk() override;

    void OnRebind(int row);
    void OnReset();
    // The row takes the binding; any row that held it loses it.
    void Assign(int row, INT binding);

    const Row& GetRow(int row) const { return m_axRows[row]; }
    VZ_UI_SliderValue& GetSensitivity() { return m_xSensitivity; }

private:
    static int CallRebind(int code, void* data, int argument);
    static int CallReset(int code, void* data, int argument);
    void ShowBinding(int row);

    Row m_axRows[kRowCount];
    VZ_UI_SliderValue m_xSensitivity{0.5f, 6.0f, 1.0f, 1.0f, 10.0f};
    IVZ_GameOptionsTarget* m_pxTarget;
};

}  // namespace VZR
