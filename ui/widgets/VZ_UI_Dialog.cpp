/*
 * Builds, places, draws and feeds input to a rectangle that holds child widgets. All constructors
 * go through VSetSize, which works out the position from the style bits and moves the dialog by
 * VMove, so that children keep their offsets. Drawing offers the dialog to the skin hook first and
 * falls back to the built-in frame followed by the children. Input goes to the children in list
 * order, then to dragging, and last to the test that swallows the mouse over the dialog. Title bar
 * code must remember that the bar lies above y and is not part of h.
 */
#include "ui/widgets/VZ_UI_Dialog.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

VZ_UI_Dialog::VZ_UI_Dialog(float px, float py, float pw, float ph, uint32_t dialogStyle)
{
    x = px;
    y = py;
    // VSetSize ignores sizes that are not positive, so the fields need a value first; a zero size
    // passed in then stays 0. The style must also be set before the call, because it decides the
    // placement. Called from a constructor, VSetSize runs this class's version even when a derived
    // class overrides it.
    w = h = 0.0f;
    style = dialogStyle;
    VSetSize(pw, ph);
}

VZ_UI_Dialog::VZ_UI_Dialog(float px, float py, float pw, float ph, const WCHAR* title, uint32_t dialogStyle)
    : VZ_UI_Dialog(px, py, pw, ph, dialogStyle)
{
    VSetTitle(title);
}

VZ_UI_Dialog::VZ_UI_Dialog(float px, float py, float pw, float ph, int titleId, uint32_t dialogStyle)
    : VZ_UI_Dialog(px, py, pw, ph, dialogStyle)
{
    VSetTitleById(titleId);
}

// Position is taken as it stands, in pixels, while width and height are fractions of the screen.
// The dialog gets its final place before any widget is made, since CreateTemplateItem adds the
// record offsets to the current x and y.
VZ_UI_Dialog::VZ_UI_Dialog(const VZ_UI_DialogTemplate& t)
{
    // The id is used only when the title pointer is null; an empty title string counts as a title.
    VSetTitle(t.title != nullptr ? t.title : GetUIString(static_cast<DWORD>(t.titleId)));
    style = t.style;
    x = t.x;
    y = t.y;
    w = h = 0.0f;
    VSetSize(t.w * UI::ScreenWidth(), t.h * UI::ScreenHeight());
    const int count = t.CountItems();
    // A negative count refuses the whole run, including records that are fine by themselves. The
    // dialog keeps its title, size and place and simply has no widgets.
    if (count < 0) {
        LogMessage(u"Dialog template refused: its items name a colour outside the table or are too many\n");
        return;
    }
    // A record of an unknown type gives null and adds no child, so the children after it have an
    // index one lower than their record.
    for (int i = 0; i < count; ++i) AddChild(CreateTemplateItem(t.items[i]));
}

// Turns the record's fractions into pixels from the dialog's corner. With the dialog at x = 200 on
// a screen 1024 wide, a record x of 0.1 gives 200 + 102.4 = 302.4. The new widget is not added to
// the children here; that is left to the caller, who must also expect null.
VZ_UI_Item* VZ_UI_Dialog::CreateTemplateItem(const VZ_UI_ItemTemplate& r) const
{
    const float width = UI::ScreenWidth(), height = UI::ScreenHeight();
    const float px = x + r.x * width, py = y + r.y * height, pw = r.w * width, ph = r.h * height;
    const DWORD colour = TemplateColour(r.colourIndex);
    const WCHAR* text = r.text != nullptr ? r.text : u"";
    // For static text and tick boxes, null and empty text both mean that the caption comes from
    // textId.
    const bool empty = text[0] == 0;
    switch (r.type) {
    case VZ_UI_ItemTemplate::kStaticText:
        return empty ? new VZ_UI_StaticText(px, py, pw, ph, r.textId, colour, r.style)
                     : new VZ_UI_StaticText(px, py, pw, ph, text, colour, r.style);
    case VZ_UI_ItemTemplate::kTickBox:
        return empty ? new VZ_UI_TickItem(px, py, pw, ph, r.textId, nullptr, r.style)
                     : new VZ_UI_TickItem(px, py, pw, ph, text, nullptr, r.style);
    case VZ_UI_ItemTemplate::kButton:
        return new VZ_UI_Button(px, py, pw, ph, text, nullptr, r.style, nullptr, 0);
    // The caller binds the value, buffer or rows after the dialog is built.
    case VZ_UI_ItemTemplate::kSlider:
        return new VZ_UI_SliderBar(px, py, pw, ph, nullptr, r.style);
    case VZ_UI_ItemTemplate::kEditBox:
        return new VZ_UI_EditBox(px, py, pw, ph, nullptr, 0, colour, r.style, nullptr, nullptr, 0);
    case VZ_UI_ItemTemplate::kListBox:
        return new VZ_UI_ListBox(px, py, pw, ph, nullptr, r.style, nullptr);
    default:
        return nullptr;
    }
}

