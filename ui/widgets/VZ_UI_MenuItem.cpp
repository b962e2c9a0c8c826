/*
 * Sizes and draws menu rows and turns mouse clicks on them into callbacks, in a plain, a toggle
 * and an information form. A row takes its size from the screen when it is built, and its menu may
 * then widen or move it. On each update a visible, enabled plain row either fires or passes the
 * update on to its submenu, while a toggle flips its tick and then calls back. Drawing asks the
 * skin hooks first and does its own work only when they return 0.
 */
#include "ui/widgets/VZ_UI_MenuItem.h"

#include <algorithm>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {

namespace {

constexpr float kRowWidth = 0.1171875f;  // fraction of the screen width (120/1024)

// On a 1024 x 768 screen with the initial height fraction this gives 120 x 20 pixels. The size is
// taken once, so a later change of screen size does not reach the row from here.
void SizeRow(VZ_UI_MenuItem& row)
{
    row.w = UI::ScreenWidth() * kRowWidth;
    row.h = UI::ScreenHeight() * MenuItemHeight();
}

}  // namespace

// Returned by reference so that the application can write it. SizeRow reads it while a row is
// being built, so set it before building menus; a later write does not resize existing rows here.
float& MenuItemHeight()
{
    static float fraction = 20.0f / 768.0f;
    return fraction;
}

VZ_UI_MenuItem::VZ_UI_MenuItem(const WCHAR* rowText, VZ_UI_MenuCallback fn, uint32_t rowStyle, int rowId,
                               void* userData)
    : text(rowText != nullptr ? rowText : u""), callback(fn), data(userData), id(rowId)
{
    style = rowStyle;
    SizeRow(*this);
}

VZ_UI_MenuItem::VZ_UI_MenuItem(int textId, VZ_UI_MenuCallback fn, uint32_t rowStyle, int rowId, void* userData)
    : VZ_UI_MenuItem(GetUIString(static_cast<DWORD>(textId)), fn, rowStyle, rowId, userData)
{
}

// The row starts without a callback, and VUpdate cannot fire it until one is set.
VZ_UI_MenuItem::VZ_UI_MenuItem(const VZ_UI_MenuRowDescription& row)
    : VZ_UI_MenuItem(row.text != nullptr ? row.text : GetUIString(static_cast<DWORD>(row.textId)), nullptr, row.style,
                     row.id, nullptr)
{
    // The 8 pixels leave 4 on each side of the text, which VDraw starts at x + 4. A text 150 wide
    // gives a row of 158; one 60 wide keeps the default 120 of a 1024 wide screen.
    w = std::max(w, VZ_Rendering::GetTextWidth(text, VZ_UI_Skin::Get().menuFont, 1.0f, 0.0f) + 8.0f);
}

VZ_UI_MenuItem::~VZ_UI_MenuItem()
{
    delete submenu;
}

// Reads the row's owner, position and size, so add the row to its menu and place it before calling
// this. Without an owner the submenu gets no parent and keeps its own starting width.
void VZ_UI_MenuItem::VAttachSubmenu(VZ_UI_Menu* menu, int flags)
{
    submenu = menu;
    if (menu == nullptr) return;
    menu->parentMenu = owner;
    if (owner != nullptr) menu->width = owner->width;
    menu->x = x;
    menu->y = y;
    menu->w = w;
    menu->h = h;
    // With neither flag the submenu goes above the row, by the row's height plus 38/768 of the
    // screen height: 20 + 38 = 58 pixels for a 20 pixel row on a 768 high screen.
    if ((flags & kAttachRight) != 0) menu->VMove(w, 0.0f);
    else if ((flags & kAttachInPlace) == 0)
        menu->VMove(0.0f, -(h + UI::ScreenHeight() * (2.0f * 14.0f / 768.0f + 10.0f / 768.0f)));
    menu->VPlaceFirstItem();
}

