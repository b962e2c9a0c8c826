/*
 * Measures and draws one row of a list: its text, cut to the buffer, and an optional icon before
 * it. The font chosen for the row feeds its width and height, and these feed the mouse test that
 * decides the highlight. A new icon makes the owner lay out again, because the row's width may
 * have changed.
 */
#include "ui/widgets/VZ_UI_ListBoxElement.h"

#include <cmath>

#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_ListBox.h"

namespace VZR {

VZ_UI_ListBoxElement::VZ_UI_ListBoxElement()
{
    icon.Initialise();
}

void VZ_UI_ListBoxElement::SetText(const WCHAR* newText)
{
    Platform::WideCopy(text, kTextCapacity, newText != nullptr ? newText : u"");
}

int VZ_UI_ListBoxElement::VGetFont() const
{
    if ((flags & kSmallFont) != 0) return VZ_Rendering::GetSecondDefaultFont();
    return owner != nullptr ? owner->VGetFont() : VZ_Rendering::GetDefaultFont();
}

float VZ_UI_ListBoxElement::VGetWidth() const
{
    float width = VZ_Rendering::GetTextWidth(text, VGetFont(), 1.0f, 0.0f);
    if ((flags & kHasIcon) != 0) width += iconWidth + 4.0f;
    return width;
}

float VZ_UI_ListBoxElement::VGetHeight() const
{
    return GetFontLineHeight(VGetFont());
}

void VZ_UI_ListBoxElement::SetIcon(int sprite, float width, float height)
{
    float size[2] = {0.0f, 0.0f};
    SetUISprite(sprite, icon, size);
    // A negative side follows the sprite's proportions: a 64 x 32 sprite with height 16 and width
    // -1 gets 16 * 64 / 32 = 32. A sprite size of zero skips the division.
    if (width < 0.0f && size[1] > 0.0f) width = height * size[0] / size[1];
    else if (height < 0.0f && size[0] > 0.0f) height = width * size[1] / size[0];
    iconWidth = std::trunc(width);
    iconHeight = std::trunc(height);
    icon.SetColour(0xFFFFFFFFu);
    flags |= kHasIcon;
    if (owner != nullptr) owner->Layout();
}

float VZ_UI_ListBoxElement::DrawIcon(float px, float py, int layer)
{
    if ((flags & kHasIcon) == 0) return px;
    float iy = py;
    if ((flags & kIconCentred) != 0) iy = py + GetFontLineHeight(VGetFont()) / 2.0f - iconHeight / 2.0f;
    icon.SetRect(px, iy, iconWidth, iconHeight);
    icon.iLayer = layer + 1;
    VZ_Rendering::AddQuad(icon, 1);
    // VGetWidth counts the same gap of 4, and the two must agree.
    return px + iconWidth + 4.0f;
}

bool VZ_UI_ListBoxElement::IsUnderMouse(float px, float py, int hot) const
{
    // Only the text and icon count, so the empty space to their right does not light the row.
    return hot != 0 && owner != nullptr && owner->VHitTest() != 0 &&
           UI_IsMouseInRect(px, py, VGetWidth(), VGetHeight());
}

void VZ_UI_ListBoxElement::VDraw(float px, float py, int layer, int hot)
{
    // A nonzero result means the skin hooks drew the row, so nothing more is drawn.
    if (GetUISkinHooks().VDrawUIListBoxElement(*this, px, py, hot, layer) != 0) return;
    const int font = VGetFont();
    const float tx = DrawIcon(px, py, layer);
    const bool highlighted = IsSelected() || IsUnderMouse(px, py, hot);
    const DWORD colour = highlighted ? 0xC0FFFFFFu : 0xC0D0DCF0u;
    const DWORD textFlags = highlighted ? 4u : 0u;
    VZ_Rendering::DrawText(nullptr, tx, py, colour, textFlags, text, layer + 1, 0, font, VZ_Rendering::GetTextScaleX(),
                           VZ_Rendering::GetTextScaleY());
}

}  // namespace VZR