void VZ_UI_Dialog::VSetTitle(const WCHAR* text)
{
    // A null title becomes an empty one, so m_szTitle can be read at any time. The capacity passed
    // is that of the whole array.
    Platform::WideCopy(m_szTitle, kTitleCapacity, text != nullptr ? text : u"");
}

void VZ_UI_Dialog::VSetTitleById(int id)
{
    VSetTitle(GetUIString(static_cast<DWORD>(id)));
}

void VZ_UI_Dialog::VMoveTo(float newX, float newY)
{
    // Goes through VMove, because setting x and y directly would leave the children behind.
    VMove(newX - x, newY - y);
}

void VZ_UI_Dialog::VMove(float dx, float dy)
{
    VZ_UI_Item::VMove(dx, dy);
    // The call is virtual, so a dialog nested as a child moves its own children too.
    for (VZ_UI_Item* child : children) child->VMove(dx, dy);
}

float VZ_UI_Dialog::GetTitleBarHeight() const
{
    if ((style & kTitleBar) == 0) return 0.0f;
    return (style & kSmallTitle) != 0 ? SmallTitleHeight() : TitleHeight();
}

// Where several bits are set, left wins over centre and centre over right; with none of them x
// stays. The vertical rule differs: without kKeepY the dialog is always placed, and centred when
// no edge bit is set, so a y given by the caller survives only with kKeepY. On a 1024 by 768
// screen the edge gaps are 1024 / 128 = 8 and 768 / 96 = 8.
void VZ_UI_Dialog::VSetSize(float width, float height)
{
    if (width > 0.0f) w = width;
    if (height > 0.0f) h = height;
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    float tx = x;
    if ((style & kLeftEdge) != 0) tx = sw / 128.0f;
    else if ((style & kCentreX) != 0) tx = (sw - w) / 2.0f;
    else if ((style & kRightEdge) != 0) tx = sw - w - sw / 128.0f;
    float ty = y;
    if ((style & kKeepY) == 0) {
        // The bar is drawn above y, so its height is added to keep it on the screen.
        if ((style & kTopEdge) != 0) ty = sh / 96.0f + GetTitleBarHeight();
        else if ((style & kBottomEdge) != 0) ty = sh - h - sh / 96.0f;
        else ty = (sh - h) / 2.0f;
    }
    VMove(tx - x, ty - y);
}

void VZ_UI_Dialog::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A hook that returns nonzero ends the drawing here, so the children are not drawn by this
    // method either.
    if (GetUISkinHooks().VDrawUIDialog(*this, active, layer) != 0) return;
    VDrawFrame(x, y, w, h, layer, (style & kTitleBar) != 0, m_szTitle, (style & kSmallTitle) != 0);
    VDrawChildren(active, layer);
}

void VZ_UI_Dialog::VDrawChildren(int active, int layer)
{
    for (VZ_UI_Item* child : children) child->VDraw(active, layer);
}

