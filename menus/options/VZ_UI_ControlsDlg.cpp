/*
 * Shows twenty actions with their keys, and runs a small modal dialog to capture a new key or
 * mouse button for one of them. The page works on its own copy of the bindings: a captured code
 * goes through Assign, which keeps each code on one row, and Reset overwrites all rows. VOnOk
 * first asks VCanAccept, and only then copies the rows and the sensitivity into the game options.
 * A binding of 0 means unbound throughout.
 */
#include "menus/options/VZ_UI_ControlsDlg.h"

#include <algorithm>

#include "foundation/IVZ_GameOptionsTarget.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "menus/options/VZ_OptionsLayout.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

namespace {

// The rows of the page: action name, rebindable.
constexpr int kRowTexts[VZ_UI_ControlsDlg::kRowCount][2] = {
    {5, 0},       {1001139, 0}, {1001172, 0}, {1001154, 0}, {1001142, 1}, {1001173, 1}, {1001208, 1},
    {1001209, 1}, {1001196, 1}, {1001197, 1}, {1001192, 1}, {1001193, 1}, {1001174, 1}, {1001175, 1},
    {1000569, 1}, {1001176, 1}, {1001177, 1}, {1001178, 1}, {1001292, 1}, {1001314, 1},
};

constexpr float kRowPitch = 0.03625f;
constexpr float kFirstRow = 0.04f;
constexpr int kResetText = 91;
constexpr int kControlsErrorTitle = 358;
constexpr uint32_t kMessageFlags = 16;

}  // namespace

// --- The capture dialog --------------------------------------------------------------------

VZ_UI_GetKeyDlg::VZ_UI_GetKeyDlg(const WCHAR* actionName)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.3f * UI::ScreenWidth(), 0.2f * UI::ScreenHeight(), GetUIString(kTitleText), 39)
{
    // A click inside the dialog that no button takes is captured.
    swallowClicks = 0;
    OptionsLayout at(*this);
    at.Text(GetUIString(kPromptText), 0.0f, 0.04f, 0.3f, 0.02474f, UIColour(0, 0xFF), VZ_UI_StaticText::kCentreX, 0);
    at.Text(actionName, 0.0f, 0.08f, 0.3f, 0.024804f, UIColour(1, 0xFF), VZ_UI_StaticText::kCentreX, 2);
}

// Stores the code before closing through the base class's OK, so that OnRebind finds both ok and
// the code set. Returning 1 tells the caller the input was used.
int VZ_UI_GetKeyDlg::Capture(INT binding)
{
    m_iCaptured = binding;
    VZ_UI_DlgOkCancel::VOnOk();
    return 1;
}

int VZ_UI_GetKeyDlg::VUpdate()
{
    // The base dialog goes first, so a click that one of its buttons takes is not also captured as
    // a mouse binding.
    if (VZ_UI_Dialog::VUpdate() != 0) return 1;
    if (MouseHeld()) return 0;
    const VZ_Mouse& mouse = GetMouse();
    // Mouse codes carry the button number, 1 to 3, above a low part of 0x00FF. They are all above
    // 254, so they can never equal a key code.
    if (mouse.WasLeftButtonReleased()) return Capture(0x000100FF);
    if (mouse.WasRightButtonReleased()) return Capture(0x000200FF);
    if (mouse.WasMiddleButtonReleased()) return Capture(0x000300FF);
    return 0;
}

int VZ_UI_GetKeyDlg::VHandleKeys()
{
    int code = 0;
    // Code 0 is left out because it stands for unbound. A reserved key is ignored below in the
    // same way, and the dialog goes on waiting.
    if (!GetKeyboard().GetFirstKeyDown(&code) || code < 1 || code > 254) return 0;
    if (std::find(m_aiReserved.begin(), m_aiReserved.end(), code) != m_aiReserved.end()) return 0;
    return Capture(code);
}

// --- The page --------------------------------------------------------------------------------

