/*
 * Sizes a dialog from its text and draws that text line by line over the base dialog. VSetText
 * does the copying, wrapping and measuring for the constructor and for later changes alike, and
 * leaves in m_apLines the line pointers that VDraw walks. RunMessageBox takes a box on the stack
 * through push, modal run and removal, and reads its ok flag before the box is destroyed.
 */
#include "ui/requesters/VZ_UI_MessageBox.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

namespace {

constexpr int kEscape = 0x01;
constexpr float kBorder = 28.0f;                                            // 4 + 4 + 20 pixels around the text
// On a screen 768 high the three parts are 10, 50 and 20 pixels, 80 in all on top of the text
// lines.
constexpr float kExtraHeight = 0.013020833f + 0.065104164f + 0.026041666f;  // fraction of the screen height

}  // namespace

VZ_UI_MessageBox::VZ_UI_MessageBox(const WCHAR* title, const WCHAR* text, uint32_t boxFlags)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.0f, 0.0f, title, boxFlags | kAlwaysStyle), flags(boxFlags)
{
    // Called from a constructor, this runs the version of this class even if a derived class
    // overrides it.
    VSetText(text);
}

void VZ_UI_MessageBox::VSetText(const WCHAR* text)
{
    Platform::WideCopy(m_szText, kTextCapacity, text != nullptr ? text : u"");
    // Wrapping works on a second copy, so m_szText stays whole for GetText and for the width
    // measured below.
    Platform::WideCopy(m_szWrap, kTextCapacity, m_szText);
    const int font = VZ_Rendering::GetDefaultFont();
    const float maxWidth = UI::ScreenWidth() * kMaxWidth;
    m_apLines.clear();
    VZ_Rendering::WrapText(m_szWrap, m_apLines, std::trunc(maxWidth), font);
    const float textWidth = VZ_Rendering::GetTextWidth(m_szText, font, 1.0f, 0.0f);
    // On a screen 1024 wide, a text 2000 pixels long is held to 650 and gives a box of 678, while
    // a very short one gets the width of three buttons.
    const float width = std::max(std::min(maxWidth, textWidth) + kBorder, 3.0f * buttonW);
    const float height =
        GetFontLineHeight(font) * static_cast<float>(m_apLines.size()) + UI::ScreenHeight() * kExtraHeight;
    VSetSize(width, height);
}

void VZ_UI_MessageBox::VSetOkText(const WCHAR* text)
{
    if (okButton != nullptr) okButton->VSetText(text);
}

void VZ_UI_MessageBox::VSetCancelText(const WCHAR* text)
{
    if (cancelButton != nullptr) cancelButton->VSetText(text);
}

int VZ_UI_MessageBox::VHandleKeys()
{
    const VZ_Keyboard& keyboard = GetKeyboard();
    // Escape acts on its release: down at the previous poll and up at this one. Holding the key
    // therefore does not cancel yet.
    if ((flags & kCancelButton) != 0 && keyboard.WasKeyDown(kEscape) && !keyboard.IsKeyDown(kEscape)) VOnCancel();
    return 0;
}

void VZ_UI_MessageBox::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    const int font = VZ_Rendering::GetDefaultFont();
    const float lineHeight = GetFontLineHeight(font);
    float lineY = y + lineHeight;
    for (const WCHAR* line : m_apLines) {
        // One layer above the dialog, so that the text is not hidden behind it.
        VZ_Rendering::DrawText(nullptr, x + w / 2.0f, lineY, TemplateColour(4), VZ_TextRecord::kCentred, line,
                               layer + 1, 0xFFFFFFFFu, font, 1.0f, 1.0f);
        lineY += lineHeight;
    }
}

int RunMessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags)
{
    VZ_UI_MessageBox box(title, text, flags);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&box);
    manager.RunModal(&box);
    // A loop that ended another way (no host frames) must not leave a dead dialog behind.
    manager.Remove(&box);
    return box.ok;
}

}  // namespace VZR