void VZ_UI_MenuItem::PlaceSubmenu()
{
    if (submenu == nullptr) return;
    const bool bar = submenu->parentMenu != nullptr && (submenu->parentMenu->style & VZ_UI_Menu::kBar) != 0;
    // VMove takes a distance, so the submenu's present position is subtracted from the wanted one.
    // For a row at x 100 and 120 wide, a submenu now at 50 moves by 170 to reach 220; under a bar
    // it moves by 50 to reach 100.
    submenu->VMove(x + (bar ? 0.0f : w) - submenu->x, y - submenu->y);
    submenu->VPlaceFirstItem();
}

bool VZ_UI_MenuItem::IsHot(int active) const
{
    return active != 0 && IsEnabled() && (style & kNoHover) == 0 && VHitTest() != 0;
}

bool VZ_UI_MenuItem::Fire()
{
    // Closing the parent's submenus as well folds away the submenu this row sits in, when it sits
    // in one.
    if (owner != nullptr) {
        owner->VCloseSubmenus();
        if (owner->parentMenu != nullptr) owner->parentMenu->VCloseSubmenus();
    }
    if ((style & kClosesPopup) != 0) {
        // The popup is only hidden here, because this row may belong to it and its callback, id
        // and data are still read below.
        if (VZ_UI_Menu* popup = GetUIManager().GetPopup()) popup->SetVisible(false);
    }
    callback(id, data);
    return true;
}

int VZ_UI_MenuItem::VUpdate()
{
    if (!IsVisible() || !IsEnabled()) return 0;
    // A repeating row fires on every update while the button is down over it, so its callback must
    // bear many calls for one press. Other rows fire once, when the button is let go.
    if ((state & kRepeat) != 0) {
        if (!MouseHeld() && LeftButtonDown() && callback != nullptr && VHitTest() != 0) return Fire() ? 1 : 0;
    } else if (LeftButtonReleased() && callback != nullptr && VHitTest() != 0) {
        return Fire() ? 1 : 0;
    }
    // Reached only by a visible, enabled row that did not fire, so hiding or disabling a row also
    // stops updates to its submenu.
    return submenu != nullptr ? submenu->VUpdate() : 0;
}

void VZ_UI_MenuItem::DrawRowBody(int layer) const
{
    DrawUISolid(x + 1.0f, y + 1.0f, x + w - 1.0f, y + h - 1.0f, SkinColour(3), layer + 4);
    DrawUIFrame(x, y, w, h, layer, SkinColour(4));
}

void VZ_UI_MenuItem::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A non-zero result from the hook skips everything below, the drawing of an open submenu
    // included.
    if (GetUISkinHooks().VDrawUIMenuItem(*this, active, layer) == 0) {
        DWORD colour = SkinColour(0);
        if (!IsEnabled()) {
            colour = SkinColour(2);
        } else if (IsHot(active)) {
            DrawUIPanel(x, y, w, h, layer, 209);
            colour = SkinColour(1);
        }
        DrawRowBody(layer);
        const bool centred = (style & kCentred) != 0;
        VZ_Rendering::DrawText(nullptr, centred ? x + w / 2.0f : x + 4.0f, y + h / 2.0f, colour,
                               centred ? VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred : VZ_TextRecord::kVCentred,
                               text, layer + 1, 0, VZ_UI_Skin::Get().menuFont, VZ_Rendering::GetTextScaleX(),
                               VZ_Rendering::GetTextScaleY());
        if (submenu != nullptr && submenu->IsVisible()) submenu->VDraw(active, layer);
    }
}

// --- Toggle row -----------------------------------------------------------------------------

VZ_UI_MenuItem_Toggle::VZ_UI_MenuItem_Toggle(const VZ_UI_MenuRowDescription& row) : VZ_UI_MenuItem(row)
{
    // Room for the tick box at the right end, on top of the width the base constructor chose for
    // the text.
    w += 21.0f;
}

// Copies the bit into the row's own int and points the tick there, which undoes an earlier
// BindInt. n must lie in 0 to 31. A null word leaves the tick clear and makes Toggle skip the
// word.
void VZ_UI_MenuItem_Toggle::BindBit(uint32_t* boundWord, int n)
{
    bitNumber = n;
    word = boundWord;
    target = &own;
    own = boundWord != nullptr && ((*boundWord >> n) & 1u) != 0 ? 1 : 0;
}

