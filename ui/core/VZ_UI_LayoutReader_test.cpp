// Widget layouts read from text: each widget's lines in order, placed as fractions of the
// screen from the parent's origin, and a table of broken layouts that leave the widget as it
// was.
#include "ui/core/VZ_UI_LayoutReader.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

// Fixes the numbers the tests below count on: a 1000 by 800 screen and a parent corner at (10,
// 20), so a fraction f lands at 10 + 1000f across and 20 + 800f down.
class LayoutTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1000, 800, true, false}); }
    const float origin[2] = {10.0f, 20.0f};
};

// Reads one good layout per widget class and checks that positions carry the parent's corner while
// sizes do not. The label, button and tick item have a heading line and a TXT line before OFS; the
// edit box, list box and slider go from the heading straight to OFS.
TEST_F(LayoutTest, EachWidgetReadsItsLines)
{
    VZ_UI_StaticText label;
    VZ_UI_LayoutReader text("STATIC\n\tTXT: Wind strength\n\tOFS: 0.1, 0.25\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n"
                            "\tCOLOUR: ff203040\n");
    ASSERT_EQ(label.VReadLayout(text, origin), 1);
    EXPECT_EQ(std::u16string(label.GetText()), u"Wind strength");
    // x is 10 + 0.1 * 1000 and y is 20 + 0.25 * 800; the width 0.2 * 1000 and the height 0.05 *
    // 800 have no origin added.
    EXPECT_FLOAT_EQ(label.x, 110.0f);
    EXPECT_FLOAT_EQ(label.y, 220.0f);
    EXPECT_FLOAT_EQ(label.w, 200.0f);
    EXPECT_FLOAT_EQ(label.h, 40.0f);
    EXPECT_EQ(label.style, 1u);
    EXPECT_EQ(label.colour, 0xFF203040u);

    VZ_UI_Button button(0, 0, 1, 1, u"", nullptr, 0, nullptr, 0);
    VZ_UI_LayoutReader buttonText("BUTTON\n\tTXT: Tee Off\n\tOFS: 0.5, 0.5\n\tDIM: 0.1, 0.04\n\tFLAGS: 0\n");
    ASSERT_EQ(button.VReadLayout(buttonText, origin), 1);
    EXPECT_EQ(std::u16string(button.GetText()), u"Tee Off");
    EXPECT_FLOAT_EQ(button.x, 510.0f);

    static int ticked = 0;
    VZ_UI_TickItem tick(0, 0, 1, 1, u"", &ticked, 0);
    // The tick item's position line may start with a blank instead of a tab.
    VZ_UI_LayoutReader tickText("TICK\n\tTXT: Gimmes\n OFS: 0.3, 0.4\n\tDIM: 0.2, 0.03\n\tFLAGS: 2\n");
    ASSERT_EQ(tick.VReadLayout(tickText, origin), 1);
    // 20 + 0.4 * 800, so the OFS line was accepted with its leading space.
    EXPECT_FLOAT_EQ(tick.y, 340.0f);

    static WCHAR name[32] = u"";
    VZ_UI_EditBox edit(0, 0, 1, 1, name, 32, 0xFF000000u, 0, nullptr, nullptr, 0);
    VZ_UI_LayoutReader editText("EDIT\n\tOFS: 0.2, 0.2\n\tDIM: 0.3, 0.03\n\tFLAGS: 16\n");
    ASSERT_EQ(edit.VReadLayout(editText, origin), 1);
    EXPECT_FLOAT_EQ(edit.w, 300.0f);
    EXPECT_EQ(edit.style, 16u);

    VZ_UI_ListBox list(0, 0, 10, 10, nullptr, 0, nullptr);
    VZ_UI_LayoutReader listText("LIST\n\tOFS: 0.05, 0.1\n\tDIM: 0.4, 0.5\n\tFLAGS: 1\n");
    ASSERT_EQ(list.VReadLayout(listText, origin), 1);
    EXPECT_FLOAT_EQ(list.h, 400.0f);
    ASSERT_NE(list.vBar, nullptr);
    EXPECT_FLOAT_EQ(list.vBar->h, 400.0f);  // the bars follow the new rectangle

    VZ_UI_SliderBar slider(0, 0, 10, 10, nullptr, 0);
    VZ_UI_LayoutReader sliderText("SLIDER\n\tOFS: 0.1, 0.1\n\tDIM: 0.4, 0.9\n\tFLAGS: 4\n\tMIN/MAX: 10, 20\n"
                                  "\tDEFAULT: 35\n");
    // Taken before the read: DIM's 0.9 would make 720 pixels, and the check below needs the height
    // the constructor left.
    const float forcedHeight = slider.h;
    ASSERT_EQ(slider.VReadLayout(sliderText, origin), 1);
    EXPECT_FLOAT_EQ(slider.w, 400.0f);
    EXPECT_FLOAT_EQ(slider.h, forcedHeight);  // the slider keeps its own thickness
    EXPECT_EQ(slider.bound, &slider.own);
    EXPECT_EQ(slider.own.minimum, 10.0f);
    EXPECT_EQ(slider.own.maximum, 20.0f);
    // DEFAULT 35 lies above the range of 10 to 20, so the value ends at the maximum.
    EXPECT_EQ(slider.own.value, 20.0f);  // kept inside the range
}

