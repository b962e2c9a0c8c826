/*
 * Arranges tabs in rows above a stack of equally sized pages, and passes input, drawing and
 * closing on to those pages. AddPage refits all tabs, grows the dialog and places the pages
 * through VMove; SelectTab changes the current page and may swap two rows. DrawTabs writes the tab
 * positions that VUpdate later tests the mouse against, so a click is judged by the strip as last
 * drawn. Sizes are fractions of the back buffer.
 */
#include "menus/options/VZ_TabbedDlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Language.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {

namespace {

float OuterMargin()
{
    return UI::ScreenWidth() * 0.0078125f;
}
float InnerMargin()
{
    return std::floor(UI::ScreenWidth() * 0.009765625f + 0.5f);
}
float TopMargin()
{
    return UI::ScreenHeight() * 0.010416667f;
}
float ButtonRoom()
{
    return UI::ScreenHeight() * 0.052083332f;
}
float Border()
{
    return std::floor(UI::ScreenHeight() * 0.0025f + 0.5f);
}

// Caption width plus padding, which is 25.6 pixels at 1024 wide.
float TabWidth(const VZ_UI_Dialog& page)
{
    return VZ_Rendering::GetTextWidth(page.GetTitle(), VZ_Rendering::GetDefaultFont(), 1.0f, 0.0f) +
           UI::ScreenWidth() * 0.025f;
}

}  // namespace

float VZ_TabbedDlg::TabHeight()
{
    return UI::ScreenHeight() * 0.0390625f;
}

// The dialog starts with no size; AddPage takes a width of 0 as the sign that this is the first
// page.
VZ_TabbedDlg::VZ_TabbedDlg(int titleId)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, 0.0f, 0.0f, GetUIString(static_cast<DWORD>(titleId)), kStyle)
{
}

VZ_TabbedDlg::~VZ_TabbedDlg()
{
    for (VZ_UI_Dialog* page : m_apxPages) delete page;
}

// At 1024 wide, a 400-pixel page makes a dialog of 416, which leaves 416 - 16 - 20 = 380 for the
// tabs.
float VZ_TabbedDlg::RowLimit() const
{
    return w - 2.0f * OuterMargin() - 2.0f * InnerMargin();
}

void VZ_TabbedDlg::AddPage(VZ_UI_Dialog* page)
{
    const float T = TabHeight(), a = OuterMargin(), c = TopMargin(), d = ButtonRoom();
    page->VSetStyle((page->style & kPageStyleMask) | kKeepY);
    // A page that gave up its buttons also gives up the height of one tab row.
    if (page->VRemoveButtons() != 0) page->h -= T;
    // Must come before the fitting below, because RowLimit reads w.
    if (w == 0.0f) {
        w = page->w + 2.0f * a;
        h = page->h + 2.0f * c + d;
    }

    // First fit over every tab again, the new one last.
    const float limit = RowLimit();
    const float newWidth = TabWidth(*page);
    m_axTabs.push_back({page, 0, 0.0f, 0.0f, newWidth, T});
    int row = 0;
    float remaining = limit;
    for (Tab& tab : m_axTabs) {
        // A tab wider than the limit takes a row of its own and closes it. With tabs of 0.3 and
        // 1.5 times the limit, the first is in row 0, the second in row 1, and row ends at 2, so
        // three rows are counted and the top one is empty.
        if (tab.w > limit) {
            if (remaining < limit) ++row;
            tab.row = row;
            ++row;
            remaining = limit;
        } else if (remaining >= tab.w) {
            tab.row = row;
            remaining -= tab.w;
        } else {
            ++row;
            tab.row = row;
            remaining = limit - tab.w;
        }
    }
    m_iRowCount = row + 1;

    m_fLargestW = std::max(m_fLargestW, page->w);
    m_fLargestH = std::max(m_fLargestH, page->h);
    // The dialog only grows from page to page, and the screen size caps it last. Pages are not
    // capped, so one can be larger than the dialog.
    float width = std::max(page->w + 2.0f * a, w);
    float height = std::max(page->h + static_cast<float>(m_iRowCount) * T + 2.0f * c + d, h);
    width = std::min(width, UI::ScreenWidth());
    height = std::min(height, UI::ScreenHeight());
    VZ_UI_DlgOkCancel::VSetSize(width, height);

    m_apxPages.push_back(page);
    for (VZ_UI_Dialog* p : m_apxPages) p->VSetSize(m_fLargestW, m_fLargestH);
    if (m_pxCurrent == nullptr) m_pxCurrent = page;
    // A move by nothing still places every page again for the new size and row count.
    VMove(0.0f, 0.0f);
}

void VZ_TabbedDlg::BalanceRows()
{
    if (m_iRowCount < 2) return;
    const float limit = RowLimit();
    for (int row = m_iRowCount - 1; row >= 0; --row) {
        std::vector<Tab*> tabs;
        float sum = 0.0f;
        for (Tab& tab : m_axTabs)
            if (tab.row == row) {
                tabs.push_back(&tab);
                sum += tab.w;
            }
        if (tabs.empty() || sum >= limit) continue;
        // Example: with a limit of 380 and tabs of 76 and 266, the share is 190 and 38 is spare.
        // The first tab grows by min(38, 114) to 114, and the second is already above the share
        // and keeps its width.
        const float share = limit / static_cast<float>(tabs.size());
        float spare = limit - sum;
        for (Tab* tab : tabs) {
            if (spare <= 0.0f) break;
            if (tab->w >= share) continue;
            const float grow = std::min(spare, share - tab->w);
            tab->w += grow;
            spare -= grow;
        }
    }
}

