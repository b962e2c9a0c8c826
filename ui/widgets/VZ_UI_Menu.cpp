/*
 * Builds, places and runs menus of three shapes: a bar that runs right, a stack that grows upwards
 * and a popup that grows downwards. Each added row goes at the pen (nextX, nextY), which then
 * steps on, and the bounds come from the visible rows. VUpdate offers the mouse to the open row
 * first and then to the rows here. After rows are shown or hidden, Layout must run to close the
 * gaps. Closing the manager's popup can destroy the menu, so nothing of it may be used afterwards.
 */
#include "ui/widgets/VZ_UI_Menu.h"

#include <algorithm>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {

VZ_UI_Menu::VZ_UI_Menu(float mx, float my, const WCHAR* title, uint32_t menuStyle)
{
    Setup(mx, my, title, menuStyle);
}

VZ_UI_Menu::VZ_UI_Menu(const VZ_UI_MenuDescription& description, VZ_UI_MenuCallback callback, void* data)
{
    BuildFromDescription(description, callback, data);
}

VZ_UI_Menu::~VZ_UI_Menu()
{
    for (VZ_UI_MenuItem* row : rows) delete row;
}

void VZ_UI_Menu::Setup(float mx, float my, const WCHAR* title, uint32_t menuStyle)
{
    x = mx;
    y = my;
    style = menuStyle;
    w = h = 0.0f;
    openRow = nullptr;
    parentMenu = nullptr;
    width = 0.0f;
    // Reads x, y and style, so these must be set first.
    VPlaceFirstItem();
    if (title == nullptr) return;
    Platform::WideCopy(m_szTitle, kTitleCapacity, title);
    width = VZ_Rendering::GetTextWidth(m_szTitle, VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f);
}

void VZ_UI_Menu::BuildFromDescription(const VZ_UI_MenuDescription& d, VZ_UI_MenuCallback callback, void* data)
{
    const bool popup = (d.style & kPopup) != 0;
    // A popup's place is in pixels, another menu's in fractions of the screen: 0.5 on a screen
    // 1024 wide is 512.
    const float mx = popup ? d.x : d.x * UI::ScreenWidth();
    const float my = popup ? d.y : d.y * UI::ScreenHeight();
    Setup(mx, my, d.title != nullptr ? d.title : GetUIString(static_cast<DWORD>(d.titleId)), d.style);
    const int count = d.CountRows();
    // A refused description leaves a menu that is set up but has no rows.
    if (count < 0) {
        LogMessage(u"Menu description refused: no rows or too many\n");
        return;
    }
    // Rows go to the current menu: A, submenu S, B, back, C puts A, S and C in this menu and B
    // under S. A back row returns to this menu from any depth, not one level up. The row that
    // opens a submenu gets no callback.
    VZ_UI_Menu* current = this;
    for (int i = 0; i < count; ++i) {
        // The table stays as it is: a popup's rows take their closing style in a copy.
        VZ_UI_MenuRowDescription row = d.rows[i];
        if (popup) row.style |= VZ_UI_MenuItem::kClosesPopup;
        switch (row.kind) {
        case VZ_UI_MenuRowDescription::kRow:
        case VZ_UI_MenuRowDescription::kToggle: {
            VZ_UI_MenuItem* item = row.kind == VZ_UI_MenuRowDescription::kRow ? current->VCreateItem(row)
                                                                              : current->VCreateToggleItem(row);
            current->AddItem(item);
            item->callback = callback;
            item->data = data;
            break;
        }
        case VZ_UI_MenuRowDescription::kSubmenu: {
            VZ_UI_MenuItem* item = current->VCreateItem(row);
            current->AddItem(item);
            const uint32_t subStyle = popup ? kPopup : kUpwards;
            VZ_UI_Menu* submenu = VCreateSubmenu(d.x, d.y, nullptr, subStyle);
            item->VAttachSubmenu(submenu, popup ? VZ_UI_MenuItem::kAttachRight : VZ_UI_MenuItem::kAttachInPlace);
            submenu->SetVisible(false);
            current = submenu;
            break;
        }
        case VZ_UI_MenuRowDescription::kBack:
            current = this;
            break;
        default:
            break;
        }
    }
}

VZ_UI_MenuItem* VZ_UI_Menu::VCreateItem(const VZ_UI_MenuRowDescription& row)
{
    return new VZ_UI_MenuItem(row);
}
VZ_UI_MenuItem* VZ_UI_Menu::VCreateToggleItem(const VZ_UI_MenuRowDescription& row)
{
    return new VZ_UI_MenuItem_Toggle(row);
}
VZ_UI_Menu* VZ_UI_Menu::VCreateSubmenu(float sx, float sy, const WCHAR* title, uint32_t subStyle)
{
    return new VZ_UI_Menu(sx, sy, title, subStyle);
}

