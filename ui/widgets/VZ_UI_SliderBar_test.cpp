// The slider: value formats, arrow steps and their clamps, track clicks, dragging and the
// disabled slider.
#include "ui/widgets/VZ_UI_SliderBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Mouse.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR {
namespace {

// Most tests here build the slider on the stack and drive it by hand: Press and Release feed one
// mouse frame and then call VUpdate, so no dialog or manager takes part.
class SliderTest : public UITest::UIFixture {
protected:
    // Expected sizes below multiply the metrics by 1024 across and 768 down, so they hold only for
    // this screen size.
    void SetUp() override { SetUpUI({1024, 768, true, false}); }

    // Runs one frame with the button down. A second Press without a Release between them is a move
    // with the button held, which is how the tests drag.
    void Press(VZ_UI_SliderBar& slider, float px, float py)
    {
        MouseFrame(px, py, true);
        slider.VUpdate();
    }
    void Release(VZ_UI_SliderBar& slider, float px, float py)
    {
        MouseFrame(px, py, false);
        slider.VUpdate();
    }
};

TEST_F(SliderTest, FormatValue)
{
    const struct {
        uint32_t style;
        float value;
        const WCHAR* expected;
    } cases[] = {
        {0x20, 1.5f, u"01:30"},  {0x40, 0.25f, u"25.0%"}, {0x8 | 0x10, 7.9f, u"7"},      {0x8, 3.14159f, u"3.14"},
        {0x0, 42.25f, u"42.2%"}, {0x10, 42.9f, u"42%"},   {0x40 | 0x10, 0.999f, u"99%"}, {0x20, 12.75f, u"12:45"},
    };
    // Style 0x20 splits the value in base 60, so 12.75 gives 12 and 0.75 * 60 = 45. Style 0x40
    // multiplies by 100 first, so 0.25 reads 25.0%. Adding 0x10 cuts the decimals without
    // rounding: 0.999 becomes 99.9 and prints 99%.
    for (const auto& c : cases) {
        VZ_UI_SliderValue value{0.0f, 100.0f, c.value, 1.0f, 10.0f};
        VZ_UI_SliderBar slider(100, 100, 300, 20, &value, c.style);
        WCHAR text[32];
        slider.FormatValue(text, 32);
        EXPECT_EQ(std::u16string(text), std::u16string(c.expected)) << "style " << c.style;
    }
    VZ_UI_SliderBar slider(100, 100, 300, 20, nullptr, 0x20);
    // Room for two characters and the terminator, so only the first two digits of the default
    // value 50 fit.
    WCHAR small[3];
    slider.FormatValue(small, 3);
    EXPECT_EQ(std::u16string(small), u"50") << "cut to the capacity";
}

TEST_F(SliderTest, HeightIsTheBarThicknessAndOwnRecordIsDefault)
{
    // The height of 77 is ignored in favour of the metric, and the null record makes the slider
    // point at its own.
    VZ_UI_SliderBar slider(100, 100, 300, 77, nullptr, 0);
    EXPECT_NEAR(slider.h, 768.0f * GetUIMetrics().scrollBarThickness, 0.01f);
    EXPECT_EQ(slider.bound, &slider.own);
    EXPECT_FLOAT_EQ(slider.own.value, 50.0f);
}

TEST_F(SliderTest, ArrowsClampTrackStepsAndDrag)
{
    // The range is 0 to 10, the value 9.5, the arrow step 1 and the track step 3. One forward step
    // would reach 10.5, so the clamp has to act.
    VZ_UI_SliderValue value{0.0f, 10.0f, 9.5f, 1.0f, 3.0f};
    VZ_UI_SliderBar slider(100, 100, 400, 20, &value, 0);
    float forward[4], back[4];
    slider.GetForwardArrowRect(forward);
    slider.GetBackArrowRect(back);
    Press(slider, forward[0] + forward[2] / 2, forward[1] + forward[3] / 2);
    // Checked before the release, because the arrow steps on the frame the button goes down.
    EXPECT_FLOAT_EQ(value.value, 10.0f) << "clamped to the maximum";
    Release(slider, forward[0] + forward[2] / 2, forward[1] + forward[3] / 2);

    // A click on the track before the thumb steps down by the big step.
    float thumb[4];
    slider.VGetThumbRect(thumb);
    // The value is 10, so the thumb stands at the far end and a point 5 pixels past the back arrow
    // is bare track. The step gives 10 - 3 = 7.
    Press(slider, back[0] + back[2] + 5.0f, 105);
    Release(slider, back[0] + back[2] + 5.0f, 105);
    EXPECT_FLOAT_EQ(value.value, 7.0f);

    // Dragging the thumb sets any value in the range.
    slider.VGetThumbRect(thumb);
    float range[4];
    slider.VGetDragRange(range);
    const float cx = thumb[0] + thumb[2] / 2.0f, cy = thumb[1] + thumb[3] / 2.0f;
    Press(slider, cx, cy);
    EXPECT_NE(slider.sliderState & VZ_UI_SliderBar::kDragging, 0u);
    // Far left of the bar with the button still down: the drag goes on outside the item and the
    // value stops at the minimum.
    Press(slider, -500.0f, cy);
    EXPECT_FLOAT_EQ(value.value, 0.0f);
    // grabX is the offset taken when the thumb was grabbed. Adding it to a quarter of the travel
    // asks for 0.25 * 10 = 2.5.
    Press(slider, slider.grabX + range[0] + range[2] * 0.25f, cy);
    EXPECT_NEAR(value.value, 2.5f, 0.05f);
    Release(slider, 0, 0);
    EXPECT_EQ(slider.sliderState & VZ_UI_SliderBar::kDragging, 0u);

    // Disabled: neither steps nor drags.
    slider.SetEnabled(false);
    const float before = value.value;
    Press(slider, back[0] + back[2] / 2, back[1] + back[3] / 2);
    Release(slider, back[0] + back[2] / 2, back[1] + back[3] / 2);
    EXPECT_FLOAT_EQ(value.value, before);
}

// A slow frame that takes the last moves of a drag with the release ends the drag where the
// button went up, also when the moves go on after it; the next frame changes nothing.
TEST_F(SliderTest, ADragEndsWhereTheButtonWentUp)
{
    UITest::ScopedUIInput input;
    ASSERT_TRUE(input.ok);
    VZ_UI_SliderValue value{0.0f, 10.0f, 0.0f, 1.0f, 3.0f};
    auto* slider = new VZ_UI_SliderBar(100, 100, 400, 20, &value, 0);
    // From here the slider is updated through the manager by UpdateInputIdleTimers, not by calling
    // VUpdate directly.
    GetUIManager().AddItem(slider);
    float thumb[4], range[4];
    slider->VGetThumbRect(thumb);
    slider->VGetDragRange(range);
    const int cx = static_cast<int>(thumb[0] + thumb[2] / 2.0f), cy = static_cast<int>(thumb[1] + thumb[3] / 2.0f);
    VZ_Mouse& mouse = GetMouse();
    // A frame with the button up at the same spot comes first, so that the next message is a fresh
    // press on the thumb.
    mouse.OnMouseMessage(false, false, false, 0, cx, cy);
    UpdateInputIdleTimers();
    mouse.OnMouseMessage(true, false, false, 0, cx, cy);
    UpdateInputIdleTimers();
    ASSERT_NE(slider->sliderState & VZ_UI_SliderBar::kDragging, 0u);
    // Mouse messages carry whole pixels, so the target for the value 5 is rounded and the checks
    // below allow 0.05.
    const int half = static_cast<int>(std::lround(slider->grabX + range[0] + range[2] / 2.0f));
    // Four messages arrive before one update: two held moves, the release at the halfway point and
    // a move 90 pixels beyond it. Using the last position instead of the release position would
    // give more than 5.
    mouse.OnMouseMessage(true, false, false, 0, cx + 20, cy);
    mouse.OnMouseMessage(true, false, false, 0, half, cy);
    mouse.OnMouseMessage(false, false, false, 0, half, cy);
    mouse.OnMouseMessage(false, false, false, 0, half + 90, cy);
    UpdateInputIdleTimers();
    EXPECT_EQ(slider->sliderState & VZ_UI_SliderBar::kDragging, 0u);
    EXPECT_NEAR(value.value, 5.0f, 0.05f);
    UpdateInputIdleTimers();
    EXPECT_NEAR(value.value, 5.0f, 0.05f) << "the moves after the release drag nothing";
}

TEST_F(SliderTest, EmptyRangeKeepsTheThumbAtTheStart)
{
    // Minimum and maximum are equal, so there is no span to divide by when the value is turned
    // into a thumb position.
    VZ_UI_SliderValue value{5.0f, 5.0f, 5.0f, 1.0f, 3.0f};
    VZ_UI_SliderBar slider(100, 100, 400, 20, &value, 0);
    float thumb[4];
    slider.VGetThumbRect(thumb);
    EXPECT_FLOAT_EQ(thumb[0], 100.0f + slider.ArrowLength() + 1024.0f * GetUIMetrics().thumbInset - 1.0f);
    // Grabs the thumb just inside its corner; the next frame pulls it far right, and the value
    // must stay at 5, the only one in the range.
    Press(slider, thumb[0] + 2.0f, thumb[1] + 2.0f);
    Press(slider, 450.0f, thumb[1] + 2.0f);
    EXPECT_FLOAT_EQ(value.value, 5.0f);
}

}  // namespace
}  // namespace VZR