void VZ_UI_MenuItem_Toggle::Toggle()
{
    *target = *target == 0 ? 1 : 0;
    // Exclusive or leaves the other bits alone: with bit 3, 0x1 becomes 0x9 and then 0x1 again.
    if (word != nullptr) *word ^= 1u << bitNumber;
    // The tick and the word have changed by now, so either callback sees the new state. When both
    // are set, only toggleCallback runs.
    if (toggleCallback != nullptr) toggleCallback(*target);
    else if (callback != nullptr) callback(id, data);
}

int VZ_UI_MenuItem_Toggle::VUpdate()
{
    if (!IsVisible() || MouseHeld() || !LeftButtonReleased() || VHitTest() == 0) return 0;
    Toggle();
    return 1;
}

void VZ_UI_MenuItem_Toggle::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    if (GetUISkinHooks().VDrawUIMenuItemToggle(*this, active, layer) != 0) return;
    DWORD colour = SkinColour(0);
    if (IsHot(active)) {
        DrawUIPanel(x, y, w, h, layer, 209);
        colour = SkinColour(1);
    }
    DrawRowBody(layer);
    const bool centred = (style & kCentred) != 0;
    VZ_Rendering::DrawText(nullptr, centred ? x + w / 2.0f : x + 4.0f, y + h / 2.0f, colour,
                           centred ? VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred : VZ_TextRecord::kVCentred,
                           text, layer + 1, 0, VZ_UI_Skin::Get().menuFont, VZ_Rendering::GetTextScaleX(),
                           VZ_Rendering::GetTextScaleY());
    const float bh = h - 8.0f;
    const float sw = UI::ScreenWidth();
    const float bw = sw > 0.0f ? UI::ScreenHeight() * bh / sw + 1.0f : bh;
    DrawUITickBox(x + w - bw - 4.0f, y + 4.0f, bw, bh, layer, IsTicked());
}

// --- Information row --------------------------------------------------------------------------

VZ_UI_MenuItem_Info::VZ_UI_MenuItem_Info(float width) : VZ_UI_MenuItem(u"", nullptr, 0, 0, nullptr)
{
    // Replaces the default width from the base constructor; the default height stays.
    w = width;
}

// The result points into the row's own buffer and is overwritten by the next call. Clearing it
// first keeps an old name from showing once nothing is reported, and title-casing the copy leaves
// the reported string as it was.
const WCHAR* VZ_UI_MenuItem_Info::GetInfoText()
{
    m_szName[0] = 0;
    if (MouseHeld()) return m_szName;
    if (const WCHAR* name = GetUIPointedObjectName()) {
        Platform::WideCopy(m_szName, 1024, name);
        TitleCase(m_szName);
    }
    return m_szName;
}

void VZ_UI_MenuItem_Info::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    if (GetUISkinHooks().VDrawUIMenuItemInfo(*this, active, layer) != 0) return;
    DrawRowBody(layer);
    const WCHAR* name = GetInfoText();
    if (name[0] == 0) return;
    const int uiFont = VZ_Rendering::GetDefaultFont();
    // A name too wide for the row in the default font is drawn in the second one. That may still
    // be too wide, hence the clip rectangle, which must be cleared again or later drawing would be
    // cut to this row.
    const int font =
        VZ_Rendering::GetTextWidth(name, uiFont, 1.0f, 0.0f) > w ? VZ_Rendering::GetSecondDefaultFont() : uiFont;
    VZ_Rendering::SetClipRect(x, y, w, h);
    VZ_Rendering::DrawText(nullptr, x + w / 2.0f, y + h / 2.0f, 0xFFFFFFFFu,
                           VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred, name, layer + 1, 0, font, 1.0f, 1.0f);
    VZ_Rendering::ClearClip();
}

}  // namespace VZR
