/*
 * Turns completed clicks into flips of an int that the caller owns, and draws the button in or out
 * from that int. The button keeps no pressed state of its own: VUpdate writes the int and VDraw
 * reads it through IsPressed, so a change made by the caller shows at the next draw. The int must
 * therefore outlive the button.
 */
#include "ui/widgets/VZ_UI_StickyButton.h"

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

VZ_UI_StickyButton::VZ_UI_StickyButton(float px, float py, float pw, float ph, const WCHAR* text, uint32_t buttonStyle,
                                       int* boundInt)
    : font(VZ_Rendering::GetDefaultFont()), bound(boundInt)
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = buttonStyle;
    VSetText(text);
}

VZ_UI_StickyButton::VZ_UI_StickyButton(float px, float py, float pw, float ph, int textId, uint32_t buttonStyle,
                                       int* boundInt)
    : VZ_UI_StickyButton(px, py, pw, ph, GetUIString(static_cast<DWORD>(textId)), buttonStyle, boundInt)
{
}

void VZ_UI_StickyButton::VSetText(const WCHAR* text)
{
    Platform::WideCopy(m_szText, kTextCapacity, text != nullptr ? text : u"");
}

void VZ_UI_StickyButton::VSetCallback(VZ_UI_Callback fn, void* data, int argument)
{
    callback.Set(fn, data, argument);
}

int VZ_UI_StickyButton::VUpdate()
{
    if (!IsVisible() || !IsEnabled() || VHitTest() == 0) return 0;
    if (!LeftButtonReleased()) {
        // Reached only when no left click was completed. The right click is reported but the
        // result stays 0, so it does not count as taken.
        if (rightClick != 0 && !MouseHeld() && GetMouse().WasRightButtonReleased()) callback.Call(1);
        return 0;
    }
    if (bound == nullptr) return 1;
    *bound = *bound == 0 ? 1 : 0;
    // Called after the flip, so the callback already sees the new state. Any non-zero value flips
    // to 0, not just 1.
    callback.Call(0);
    return 1;
}

void VZ_UI_StickyButton::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A non-zero result means the skin has drawn the button, and the built-in look is skipped.
    if (GetUISkinHooks().VDrawUIStickyButton(*this, active, layer) != 0) return;
    const bool pressed = IsPressed();
    // A pressed button shrinks by 2 pixels on each side: 120 by 30 at (100, 100) is drawn as 116
    // by 26 at (102, 102).
    const float inset = pressed ? 2.0f : 0.0f;
    const float rx = x + inset, ry = y + inset, rw = w - 2.0f * inset, rh = h - 2.0f * inset;
    DWORD colour = 0xFFB0C0D0u;
    if (pressed) {
        DrawUIPanel(rx + 1.0f, ry + 1.0f, rw - 2.0f, rh - 2.0f, layer, 209);
        colour = 0xFF000000u;
    }
    // Comes after the pressed case so that the hover white replaces the black caption.
    if (active != 0 && IsEnabled() && (style & kNoHover) == 0 && VHitTest() != 0) {
        DrawUIFrame(rx, ry, rw, rh, layer, 0xFFFFFFFFu);
        colour = 0xFFFFFFFFu;
    }
    const float o = bound != nullptr ? 1.0f : 0.0f;
    DrawUISolid(rx + o + 1.0f, ry + o + 1.0f, rx + rw - 1.0f, ry + rh - 1.0f, 0x32000000u, layer + 4);
    if (pressed) DrawUISunkenFrame(rx + o, ry + o, rw - o, rh - o, layer);
    else DrawUIRaisedFrame(rx + o, ry + o, rw - o, rh - o, layer);
    // Centres one line of text: half the height down, then half a line back up.
    const float top = ry + rh / 2.0f - GetFontLineHeight(font) / 2.0f + o;
    VZ_Rendering::DrawText(nullptr, rx + rw / 2.0f + o, top, colour, 1u, m_szText, layer + 1, 0, font, 1.0f, 1.0f);
}

}  // namespace VZR