void VZ_UI_Menu::VPlaceFirstItem()
{
    const float sh = UI::ScreenHeight();
    nextX = x;
    nextY = y;
    if ((style & kBar) != 0) {
        nextX += sh * 3.0f / 1024.0f;
        nextY += sh / 96.0f;
    }
    if ((style & kUpwards) != 0) nextY -= spacing * sh;
}

// Steps the pen past a placed row by its size and a gap: 8 pixels along a bar, 4 down a popup at
// 1024 x 768. A style with none of the three shapes leaves the pen where it is.
void VZ_UI_Menu::VPlaceNextItem(float rw, float rh)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    if ((style & kBar) != 0) nextX += sw / 128.0f + rw;
    else if ((style & kUpwards) != 0) nextY -= rh + spacing * sh;
    else if ((style & kPopup) != 0) nextY += rh + sh / 192.0f;
}

void VZ_UI_Menu::PlaceItem(VZ_UI_MenuItem* row)
{
    row->x = nextX;
    row->y = nextY;
    // An upward menu's pen marks the bottom of the next row. With the pen at 700, a row 20 high
    // and a spacing of 8 pixels, the row's top is 680 and the pen moves to 672.
    if ((style & kUpwards) != 0) row->y -= row->h;
    VPlaceNextItem(row->w, row->h);
}

void VZ_UI_Menu::AddItem(VZ_UI_MenuItem* row)
{
    if (row == nullptr) return;
    rows.push_back(row);
    PlaceItem(row);
    row->owner = this;
    width = std::max(width, row->w);
    // A wider newcomer widens the rows already there too. A bar is left out because its pen steps
    // by each row's own width.
    if ((style & (kBar | kOwnWidths)) == 0)
        for (VZ_UI_MenuItem* each : rows) each->VSetWidth(width);
    ComputeBounds();
}

// Depth first: a row comes before those of its submenu, and the first match wins when an id is
// repeated.
VZ_UI_MenuItem* VZ_UI_Menu::FindItem(int id) const
{
    for (VZ_UI_MenuItem* row : rows) {
        if (row->id == id) return row;
        if (row->submenu != nullptr)
            if (VZ_UI_MenuItem* found = row->submenu->FindItem(id)) return found;
    }
    return nullptr;
}

VZ_UI_MenuItem* VZ_UI_Menu::ShowItem(int id, bool show)
{
    VZ_UI_MenuItem* row = FindItem(id);
    if (row != nullptr) row->SetVisible(show);
    return row;
}

void VZ_UI_Menu::ShowAll(bool show)
{
    for (VZ_UI_MenuItem* row : rows) {
        row->SetVisible(show);
        if (row->submenu != nullptr) row->submenu->ShowAll(show);
    }
}

bool VZ_UI_Menu::HasVisibleItems() const
{
    return std::any_of(rows.begin(), rows.end(), [](const VZ_UI_MenuItem* row) { return row->IsVisible(); });
}

void VZ_UI_Menu::Layout()
{
    // Runs before placing, so that a row whose submenu has nothing to show takes no room. Rows are
    // only hidden here; one whose submenu fills again must be shown by the caller.
    for (VZ_UI_MenuItem* row : rows)
        if (row->IsVisible() && row->submenu != nullptr && !row->submenu->HasVisibleItems()) row->SetVisible(false);
    VPlaceFirstItem();
    for (VZ_UI_MenuItem* row : rows) {
        if (!row->IsVisible()) continue;
        PlaceItem(row);
        if (row->submenu == nullptr) continue;
        if ((style & (kPopup | kBar)) != 0) row->PlaceSubmenu();
        row->submenu->Layout();
    }
    ComputeBounds();
}

void VZ_UI_Menu::ComputeBounds()
{
    // With no visible row the bounds stay inside out, right less than left, which DrawBox takes as
    // nothing to draw.
    left = top = 1e30f;
    right = bottom = -1e30f;
    for (const VZ_UI_MenuItem* row : rows) {
        if (!row->IsVisible()) continue;
        left = std::min(left, row->x);
        top = std::min(top, row->y);
        right = std::max(right, row->x + row->w);
        bottom = std::max(bottom, row->y + row->h);
    }
}

void VZ_UI_Menu::KeepOnScreen(const VZ_UI_Menu* parent)
{
    if ((style & kPopup) == 0) return;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    const float mx = sw / 256.0f, my = sh / 192.0f;
    if (parent != nullptr) {
        // Too little room to the right of the parent puts the box on its left. On a screen 1024
        // wide the margin is 4: with a parent from 780 to 900 and a box of 150, only 120 is free,
        // so x becomes 780 - 150 = 630.
        const float boxWidth = right - left;
        if (boxWidth > sw - parent->right - mx) VMove(parent->left - boxWidth - x, 0.0f);
    }
    // The VMove above has refreshed right and bottom. An overhang is taken back: right at 1030
    // gives 1024 - 1034 = -10.
    float dx = right + mx >= sw ? sw - (right + mx) : 0.0f;
    float dy = bottom + my >= sh ? sh - (bottom + my) : 0.0f;
    if (x <= mx) dx = mx;
    if (y <= my) dy = my;
    VMove(dx, dy);
}

