/*
 * Draws the widgets in the game's look: a hook reads the widget's fields, picks colours from its
 * hover, pressed and enabled state, and passes rectangles and layers to the shared skin drawing
 * functions or to VZ_Rendering. Containers pass the drawing on: a menu draws its rows, a row its
 * visible submenu, a dialog its children. ApplyGameLayout is separate from the drawing and writes
 * the shared skin, colour and metric values. Little else is written, apart from the clip rectangle
 * and the edit box's text colour.
 */
#include "ui/core/VZ_UI_GameSkin.h"

#include <algorithm>
#include <cmath>

#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Dialog.h"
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

namespace VZR {

namespace {

using namespace SkinColours;

constexpr DWORD kWell = 0xFFF2F3F4u;
// Shared by the bar behind a list row, the text of an unselected row under the mouse and pressed
// sticky buttons.
constexpr DWORD kSelection = 0xFF4B6797u;

} // namespace

void VZ_UI_GameSkin::ApplyGameLayout()
{
    // Heights over 768 are shares of the screen height: 26 pixels on a screen 768 high, about 36.6
    // on one 1080 high.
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
    // A popup's rows go to a fixed layer, so their depth does not depend on the layer of whatever
    // opened the menu.
    const int rowLayer = menu.IsPopup() ? VZ_UI_Menu::kPopupLayer : layer;
    for (VZ_UI_MenuItem* row : menu.rows) row->VDraw(active, rowLayer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItem(VZ_UI_MenuItem& row, int active, int layer)
{
    const bool hot = row.IsHot(active);
    // Both looks pass a width shortened by the row's height: a row of 200 by 26 passes 174.
    if (row.buttonLook != 0)
        DrawSkinCapsuleButton(layer + 7, hot, row.x, row.y, row.w - row.h, row.h, row.text, layer + 1, kWhite, kBlack,
                              kLight, 0, 0);
    else DrawSkinCaptionBox(layer, row.x, row.y, row.w - row.h, row.h, nullptr, row.text, hot, kWhite);
    // The layer is passed on unchanged; a popup submenu replaces it in VDrawUIMenu.
    if (row.submenu != nullptr && row.submenu->IsVisible()) row.submenu->VDraw(active, layer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItemToggle(VZ_UI_MenuItem_Toggle& row, int active, int layer)
{
    DrawSkinToggleRow(kWhite, row.IsHot(active), row.x, row.y, row.w - row.h, row.h, row.text, layer, row.IsTicked());
    return 1;
}

int VZ_UI_GameSkin::VDrawUIMenuItemInfo(VZ_UI_MenuItem_Info& row, int active, int layer)
{
    const WCHAR* name = row.GetInfoText();
    // Rounds the height down to an even number so that its half is whole: 27 becomes 26.
    const float h2 = 2.0f * UI::Trunc(row.h / 2.0f);
    DrawSkinCaptionBox(layer, row.x, row.y, row.w - h2, h2, nullptr, name, false, kWhite);
    const VZ_UI_SkinSprite& info = VZ_UI_Skin::Sprite(VZ_UI_Skin::kInfo);
    // The icon takes 55% of the row's height, and its width follows from the sprite's own
    // proportions, so it is not distorted.
    const float ih = 0.55f * h2, iw = ih * static_cast<float>(info.width) / static_cast<float>(info.height);
    // Centres the icon in a square of side h2 at the row's left end.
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
    // The dialog's y is the top of its content and the title bar lies above it. With y 100, h 300
    // and a bar of 29, the panel starts at 71 and is 329 high.
    DrawSkinRoundedPanelBordered(false, layer + 7, x, y - th, w, h + th, border, kLight, kBlack, kWhite);
    if (titled) {
        DrawSkinInsetPanel(kBlack, layer + 5, x, y - th, w, th, border, kDark);
        // Keeps a long title inside the bar. The clip must be cleared before the children are
        // drawn, or they would be cut to the bar too.
        VZ_Rendering::SetClipRect(x, y - th, w, th);
        const int font = small ? VZ_Rendering::GetSecondDefaultFont() : VZ_Rendering::GetDefaultFont();
        const bool centred = (dialog.style & VZ_UI_Dialog::kCentredTitle) != 0;
        // For a centred title this is the middle of the bar, otherwise the left edge of the text.
        const float tx = centred ? x + w / 2.0f : x + SkinInset() + border;
        const DWORD flags = centred ? VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred : VZ_TextRecord::kVCentred;
        VZ_Rendering::DrawText(nullptr, tx, y - th + 1.0f + th / 2.0f, kWhite, flags, dialog.GetTitle(), layer + 1,
                               kWhite, font, 1.0f, 1.0f);
        VZ_Rendering::ClearClip();
    }
    dialog.VDrawChildren(active, layer);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIButton(VZ_UI_Button& button, int active, int layer)
{
    const float sh = UI::ScreenHeight();
    // Limits the drawn height to 24..40 pixels on a screen 768 high, growing with the screen: a
    // button 60 high there is drawn 40 high from its top edge.
    const float g = std::clamp(button.h, sh * 24.0f / 768.0f, sh * 40.0f / 768.0f);
    const bool hot = button.IsHot(active);
    DWORD glow = kWhite, text = kBlack, outer = 0;
    if (button.pressed != 0) glow = text = kDark;
    // Comes after the pressed test so that a disabled button gets the dark text in either case.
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
    const bool hot = active != 0 && item.VHitTest() != 0 && item.IsEnabled();
    DrawSkinTickRow(layer - 2, hot, item.x, item.y, item.h, item.GetText(), kWhite, item.IsTicked());
    return 1;
}

int VZ_UI_GameSkin::VDrawUIScrollBar(VZ_UI_ScrollBar& bar, float arrowFactor, int active, int layer)
{
    const float i = SkinInset();
    const bool dragging = (bar.barState & VZ_UI_ScrollBar::kDragging) != 0;
    // The two functions take the !dragging flag at opposite ends of their argument lists, so the
    // calls can't be swapped by name alone.
    if (bar.IsHorizontal())
        DrawSkinHorizontalScrollBar(true, layer - 2, bar.x, bar.y, bar.w, bar.h, arrowFactor, !dragging);
    else DrawSkinVerticalScrollBar(!dragging, layer - 2, bar.x, bar.y, bar.w, bar.h, arrowFactor);
    float thumb[4];
    bar.VGetThumbRect(thumb);
    // An empty thumb leaves just the track, which is already drawn.
    if (thumb[2] <= 0.0f || thumb[3] <= 0.0f) return 1;
    // Across the bar's thickness, inset by the skin inset; along it, the thumb.
    float tx = thumb[0], ty = thumb[1], tw = thumb[2], th = thumb[3];
    if (bar.IsHorizontal()) {
        ty = UI::Round(bar.y + i);
        th = UI::Round(bar.h - 2.0f * i);
    } else {
        tx = UI::Round(bar.x + i);
        tw = UI::Round(bar.w - 2.0f * i);
    }
    // The black rectangle is the outline: the lighter one on it is inset by half the skin inset on
    // each side, so an inset of 2 leaves a black edge 1 pixel wide.
    DrawSolidRect(tx, ty, tw, th, kBlack, layer + 3);
    // Dragging keeps the thumb lit even when the mouse slips off it.
    const bool lit = bar.IsEnabled() && (dragging || UI_IsMouseInRect(thumb[0], thumb[1], thumb[2], thumb[3]));
    DrawSolidRect(tx + i / 2.0f, ty + i / 2.0f, tw - i, th - i, lit ? kWhite : kLight, layer + 2);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBox(VZ_UI_ListBox& list, int active, int layer)
{
    DrawSkinInsetPanel(kBlack, layer + 5, list.x, list.y, list.w, list.h, SkinInset() * 2.0f, kWell);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBoxRow(VZ_UI_ListBoxElement& row, VZ_UI_ListBox& list, float rowY, int active, int layer)
{
    const float i = 2.0f * SkinInset();
    // The bar reaches into the list's margins, so it is drawn under the wide clip. The narrower
    // clip set afterwards leaves out the margins and is still in force on return.
    VZ_Rendering::SetClipRect(list.x, list.y, list.w, list.h);
    DrawSolidRect(list.x + i, rowY, list.w - 2.0f * i, row.VGetHeight(), kSelection, layer + 2);
    const float mx = list.MarginX(), my = list.MarginY();
    VZ_Rendering::SetClipRect(list.x + mx / 2.0f, list.y + my, list.w - mx, list.h - 2.0f * my);
    return 1;
}

int VZ_UI_GameSkin::VDrawUIListBoxElement(VZ_UI_ListBoxElement& row, float x, float y, int hot, int layer)
{
    const int font = row.VGetFont();
    // DrawIcon returns the x at which the text starts.
    const float tx = row.DrawIcon(x, y, layer);
    // Selection is tested first, because text in the hover colour would vanish on a bar of that
    // same colour.
    const DWORD colour = row.IsSelected() ? kWhite : row.IsUnderMouse(x, y, hot) ? kSelection : kBlack;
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
    const float ty = UI::Round(slider.y + i), th = UI::Round(slider.h - 2.0f * i);
    // Same construction as the scroll bar's thumb, but a disabled slider loses the black outline
    // and gets a duller fill.
    DrawSolidRect(thumb[0], ty, thumb[2], th, enabled ? kBlack : kLight, layer + 3);
    const bool lit = enabled && (dragging || UI_IsMouseInRect(thumb[0], thumb[1], thumb[2], thumb[3]));
    DrawSolidRect(thumb[0] + i / 2.0f, ty + i / 2.0f, thumb[2] - i, th - i, !enabled ? kMid : lit ? kWhite : kLight,
                  layer + 2);
    if ((slider.style & VZ_UI_SliderBar::kShowValue) != 0) {
        WCHAR text[32];
        slider.FormatValue(text, 32);
        // Centred on the thumb, so the value travels with it.
        VZ_Rendering::DrawText(nullptr, thumb[0] + thumb[2] / 2.0f, slider.y + slider.h / 2.0f, kBlack,
                               VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, text, layer, 0,
                               VZ_Rendering::GetDefaultFont(), 1.0f, 1.0f);
    }
    return 1;
}

int VZ_UI_GameSkin::VDrawUIEditBox(VZ_UI_EditBox& box, int active, int layer)
{
    // A read-only box can hold the focus but is not drawn as focused.
    const bool focused = box.HasFocus() && (box.style & VZ_UI_EditBox::kReadOnly) == 0;
    // The panel extends 4 pixels beyond the box on the left and right and 2 above and below: a box
    // of 100 by 20 gets a panel of 108 by 24.
    DrawSkinInsetPanel(focused ? kDark : kBlack, layer + 5, box.x - 4.0f, box.y - 2.0f, box.w + 8.0f, box.h + 4.0f,
                       SkinInset() * 2.0f, box.IsEnabled() ? kWell : kLight);
    // No text is drawn here; the colour is left in the box.
    box.textColour = box.IsEnabled() ? kBlack : kDark;
    return 1;
}

int VZ_UI_GameSkin::VDrawUIStickyButton(VZ_UI_StickyButton& button, int active, int layer)
{
    const float sh = UI::ScreenHeight();
    // The same limits as in VDrawUIButton; change both together to keep the two kinds of button
    // the same height.
    const float g = std::clamp(button.h, sh * 24.0f / 768.0f, sh * 40.0f / 768.0f);
    const bool hot = active != 0 && button.IsEnabled() && (button.style & VZ_UI_StickyButton::kNoHover) == 0 &&
                     button.VHitTest() != 0;
    const bool in = button.IsPressed();
    // Pressed is tested before enabled, so a disabled button that is pressed in keeps its white
    // text.
    DrawSkinCapsuleButton(layer + 3, hot, button.x, button.y, button.w - g, g, button.GetText(), layer + 1, kWhite,
                          in                   ? kWhite
                          : button.IsEnabled() ? kBlack
                                               : kDark,
                          in ? kSelection : kMid, 0, button.font);
    return 1;
}

} // namespace VZR
