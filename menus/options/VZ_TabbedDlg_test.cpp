// The tabbed dialog: first-fit rows, balancing, row swaps, its size, and OK and Cancel
// reaching every page (a refusal first, before any page applies).
#include <gtest/gtest.h>

#include <string>

#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_TabbedDlg.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"

namespace VZR {
namespace {

// A page that counts how it was closed and may refuse.
class CountingPage : public VZ_UI_OptionsPage {
public:
    CountingPage(float w, float h, const std::u16string& title, bool accepts = true)
        : VZ_UI_OptionsPage(0.0f, 0.0f, w, h, title.c_str(), 63), accepts(accepts)
    {
    }
    bool VCanAccept() override { return accepts; }
    int VOnOk() override
    {
        ++oks;
        return VZ_UI_DlgOkCancel::VOnOk();
    }
    void VOnCancel() override
    {
        ++cancels;
        VZ_UI_DlgOkCancel::VOnCancel();
    }
    bool accepts;
    int oks = 0, cancels = 0;
};

class TabbedDlgTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(1024, 768); }
    // A caption whose tab is about the fraction of the row limit of a 400-pixel page.
    static std::u16string Caption(float fraction, char16_t letter = u'W')
    {
        // The row limit of a dialog around a 400-pixel page at 1024 wide: 416 - 16 - 20.
        const float limit = 380.0f;
        std::u16string text;
        const int font = VZ_Rendering::GetDefaultFont();
        while (VZ_Rendering::GetTextWidth(text.c_str(), font, 1.0f, 0.0f) + 25.6f < fraction * limit) text += letter;
        return text;
    }
    static std::vector<int> Rows(const VZ_TabbedDlg& dialog)
    {
        std::vector<int> rows;
        for (const auto& tab : dialog.GetTabs()) rows.push_back(tab.row);
        return rows;
    }
};

