// The list box: rows and selection rules, clicks, double clicks and multiple selection driven
// by the mouse, the wheel, scrolling and word wrapping.
#include "ui/widgets/VZ_UI_ListBox.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "foundation/VZ_GameClock.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

struct Calls {
    std::vector<std::pair<int, VZ_UI_ListBoxElement*>> seen;
};

void Record(int code, VZ_UI_ListBoxElement* row, void* data)
{
    static_cast<Calls*>(data)->seen.push_back({code, row});
}

class ListBoxTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }

    // A completed click on row i after `gap` seconds since the last one.
    void ClickRow(VZ_UI_ListBox& list, int i, float gap)
    {
        const float rowH = list.GetRow(0)->VGetHeight();
        const float cy = list.y + list.MarginY() + rowH * (static_cast<float>(i) + 0.5f);
        VZ_GameClock::Advance(gap);
        MouseFrame(list.x + 20.0f, cy, true);
        list.VUpdate();
        VZ_GameClock::Advance(0.01f);
        MouseFrame(list.x + 20.0f, cy, false);
        list.VUpdate();
    }
};

TEST_F(ListBoxTest, EmptyListYieldsNothing)
{
    Calls calls;
    VZ_UI_ListBox list(100, 100, 300, 200, &Record, 0, &calls);
    EXPECT_EQ(list.VRowUnderMouse(), nullptr);
    EXPECT_EQ(list.SelectRowAt(3), nullptr);
    list.SelectPrevious();
    list.SelectNext();
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_TRUE(list.IsRowVisible(nullptr));
    EXPECT_EQ(list.needV, 0);
}

TEST_F(ListBoxTest, RowsAreHitByTheFirstRowsHeightFromTheTopMargin)
{
    VZ_UI_ListBox list(100, 100, 300, 200, nullptr, 0, nullptr);
    VZ_UI_ListBoxElement* first = list.AddRow(u"One");
    VZ_UI_ListBoxElement* second = list.AddRow(u"Two");
    const float top = list.y + list.MarginY(), rowH = first->VGetHeight();
    const struct {
        float y;
        VZ_UI_ListBoxElement* row;
    } cases[] = {
        {top - 2.0f, first},  // in the margin above the first row: still the first row
        {top + 1.0f, first},
        {top + rowH + 1.0f, second},
        {top + 2.0f * rowH + 1.0f, nullptr},  // below the last row
    };
    for (const auto& c : cases) {
        MoveTo(list.x + 20.0f, c.y);
        EXPECT_EQ(list.VRowUnderMouse(), c.row) << "at y " << c.y;
    }
}

TEST_F(ListBoxTest, SelectionRules)
{
    VZ_UI_ListBox list(100, 100, 300, 200, nullptr, 0x4, nullptr);
    VZ_UI_ListBoxElement* a = list.AddRow(u"alpha");
    VZ_UI_ListBoxElement* b = list.AddRow(u"Bravo");
    VZ_UI_ListBoxElement* c = list.AddRow(u"charlie");
    EXPECT_EQ(std::u16string(a->GetText()), u"ALPHA") << "style 4 upper-cases rows";
    b->flags |= VZ_UI_ListBoxElement::kNotSelectable;
    list.Select(b);
    EXPECT_TRUE(list.selection.empty()) << "a not-selectable row is never selected";
    list.Select(a);
    list.Select(a);
    EXPECT_EQ(list.selection.size(), 1u);
    list.SelectNext();
    EXPECT_EQ(list.GetSelected(), c) << "the not-selectable row is skipped";
    list.SelectNext();
    EXPECT_EQ(list.GetSelected(), c) << "already the last";
    EXPECT_EQ(list.FindRow(u"bravo"), b) << "found ignoring case";
    EXPECT_TRUE(list.selection.empty()) << "but not selectable";
    EXPECT_EQ(list.SelectRowAt(99), c) << "clamped to the last row";
    list.RemoveRow(c);
    EXPECT_TRUE(list.selection.empty());
    EXPECT_EQ(list.GetRowCount(), 2u);
    EXPECT_EQ(b->index, 1);
    list.RemoveRow(nullptr);
    const std::u16string longText(400, u'x');
    EXPECT_EQ(std::u16string(list.AddRow(longText.c_str())->GetText()).size(), 255u);
}

