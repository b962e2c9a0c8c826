/*
 * Puts a list box inside an OK / Cancel dialog and forwards row calls to it, so the rows and the
 * selection live in the list alone. VOnOk refuses while nothing is selected, and a double click
 * reported to OnList goes through VOnOk too, so it obeys the same rule. Rows must be added before
 * FitToRows, which measures them and returns at once on an empty list.
 */
#include "ui/requesters/VZ_UI_ListBoxDlg.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

VZ_UI_ListBoxDlg::VZ_UI_ListBoxDlg(int titleId) : VZ_UI_ListBoxDlg(GetUIString(static_cast<DWORD>(titleId))) {}

VZ_UI_ListBoxDlg::VZ_UI_ListBoxDlg(const WCHAR* title)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() / 2.0f, UI::ScreenHeight() / 2.0f, title, 0x3F)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    list = new VZ_UI_ListBox(x + 0.0244140625f * W, y + 0.052083332f * H, 0.431640625f * W, 0.31770834f * H, &OnList, 0,
                             this);
    AddChild(list);
}

void VZ_UI_ListBoxDlg::OnList(int code, VZ_UI_ListBoxElement*, void* data)
{
    if (code == VZ_UI_ListBox::kDoubleClicked) static_cast<VZ_UI_ListBoxDlg*>(data)->VOnOk();
}

VZ_UI_ListBoxElement* VZ_UI_ListBoxDlg::AddRow(const WCHAR* text, int userData)
{
    return list->AddRow(text, static_cast<int>(TemplateColour(9)), userData);
}

VZ_UI_ListBoxElement* VZ_UI_ListBoxDlg::GetRow(int i)
{
    return list->SelectRowAt(i);
}

VZ_UI_ListBoxElement* VZ_UI_ListBoxDlg::GetSelection() const
{
    return list->GetSelected();
}

int VZ_UI_ListBoxDlg::VOnOk()
{
    if (list->GetSelected() == nullptr) return 0;
    return VZ_UI_DlgOkCancel::VOnOk();
}

// At 1024 by 768 the dialog is 240 pixels wide or the list plus 70, whichever is larger, unless
// the title plus 20 is wider still. A list preferring 300 gives 370; a title 400 wide raises that
// to 420, and the list then gets 350, filling the dialog instead of keeping its preferred width.
void VZ_UI_ListBoxDlg::FitToRows(int n)
{
    if (list->GetRowCount() == 0) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float listW = list->PreferredWidth(), listH = list->HeightForRows(n) + 10.0f;
    float dialogW = std::max(240.0f / 1024.0f * W, 70.0f / 1024.0f * W + listW);
    const float titleW = VZ_Rendering::GetTextWidth(GetTitle(), VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f) + 20.0f;
    if (titleW >= dialogW) dialogW = titleW;
    const float dialogH = 0.18229167f * H + listH;
    VSetSize(dialogW, dialogH);
    list->SetSize(dialogW - 70.0f / 1024.0f * W, dialogH - 0.18229167f * H);
}

}  // namespace VZR
