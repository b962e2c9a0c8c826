/*
 * Builds a dialog that grows with its options: each AddChoice stores a Choice, hangs a tick item
 * bound to its selected field on the group, and fits the dialog again. Select and VOnOk work on
 * those fields alone, so the tick items need not be asked.
 */
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

VZ_UI_RadioButtonDialog::VZ_UI_RadioButtonDialog(int titleId)
    : VZ_UI_RadioButtonDialog(GetUIString(static_cast<DWORD>(titleId)))
{
}

// The size of 100 by 100 holds only until the first AddChoice works out a real one.
VZ_UI_RadioButtonDialog::VZ_UI_RadioButtonDialog(const WCHAR* title)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 100.0f, 100.0f, title, 0x3F)
{
    group = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    AddChild(group);
}

VZ_UI_RadioButtonDialog::~VZ_UI_RadioButtonDialog()
{
    // The group owns the tick items; the choices they are bound to must outlive it.
    VDeleteChildren();
    choices.clear();
}

void VZ_UI_RadioButtonDialog::AddChoice(const WCHAR* text, int key)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const int font = VZ_Rendering::GetDefaultFont();
    const float lineHeight = GetFontLineHeight(font);
    // Held by pointer because the tick item is given the address of selected, which must not move
    // when the vector grows.
    auto choice = std::make_unique<Choice>();
    Platform::WideCopy(choice->text, kTextCapacity, text != nullptr ? text : u"");
    choice->key = key;
    const float count = static_cast<float>(choices.size() + 1);
    const float tw = VZ_Rendering::GetTextWidth(choice->text, font, 1.0f, 0.0f) + 2.0f * 10.0f / 1024.0f * W;
    // A line height of 16 puts the rows 28 apart, so at 1024 by 768 the third one lies 20 + 56 =
    // 76 below y.
    choice->tickItem =
        new VZ_UI_TickItem(x + 30.0f / 1024.0f * W, y + 20.0f / 768.0f * H + lineHeight * 1.75f * (count - 1.0f), tw,
                           lineHeight, choice->text, &choice->selected, 0);
    group->AddOption(choice->tickItem, key, VZ_UI_RadioButtons::kOwned);
    choices.push_back(std::move(choice));

    float width = 50.0f / 1024.0f * W + (okButton != nullptr ? okButton->w : 0.0f) +
                  (cancelButton != nullptr ? cancelButton->w : 0.0f);
    // At 1024 wide, a text of 200 makes an item of 220 and asks for 260; two buttons of 80 ask for
    // 210, so the width is 260.
    for (const auto& each : choices) width = std::max(width, 40.0f / 1024.0f * W + each->tickItem->w);
    const float height = 50.0f / 768.0f * H + 2.0f * 20.0f / 768.0f * H + lineHeight * 1.75f * count;
    VSetSize(width, height);
    group->w = w;
    group->h = h;
}

void VZ_UI_RadioButtonDialog::Select(int key)
{
    // A key that no option has clears them all.
    for (const auto& choice : choices) choice->selected = choice->key == key ? 1 : 0;
}

int VZ_UI_RadioButtonDialog::VOnOk()
{
    for (const auto& choice : choices)
        if (choice->selected != 0) {
            result = choice->key;
            break;
        }
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