// Letters beyond ASCII have capitals too: upper-cased rows and the case-blind look-up take them.
TEST_F(ListBoxTest, AccentedAndCyrillicLettersTakeTheirCapitals)
{
    VZ_UI_ListBox upper(100, 100, 300, 200, nullptr, 0x4, nullptr);
    EXPECT_EQ(std::u16string(upper.AddRow(u"\u00e7\u00e0 et l\u00e0")->GetText()), u"\u00c7\u00c0 ET L\u00c0");
    EXPECT_EQ(std::u16string(upper.AddRow(u"\u0433\u043e\u043b\u044c\u0444")->GetText()),
              u"\u0413\u041e\u041b\u042c\u0424");
    VZ_UI_ListBox list(100, 100, 300, 200, nullptr, 0, nullptr);
    list.AddRow(u"Muller");
    VZ_UI_ListBoxElement* accented = list.AddRow(u"M\u00fcller");
    EXPECT_EQ(list.FindRow(u"M\u00dcLLER"), accented);
    EXPECT_EQ(list.GetSelected(), accented);
}

// The bars made with a list take the widget metrics' thickness; placed again with the list's
// size they are 20/768 of the screen's height (across a horizontal bar) and 20/1024 of its width
// (across a vertical one), below and to the right of the list, with the gap only from SetSize.
TEST_F(ListBoxTest, BarsPlacedAgainTakeTheListsSizesAcross)
{
    GetUIMetrics().scrollBarThickness = 0.0286458f;
    GetUIMetrics().scrollBarGap = 1.0f;
    VZ_UI_ListBox list(100, 100, 300, 200, nullptr, 0, nullptr);
    ASSERT_NE(list.hBar, nullptr);
    ASSERT_NE(list.vBar, nullptr);
    EXPECT_FLOAT_EQ(list.hBar->h, 0.0286458f * 768.0f);
    EXPECT_FLOAT_EQ(list.vBar->w, 0.0286458f * 768.0f);

    // Below the list and to its right, the gap as given, 20 pixels across at 1024 x 768.
    auto ExpectPlaced = [&list](float gap) {
        const float at[][2] = {{list.hBar->x, list.x},
                               {list.hBar->y, list.y + list.h + gap},
                               {list.hBar->w, list.w},
                               {list.hBar->h, 20.0f},
                               {list.vBar->x, list.x + list.w + gap},
                               {list.vBar->y, list.y},
                               {list.vBar->w, 20.0f},
                               {list.vBar->h, list.h}};
        for (size_t i = 0; i < std::size(at); ++i) EXPECT_FLOAT_EQ(at[i][0], at[i][1]) << "value " << i;
    };
    list.SetSize(320, 180);
    ExpectPlaced(1.0f);
    const float grow[2] = {10.0f, 20.0f};
    list.VResizeByHandle(VZ_UI_Item::kBottomRight, grow);
    EXPECT_FLOAT_EQ(list.w, 330.0f);
    ExpectPlaced(0.0f);
}

TEST_F(ListBoxTest, SortIsStableAndCaseInsensitive)
{
    VZ_UI_ListBox list(100, 100, 300, 200, nullptr, 0, nullptr);
    for (const WCHAR* t : {u"pine", u"Oak", u"birch", u"oak", u"Ash"}) list.AddRow(t);
    list.VSort(nullptr);
    std::u16string order;
    for (size_t i = 0; i < list.GetRowCount(); ++i) {
        order += list.GetRow(i)->GetText();
        order += u',';
        EXPECT_EQ(list.GetRow(i)->index, static_cast<int>(i));
    }
    EXPECT_EQ(order, u"Ash,birch,Oak,oak,pine,");
}

