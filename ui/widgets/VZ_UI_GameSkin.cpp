/*
 * Paints the game's look for the UI widgets. Each drawing method reads one widget's geometry and
 * state, draws it from the shared skin shapes, and returns 1, which tells the widget to skip its
 * plain drawing. Within a widget, text and inner faces use smaller layer offsets than the panels
 * and rims behind them. Most colours follow a few states worked out first: hot, pressed, dragged
 * or disabled. ApplyGameLayout is separate: it sets the shared sizes and colours, to which the
 * drawing then conforms.
 */
#include "ui/widgets/VZ_UI_GameSkin.h"

#include <algorithm>
#include <cmath>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_Dialog.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {

namespace {

using namespace SkinColours;

// Five white rings round a hot box, grown by 2 to 10 pixels and fading out (the capsule glow's
// alphas).
void DrawWhiteRings(float x, float y, float w, float h, int layer)
{
    // Each alpha is about a third of the one before. A ring is a filled rectangle, not an outline,
    // so callers give it a higher layer offset than the box it surrounds. For k = 1 a box of 100
    // by 20 at (10, 10) gives 104 by 24 at (8, 8).
    constexpr DWORD kAlpha[5] = {255, 85, 28, 9, 3};
    for (int k = 1; k <= 5; ++k) {
        const float d = 2.0f * static_cast<float>(k);
        DrawSolidRect(x - d, y - d, w + 2.0f * d, h + 2.0f * d, (kAlpha[k - 1] << 24) | 0x00FFFFFFu, layer);
    }
}

}  // namespace

// Writes to settings shared by the whole UI, not to this object, so the last layout applied holds
// for all widgets that read them.
void VZ_UI_GameSkin::ApplyGameLayout()
{
    // Heights are written as pixels of a screen 768 high, here 26, and stored as fractions so that
    // they can scale with the real screen. The decimal values below work the same way: 0.03125 is
    // 24 / 768.
    MenuItemHeight() = 26.0f / 768.0f;
    VZ_UI_Skin& skin = VZ_UI_Skin::Get();
    skin.inset = 0.0025f;
    SetTemplateColour(4, 0xFF000000u);
    SetTemplateColour(5, 0xFF000000u);
    SetTemplateColour(6, 0xFF808080u);
    SetUIColour(0, 0xFF000000u);
    SetUIColour(1, 0xFF000000u);
    skin.smallTitleHeight = 18.0f / 768.0f;
    skin.titleHeight = 29.0f / 768.0f;
    VZ_UI_Metrics& metrics = GetUIMetrics();
    metrics.listMarginX = 0.0078125f;
    metrics.listMarginY = 0.0104167f;
    metrics.scrollBarGap = 1.0f;
    metrics.arrowThicknessFactor = 0.5f;
    metrics.arrowScreenFactor = 0.0078125f;
    metrics.thumbInset = 0.0f;
    metrics.scrollBarThickness = 0.0286458f;
    TickItemHeight() = 0.03125f;
}

