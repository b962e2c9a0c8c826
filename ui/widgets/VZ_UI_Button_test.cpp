// Buttons, tick boxes and static text: when a button fires (a table of mouse scripts), the
// repeat bit, caption shrinking, tick items flipping their int, the tick height metric and
// wrapped text.
#include "ui/widgets/VZ_UI_Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

class ButtonTest : public UITest::UIFixture {
protected:
    // Runs before each test, so the 768 pixel screen height used by the tick height test is in
    // place there.
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

// Adds the bound argument to the int behind data, so with the argument 1 that int counts the
// calls. The data pointer must be a valid int pointer, as it is written without a check.
int CountFire(int, void* data, int argument)
{
    *static_cast<int*>(data) += argument;
    return 1;
}

// One frame of a script: where the mouse is (on or off the button) and whether the left button
// is held.
struct Step {
    bool on;
    bool down;
};

TEST_F(ButtonTest, FiresByScript)
{
    // The steps and fired lists must be equally long, because the loop reads both with the same
    // index. The counts are running totals: 0, 0, 1 means one call, made in the third frame.
    const struct {
        const char* name;
        bool repeat;
        std::vector<Step> steps;
        std::vector<int> fired;  // the count after each frame
    } cases[] = {
        {"press and release on it", false, {{true, true}, {true, false}}, {0, 1}},
        {"release off it still fires", false, {{true, true}, {false, true}, {false, false}}, {0, 0, 1}},
        {"press off it, release on it", false, {{false, true}, {true, true}, {true, false}}, {0, 0, 0}},
        {"hover only", false, {{true, false}, {true, false}}, {0, 0}},
        {"repeat: every held frame after the press, and the release",
         true,
         {{true, true}, {true, true}, {false, true}, {false, false}, {false, false}},
         {0, 1, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        int fired = 0;
        VZ_UI_Button button(100.0f, 100.0f, 120.0f, 30.0f, u"Go", &CountFire, 0, &fired, 1);
        if (c.repeat) button.state |= VZ_UI_Item::kRepeat;
        // Starts each script with the mouse button up and the mouse away from the widget, so a
        // first step with the button down counts as a fresh press.
        MouseFrame(10.0f, 10.0f, false);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // The button covers x 100 to 220 and y 100 to 130, so (150, 110) lies on it and (400,
            // 400) well off it.
            MouseFrame(s.on ? 150.0f : 400.0f, s.on ? 110.0f : 400.0f, s.down);
            button.VUpdate();
            EXPECT_EQ(fired, c.fired[i]) << c.name << ", frame " << i;
        }
    }
}

TEST_F(ButtonTest, DisabledOrInvisibleButtonsIgnoreTheMouseUnlessStyled)
{
    int fired = 0;
    VZ_UI_Button button(100.0f, 100.0f, 120.0f, 30.0f, u"Go", &CountFire, 0, &fired, 1);
    button.SetVisible(false);
    // This one mouse frame serves all three updates below; between them only the style, the
    // enabled state and the pressed field change.
    MouseFrame(150.0f, 110.0f, true);
    EXPECT_EQ(button.VUpdate(), 0);
    button.style |= VZ_UI_Button::kReactsInvisible;
    EXPECT_EQ(button.VUpdate(), 1);
    button.SetEnabled(false);
    // The update before has taken the press, so its mark is cleared; the 0 below then comes from
    // the disabled state and not from a press still in progress.
    button.pressed = 0;
    EXPECT_EQ(button.VUpdate(), 0);
}

TEST_F(ButtonTest, TickItemFlipsItsIntOnEachClick)
{
    int ticked = 0, calls = 0;
    VZ_UI_TickItem item(100.0f, 100.0f, 200.0f, 24.0f, u"Mulligans", &ticked, 0);
    item.VSetCallback(&CountFire, &calls, 1);
    // The int starts at 0, so the first click must leave 1 and the second 0. Each click needs an
    // update in the press frame and another in the release frame.
    for (int expected : {1, 0}) {
        MouseFrame(120.0f, 110.0f, true);
        item.VUpdate();
        MouseFrame(120.0f, 110.0f, false);
        EXPECT_EQ(item.VUpdate(), 1);
        EXPECT_EQ(ticked, expected);
    }
    EXPECT_EQ(calls, 2);
    item.style = VZ_UI_TickItem::kDisplayOnly;
    MouseFrame(120.0f, 110.0f, true);
    MouseFrame(120.0f, 110.0f, false);
    EXPECT_EQ(item.VUpdate(), 0);
    VZ_UI_TickItem unbound(100.0f, 100.0f, 200.0f, 24.0f, u"Nothing", nullptr, 0);
    EXPECT_EQ(unbound.VUpdate(), 0) << "no int: clicks are ignored";
}

TEST_F(ButtonTest, TickItemHeightFollowsTheMetric)
{
    // The metric is a fraction of the screen height: 0.03125 * 768 = 24, which replaces the height
    // of 40 passed to the constructor.
    TickItemHeight() = 0.03125f;
    VZ_UI_TickItem item(0.0f, 0.0f, 100.0f, 40.0f, u"Tall", nullptr, 0);
    EXPECT_FLOAT_EQ(item.h, 24.0f);
    // The metric is shared and outlives the test, so a value left here could change the tick items
    // that later tests build.
    TickItemHeight() = 0.0f;
}

TEST_F(ButtonTest, TextsAreCutToTheirFields)
{
    // Longer than all three fields. The button holds 256 characters, of which one is the
    // terminating zero, so 255 of the 2000 remain.
    const std::u16string longText(2000, u'x');
    VZ_UI_Button button(0, 0, 10, 10, longText.c_str(), nullptr, 0, nullptr, 0);
    EXPECT_EQ(std::u16string(button.GetText()).size(), 255u);
    VZ_UI_TickItem tick(0, 0, 10, 10, longText.c_str(), nullptr, 0);
    EXPECT_EQ(std::u16string(tick.GetText()).size(), 63u);
    VZ_UI_StaticText text(0, 0, 10, 10, longText.c_str(), 0, 0);
    EXPECT_EQ(std::u16string(text.GetText()).size(), 1023u);
}

TEST_F(ButtonTest, WrappedStaticTextRewrapsWithItsFont)
{
    VZ_UI_StaticText text(0.0f, 0.0f, 100.0f, 20.0f, u"Stroke play counts every shot of the round", 0xFF000000u,
                          VZ_UI_StaticText::kWrap);
    // Counted before the font changes, since SetFont must wrap the same text again for the second
    // count to differ.
    const size_t lines = text.GetLines().size();
    EXPECT_GT(lines, 2u);
    text.SetFont(1);
    EXPECT_LT(text.GetLines().size(), lines) << "the smaller font needs fewer lines";
    VZ_UI_StaticText wide(0.0f, 0.0f, 50.0f, 20.0f, u"A caption far wider than fifty pixels", 0, 0);
    wide.FitScale();
    EXPECT_LT(wide.scaleX, 1.0f);
    // The scale is checked through its effect: the width measured at scale 1, times scaleX, must
    // give the 50 pixels of the item. A caption 200 pixels wide would need a scale of 0.25.
    EXPECT_NEAR(wide.scaleX * VZ_Rendering::GetTextWidth(wide.GetText(), wide.font, 1.0f, 0.0f), 50.0f, 0.01f);
}

}  // namespace
}  // namespace VZR