TEST_F(ListBoxTest, ClicksDoubleClicksAndToggles)
{
    Calls calls;
    VZ_UI_ListBox list(100, 100, 300, 200, &Record, 0, &calls);
    VZ_UI_ListBoxElement* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = list.AddRow(u"Row");
    rows[2]->flags |= VZ_UI_ListBoxElement::kNotSelectable;

    struct Case {
        int row;
        float gap;
        int code;  // -1: no call
        int selected;
    } cases[] = {
        {0, 1.0f, 0, 0},                     // click
        {0, 0.1f, 1, 0},                     // second click soon after: double click only
        {0, 0.1f, 0, 0},                     // a third click is a single click again
        {1, 1.0f, 0, 1},  {2, 1.0f, -1, 1},  // a not-selectable row: nothing
        {2, 0.1f, 1, -1},                    // double click on it: selection cleared, reported with the row
        {0, 1.0f, 0, 0},  {1, 0.1f, 0, 1},   // soon after, but on another row: a click
        {1, 0.1f, 1, 1},                     // then that row again: a double click
    };
    for (const Case& c : cases) {
        calls.seen.clear();
        ClickRow(list, c.row, c.gap);
        if (c.code < 0) {
            EXPECT_TRUE(calls.seen.empty()) << "row " << c.row;
        } else {
            ASSERT_EQ(calls.seen.size(), 1u) << "row " << c.row;
            EXPECT_EQ(calls.seen[0].first, c.code) << "row " << c.row;
            EXPECT_EQ(calls.seen[0].second, rows[c.row]);
        }
        EXPECT_EQ(list.GetSelected(), c.selected < 0 ? nullptr : rows[c.selected]) << "row " << c.row;
    }
    // A button released just before the list showed (the one that opened its dialog): the first
    // click on a row selects it, it does not choose it.
    VZ_UI_ListBox opened(100, 100, 300, 200, &Record, 0, &calls);
    VZ_UI_ListBoxElement* first = opened.AddRow(u"Row");
    MouseFrame(700.0f, 600.0f, true);
    MouseFrame(700.0f, 600.0f, false);
    calls.seen.clear();
    ClickRow(opened, 0, 0.05f);
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(calls.seen[0].first, 0);
    EXPECT_EQ(opened.GetSelected(), first);

    // A double click made within one slow frame: both clicks were queued before the poll. Each
    // is seen in a frame of its own, and the second counts as soon after the first as it was.
    VZ_UI_ListBox slow(100, 100, 300, 200, &Record, 0, &calls);
    VZ_UI_ListBoxElement* only = slow.AddRow(u"Row");
    const float cy = slow.y + slow.MarginY() + only->VGetHeight() * 0.5f;
    VZ_GameClock::Advance(1.0f);
    MoveTo(slow.x + 20.0f, cy);
    calls.seen.clear();
    for (bool left : {true, false, true, false})
        GetMouse().OnMouseMessage(left, false, false, 0, static_cast<int>(slow.x) + 20, static_cast<int>(cy));
    for (int frame = 0; frame < 2; ++frame) {
        VZ_GameClock::Advance(0.5f);
        GetMouse().Poll(nullptr, nullptr);
        slow.VUpdate();
    }
    ASSERT_EQ(calls.seen.size(), 2u);
    EXPECT_EQ(calls.seen[0].first, 0);
    EXPECT_EQ(calls.seen[1].first, 1) << "a double click";

    VZ_UI_ListBox multi(100, 400, 300, 200, &Record, VZ_UI_ListBox::kMultiSelect, &calls);
    VZ_UI_ListBoxElement* m0 = multi.AddRow(u"One");
    VZ_UI_ListBoxElement* m1 = multi.AddRow(u"Two");
    calls.seen.clear();
    ClickRow(multi, 1, 1.0f);
    ClickRow(multi, 0, 1.0f);
    EXPECT_EQ(multi.selection, (std::vector<VZ_UI_ListBoxElement*>{m1, m0})) << "in the order selected";
    ClickRow(multi, 1, 1.0f);
    EXPECT_EQ(multi.selection, (std::vector<VZ_UI_ListBoxElement*>{m0}));
    ASSERT_EQ(calls.seen.size(), 3u);
    for (const auto& call : calls.seen) EXPECT_EQ(call.first, 2);
}

TEST_F(ListBoxTest, ScrollingAndWheel)
{
    VZ_UI_ListBox list(100, 100, 300, 120, nullptr, 0, nullptr);
    for (int i = 0; i < 40; ++i)
        list.AddRow((u"Hole " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))).c_str());
    EXPECT_EQ(list.needV, 1);
    EXPECT_EQ(list.needH, 0);
    ASSERT_NE(list.vBar, nullptr);
    EXPECT_GT(list.vBar->x, list.x + list.w - 1.0f) << "the bar lies outside, to the right";
    VZ_UI_ListBoxElement* last = list.GetRow(39);
    EXPECT_FALSE(list.IsRowVisible(last));
    list.ScrollToRow(last);
    EXPECT_EQ(list.vModel.position, list.vModel.total - list.vModel.page);
    EXPECT_TRUE(list.IsRowVisible(last));

    list.vModel.position = 0;
    MouseFrame(150, 150, false);
    GetMouse().OnMouseMessage(false, false, false, -120, 150, 150);
    GetMouse().Poll(nullptr, nullptr);
    EXPECT_EQ(list.VUpdate(), 0);
    EXPECT_GT(list.vModel.position, 0) << "a backward wheel turn scrolls down";

    list.Clear();
    EXPECT_EQ(list.vModel.total + list.vModel.page + list.vModel.position + list.hModel.total, 0);
    EXPECT_EQ(list.needV, 0);
}

