/*
 * Keeps a scrolling list of text rows: adding, sorting, selecting, word wrap, mouse handling and
 * drawing. The list owns its rows, and each row stores its own place, which stepping and scrolling
 * rely on, so a change of order must renumber them. Layout measures the rows and feeds two scroll
 * models; the bars work on those models, and drawing and the mouse lookup read the positions back.
 * Selection is held twice, as a list of rows and as a flag on each row, and the two must change
 * together.
 */
#include "ui/widgets/VZ_UI_ListBox.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_LayoutReader.h"
#include "ui/core/VZ_UI_Metrics.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"

namespace VZR {

namespace {

// The bars' sizes across, as made and as placed again: a placed bar keeps this size, not the
// thickness the bar gives itself when made.
float HBarHeight()
{
    // 20 pixels on a screen 768 high and in proportion on others: 40 at 1536.
    return UI::ScreenHeight() * 20.0f / 768.0f;
}
float VBarWidth()
{
    return UI::ScreenWidth() * 20.0f / 1024.0f;
}

// Ordered by the upper-case letters, accented and Cyrillic ones too.
int CompareNoCase(const WCHAR* a, const WCHAR* b)
{
    // The end mark takes part in the comparison, so a text that begins another sorts before it:
    // "Row" and "rows" agree for three letters, then 0 is less than S and the result is -1.
    for (;; ++a, ++b) {
        const WCHAR ca = Platform::WideToUpper(*a), cb = Platform::WideToUpper(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// A row's place in its list; -1 for none.
int PlaceOf(const VZ_UI_ListBoxElement* row)
{
    return row != nullptr ? row->index : -1;
}

}  // namespace

VZ_UI_ListBox::VZ_UI_ListBox(float px, float py, float pw, float ph, Callback fn, uint32_t listStyle, void* data)
    : callback(fn), userData(data), font(VZ_Rendering::GetDefaultFont())
{
    x = px;
    y = py;
    w = pw;
    h = ph;
    style = listStyle;
    // The bars are placed from the rectangle, so it must be set by now. Called from a constructor,
    // this runs the list's own version, not one a derived class overrides.
    VCreateScrollBars();
}

// Makes no scroll bars, as there is no rectangle to place them by; VReadLayout makes them once it
// has one. Code that uses the bars therefore checks them for null.
VZ_UI_ListBox::VZ_UI_ListBox() : font(VZ_Rendering::GetDefaultFont())
{
    x = y = w = h = 0.0f;
}

VZ_UI_ListBox::~VZ_UI_ListBox()
{
    // Has to come before the rows are deleted, because it clears a flag in each selected row.
    ClearSelection();
    for (VZ_UI_ListBoxElement* row : rows) delete row;
    rows.clear();
    delete hBar;
    delete vBar;
}

float VZ_UI_ListBox::MarginX() const
{
    // The margins are shares of the screen, worked out at each call, so they follow a change of
    // screen size.
    return UI::ScreenWidth() * GetUIMetrics().listMarginX;
}
float VZ_UI_ListBox::MarginY() const
{
    return UI::ScreenHeight() * GetUIMetrics().listMarginY;
}

void VZ_UI_ListBox::VCreateScrollBars()
{
    // Old bars are dropped first, so this can be called again after the rectangle changes. The
    // scroll models are members of the list and outlive the bars that point at them.
    delete hBar;
    delete vBar;
    const float gap = GetUIMetrics().scrollBarGap;
    // Both bars lie outside the list's rectangle, one below it and one to its right, so they need
    // no room from the rows.
    hBar = new VZ_UI_ScrollBar(x, y + h + gap, w, HBarHeight(), &hModel, VZ_UI_ScrollBar::kHorizontal);
    vBar = new VZ_UI_ScrollBar(x + w + gap, y, VBarWidth(), h, &vModel, 0);
}

void VZ_UI_ListBox::PlaceBars(float gap)
{
    if (hBar != nullptr) {
        hBar->x = x;
        hBar->y = y + h + gap;
        hBar->w = w;
        hBar->h = HBarHeight();
    }
    if (vBar != nullptr) {
        vBar->x = x + w + gap;
        vBar->y = y;
        vBar->w = VBarWidth();
        vBar->h = h;
    }
}

void VZ_UI_ListBox::SetSize(float width, float height)
{
    w = width;
    h = height;
    PlaceBars(GetUIMetrics().scrollBarGap);
    // Comes after the new size, since the pages and the need for bars are worked out from w and h.
    Layout();
}

void VZ_UI_ListBox::VMove(float dx, float dy)
{
    VZ_UI_Item::VMove(dx, dy);
    if (hBar != nullptr) hBar->VMove(dx, dy);
    if (vBar != nullptr) vBar->VMove(dx, dy);
}

void VZ_UI_ListBox::VResizeByHandle(int handle, const float delta[2])
{
    VZ_UI_Item::VResizeByHandle(handle, delta);
    PlaceBars(0.0f);
}

// Measures each row afresh: the widest sets the horizontal extent, the sum of heights the vertical
// one. The results are kept with the row count and font they hold for, so that AddElement can tell
// whether it may extend them.
void VZ_UI_ListBox::Layout()
{
    float widest = 0.0f, total = 0.0f;
    for (const VZ_UI_ListBoxElement* row : rows) {
        widest = std::max(widest, row->VGetWidth());
        total += row->VGetHeight();
    }
    m_fLaidWidest = widest;
    m_fLaidTotal = total;
    m_uLaidRows = rows.size();
    m_iLaidFont = VGetFont();
    ApplyLayout(widest, total);
}

void VZ_UI_ListBox::ApplyLayout(float widest, float total)
{
    // The view is the box less a margin on both sides: a height of 300 with margins of 5 shows
    // 290.
    const float viewW = w - 2.0f * MarginX(), viewH = h - 2.0f * MarginY();
    hModel.total = static_cast<int>(widest);
    hModel.Clamp();
    hModel.page = static_cast<int>(viewW);
    hModel.Clamp();
    vModel.total = static_cast<int>(total);
    vModel.Clamp();
    vModel.page = static_cast<int>(viewH);
    vModel.Clamp();
    // A bar is needed only when the content is larger than the view in whole pixels. Content of
    // 290 in a view of 290 needs none; 291 does.
    needH = hModel.total > static_cast<int>(viewW) ? 1 : 0;
    needV = vModel.total > static_cast<int>(viewH) ? 1 : 0;
}

void VZ_UI_ListBox::VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const
{
    VZ_UI_Item::VToTemplate(out, origin);
    out.type = VZ_UI_ItemTemplate::kListBox;
}

// Copies the rectangle and style only. The copy starts without rows, selection, callback or scroll
// bars.
VZ_UI_Item* VZ_UI_ListBox::VClone() const
{
    auto* copy = new VZ_UI_ListBox();
    copy->x = x;
    copy->y = y;
    copy->w = w;
    copy->h = h;
    copy->style = style;
    return copy;
}

// Returns null if the row cannot be allocated; otherwise the row belongs to the list and the
// pointer is good until it is removed or the list cleared.
VZ_UI_ListBoxElement* VZ_UI_ListBox::AddRow(const WCHAR* text, int value, int data)
{
    auto* row = new (std::nothrow) VZ_UI_ListBoxElement();
    if (row == nullptr) return nullptr;
    row->SetText(text);
    row->value = value;
    row->userData = data;
    return AddElement(row);
}

// Takes ownership of the row, which must come from new, as the list deletes it.
VZ_UI_ListBoxElement* VZ_UI_ListBox::AddElement(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return nullptr;
    // Done before the row is measured below, since capitals can be wider.
    if ((style & kUpperCase) != 0)
        for (WCHAR* c = row->text; *c != 0; ++c) *c = Platform::WideToUpper(*c);
    row->owner = this;
    row->index = static_cast<int>(rows.size());
    rows.push_back(row);
    // If the kept measurements cover exactly the rows before this one, in the same font, one row
    // is added to them, so filling a long list does not measure it again for each row. With 100
    // rows measured, the next makes the size 101 = 100 + 1 and takes this way.
    if (m_uLaidRows + 1 == rows.size() && m_iLaidFont == VGetFont()) {
        m_fLaidWidest = std::max(m_fLaidWidest, row->VGetWidth());
        m_fLaidTotal += row->VGetHeight();
        m_uLaidRows = rows.size();
        ApplyLayout(m_fLaidWidest, m_fLaidTotal);
    } else {
        Layout();
    }
    return row;
}

// Restores the rule that a row's index is its position, after rows have been removed or reordered.
void VZ_UI_ListBox::Renumber()
{
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->index = static_cast<int>(i);
    // The largest value plus one wraps to 0, which cannot equal the size after a row is added, so
    // AddElement takes the full Layout.
    m_uLaidRows = static_cast<size_t>(-1);  // measured again as a whole next time
}

void VZ_UI_ListBox::RemoveRow(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return;
    auto it = std::find(rows.begin(), rows.end(), row);
    // A row that is not in this list is left alone and not deleted.
    if (it == rows.end()) return;
    // Must precede the delete, or the selection would keep a pointer to a freed row.
    Unselect(row);
    rows.erase(it);
    delete row;
    Renumber();
    Layout();
}

void VZ_UI_ListBox::Clear()
{
    ClearSelection();
    for (VZ_UI_ListBoxElement* row : rows) delete row;
    rows.clear();
    hModel.Reset();
    vModel.Reset();
    // Without these the bars would still be updated and drawn for an empty list.
    needH = needV = 0;
}

void VZ_UI_ListBox::VSort(Compare compare)
{
    // Stable, so rows that compare equal keep their order. A given compare returns a negative
    // number when its first row goes first. The selection holds pointers and so stays on the same
    // rows.
    std::stable_sort(rows.begin(), rows.end(), [compare](const VZ_UI_ListBoxElement* a, const VZ_UI_ListBoxElement* b) {
        return compare != nullptr ? compare(*a, *b) < 0 : CompareNoCase(a->text, b->text) < 0;
    });
    Renumber();
}

// Appends to lines and breaks at spaces, aiming at 95% of the list's width. With room for 8 equal
// letters, "alpha beta gamma" gives "alpha", "beta" and "gamma".
void VZ_UI_ListBox::WrapText(const WCHAR* text, std::vector<std::u16string>& lines) const
{
    const std::u16string all = text != nullptr ? text : u"";
    const float limit = 0.95f * w;
    // A text that fits is one line; null or empty text thus gives one empty line.
    if (VZ_Rendering::GetTextWidth(all.c_str(), font, 1.0f, 0.0f) < limit) {
        lines.push_back(all);
        return;
    }
    size_t start = 0;
    while (start < all.size()) {
        float sum = 0.0f;
        size_t stop = start;
        // Leaves stop at the first letter that no longer fits.
        for (; stop < all.size(); ++stop) {
            sum += VZ_Rendering::GetGlyphAdvance(all[stop], font, 1.0f);
            if (sum >= limit) break;
        }
        if (stop >= all.size()) {
            lines.push_back(all.substr(start));
            return;
        }
        size_t space = std::u16string::npos;
        // Searches back from stop, which may itself be the space, down to start + 1; leaving out
        // start keeps the piece from being empty.
        for (size_t i = stop + 1; i-- > start + 1;)
            if (all[i] == u' ') {
                space = i;
                break;
            }
        // No space within the limit means a word wider than the line: it is kept whole, up to the
        // next space, and runs over the limit.
        if (space == std::u16string::npos) space = all.find(u' ', stop + 1);
        if (space == std::u16string::npos) {
            lines.push_back(all.substr(start));
            return;
        }
        lines.push_back(all.substr(start, space - start));
        // The space at the break is dropped and appears in neither line.
        start = space + 1;
    }
}

float VZ_UI_ListBox::PreferredWidth() const
{
    float widest = 0.0f;
    for (const VZ_UI_ListBoxElement* row : rows)
        widest = std::max(widest, VZ_Rendering::GetTextWidth(row->text, VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f));
    // At most three quarters of the screen, 768 pixels of 1024, however long the text.
    return std::min(2.0f * MarginX() + widest, 0.75f * UI::ScreenWidth());
}

float VZ_UI_ListBox::HeightForRows(int n) const
{
    // n is a least number of rows: a longer list asks for more, but kMaxShownRows limits both.
    const int shown = std::min(std::max(n, static_cast<int>(rows.size())), kMaxShownRows);
    return 2.0f * MarginY() + GetFontLineHeight(VZ_Rendering::GetDefaultFont()) * static_cast<float>(shown);
}

VZ_UI_ListBoxElement* VZ_UI_ListBox::PreviousRow(const VZ_UI_ListBoxElement* row) const
{
    if (row == nullptr || row->index <= 0 || row->index > static_cast<int>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(row->index - 1)];
}

VZ_UI_ListBoxElement* VZ_UI_ListBox::NextRow(const VZ_UI_ListBoxElement* row) const
{
    if (row == nullptr || row->index < 0 || row->index + 1 >= static_cast<int>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(row->index + 1)];
}

void VZ_UI_ListBox::Select(VZ_UI_ListBoxElement* row)
{
    // Rows already selected are turned away, which keeps the selection free of duplicates. Other
    // selected rows stay selected.
    if (row == nullptr || !row->IsSelectable() || row->IsSelected()) return;
    selection.push_back(row);
    row->flags |= VZ_UI_ListBoxElement::kSelected;
}

void VZ_UI_ListBox::Unselect(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return;
    auto it = std::find(selection.begin(), selection.end(), row);
    if (it != selection.end()) selection.erase(it);
    row->flags &= ~VZ_UI_ListBoxElement::kSelected;
}

void VZ_UI_ListBox::ToggleSelect(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr || !row->IsSelectable()) return;
    if (row->IsSelected()) Unselect(row);
    else Select(row);
}

void VZ_UI_ListBox::ClearSelection()
{
    for (VZ_UI_ListBoxElement* row : selection) row->flags &= ~VZ_UI_ListBoxElement::kSelected;
    selection.clear();
}

// A null or unselectable row leaves nothing selected.
void VZ_UI_ListBox::SelectOnly(VZ_UI_ListBoxElement* row)
{
    ClearSelection();
    Select(row);
}

// Ignores case and, besides finding the row, makes the first match the sole selection. Without a
// match the selection stays as it was.
VZ_UI_ListBoxElement* VZ_UI_ListBox::FindRow(const WCHAR* text)
{
    if (text == nullptr) return nullptr;
    for (VZ_UI_ListBoxElement* row : rows)
        if (CompareNoCase(row->text, text) == 0) {
            SelectOnly(row);
            return row;
        }
    return nullptr;
}

VZ_UI_ListBoxElement* VZ_UI_ListBox::SelectRowAt(int i)
{
    if (rows.empty()) return nullptr;
    // Out-of-range places go to the nearest end: in a list of 4, -3 gives row 0 and 10 gives row
    // 3.
    VZ_UI_ListBoxElement* row = rows[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(rows.size()) - 1))];
    SelectOnly(row);
    return row;
}

// Starts from the first selected row and passes over rows that cannot be selected. If none is left
// in that direction, the selection stays and nothing is reported. A step is reported as a click,
// so the callback treats keys and mouse alike.
void VZ_UI_ListBox::SelectStep(int direction)
{
    if (selection.empty()) return;
    int i = selection.front()->index + direction;
    for (; i >= 0 && i < static_cast<int>(rows.size()); i += direction) {
        VZ_UI_ListBoxElement* row = rows[static_cast<size_t>(i)];
        if (!row->IsSelectable()) continue;
        SelectOnly(row);
        Report(kClicked, row);
        if (!IsRowVisible(row)) ScrollToRow(row);
        return;
    }
}

void VZ_UI_ListBox::SelectPrevious()
{
    SelectStep(-1);
}
void VZ_UI_ListBox::SelectNext()
{
    SelectStep(1);
}

void VZ_UI_ListBox::ScrollToRow(const VZ_UI_ListBoxElement* row)
{
    if (row == nullptr || needV == 0 || vBar == nullptr || rows.empty()) return;
    // The fraction is the row's lower edge as a share of the list: row 4 of 10 gives 0.5.
    vBar->SetFraction(std::clamp(static_cast<float>(row->index + 1) / static_cast<float>(rows.size()), 0.0f, 1.0f));
}

// Compares shares of the whole content, not pixels. With 10 rows, a total of 200, a box 100 high
// and position 40, the visible part runs from 0.2 to 0.7: row 5 at 0.6 is visible, row 8 at 0.9 is
// not. A list that needs no vertical bar counts every row as visible.
bool VZ_UI_ListBox::IsRowVisible(const VZ_UI_ListBoxElement* row) const
{
    if (needV == 0 || vBar == nullptr || rows.empty() || row == nullptr || vModel.total == 0) return true;
    const float total = static_cast<float>(vModel.total);
    const float f = std::clamp(static_cast<float>(row->index + 1) / static_cast<float>(rows.size()), 0.0f, 1.0f);
    const float top = static_cast<float>(vModel.position) / total;
    const float span = std::clamp(h / total, 0.0f, 1.0f);
    if (f < top) return false;
    return f <= top + span;
}

void VZ_UI_ListBox::ScrollToEnd()
{
    // Left alone while the bar is being dragged, so the list does not pull away from the user's
    // hand.
    if (needV == 0 || vBar == nullptr || (vBar->barState & VZ_UI_ScrollBar::kDragging) != 0) return;
    vModel.position = vModel.total - vModel.page;
}

// Looks at the mouse's height only, and takes the first row's height for all rows. With rows 20
// high, scrolled by 30, a mouse 50 below the margin gives 80 / 20 = row 4.
VZ_UI_ListBoxElement* VZ_UI_ListBox::VRowUnderMouse() const
{
    if (rows.empty()) return nullptr;
    const float rowH = rows.front()->VGetHeight();
    if (rowH <= 0.0f) return nullptr;
    const float d = GetUICursor().uiY + (needV != 0 ? static_cast<float>(vModel.position) : 0.0f) - (y + MarginY());
    const float i = std::trunc(d / rowH);
    if (i < 0.0f || i >= static_cast<float>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(i)];
}

// Returns 1 when the mouse input was used up here. The bars in use go first, and what they take
// does not reach the rows.
int VZ_UI_ListBox::VUpdate()
{
    if (!IsVisible()) return 0;
    if (needH != 0 && hBar != nullptr && hBar->VUpdate() == 1) return 1;
    if (needV != 0 && vBar != nullptr && vBar->VUpdate() == 1) return 1;
    VZ_Mouse& mouse = GetMouse();
    if (VHitTest() != 0 && !rows.empty() && (style & kReadOnly) == 0) {
        const bool released = LeftButtonReleased();
        if ((style & kMultiSelect) != 0) {
            if (released) {
                VZ_UI_ListBoxElement* row = VRowUnderMouse();
                if (row != nullptr && row->IsSelectable()) {
                    ToggleSelect(row);
                    Report(kToggled, row);
                }
                // A release over the list is used up even when no row was hit.
                return 1;
            }
        } else if (released && mouse.GetLeftReleaseInterval() < kDoubleClickTime && m_iLastClicked >= 0 &&
                   PlaceOf(VRowUnderMouse()) == m_iLastClicked) {
            // Only on the row clicked first: two quick clicks on two rows are two single clicks,
            // not a double click that opens the second.
            mouse.CancelDoubleClick();
            // Forgotten, so a third quick click counts as a single one again.
            m_iLastClicked = -1;
            VZ_UI_ListBoxElement* row = VRowUnderMouse();
            ClearSelection();
            Select(row);
            Report(kDoubleClicked, row);
            return 1;
        } else if (released) {
            VZ_UI_ListBoxElement* row = VRowUnderMouse();
            // Remembered even if the row cannot be selected; -1 when the click hit no row, which
            // rules out a double click next time.
            m_iLastClicked = PlaceOf(row);
            if (row != nullptr && row->IsSelectable()) {
                SelectOnly(row);
                Report(kClicked, row);
            }
            return 1;
        }
    }
    // The wheel is ignored while a button is held. Otherwise it scrolls over the list or its
    // vertical bar, in read-only lists too, and the result stays 0.
    if (MouseHeld() || (!mouse.WasWheelTurnedForwards() && !mouse.WasWheelTurnedBackwards())) return 0;
    if (vBar != nullptr && (VHitTest() != 0 || (needV != 0 && vBar->VHitTest() != 0))) {
        if (mouse.WasWheelTurnedForwards()) vBar->LineUp();
        else vBar->LineDown();
    }
    return 0;
}

void VZ_UI_ListBox::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    // A hook returning 0 has drawn nothing, and the plain background and frame are drawn instead.
    if (GetUISkinHooks().VDrawUIListBox(*this, active, layer) == 0) {
        if ((style & kNoBackground) == 0)
            DrawUISolid(x + 1.0f, y + 1.0f, x + w - 1.0f, y + h - 1.0f, 0x64000000u, layer + 4);
        DrawUIFrame(x, y, w, h, layer, 0xF0FFFFFFu);
    }
    const float mx = MarginX(), my = MarginY();
    // Rows are not skipped when scrolled out of view: this clip is what cuts them off at the
    // margins.
    VZ_Rendering::SetClipRect(x + mx / 2.0f, y + my, w - mx, h - 2.0f * my);
    const float rowX = x - static_cast<float>(hModel.position) + mx;
    float rowY = y - static_cast<float>(vModel.position) + my;
    // Rows can light up only in an active list that is not read-only.
    const int hot = active != 0 && (style & kReadOnly) == 0 ? 1 : 0;
    for (VZ_UI_ListBoxElement* row : rows) {
        const float rowH = row->VGetHeight();
        if (row->IsSelected() && (style & kNoHighlight) == 0 &&
            (row->flags & VZ_UI_ListBoxElement::kNoHighlight) == 0 &&
            GetUISkinHooks().VDrawUIListBoxRow(*row, *this, rowY, active, layer) == 0) {
            // The bar spans the full width of the box, beyond the text's clip, so the clip is
            // widened for it and then narrowed again before the row's text.
            VZ_Rendering::SetClipRect(x, y, w, h);
            DrawUIPanel(x, rowY, w - 1.0f, rowH, layer, 160);
            VZ_Rendering::SetClipRect(x + mx / 2.0f, y + my, w - mx, h - 2.0f * my);
        }
        row->VDraw(rowX, rowY, layer, hot);
        rowY += rowH;
    }
    // The bars lie outside the list's rectangle and would be cut away by the clip.
    VZ_Rendering::ClearClip();
    if (needH != 0 && hBar != nullptr) hBar->VDraw(active, layer);
    if (needV != 0 && vBar != nullptr) vBar->VDraw(active, layer);
}

// Returns 0 on a line that cannot be read, before anything in the list has changed. The bars are
// made after the rectangle is applied, since they are placed from it.
int VZ_UI_ListBox::VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2])
{
    VZ_UI_LayoutPlacement place;
    if (!stream.SkipLine() || !place.Read(stream, origin)) return 0;
    place.ApplyTo(*this);
    VCreateScrollBars();
    Layout();
    return 1;
}

}  // namespace VZR