int VZ_UI_GameSkin::VDrawUIMenu(VZ_UI_Menu& menu, int active, int layer)
{
    // A popup menu ignores the caller's layer and uses its own fixed one, so its rows are stacked
    // the same wherever it is opened from.
    const int rowLayer = menu.IsPopup() ? VZ_UI_Menu::kPopupLayer : layer;
    for (VZ_UI_MenuItem* row : menu.rows) row->VDraw(active, rowLayer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItem(VZ_UI_MenuItem& row, int active, int layer)
{
    const bool hot = row.IsHot(active);
    // Both looks leave out a strip as wide as the row is high: a row of 200 by 26 gets a body 174
    // wide.
    if (row.buttonLook != 0)
        DrawSkinCapsuleButton(layer + 7, hot, row.x, row.y, row.w - row.h, row.h, row.text, layer + 1, kWhite, kBlack,
                              kLight, 0, 0);
    else DrawSkinCaptionBox(layer, row.x, row.y, row.w - row.h, row.h, nullptr, row.text, hot, kWhite);
    // An open submenu is drawn by its parent row. If it is a popup, VDrawUIMenu replaces the layer
    // passed here.
    if (row.submenu != nullptr && row.submenu->IsVisible()) row.submenu->VDraw(active, layer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItemToggle(VZ_UI_MenuItem_Toggle& row, int active, int layer)
{
    DrawSkinToggleRow(kWhite, row.IsHot(active), row.x, row.y, row.w - row.h, row.h, row.text, layer, row.IsTicked());
    if (row.submenu != nullptr && row.submenu->IsVisible()) row.submenu->VDraw(active, layer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItemInfo(VZ_UI_MenuItem_Info& row, int active, int layer)
{
    const WCHAR* name = row.GetInfoText();
    // Rounds the height down to an even number, 27 to 26, so that half of it, used to centre the
    // icon, is a whole number.
    const float h2 = 2.0f * UI::Trunc(row.h / 2.0f);
    DrawSkinCaptionBox(layer, row.x, row.y, row.w - h2, h2, nullptr, name, false, kWhite);
    const VZ_UI_SkinSprite& info = VZ_UI_Skin::Sprite(VZ_UI_Skin::kInfo);
    // The icon takes 55% of the row's height, and its width follows from the sprite's proportions,
    // so it is not stretched.
    const float ih = 0.55f * h2, iw = ih * static_cast<float>(info.width) / static_cast<float>(info.height);
    DrawUISprite(VZ_UI_Skin::kInfo, row.x + h2 / 2.0f - iw / 2.0f, row.y + h2 / 2.0f - ih / 2.0f, iw, ih, kWhite,
                 layer + 1);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIDialog(VZ_UI_Dialog& dialog, int active, int layer)
{
    const bool small = (dialog.style & VZ_UI_Dialog::kSmallTitle) != 0;
    const bool titled = (dialog.style & VZ_UI_Dialog::kTitleBar) != 0;
    const float th = dialog.GetTitleBarHeight();
    const float border = small ? SkinBorderWidth() / 2.0f : SkinBorderWidth();
    const float x = dialog.x, y = dialog.y, w = dialog.w, h = dialog.h;
    // The title bar lies above the dialog's own y. With y 200, h 300 and a bar of 29, the panel
    // runs from 171 to 500 and encloses both.
    DrawSkinRoundedPanelBordered(false, layer + 7, x, y - th, w, h + th, border, kLight, kBlack, kWhite);
    if (titled) {
        DrawSkinInsetPanel(kBlack, layer + 5, x, y - th, w, th, border, kDark);
        // Keeps a long title inside its bar.
        VZ_Rendering::SetClipRect(x, y - th, w, th);
        const int font = small ? VZ_Rendering::GetSecondDefaultFont() : VZ_Rendering::GetDefaultFont();
        const bool centred = (dialog.style & VZ_UI_Dialog::kCentredTitle) != 0;
        // The x is the middle of the bar for a centred title and the left edge of the text
        // otherwise, so it has to agree with the flags chosen next. Both cases centre the text
        // vertically.
        const float tx = centred ? x + w / 2.0f : x + SkinInset() + border;
        const DWORD flags = centred ? VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred : VZ_TextRecord::kVCentred;
        VZ_Rendering::DrawText(nullptr, tx, y - th + 1.0f + th / 2.0f, kWhite, flags, dialog.GetTitle(), layer + 1,
                               kWhite, font, 1.0f, 1.0f);
        // Cleared before the children are drawn; they would otherwise be cut to the title bar.
        VZ_Rendering::ClearClip();
    }
    dialog.VDrawChildren(active, layer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIButton(VZ_UI_Button& button, int active, int layer)
{
    const float sh = UI::ScreenHeight();
    // The drawn height is kept between 24 and 40 pixels of a 768 screen, growing with the screen.
    // There a button 18 high is drawn 24 high and one of 60 is drawn 40 high, both from the
    // button's own y.
    const float g = std::clamp(button.h, sh * 24.0f / 768.0f, sh * 40.0f / 768.0f);
    const bool hot = button.IsHot(active);
    DWORD glow = kWhite, text = kBlack, outer = 0;
    if (button.pressed != 0) glow = text = kDark;
    // Tested after pressed, so the disabled text colour wins. Only a disabled button gets an outer
    // colour; 0 stands for none.
    if (!button.IsEnabled()) {
        text = kDark;
        outer = kLight;
    }
    DrawSkinCapsuleButton(layer + 3, hot, button.x, button.y, button.w - g, g, button.GetText(), layer + 1, glow, text,
                          kMid, outer, button.font);
    return 1;
}

int VZ_UI_GameSkin::VDrawUITickItem(VZ_UI_TickItem& item, int active, int layer)
{
    // The row lights up only in an active dialog, and never while the item is disabled.
    const bool hot = active != 0 && item.VHitTest() != 0 && item.IsEnabled();
    DrawSkinTickRow(layer - 2, hot, item.x, item.y, item.h, item.GetText(), kWhite, item.IsTicked());
    return 1;
}

int VZ_UI_GameSkin::VDrawUIScrollBar(VZ_UI_ScrollBar& bar, float arrowFactor, int active, int layer)
{
    const float i = SkinInset();
    const bool dragging = (bar.barState & VZ_UI_ScrollBar::kDragging) != 0;
    // The two track functions take the not-dragging flag in different places: last for the
    // horizontal bar, first for the vertical one.
    if (bar.IsHorizontal())
        DrawSkinHorizontalScrollBar(true, layer - 2, bar.x, bar.y, bar.w, bar.h, arrowFactor, !dragging);
    else DrawSkinVerticalScrollBar(!dragging, layer - 2, bar.x, bar.y, bar.w, bar.h, arrowFactor);
    float thumb[4];
    bar.VGetThumbRect(thumb);
    // A thumb without width or height is not drawn; the track alone remains.
    if (thumb[2] <= 0.0f || thumb[3] <= 0.0f) return 1;
    // Across the bar's thickness, inset by the skin inset; along it, the thumb.
    float tx = thumb[0], ty = thumb[1], tw = thumb[2], th = thumb[3];
    // Only the coordinates across the bar are replaced. A horizontal bar at y 100, 22 high, with
    // an inset of 2 gets a thumb at 102, 18 high.
    if (bar.IsHorizontal()) {
        ty = UI::Round(bar.y + i);
        th = UI::Round(bar.h - 2.0f * i);
    } else {
        tx = UI::Round(bar.x + i);
        tw = UI::Round(bar.w - 2.0f * i);
    }
    DrawSolidRect(tx, ty, tw, th, kBlack, layer + 3);
    // Dragging keeps the thumb lit when the mouse slips off it. The mouse is tested against the
    // rectangle the bar reported, not the narrower one drawn.
    const bool lit = bar.IsEnabled() && (dragging || UI_IsMouseInRect(thumb[0], thumb[1], thumb[2], thumb[3]));
    // Half an inset smaller on each side, which leaves the black rectangle showing as a rim.
    DrawSolidRect(tx + i / 2.0f, ty + i / 2.0f, tw - i, th - i, lit ? kWhite : kLight, layer + 2);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBox(VZ_UI_ListBox& list, int active, int layer)
{
    // Only the background; row bars and row texts have methods of their own below.
    DrawSkinRoundedPanelBordered(false, layer + 4, list.x, list.y, list.w, list.h, SkinBorderWidth(), kMid, kBlack,
                                 kWhite);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBoxRow(VZ_UI_ListBoxElement& row, VZ_UI_ListBox& list, float rowY, int active, int layer)
{
    const float rh = row.VGetHeight(), c = SkinBorderWidth(), i = SkinInset();
    const float bottom = list.y + list.h;
    // Rows that reach into a rounded corner need a bar of the same shape. With the list's bottom
    // at 300 and a border of 10, a row from 285 to 305 passes 290 and takes this branch. The
    // bottom is tested first, so it wins in a list so short that a row touches both ends.
    if (rowY + rh > bottom - c) {
        // The bar reaches the list's rounded bottom corners.
        VZ_Rendering::SetClipRect(list.x, rowY, list.w, rh);
        // The shape is never less than one border high, so its corners keep their form. A row
        // starting at 295 draws the shape from 290, and the clip hides the part above the row.
        const float m = std::min(rowY, bottom - c);
        DrawSkinRoundedPanelBottom(list.x + i, m, list.w - 2.0f * i, bottom - m, c, kBlack, layer + 2);
    } else if (rowY < list.y + c) {
        VZ_Rendering::SetClipRect(list.x, rowY, list.w, rh);
        // Drawn from the top of the list so that the corners coincide; the clip shows only the
        // part within this row.
        DrawSkinRoundedPanelTop(list.x + i, list.y, list.w - 2.0f * i, rowY + rh - list.y, c, kBlack, layer + 2);
    } else {
        VZ_Rendering::SetClipRect(list.x, list.y, list.w, list.h);
        DrawSolidRect(list.x + 1.0f, rowY, list.w - 2.0f, rh, kBlack, layer + 2);
    }
    // The rows that follow are drawn inside the list's margins again.
    const float mx = list.MarginX(), my = list.MarginY();
    // Left set on purpose instead of cleared, as the next rows depend on it. The horizontal margin
    // is split between the two sides, while the vertical one applies in full at top and bottom.
    VZ_Rendering::SetClipRect(list.x + mx / 2.0f, list.y + my, list.w - mx, list.h - 2.0f * my);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBoxElement(VZ_UI_ListBoxElement& row, float x, float y, int hot, int layer)
{
    const int font = row.VGetFont();
    // Draws the icon and gives back the x at which the text begins.
    const float tx = row.DrawIcon(x, y, layer);
    // Lit across the whole width of the list, not only over the text.
    const bool under = hot != 0 && row.owner != nullptr && row.owner->VHitTest() != 0 &&
                       UI_IsMouseInRect(x, y, row.owner->w, row.VGetHeight());
    // The mouse has to be over the list as well as the row, so the part of a row that is cut off
    // at the list's edge cannot light it. A row without an owner turns white only by selection.
    const DWORD colour = row.IsSelected() || under ? kWhite : kBlack;
    VZ_Rendering::DrawText(nullptr, tx, y, colour, 0, row.GetText(), layer + 1, 0, font, VZ_Rendering::GetTextScaleX(),
                           VZ_Rendering::GetTextScaleY());
    return 1;
}

int VZ_UI_GameSkin::VDrawUISliderBar(VZ_UI_SliderBar& slider, float arrowFactor, int active, int layer)
{
    // The track is a horizontal scroll bar's, arrow buttons and their glyphs included.
    const float i = SkinInset();
    const bool dragging = (slider.sliderState & VZ_UI_SliderBar::kDragging) != 0;
    const bool enabled = slider.IsEnabled();
    DrawSkinHorizontalScrollBar(enabled, layer - 2, slider.x, slider.y, slider.w, slider.h, arrowFactor, !dragging);
    float thumb[4];
    slider.VGetThumbRect(thumb);
    // As with the scroll bar, the position along the track comes from the thumb and the thickness
    // from the slider, less an inset on each side.
    const float ty = UI::Round(slider.y + i), th = UI::Round(slider.h - 2.0f * i);
    DrawSolidRect(thumb[0], ty, thumb[2], th, enabled ? kBlack : kLight, layer + 3);
    const bool lit = enabled && (dragging || UI_IsMouseInRect(thumb[0], thumb[1], thumb[2], thumb[3]));
    // A disabled slider gets a grey rim and face, and neither the mouse nor a drag can light it.
    DrawSolidRect(thumb[0] + i / 2.0f, ty + i / 2.0f, thumb[2] - i, th - i,
                  !enabled ? kMid
                  : lit    ? kWhite
                           : kLight,
                  layer + 2);
    if ((slider.style & VZ_UI_SliderBar::kShowValue) != 0) {
        WCHAR text[32];
        slider.FormatValue(text, 32);
        // The value is centred on the thumb, so it moves along with it.
        VZ_Rendering::DrawText(nullptr, thumb[0] + thumb[2] / 2.0f, slider.y + slider.h / 2.0f, kBlack,
                               VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, text, layer, 0,
                               VZ_Rendering::GetDefaultFont(), 1.0f, 1.0f);
    }
    return 1;
}

int VZ_UI_GameSkin::VDrawUIEditBox(VZ_UI_EditBox& box, int active, int layer)
{
    const float sh = UI::ScreenHeight(), i = SkinInset();
    float y = box.y, h = box.h;
    // A box lower than 1/32 of the screen is drawn at that height around its own middle. At 768 a
    // box at y 100, 16 high, is drawn from 96, 24 high. Only the local copies change, not the
    // widget's rectangle.
    if (h < sh / 32.0f) {
        y += h / 2.0f - sh / 64.0f;
        h = sh / 32.0f;
    }
    const bool readOnly = (box.style & VZ_UI_EditBox::kReadOnly) != 0;
    // A read-only box never lights up, as a click cannot start editing in it.
    const bool hot = box.IsEnabled() && !readOnly && box.VHitTest() != 0;
    DrawBorderedRect(kBlack, layer + 3, box.x, y, box.w, h, readOnly ? kLight : kMid);
    if (hot) DrawWhiteRings(box.x, y, box.w, h, layer + 5);
    // Returns before the clip is set, so there is none to clear.
    if (box.buffer == nullptr) return 1;
    // VDraw has already updated the caret for this frame, so the text carries it only while it is
    // lit.
    std::u16string text = box.DisplayText();
    VZ_Rendering::SetClipRect(box.x, y, box.w, h);
    const float tx = box.x + 3.0f * i, ty = y + 2.0f * i, th = h - 4.0f * i;
    const int font = box.font;
    if ((box.style & VZ_UI_EditBox::kMultiLine) != 0) {
        VZ_Rendering::DrawText(nullptr, tx, ty, kBlack, 0x10u, text.c_str(), layer + 1, kBlack, font, 1.0f, 1.0f);
    } else {
        const float lineY =
            (box.style & VZ_UI_EditBox::kCentredVertically) != 0 ? ty + th / 2.0f - GetFontLineHeight(font) / 2.0f : ty;
        if ((box.style & VZ_UI_EditBox::kCentred) != 0) {
            // Centred without its caret, which then follows the text's end.
            if (box.caretOn != 0 && !text.empty()) text.pop_back();
            VZ_Vector2 end{};
            // The insets cancel out, box.x + 3i + (w - 6i) / 2 = box.x + w / 2, so the text is
            // centred on the whole box.
            VZ_Rendering::DrawText(&end, tx + (box.w - 6.0f * i) / 2.0f, lineY, kBlack, 1u, text.c_str(), layer + 1,
                                   kBlack, font, 1.0f, 1.0f);
            if (box.caretOn != 0)
                VZ_Rendering::DrawText(nullptr, end.x, lineY, kBlack, 0, u"|", layer + 1, kBlack, font, 1.0f, 1.0f);
        } else {
            VZ_Rendering::DrawText(nullptr, tx, lineY, kBlack, 0, text.c_str(), layer + 1, kBlack, font, 1.0f, 1.0f);
        }
    }
    VZ_Rendering::ClearClip();
    return 1;
}

int VZ_UI_GameSkin::VDrawUIStickyButton(VZ_UI_StickyButton& button, int active, int layer)
{
    const bool hot = active != 0 && button.IsEnabled() && (button.style & VZ_UI_StickyButton::kNoHover) == 0 &&
                     button.VHitTest() != 0;
    // Pressed swaps the scheme: a white face with black text instead of a black face with grey
    // text.
    const bool on = button.IsPressed();
    const float border = SkinBorderWidth();
    DrawSkinRoundedPanelBordered(hot, layer + 5, button.x, button.y, button.w, button.h, border, on ? kMid : kDark,
                                 on ? kWhite : kBlack, kWhite);
    const WCHAR* caption = button.GetText();
    if (caption == nullptr || caption[0] == 0) return 1;
    const float room = button.w - 2.0f * border;
    const float width = VZ_Rendering::GetTextWidth(caption, button.font, 1.0f, 0.0f);
    // A caption too wide for the space between the borders is shrunk to fit, in both directions
    // alike: 100 pixels in a room of 80 gives 0.8. A shorter one is never enlarged.
    const float scale = width > room && width > 0.0f ? room / width : 1.0f;
    VZ_Rendering::DrawText(nullptr, button.x + button.w / 2.0f, button.y + button.h / 2.0f, on ? kBlack : kMid,
                           VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, caption, layer + 1, 0, button.font,
                           scale, scale);
    return 1;
}

int VZ_UI_GameSkin::VDrawUITickItemButton(VZ_UI_TickItemButton& button, int active, int layer)
{
    const bool hot = active != 0 && button.VHitTest() != 0;
    const float i = SkinInset();
    DrawBorderedRect(hot ? kWhite : kBlack, layer + 4, button.x, button.y, button.w, button.h, kLight);
    // The rings also mark a ticked button, so they do not by themselves mean that the mouse is
    // over it.
    if (hot || button.IsTicked()) DrawWhiteRings(button.x, button.y, button.w, button.h, layer + 5);
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetTexture(button.texture);
    // Corners in the order top left, top right, bottom right, bottom left, cutting the button's
    // own part out of the texture.
    quad.SetUVs({button.u, button.v}, {button.u + button.du, button.v}, {button.u + button.du, button.v + button.dv},
                {button.u, button.v + button.dv});
    // Smaller by one inset on each side, so the bordered rectangle stays visible as a frame.
    quad.SetRect(button.x + i, button.y + i, button.w - 2.0f * i, button.h - 2.0f * i);
    // The picture has its full colour only while the bound value is exactly 1 or the mouse is over
    // it. Any other value, or no bound variable, dims it to grey.
    quad.SetColour((button.bound != nullptr && *button.bound == 1) || hot ? kWhite : 0xFF606060u);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
    return 1;
}

}  // namespace VZR