TEST_F(LayoutTest, BrokenLayoutsChangeNothing)
{
    // The first three texts stop too early; the others break one thing in an otherwise complete
    // layout, such as a missing second number, lines out of order, a negative size, a number too
    // large for its type or a missing colon. The rows with a bad COLOUR fail only on the last
    // line, so a widget that applied its caption or rectangle before reading everything would be
    // caught there.
    const char* broken[] = {
        "",
        "STATIC\n",
        "STATIC\n\tTXT: x\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, nan\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, inf\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, 0.2 junk\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tDIM: 0.2, 0.05\n\tOFS: 0.1, 0.2\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, 0.2\n\tDIM: -0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, 0.2\n\tDIM: 0.2, 0.05\n\tFLAGS: 99999999999\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, 0.2\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: zz\n",
        "STATIC\n\tTXT: x\n\tOFS: 0.1, 0.2\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: 1ffffffff\n",
        "STATIC\n\tTXT: x\n\tOFS 0.1, 0.2\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
        "STATIC\n\tTXT: x\n\tOFS: 1e39, 0.2\n\tDIM: 0.2, 0.05\n\tFLAGS: 1\n\tCOLOUR: ff\n",
    };
    for (const char* layout : broken) {
        // Built anew for each row, with values that none of the layouts would produce, so a
        // partial write shows and cannot carry over into the next row.
        VZ_UI_StaticText label(1.0f, 2.0f, 3.0f, 4.0f, u"Before", 0xFF112233u, 0);
        VZ_UI_LayoutReader reader(layout);
        EXPECT_EQ(label.VReadLayout(reader, origin), 0) << layout;
        EXPECT_EQ(label.x, 1.0f) << layout;
        EXPECT_EQ(label.w, 3.0f) << layout;
        EXPECT_EQ(label.colour, 0xFF112233u) << layout;
        EXPECT_EQ(std::u16string(label.GetText()), u"Before") << layout;
    }
    // A line past the longest allowed.
    VZ_UI_StaticText label(1.0f, 2.0f, 3.0f, 4.0f, u"Before", 0, 0);
    VZ_UI_LayoutReader longLine("STATIC\n\tTXT: " + std::string(VZ_UI_LayoutReader::kMaxLine, 'x') + "\n");
    // The caption line is 6 + 2048 + 1 = 2055 characters, over the limit of 2048, so the read
    // fails there.
    EXPECT_EQ(label.VReadLayout(longLine, origin), 0);
    // A slider with a broken range keeps its record.
    VZ_UI_SliderBar slider(0, 0, 10, 10, nullptr, 0);
    VZ_UI_LayoutReader sliderText(
        "SLIDER\n\tOFS: 0.1, 0.1\n\tDIM: 0.4, 0.9\n\tFLAGS: 4\n\tMIN/MAX: 10\n\tDEFAULT: 5\n");
    // The OFS, DIM and FLAGS lines here are good and only MIN/MAX lacks its second number. x still
    // at 0, not 10 + 0.1 * 1000 = 110, shows that the bad range held back the placement too.
    EXPECT_EQ(slider.VReadLayout(sliderText, origin), 0);
    EXPECT_EQ(slider.own.maximum, 100.0f);
    EXPECT_EQ(slider.x, 0.0f);
}

}  // namespace
}  // namespace VZR