TEST_F(ListBoxTest, WrapKeepsLongWordsWhole)
{
    VZ_UI_ListBox list(100, 100, 200, 200, nullptr, 0, nullptr);
    std::vector<std::u16string> lines;
    list.WrapText(u"", lines);
    EXPECT_EQ(lines, std::vector<std::u16string>{u""});
    lines.clear();
    list.WrapText(u"The quick brown fox jumps over the lazy dog near the eighteenth green", lines);
    ASSERT_GT(lines.size(), 1u);
    for (const std::u16string& line : lines) {
        EXPECT_LT(VZ_Rendering::GetTextWidth(line.c_str(), list.font, 1.0f, 0.0f), 0.95f * list.w) << "line too wide";
        EXPECT_NE(line.front(), u' ');
    }
    lines.clear();
    list.WrapText(u"a Supercalifragilisticexpialidociouslylongwordthatneverends b", lines);
    EXPECT_EQ(lines,
              (std::vector<std::u16string>{u"a", u"Supercalifragilisticexpialidociouslylongwordthatneverends", u"b"}));
}

// Rows appended one by one add their own measures; the models are those a whole layout gives.
TEST_F(ListBoxTest, AppendedRowsLayOutAsAWhole)
{
    VZ_UI_ListBox list(10.0f, 10.0f, 200.0f, 100.0f, nullptr, 0, nullptr);
    auto expectWhole = [&](const char* when) {
        const int widest = list.hModel.total, total = list.vModel.total, needH = list.needH, needV = list.needV;
        list.Layout();
        EXPECT_EQ(list.hModel.total, widest) << when;
        EXPECT_EQ(list.vModel.total, total) << when;
        EXPECT_EQ(list.needH, needH) << when;
        EXPECT_EQ(list.needV, needV) << when;
    };
    for (const WCHAR* text : {u"Oak", u"A much wider row of text than the list", u"Pine", u"Ash"}) list.AddRow(text);
    expectWhole("appended");
    list.RemoveRow(list.GetRow(1));
    list.AddRow(u"Birch");
    expectWhole("after a removal");
    list.font = VZ_Rendering::GetSecondDefaultFont();
    list.AddRow(u"Willow in the small font");
    expectWhole("after a change of font");
    list.Clear();
    for (int i = 0; i < 12; ++i) list.AddRow(u"Row");
    expectWhole("after clearing");
}

// Rows draw their text at the global text scale, while their measures stay those of scale 1.
TEST_F(ListBoxTest, RowsDrawAtTheGlobalTextScale)
{
    VZ_UI_ListBox list(40.0f, 40.0f, 900.0f, 300.0f, nullptr, VZ_UI_ListBox::kNoBackground, nullptr);
    list.AddRow(u"WWWWWWWWWW");
    const float rowWidth = list.GetRow(0)->VGetWidth(), rowHeight = list.GetRow(0)->VGetHeight();
    auto rightmostInk = [&](float scale) {
        VZ_Rendering::SetTextScale(scale, scale);
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        EXPECT_TRUE(SUCCEEDED(real->BeginScene()));
        list.VDraw(1, 10);
        VZ_Rendering::FlushQuads();
        real->EndScene();
        const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(real);
        int right = -1;
        // Inside the list's frame.
        for (int y = 44; y < 40 + static_cast<int>(3.0f * rowHeight); ++y)
            for (int x = 44; x < 930; ++x)
                if ((pixels[static_cast<size_t>(y) * 1024 + x] & 0xFF) > 100 && x > right) right = x;
        return static_cast<float>(right - 40);
    };
    const float single = rightmostInk(1.0f), twice = rightmostInk(2.0f);
    VZ_Rendering::SetTextScale(1.0f, 1.0f);
    ASSERT_GT(single, 0.0f);
    EXPECT_GT(twice, 1.7f * single);
    EXPECT_EQ(list.GetRow(0)->VGetWidth(), rowWidth);
    EXPECT_EQ(list.GetRow(0)->VGetHeight(), rowHeight);

    // A label fitted to its width starts from the global scale and only narrows it.
    VZ_Rendering::SetTextScale(1.5f, 1.5f);
    VZ_UI_StaticText label(0.0f, 0.0f, 1000.0f, 20.0f, u"Short", 0xFFFFFFFFu, 0);
    label.FitScale();
    EXPECT_EQ(label.scaleX, 1.5f);
    label.w = VZ_Rendering::GetTextWidth(u"Short", label.font, 1.0f, 0.0f);
    label.FitScale();
    EXPECT_LT(label.scaleX, 1.05f);
    EXPECT_EQ(label.scaleX, label.scaleY);
    VZ_Rendering::SetTextScale(1.0f, 1.0f);
}

}  // namespace
}  // namespace VZR