VZ_TabbedDlg::Tab* VZ_TabbedDlg::FindTab(const VZ_UI_Dialog* page)
{
    for (Tab& tab : m_axTabs)
        if (tab.page == page) return &tab;
    return nullptr;
}

void VZ_TabbedDlg::SelectTab(const Tab& chosen)
{
    if (chosen.page == m_pxCurrent) return;
    Tab* old = FindTab(m_pxCurrent);
    m_pxCurrent = chosen.page;
    if (old == nullptr || old->row == chosen.row) return;
    // Copied before the loop below, because chosen may be an element of m_axTabs whose row that
    // loop rewrites.
    const int oldRow = old->row, newRow = chosen.row;
    float oldY = 0.0f, newY = 0.0f;
    for (const Tab& tab : m_axTabs) {
        if (tab.row == oldRow) oldY = tab.y;
        if (tab.row == newRow) newY = tab.y;
    }
    for (Tab& tab : m_axTabs) {
        if (tab.row == oldRow) {
            tab.row = newRow;
            // y is swapped along with the row, so the mouse test is right even before the next
            // draw.
            tab.y = newY;
        } else if (tab.row == newRow) {
            tab.row = oldRow;
            tab.y = oldY;
        }
    }
}

int VZ_TabbedDlg::VUpdate()
{
    for (const Tab& tab : m_axTabs) {
        // Edges included.
        if (UI_IsMouseInRect(tab.x, tab.y, tab.w + 1.0f, tab.h + 1.0f) && LeftButtonReleased()) {
            // Returns at once, since the selection may have changed the rows being walked. Tabs
            // are tested before the page, so a click on one never reaches the page.
            SelectTab(tab);
            return 1;
        }
    }
    if (m_pxCurrent != nullptr && m_pxCurrent->VUpdate() != 0) return 1;
    return VZ_UI_Dialog::VUpdate();
}

void VZ_TabbedDlg::VMove(float dx, float dy)
{
    VZ_UI_Dialog::VMove(dx, dy);
    const float top = y + TopMargin() + static_cast<float>(m_iRowCount) * TabHeight();
    for (VZ_UI_Dialog* page : m_apxPages) {
        const float left = x + w / 2.0f - page->w / 2.0f;
        // VMove takes an offset, so the wanted position is turned into a difference. Each page
        // ends up centred below the tab rows.
        page->VMove(left - page->x, top - page->y);
    }
}

void VZ_TabbedDlg::VDraw(int active, int layer)
{
    if (!IsVisible()) return;
    VZ_UI_Dialog::VDraw(active, layer);
    DrawTabs(layer - 2);
    if (m_pxCurrent != nullptr) m_pxCurrent->VDraw(active, layer - 2);
}

void VZ_TabbedDlg::DrawTabs(int layer)
{
    const float T = TabHeight(), t = Border(), b = InnerMargin();
    const float x0 = x + OuterMargin() + b;
    float rowY = y + TopMargin() + t;
    const int font = VZ_Rendering::GetDefaultFont();
    // The highest row is drawn first, at the top, and row 0 last, next to the page. The layer
    // drops by 2 for each row, which puts a lower row in front of the one above it.
    for (int row = m_iRowCount - 1; row >= 0; --row, rowY += T, layer -= 2) {
        float tx = x0;
        for (Tab& tab : m_axTabs) {
            if (tab.row != row) continue;
            tab.x = tx;
            tab.y = rowY;
            tx += tab.w;
            const bool current = tab.page == m_pxCurrent;
            DWORD outer = 0xFF000000u, inner = 0xFF404040u;
            if (current) inner = 0xFFC0C0C0u;
            else if (UI_IsMouseInRect(tab.x, tab.y, tab.w + 1.0f, T + 1.0f)) {
                outer = 0xFFFFFFFFu;
                inner = 0xFFC0C0C0u;
            }
            // An upper tab reaches down behind the row below it.
            DrawSkinInsetPanel(outer, layer + 3, tab.x, tab.y, tab.w, row == 0 ? T : 2.0f * T, b, inner);
            // Paints over the current tab's lower border in its inner colour, so that the tab
            // opens into the page.
            if (current) DrawSolidRect(tab.x + t, rowY + T - t - 1.0f, tab.w - 2.0f * t, t + 2.0f, 0xFFC0C0C0u, layer);
            VZ_Rendering::DrawText(nullptr, tab.x + t + UI::ScreenWidth() * 0.00625f, rowY + (T + t) / 2.0f,
                                   current ? 0xFF000000u : 0xFFFFFFFFu, VZ_TextRecord::kVCentred, tab.page->GetTitle(),
                                   layer, 0, font, VZ_Rendering::GetTextScaleX(), VZ_Rendering::GetTextScaleY());
        }
    }
}

int VZ_TabbedDlg::VOnOk()
{
    // Every page says first whether it can accept, so a refusal leaves everything as it was.
    for (VZ_UI_Dialog* page : m_apxPages) {
        // A page that is not a VZ_UI_OptionsPage cannot be asked beforehand; it can refuse only
        // through VOnOk, after the pages before it have applied.
        auto* options = dynamic_cast<VZ_UI_OptionsPage*>(page);
        if (options != nullptr && !options->VCanAccept()) {
            if (Tab* tab = FindTab(page)) SelectTab(*tab);
            return 0;
        }
    }
    for (VZ_UI_Dialog* page : m_apxPages)
        if (page->VOnOk() == 0) return 0;
    // Reached only when every page has accepted, so the dialog stays open after a refusal.
    return VZ_UI_DlgOkCancel::VOnOk();
}

void VZ_TabbedDlg::VOnCancel()
{
    for (VZ_UI_Dialog* page : m_apxPages) page->VOnCancel();
    VZ_UI_DlgOkCancel::VOnCancel();
}

}  // namespace VZR
