/*
 * Implements a push button that turns a mouse press and release into a callback. VUpdate keeps the
 * pressed flag between updates and calls Fire; VDraw reads the same flag to shift the button by a
 * pixel, and shrinks a caption that is too wide. The caption is kept in the button's own buffer,
 * and both the constructors and VSetText fill it, with null giving an empty caption.
 */
#include "ui/widgets/VZ_UI_Button.h"

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

VZ_UI_Button::VZ_UI_Button(float px, float py, float pw, float ph, const WCHAR* text, VZ_UI_Callback fn,
                           uint32_t buttonStyle, void* userData, int userArgument)
    : font(VZ_Rendering::GetDefaultFont())
{
    callback.Set(fn, userData, userArgument);
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = buttonStyle;
    VSetText(text);
}

VZ_UI_Button::VZ_UI_Button(float px, float py, float pw, float ph, int textId, VZ_UI_Callback fn, uint32_t buttonStyle,
                           void* userData, int userArgument)
    : VZ_UI_Button(px, py, pw, ph, GetUIString(static_cast<DWORD>(textId)), fn, buttonStyle, userData, userArgument)
{
}

void VZ_UI_Button::VSetText(const WCHAR* text)
{
    Platform::WideCopy(m_szText, kTextCapacity, text != nullptr ? text : u"");
}

void VZ_UI_Button::VSetCallback(VZ_UI_Callback fn, void* userData, int userArgument)
{
    callback.Set(fn, userData, userArgument);
}

void VZ_UI_Button::Fire()
{
    callback.Call(0);
}

// Affects drawing only: a left-aligned button never lights up, yet it can still be pressed.
bool VZ_UI_Button::IsHot(int active) const
{
    return active != 0 && IsEnabled() && (style & kLeftAligned) == 0 && VHitTest() != 0;
}

int VZ_UI_Button::VUpdate()
{
    // kReactsInvisible lets a hidden button take clicks, but a disabled one never does.
    if ((!IsVisible() && (style & kReactsInvisible) == 0) || !IsEnabled()) return 0;
    if (pressed != 0) {
        const bool released = !LeftButtonDown();
        if ((state & kRepeat) != 0) {
            // A repeating button fires on each update after the press, including the one that sees
            // the release. Pressed in update 1 and released by update 4, it fires in updates 2, 3
            // and 4.
            Fire();
            if (released) pressed = 0;
            return 1;
        }
        if (released) {
            // Cleared before the callback, so a callback that runs further updates, such as a
            // modal loop, does not fire this button again.
            pressed = 0;
            Fire();
        }
        return 1;
    }
    // Only the press is hit-tested; once pressed, the button waits for the release wherever the
    // pointer goes.
    if (VHitTest() != 0 && LeftButtonPressed()) {
        pressed = 1;
        return 1;
    }
    return 0;
}

void VZ_UI_Button::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kButton;
    out.text = m_szText;
}

VZ_UI_Item* VZ_UI_Button::VClone() const
{
    // The copy has no callback; whoever clones the button sets one with VSetCallback.
    return new VZ_UI_Button(x, y, w, h, m_szText, nullptr, style, nullptr, 0);
}

void VZ_UI_Button::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A skin hook that returns non-zero has drawn the button itself, so the standard look is
    // skipped.
    if (GetUISkinHooks().VDrawUIButton(*this, active, layer) != 0) return;
    DWORD colour = SkinColour(0);
    if (!IsEnabled()) {
        colour = 0xFF505C60u;
    } else if (IsHot(active)) {
        colour = 0xFFFFFFFFu;
        DrawUIPanel(x, y, w, h, layer, 209);
    }
    const float t = pressed != 0 ? 1.0f : 0.0f;
    DrawUISolid(x + t + 1.0f, y + t + 1.0f, x + w - 2.0f, y + h - 2.0f, 0x64000000u, layer + 4);
    DrawUIFrame(x + t, y + t, w - t, h - t, layer, 0xF0FFFFFFu);
    const int captionFont = (style & kSmallFont) != 0 ? VZ_Rendering::GetSecondDefaultFont() : font;
    float ax = x + w / 2.0f;
    DWORD flags = VZ_TextRecord::kCentred;
    if ((style & kLeftAligned) != 0) {
        ax = x + 2.0f;
        flags = 0;
    } else if ((style & kRightAligned) != 0) {
        ax = x + w - 2.0f;
        flags = VZ_TextRecord::kRightAligned;
    }
    const float top = t + y + h / 2.0f - GetFontLineHeight(captionFont) / 2.0f;
    // Leaves 8 pixels free, or 12 while pressed: a button 100 wide has room for 92, so a caption
    // 184 wide is drawn at scale 0.5.
    const float room = w - (t + 2.0f) * 4.0f;
    const float width = VZ_Rendering::GetTextWidth(m_szText, captionFont, 1.0f, 0.0f);
    // The second test keeps an empty caption from dividing by zero when the button is so narrow
    // that room is negative.
    const float scale = width > room && width > 0.0f ? room / width : 1.0f;
    VZ_Rendering::DrawText(nullptr, t + ax, top, colour, flags, m_szText, layer + 1, 0xFFFFFFFFu, captionFont, scale,
                           scale);
}

int VZ_UI_Button::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    return ReadCaptionedLayout(*this, stream, origin);
}

}  // namespace VZR