TEST_F(TabbedDlgTest, FirstFitRows)
{
    if (real == nullptr) return;
    struct Case {
        const char* name;
        std::vector<float> widths;  // each tab as a fraction of the row limit
        std::vector<int> rows;
        int rowCount;
    };
    const Case cases[] = {
        {"all in one row", {0.3f, 0.3f}, {0, 0}, 1},
        {"two to a row", {0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 1, 1}, 2},
        {"an oversized tab alone leaves an empty row above it", {1.5f}, {0}, 2},
        {"an oversized tab has a row to itself", {1.5f, 0.3f}, {0, 1}, 2},
        {"an oversized tab added last leaves an empty top row", {0.3f, 1.5f}, {0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZ_TabbedDlg dialog(4);
        for (float f : c.widths) dialog.AddPage(new CountingPage(400.0f, 300.0f, Caption(f)));
        EXPECT_FLOAT_EQ(dialog.RowLimit(), 380.0f);
        EXPECT_EQ(Rows(dialog), c.rows);
        EXPECT_EQ(dialog.GetRowCount(), c.rowCount);
        // The first page is current, in row 0.
        EXPECT_EQ(dialog.GetCurrentPage(), dialog.GetPages().front());
        EXPECT_EQ(dialog.GetTabs().front().row, 0);
    }
}

TEST_F(TabbedDlgTest, BalanceRowsSharesWhatIsLeftOnlyWithSeveralRows)
{
    if (real == nullptr) return;
    VZ_TabbedDlg single(4);
    single.AddPage(new CountingPage(400.0f, 300.0f, Caption(0.2f)));
    single.AddPage(new CountingPage(400.0f, 300.0f, Caption(0.3f)));
    const float w0 = single.GetTabs()[0].w, w1 = single.GetTabs()[1].w;
    single.BalanceRows();
    EXPECT_EQ(single.GetTabs()[0].w, w0);
    EXPECT_EQ(single.GetTabs()[1].w, w1);

    // Row 0: a narrow and a wide tab; row 1: two narrow ones. Narrow tabs grow to the share;
    // a tab wider than the share keeps its width.
    VZ_TabbedDlg two(4);
    for (float f : {0.2f, 0.7f, 0.2f, 0.3f}) two.AddPage(new CountingPage(400.0f, 300.0f, Caption(f)));
    ASSERT_EQ(Rows(two), (std::vector<int>{0, 0, 1, 1}));
    const float wide = two.GetTabs()[1].w, narrow = two.GetTabs()[0].w;
    two.BalanceRows();
    const float limit = two.RowLimit();
    EXPECT_EQ(two.GetTabs()[1].w, wide);
    EXPECT_FLOAT_EQ(two.GetTabs()[0].w, std::min(limit / 2.0f, narrow + (limit - narrow - wide)));
    EXPECT_FLOAT_EQ(two.GetTabs()[2].w, limit / 2.0f);
    EXPECT_FLOAT_EQ(two.GetTabs()[3].w, limit / 2.0f);
}

TEST_F(TabbedDlgTest, SelectingAnUpperTabSwapsTheRows)
{
    if (real == nullptr) return;
    VZ_TabbedDlg dialog(4);
    for (int i = 0; i < 4; ++i) dialog.AddPage(new CountingPage(400.0f, 300.0f, Caption(0.4f, u'A' + i)));
    dialog.BalanceRows();
    GetUIManager().Push(&dialog);
    SaveFrame("options_tab_strip_two_rows");
    // The current tab is in row 0; clicking it changes nothing.
    const auto& tabs = dialog.GetTabs();
    Click(tabs[0].x + 5.0f, tabs[0].y + 5.0f);
    EXPECT_EQ(Rows(dialog), (std::vector<int>{0, 0, 1, 1}));
    // Row 1 is drawn on top: its third tab brings the whole row next to the page.
    ASSERT_LT(tabs[2].y, tabs[0].y);
    Click(tabs[2].x + 5.0f, tabs[2].y + 5.0f);
    EXPECT_EQ(dialog.GetCurrentPage(), dialog.GetPages()[2]);
    EXPECT_EQ(Rows(dialog), (std::vector<int>{1, 1, 0, 0}));
    SaveFrame("options_tab_strip_swapped");
    GetUIManager().Remove(&dialog);
}

TEST_F(TabbedDlgTest, NeverLargerThanTheBackBuffer)
{
    if (real == nullptr) return;
    VZ_TabbedDlg dialog(4);
    dialog.AddPage(new CountingPage(600.0f, 500.0f, u"Small"));
    dialog.AddPage(new CountingPage(1500.0f, 1200.0f, u"Huge"));
    EXPECT_LE(dialog.w, 1024.0f);
    EXPECT_LE(dialog.h, 768.0f);
    // Every page takes the largest size, centred under the tabs.
    for (VZ_UI_Dialog* page : dialog.GetPages()) EXPECT_EQ(page->w, 1500.0f);
}

TEST_F(TabbedDlgTest, OkAsksEveryPageFirstAndCancelReachesEveryPage)
{
    if (real == nullptr) return;
    {
        VZ_TabbedDlg dialog(4);
        auto* first = new CountingPage(400.0f, 300.0f, u"First");
        auto* refusing = new CountingPage(400.0f, 300.0f, u"Second", false);
        dialog.AddPage(first);
        dialog.AddPage(refusing);
        EXPECT_EQ(dialog.VOnOk(), 0);
        EXPECT_EQ(first->oks, 0) << "nothing applied before a page refused";
        EXPECT_EQ(dialog.ok, 0);
        // The refusing page is shown.
        EXPECT_EQ(dialog.GetCurrentPage(), refusing);
        refusing->accepts = true;
        EXPECT_EQ(dialog.VOnOk(), 1);
        EXPECT_EQ(first->oks, 1);
        EXPECT_EQ(refusing->oks, 1);
        EXPECT_EQ(dialog.ok, 1);
    }
    VZ_TabbedDlg dialog(4);
    auto* a = new CountingPage(400.0f, 300.0f, u"A");
    auto* b = new CountingPage(400.0f, 300.0f, u"B");
    dialog.AddPage(a);
    dialog.AddPage(b);
    dialog.VOnCancel();
    EXPECT_EQ(a->cancels, 1);
    EXPECT_EQ(b->cancels, 1);
    EXPECT_EQ(dialog.cancelled, 1);
    // The pages lost their own buttons.
    EXPECT_EQ(a->GetOkButton(), nullptr);
    EXPECT_EQ(a->GetCancelButton(), nullptr);
}

}  // namespace
}  // namespace VZR
