/*
 * Draws a captioned tick box and flips the caller's int when a click on it completes. VUpdate is a
 * gate in front of VClick, which holds the hit test, the flip and the callback, so a group can
 * hold the item back without changing how a click works. The tick itself lives only in the bound
 * int, which drawing reads through IsTicked.
 */
#include "ui/widgets/VZ_UI_TickItem.h"

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

// Returns a reference so that callers can set the value as well as read it. Zero means unset.
float& TickItemHeight()
{
    static float fraction = 0.0f;
    return fraction;
}

VZ_UI_TickItem::VZ_UI_TickItem(float px, float py, float pw, float ph, const WCHAR* text, int* boundInt,
                               uint32_t tickStyle)
    : bound(boundInt), font(VZ_Rendering::GetDefaultFont())
{
    x = px;
    y = py;
    w = pw;
    // Read once, at construction: a fraction of 0.05 on a screen 768 high gives 38.4, whatever
    // height was passed.
    h = TickItemHeight() != 0.0f ? UI::ScreenHeight() * TickItemHeight() : ph;
    style = tickStyle;
    VSetText(text);
}

VZ_UI_TickItem::VZ_UI_TickItem(float px, float py, float pw, float ph, int textId, int* boundInt, uint32_t tickStyle)
    : VZ_UI_TickItem(px, py, pw, ph, GetUIString(static_cast<DWORD>(textId)), boundInt, tickStyle)
{
}

void VZ_UI_TickItem::VSetText(const WCHAR* text)
{
    Platform::WideCopy(m_szText, kTextCapacity, text != nullptr ? text : u"");
}

void VZ_UI_TickItem::VSetCallback(VZ_UI_Callback fn, void* userData, int userArgument)
{
    callback.Set(fn, userData, userArgument);
}

int VZ_UI_TickItem::VUpdate()
{
    // Only this gate looks at the grouped flag; VClick called directly still acts on a grouped
    // item.
    return IsVisible() && grouped == 0 ? VClick() : 0;
}

int VZ_UI_TickItem::VClick()
{
    // All conditions are checked before anything changes. An item without a bound int returns 0
    // and makes no callback.
    if ((style & kDisplayOnly) != 0 || VHitTest() == 0 || !IsEnabled() || !LeftButtonReleased() || bound == nullptr)
        return 0;
    *bound = *bound == 0 ? 1 : 0;
    // Runs after the flip, so the callback reads the new value.
    callback.Call(0);
    return 1;
}

void VZ_UI_TickItem::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kTickBox;
    out.text = m_szText;
}

VZ_UI_Item* VZ_UI_TickItem::VClone() const
{
    // The copy gets no bound int, so clicking it cannot change the original's value.
    return new VZ_UI_TickItem(x, y, w, h, m_szText, nullptr, style);
}

void VZ_UI_TickItem::VDraw(int active, int layer)
{
    // Comes before the visibility test so that hidden items can still be highlighted in a layout.
    if ((style & kLayoutHighlight) != 0)
        DrawUISolid(x - 0.5f, y - 0.5f, x + w - 0.5f, y + h - 0.5f, 0x40FFFFFFu, layer + 5);
    if (!IsVisible()) return;
    if (GetUISkinHooks().VDrawUITickItem(*this, active, layer) != 0) return;
    const float lineHeight = GetFontLineHeight(font);
    const float ty = y + h / 2.0f - lineHeight / 2.0f;
    const bool hot = active != 0 && VHitTest() != 0 && IsEnabled();
    const DWORD colour = TemplateColour(hot ? 4 : 6);
    // Scales the box from a 1024 by 768 base: a line height of 16 on a screen 2048 by 768 gives a
    // box 32 wide and 16 high.
    const float bw = lineHeight / 1024.0f * UI::ScreenWidth(), bh = lineHeight / 768.0f * UI::ScreenHeight();
    DrawUITickBox(x, ty, bw, bh, layer, IsTicked());
    if (hot) DrawUIPanel(x + 1.0f, ty + 1.0f, bw - 2.0f, bh - 2.0f, layer, 209);
    // The caption starts 4 pixels right of the box, level with its top.
    VZ_Rendering::DrawText(nullptr, x + bw + 4.0f, ty, colour, 0, m_szText, layer + 1, 0, font,
                           VZ_Rendering::GetTextScaleX(), VZ_Rendering::GetTextScaleY());
}

int VZ_UI_TickItem::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    return ReadCaptionedLayout(*this, stream, origin);
}

}  // namespace VZR