VZ_UI_ControlsDlg::VZ_UI_ControlsDlg(IVZ_GameOptionsTarget* target)
    : VZ_UI_OptionsPage(0.0f, 0.0f, 0.5f * UI::ScreenWidth(), 0.75f * UI::ScreenHeight(), GetUIString(kTitleText), 63),
      m_pxTarget(target)
{
    const VZ_GameOptions& options = GetGameOptions();
    // A stored value outside the slider's range of 0.5 to 6 is pulled to the nearest end, so 8
    // shows as 6, and OK then stores 6.
    m_xSensitivity.value = std::clamp(options.m_fMouseSensitivity, m_xSensitivity.minimum, m_xSensitivity.maximum);
    OptionsLayout at(*this);
    const float labelWidth = 0.25f * UI::ScreenWidth();
    float y = kFirstRow;
    for (int i = 0; i < kRowCount; ++i, y += kRowPitch) {
        Row& row = m_axRows[i];
        row = {kRowTexts[i][0], kRowTexts[i][1], options.m_xKeyBindings.m_aiKeys[i], nullptr};
        // The name padded with dots out to the key column.
        WCHAR label[1024];
        Platform::WideCopy(label, 1024, GetUIString(static_cast<DWORD>(row.textId)));
        size_t length = Platform::WideLength(label);
        // Each pass writes two characters and a terminator, so length + 3 must stay below 1024.
        // The last pass allowed starts at 1020 and ends the string at index 1022.
        while (VZ_Rendering::GetTextWidth(label, 2, 1.0f, 0.0f) < labelWidth && length + 3 < 1024) {
            label[length++] = u' ';
            label[length++] = u'.';
            label[length] = 0;
        }
        at.Text(label, 0.02f, y, 0.25f, kRowPitch, UIColour(0, 0xFF), 0, 2);
        WCHAR name[1024];
        GetKeyName(row.binding, name, 1024);
        // The row index travels with the button and comes back to CallRebind as its argument.
        // Fixed rows get plain text and keep a null button, which ShowBinding checks for.
        if (row.rebindable != 0) row.button = at.Button(name, &CallRebind, this, i, 0.275f, y, 0.15f, 0.03125f);
        else at.Text(name, 0.275f, y, 0.15f, 0.03125f, 0xFF000000u, VZ_UI_StaticText::kCentreX, 0);
    }
    // Reset sits a little below the last row, inside the page the options dialog gives it.
    y += 0.04f - kRowPitch;
    // The loop leaves y at 0.765, one pitch past the last row at 0.72875. The correction makes it
    // 0.76875, which is 0.04 below that row.
    at.Button(GetUIString(kResetText), &CallReset, this, 0, 0.1875f, y, 0.125f, 0.03125f);

    at.Heading(1001282, 0.45f, 0.04f, 0.1875f);
    at.Text(GetUIString(1001283), 0.45f, 0.07f, 0.1875f, 0.02474f, OptionsLayout::kTextColour, 0, 0);
    at.Slider(&m_xSensitivity, 0.45f, 0.11f, 0.35f, 0.022135f, OptionsLayout::kTwoDecimals);
}

int VZ_UI_ControlsDlg::CallRebind(int, void* data, int argument)
{
    // The button callback is a static function, so the page comes back through the data pointer
    // given when the button was made.
    static_cast<VZ_UI_ControlsDlg*>(data)->OnRebind(argument);
    return 0;
}

int VZ_UI_ControlsDlg::CallReset(int, void* data, int)
{
    static_cast<VZ_UI_ControlsDlg*>(data)->OnReset();
    return 0;
}

void VZ_UI_ControlsDlg::ShowBinding(int row)
{
    if (m_axRows[row].button == nullptr) return;
    WCHAR name[1024];
    GetKeyName(m_axRows[row].binding, name, 1024);
    m_axRows[row].button->VSetText(name);
}

void VZ_UI_ControlsDlg::Assign(int row, INT binding)
{
    // The old holder is cleared before the new binding is set. In the other order the row would
    // lose the key it had just been given. Choosing the key a row already has clears it and puts
    // it back.
    for (int i = 0; i < kRowCount; ++i)
        if (m_axRows[i].binding == binding) {
            m_axRows[i].binding = 0;
            ShowBinding(i);
        }
    m_axRows[row].binding = binding;
    ShowBinding(row);
}

void VZ_UI_ControlsDlg::OnRebind(int row)
{
    // The click that pressed the button is not the new binding.
    GetMouse().ResetState();
    GetKeyboard().ClearState();
    if (row < 0 || row >= kRowCount) return;
    VZ_UI_GetKeyDlg dialog(GetUIString(static_cast<DWORD>(m_axRows[row].textId)));
    // With the fixed rows' keys reserved, the dialog cannot return one, so Assign never takes a
    // key from a fixed row this way.
    for (int i = 0; i < kFixedRows; ++i) dialog.Reserve(m_axRows[i].binding);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&dialog);
    manager.RunModal(&dialog);
    // The dialog lives on this function's stack, so it has to leave the manager before the
    // function returns.
    manager.Remove(&dialog);
    // Cancel leaves ok at 0, and OK without a captured key leaves the code at 0. Either way the
    // row keeps its binding.
    if (dialog.ok != 0 && dialog.GetCaptured() != 0) Assign(row, dialog.GetCaptured());
}

void VZ_UI_ControlsDlg::OnReset()
{
    VZ_KeyBindings defaults{};
    defaults.SetDefaults();
    for (int i = 0; i < kRowCount; ++i) {
        // The defaults go straight into the rows instead of through Assign, so no row is cleared
        // along the way.
        m_axRows[i].binding = defaults.m_aiKeys[i];
        ShowBinding(i);
    }
}

bool VZ_UI_ControlsDlg::VCanAccept()
{
    // The first unbound row ends the search, so the player sees one message however many rows are
    // empty.
    for (const Row& row : m_axRows)
        if (row.binding == 0) {
            RunMessageBox(GetUIString(kControlsErrorTitle), GetUIString(kUnboundText), kMessageFlags);
            return false;
        }
    return true;
}

int VZ_UI_ControlsDlg::VOnOk()
{
    if (!VCanAccept()) return 0;
    VZ_GameOptions& options = GetGameOptions();
    // Entries of the record beyond the page's twenty rows are set to 0, not left as they were.
    for (int i = 0; i < VZ_KeyBindings::kEntries; ++i)
        options.m_xKeyBindings.m_aiKeys[i] = i < kRowCount ? m_axRows[i].binding : 0;
    options.m_fMouseSensitivity = m_xSensitivity.value;
    if (m_pxTarget != nullptr) m_pxTarget->VSetMouseSensitivity(m_xSensitivity.value);
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
