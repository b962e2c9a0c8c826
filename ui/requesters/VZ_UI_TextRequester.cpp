/*
 * Asks for a line of text through an edit box placed on an OK / Cancel dialog. Return in the box,
 * the OK action and the optional Change All button share VOnOk, so the check cannot be bypassed by
 * one of them. VOnOk runs the check, then the base handler, then the result callback. Cancelling
 * skips the check and reports null.
 */
#include "ui/requesters/VZ_UI_TextRequester.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {

// The capacity is clamped to the size of the text member, so 0 becomes 1 and 5000 becomes 1024.
// The edit box and SetText both use the clamped value, which keeps their writes inside the buffer.
VZ_UI_TextRequester::VZ_UI_TextRequester(const WCHAR* title, Check checkFn, Result resultFn, uint32_t requesterStyle,
                                         int textCapacity, int withChangeAll)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.390625f, UI::ScreenHeight() * 0.16276042f, title, 0x3F),
      capacity(std::clamp(textCapacity, 1, kTextCapacity)), check(checkFn), result(resultFn)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float lineHeight = GetFontLineHeight(VZ_Rendering::GetDefaultFont());
    const uint32_t boxStyle = (requesterStyle & kPassword) != 0 ? 0x81u : 0x1u;
    // The box is handed the member buffer itself, which is why VOnOk can pass text on without
    // fetching it from the box first.
    editBox = new VZ_UI_EditBox(x + 0.020997f * W, y + 0.045233f * H, 0.341796875f * W, lineHeight + 2.0f, text,
                                capacity, TemplateColour(4), boxStyle, &OnReturn, this, 0);
    AddChild(editBox);
    if (withChangeAll != 0) {
        const WCHAR* caption = GetUIString(kChangeAllTextId);
        // Some room beside the caption: a button exactly as wide would shrink its caption to fit.
        const float bw = VZ_Rendering::GetTextWidth(caption, VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f) + buttonH;
        // Change All lines up with the OK button when there is one; otherwise it is one text line
        // high and sits on the dialog's bottom edge.
        const float bh = okButton != nullptr ? okButton->h : lineHeight;
        const float by = okButton != nullptr ? okButton->y : y + h - bh;
        AddChild(new VZ_UI_Button(x + (w - bw) / 2.0f, by, bw, bh, caption, &OnChangeAll, 0, this, 0));
    }
}

VZ_UI_TextRequester::VZ_UI_TextRequester(int titleId, Check checkFn, Result resultFn, uint32_t requesterStyle,
                                         int textCapacity, int withChangeAll)
    : VZ_UI_TextRequester(GetUIString(static_cast<DWORD>(titleId)), checkFn, resultFn, requesterStyle, textCapacity,
                          withChangeAll)
{
}

void VZ_UI_TextRequester::SetText(const WCHAR* value)
{
    // Null clears the text.
    Platform::WideCopy(text, capacity, value != nullptr ? value : u"");
}

int VZ_UI_TextRequester::OnReturn(int, void* data, int)
{
    static_cast<VZ_UI_TextRequester*>(data)->VOnOk();
    return 1;
}

int VZ_UI_TextRequester::OnChangeAll(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_TextRequester*>(data);
    requester->VOnOk();
    // ok tells whether VOnOk accepted the text, so a refused check leaves changeAll alone. The
    // result callback has already run by now and still sees changeAll as 0.
    if (requester->ok != 0) requester->changeAll = 1;
    return 1;
}

int VZ_UI_TextRequester::VOnOk()
{
    if (check != nullptr && check(text) == 0) return 0;
    VZ_UI_DlgOkCancel::VOnOk();
    if (result != nullptr) result(text);
    return 1;
}

void VZ_UI_TextRequester::VOnCancel()
{
    VZ_UI_DlgOkCancel::VOnCancel();
    // Null lets the callback tell a cancel from an accepted empty text, which arrives as a valid
    // pointer.
    if (result != nullptr) result(nullptr);
}

}  // namespace VZR