void VZ_UI_Menu::VMove(float dx, float dy)
{
    VZ_UI_Item::VMove(dx, dy);
    // The pen moves too, so that rows added later still line up.
    nextX += dx;
    nextY += dy;
    for (VZ_UI_MenuItem* row : rows) {
        row->VMove(dx, dy);
        if (row->submenu != nullptr) row->submenu->VMove(dx, dy);
    }
    ComputeBounds();
}

void VZ_UI_Menu::VCloseSubmenus()
{
    openRow = nullptr;
    for (VZ_UI_MenuItem* row : rows)
        if (row->submenu != nullptr) row->submenu->SetVisible(false);
}

bool VZ_UI_Menu::IsManagersPopup() const
{
    // A submenu can have the popup style without being the popup the manager holds, so callers
    // test for this before they close anything through the manager.
    return GetUIManager().GetPopup() == this;
}

int VZ_UI_Menu::VHandleKeys()
{
    constexpr int kEscape = 0x01;
    const VZ_Keyboard& keyboard = GetKeyboard();
    if (!IsPopup() || !IsManagersPopup() || !keyboard.WasKeyDown(kEscape) || keyboard.IsKeyDown(kEscape)) return 0;
    GetUIManager().ClosePopup(this);
    return 1;
}

int VZ_UI_Menu::VUpdate()
{
    if (!IsVisible()) return 0;
    // The open row goes first, and a nonzero result keeps the other rows from seeing the mouse
    // this frame.
    if (openRow != nullptr && openRow->VUpdate() != 0) {
        if (LeftButtonReleased()) VCloseSubmenus();
    } else {
        VZ_UI_MenuItem* hit = nullptr;
        for (VZ_UI_MenuItem* row : rows) {
            if (row->IsVisible() && row->VHitTest() != 0) {
                hit = row;
                break;
            }
        }
        if (hit == nullptr) {
            // Only a fresh press outside the rows closes anything.
            if (MouseHeld() || !LeftButtonPressed()) return 0;
            VCloseSubmenus();
            if (IsPopup() && IsManagersPopup()) GetUIManager().ClosePopup(this);
            return 0;
        }
        bool decide = true;
        // A repeating row is updated on every frame the button is down, and once more on release
        // through the common path below; other rows act on release only. MouseHeld stops both.
        if ((hit->state & kRepeat) != 0) {
            if (MouseHeld()) {
                decide = false;
            } else if (LeftButtonDown()) {
                VCloseSubmenus();
                hit->VUpdate();
                decide = false;
            } else if (!LeftButtonReleased()) {
                decide = false;
            }
        } else if (MouseHeld() || !LeftButtonReleased()) {
            decide = false;
        }
        if (decide) {
            // Clears openRow as well, so it must come before the new one is set.
            VCloseSubmenus();
            if (hit->submenu != nullptr) {
                openRow = hit;
                hit->submenu->SetVisible(true);
                hit->submenu->KeepOnScreen(this);
            }
            hit->VUpdate();
        }
    }
    // A row that closes the popup hid it: it goes now (this object with it).
    if (IsManagersPopup() && !IsVisible()) {
        GetUIManager().ClosePopup(this);
        return 1;
    }
    return 1;
}

void VZ_UI_Menu::DrawBar(int layer) const
{
    const DWORD colour = SkinColour(5);
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    const float barHeight = sh * kMenuBarHeight, inset = sh / 192.0f;
    // Four strips, each inside the one before and one layer lower.
    DrawUISolid(x, y, x + sw, y + barHeight, colour, layer + 7);
    DrawUISolid(x, y + 1.0f, x + sw, y + barHeight - 1.0f, colour, layer + 6);
    DrawUISolid(x, y + inset, x + sw, y + barHeight - inset, colour, layer + 5);
    DrawUISolid(x, y + inset + 1.0f, x + sw, y + barHeight - inset - 1.0f, colour, layer + 4);
}

void VZ_UI_Menu::DrawBox(bool popup, int layer) const
{
    if (right < left) return;
    const DWORD colour = popup ? kPopupBoxColour : kMenuBoxColour;
    DrawUISolid(left - 1.0f, top - 1.0f, right + 1.0f, bottom + 1.0f, colour, layer + 7);
    DrawUISolid(left, top, right, bottom, colour, layer + 5);
}

void VZ_UI_Menu::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    if (GetUISkinHooks().VDrawUIMenu(*this, active, layer) != 0) return;
    // The hooks got the caller's layer; a popup drawn here uses its own fixed one, for its box and
    // its rows alike.
    if (IsPopup()) layer = kPopupLayer;
    if ((style & kNoBackground) == 0) {
        if ((style & kBar) != 0) DrawBar(layer);
        else if ((style & kUpwards) != 0) DrawBox(false, layer);
        else if ((style & kPopup) != 0) DrawBox(true, layer);
    }
    for (VZ_UI_MenuItem* row : rows) row->VDraw(active, layer);
}

}  // namespace VZR