void VZ_UI_Dialog::VDrawFrame(float fx, float fy, float fw, float fh, int layer, bool hasTitle, const WCHAR* titleText,
                              bool smallTitle)
{
    // The right and bottom edges are converted as edges, and the sizes drawn are differences
    // between them, so neighbours that share an edge value meet without a gap.
    const float x0 = UI::Trunc(fx), x1 = UI::Trunc(fx + fw), y1 = UI::Trunc(fy + fh);
    float y0 = UI::Trunc(fy);
    if (hasTitle) {
        const float th = smallTitle ? SmallTitleHeight() : TitleHeight();
        // From here on y0 is the top of the bar, so the rectangles and the frame below enclose bar
        // and body together.
        y0 -= th;
        DrawUIPanel(x0, y0, x1 - x0, th - 2.0f, layer, 150);
        // Keeps a long title inside the dialog's width. The clip must be cleared after the text,
        // or it would also cut what is drawn next.
        VZ_Rendering::SetClipRect(x0, y0, fw, fh);
        const int font = smallTitle ? VZ_Rendering::GetSecondDefaultFont() : VZ_Rendering::GetDefaultFont();
        VZ_Rendering::DrawText(nullptr, x0 + 4.0f, y0 + 1.0f, 0xFFFFFFFFu, 0, titleText, layer + 1, 0xFFFFFFFFu, font,
                               1.0f, 1.0f);
        VZ_Rendering::ClearClip();
    }
    DrawUISolid(x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f, 0x64000000u, layer + 5);
    DrawUISolid(x0, y0, x1, y1, 0x96000000u, layer + 4);
    // Two rectangles that reach 4 and 3 pixels past the edge: the outermost ring is covered once
    // and the area inside it twice, which grades the border.
    DrawUISolid(x0 - 4.0f, y0 - 4.0f, x1 + 4.0f, y1 + 4.0f, 0x32000000u, layer + 7);
    DrawUISolid(x0 - 3.0f, y0 - 3.0f, x1 + 3.0f, y1 + 3.0f, 0x32000000u, layer + 7);
    DrawUIFrame(x0, y0, x1 - x0, y1 - y0, layer, 0x80FFFFFFu);
}

// Returns 1 as soon as something takes the mouse, and later children then get no update in that
// frame. Children come before the drag, so a widget lying on the title bar wins over dragging.
int VZ_UI_Dialog::VUpdate()
{
    if (!IsVisible()) return 0;
    // A copy: a child's callback may change the children (a requester removing its buttons).
    const std::vector<VZ_UI_Item*> list = children;
    for (VZ_UI_Item* child : list)
        if (child->VUpdate() != 0) return 1;
    if ((style & kDraggable) != 0 && VDragByTitle() != 0) return 1;
    return VHitTest() != 0 && swallowClicks != 0 ? 1 : 0;
}

int VZ_UI_Dialog::VHandleKeys()
{
    if (!IsVisible()) return 0;
    // Copied for the same reason as in VUpdate: a key handler may change the children during the
    // loop.
    const std::vector<VZ_UI_Item*> list = children;
    for (VZ_UI_Item* child : list)
        if (child->VHandleKeys() != 0) return 1;
    return 0;
}

bool VZ_UI_Dialog::IsOnTitleBar() const
{
    if ((style & kTitleBar) == 0) return false;
    const float th = GetTitleBarHeight();
    return UI_IsMouseInRect(x, y - th, w, th);
}

// The order matters: the end of a drag is tested before the move, so the release frame no longer
// moves the dialog. The press frame only sets dragging; movement starts with the next frame's
// cursor delta. While a drag runs onHandle is not looked at, so a fast mouse may leave the bar
// without losing the dialog.
int VZ_UI_Dialog::Drag(bool onHandle)
{
    const bool held = MouseHeld();
    if (held || !LeftButtonDown()) dragging = 0;
    if (dragging != 0) {
        const VZ_UI_CursorState& cursor = GetUICursor();
        VMove(cursor.uiDeltaX, cursor.uiDeltaY);
        return 1;
    }
    if (!held && LeftButtonPressed() && onHandle) {
        dragging = 1;
        return 1;
    }
    return 0;
}

int VZ_UI_Dialog::VDragByTitle()
{
    return Drag(IsOnTitleBar());
}
int VZ_UI_Dialog::VDragAnywhere()
{
    return Drag(VHitTest() != 0);
}

void VZ_UI_Dialog::SetChildTextById(size_t n, int id)
{
    if (VZ_UI_Item* child = GetChild(n)) child->SetTextById(id);
}

void VZ_UI_Dialog::SetChildText(size_t n, const WCHAR* text)
{
    if (VZ_UI_Item* child = GetChild(n)) child->VSetText(text);
}

void VZ_UI_Dialog::SetChildCallback(size_t n, VZ_UI_Callback callback, void* data, int argument)
{
    if (VZ_UI_Item* child = GetChild(n)) child->VSetCallback(callback, data, argument);
}

void VZ_UI_Dialog::SetChildStyle(size_t n, uint32_t newStyle)
{
    if (VZ_UI_Item* child = GetChild(n)) child->VSetStyle(newStyle);
}

// A hidden child stays in the list, so the indexes of the others do not change.
VZ_UI_Item* VZ_UI_Dialog::ShowChild(size_t n, bool show)
{
    VZ_UI_Item* child = GetChild(n);
    if (child != nullptr) child->SetVisible(show);
    return child;
}

}  // namespace VZR
