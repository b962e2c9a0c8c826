/*
 * Common behaviour of the widgets: a rectangle in screen pixels, tested against the shared UI
 * cursor, and a list of owned children. AddChild hands a child over, the destructor and
 * VDeleteChildren delete it, and RemoveChild just unlinks it. For resizing, VGetResizeHandle finds
 * the edge or corner under the cursor and VResizeByHandle applies a movement to it.
 */
#include "ui/core/VZ_UI_Item.h"

#include <algorithm>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Mouse.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

VZ_UI_Item::VZ_UI_Item() = default;

VZ_UI_Item::~VZ_UI_Item()
{
    for (VZ_UI_Item* child : children) delete child;
}

void VZ_UI_Item::VMove(float dx, float dy)
{
    x += dx;
    y += dy;
}

int VZ_UI_Item::VHitTestMargin(float m) const
{
    return UI_IsMouseInRect(x - m, y - m, w + 2.0f * m, h + 2.0f * m) ? 1 : 0;
}
int VZ_UI_Item::VHitTest() const
{
    return UI_IsMouseInRect(x, y, w, h) ? 1 : 0;
}

void VZ_UI_Item::VSetFocus(int on)
{
    state = on != 0 ? state | kFocus : state & ~kFocus;
}

int VZ_UI_Item::VGetResizeHandle(int* handle) const
{
    // The bands lie 5 pixels outside the rectangle. Hit tests include the edges, so a point shared
    // by a side and a corner goes to the side, which comes first.
    const struct {
        int handle;
        float x, y, w, h;
    } bands[8] = {
        {kTop, x, y - 5.0f, w, 5.0f},
        {kBottom, x, y + h, w, 5.0f},
        {kRight, x + w, y, 5.0f, h},
        {kLeft, x - 5.0f, y, 5.0f, h},
        {kTopLeft, x - 5.0f, y - 5.0f, 5.0f, 5.0f},
        {kBottomRight, x + w, y + h, 5.0f, 5.0f},
        {kTopRight, x + w, y - 5.0f, 5.0f, 5.0f},
        {kBottomLeft, x - 5.0f, y + h, 5.0f, 5.0f},
    };
    for (const auto& band : bands) {
        if (UI_IsMouseInRect(band.x, band.y, band.w, band.h)) {
            *handle = band.handle;
            return 1;
        }
    }
    *handle = kNoHandle;
    return 0;
}

void VZ_UI_Item::VResizeByHandle(int handle, const float delta[2])
{
    const float dx = delta[0], dy = delta[1];
    switch (handle) {
    // Top and left handles move the origin and change the size by the opposite amount, so the far
    // edge stays put: y 100, h 50 and dy 10 give y 110, h 40, bottom still 150.
    case kTop:
        y += dy;
        h -= dy;
        break;
    case kTopRight:
        y += dy;
        h -= dy;
        w += dx;
        break;
    case kRight:
        w += dx;
        break;
    case kBottomRight:
        w += dx;
        h += dy;
        break;
    case kBottom:
        h += dy;
        break;
    case kBottomLeft:
        x += dx;
        w -= dx;
        h += dy;
        break;
    case kLeft:
        x += dx;
        w -= dx;
        break;
    case kTopLeft:
        x += dx;
        y += dy;
        w -= dx;
        h -= dy;
        break;
    default:
        break;
    }
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
}

void VZ_UI_Item::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    const float width = UI::ScreenWidth(), height = UI::ScreenHeight();
    // The base item has no widget kind; unless an override sets another type, this record ends a
    // run.
    out.type = VZ_UI_ItemTemplate::kEnd;
    // On a screen 1024 wide, x 356 with an origin of 100 gives 0.25.
    out.x = width > 0.0f ? (x - origin[0]) / width : 0.0f;
    out.y = height > 0.0f ? (y - origin[1]) / height : 0.0f;
    out.w = width > 0.0f ? w / width : 0.0f;
    out.h = height > 0.0f ? h / height : 0.0f;
    out.textId = 0;
    out.text = u"";
    out.style = style;
    out.colourIndex = 5;
}

void VZ_UI_Item::VDeleteChildren()
{
    std::vector<VZ_UI_Item*> old;
    // Emptied before the deletions, so a child's destructor that reaches back here finds no dying
    // siblings in the list.
    old.swap(children);
    for (VZ_UI_Item* child : old) delete child;
}

void VZ_UI_Item::AddChild(VZ_UI_Item* child)
{
    if (child != nullptr) children.push_back(child);
}

void VZ_UI_Item::RemoveChild(VZ_UI_Item* child)
{
    // Deletes nothing; the caller owns the child from here on.
    std::erase(children, child);
}

void VZ_UI_Item::SetTextById(int id)
{
    VSetText(GetUIString(static_cast<DWORD>(id)));
}

bool VZ_UI_Item::MouseHeld()
{
    return GetMouse().DoesInterfaceHoldMouse();
}
bool VZ_UI_Item::LeftButtonDown()
{
    // The held state reads as up while the interface holds the mouse; the pressed and released
    // queries below are not filtered this way.
    return !MouseHeld() && GetMouse().IsLeftButtonDown();
}
bool VZ_UI_Item::LeftButtonPressed()
{
    return GetMouse().WasLeftButtonPressed();
}
bool VZ_UI_Item::LeftButtonReleased()
{
    return GetMouse().WasLeftButtonReleased();
}

}  // namespace VZR
