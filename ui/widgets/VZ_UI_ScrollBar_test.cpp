// The scroll model's clamps and the scroll bar's arrows (step, hold, repeat), track paging and
// thumb.
#include "ui/widgets/VZ_UI_ScrollBar.h"

#include <gtest/gtest.h>

#include "foundation/VZ_GameClock.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"

namespace VZR {
namespace {

class ScrollTest : public UITest::UIFixture {
protected:
    // The pixel values expected below are computed from this screen height of 768.
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

TEST_F(ScrollTest, ModelClamps)
{
    // 850 + 100 stops at 1000 - 100 = 900, 50 - 100 stops at 0, and 400 + 2 x 100 = 600 needs no
    // clamp. With page 200 over total 100 the upper limit is 0, not -100.
    const struct {
        int total, page, position;
        int pages;
        int expected;
    } cases[] = {
        {0, 0, 0, 1, 0},       // no content
        {100, 200, 0, 1, 0},   // all visible
        {100, 100, 0, -1, 0},  // exactly one page
        {1000, 100, 850, 1, 900}, {1000, 100, 50, -1, 0}, {1000, 100, 400, 2, 600},
    };
    for (const auto& c : cases) {
        VZ_UI_ScrollModel model;
        model.total = c.total;
        model.page = c.page;
        model.position = c.position;
        model.ScrollByPages(c.pages);
        EXPECT_EQ(model.position, c.expected) << c.total << "/" << c.page << " from " << c.position;
    }
    VZ_UI_ScrollModel model;
    model.total = 1000;
    model.page = 100;
    model.position = 5000;
    model.Clamp();
    EXPECT_EQ(model.position, 900);
    model.Reset();
    EXPECT_EQ(model.total + model.page + model.position, 0);
}

TEST_F(ScrollTest, ThumbAndPixelScrolling)
{
    VZ_UI_ScrollModel model;
    model.total = 1000;
    model.page = 250;
    // Style 2 lacks the horizontal bit, so the bar is vertical and its width of 0 is replaced by
    // the metric's thickness.
    VZ_UI_ScrollBar bar(500.0f, 100.0f, 0.0f, 400.0f, &model, 2);
    EXPECT_EQ(model.owner, &bar);
    EXPECT_NEAR(bar.w, 768.0f * 0.0260417f, 0.01f) << "the thickness is the metric's";
    const float track = bar.TrackLength();
    model.ScrollByPixels(track / 4.0f);
    EXPECT_EQ(model.position, 250) << "a quarter of the track is a quarter of the content";
    float thumb[4];
    bar.VGetThumbRect(thumb);
    // The inset is 768 x 0.00390625 = 3 pixels at each end, and one more pixel comes off the
    // length.
    EXPECT_NEAR(thumb[3], track / 4.0f - 2.0f * 768.0f * 0.00390625f - 1.0f, 0.01f);
    // Position is still 250 here, so PixelOffset has to return before it divides by the total.
    model.total = 0;
    bar.VGetThumbRect(thumb);
    EXPECT_FLOAT_EQ(thumb[3] + 1.0f + 2.0f * 768.0f * 0.00390625f, 0.0f) << "no content: a thumb of length 0";
}

TEST_F(ScrollTest, HeldArrowStepsOnceThenRepeatsAfterHalfASecond)
{
    VZ_UI_ScrollModel model;
    model.total = 10000;
    model.page = 100;
    // Starting in the middle leaves room for several steps up; at 0 the clamp would hide them.
    model.position = 5000;
    VZ_UI_ScrollBar bar(500.0f, 100.0f, 0.0f, 400.0f, &model, 2);
    float back[4];
    bar.GetBackArrowRect(back);
    const float ax = back[0] + back[2] / 2.0f, ay = back[1] + back[3] / 2.0f;
    int last = model.position;
    std::vector<bool> stepped;
    for (int frame = 0; frame < 8; ++frame) {
        VZ_GameClock::Advance(0.11f);
        MouseFrame(ax, ay, true);
        EXPECT_EQ(bar.VUpdate(), 1);
        stepped.push_back(model.position != last);
        last = model.position;
    }
    // The press steps and zeroes the timer. Frames two to five bring it to 0.44, still under 0.5;
    // the sixth reaches 0.55 and steps, as does each one after it.
    EXPECT_EQ(stepped, (std::vector<bool>{true, false, false, false, false, true, true, true}));
    // The cursor stays on the arrow, so it is the release alone that clears the held bit.
    MouseFrame(ax, ay, false);
    bar.VUpdate();
    EXPECT_EQ(bar.barState & VZ_UI_ScrollBar::kBackHeld, 0u);
}

TEST_F(ScrollTest, TrackClickPagesTowardTheClick)
{
    VZ_UI_ScrollModel model;
    model.total = 1000;
    model.page = 100;
    model.position = 50;
    VZ_UI_ScrollBar bar(500.0f, 100.0f, 0.0f, 400.0f, &model, 2);
    float thumb[4];
    bar.VGetThumbRect(thumb);
    const float cx = bar.x + bar.w / 2.0f;
    // Above the thumb: one page up, clamped at the top.
    ASSERT_GT(thumb[1] - 2.0f, bar.y + bar.ArrowLength());
    // The press frame changes nothing on the track: paging comes with the release in the next
    // frame.
    MouseFrame(cx, thumb[1] - 2.0f, true);
    bar.VUpdate();
    MouseFrame(cx, thumb[1] - 2.0f, false);
    EXPECT_EQ(bar.VUpdate(), 1);
    EXPECT_EQ(model.position, 0);
    // Below it: one page down.
    MouseFrame(cx, bar.y + 300.0f, true);
    bar.VUpdate();
    MouseFrame(cx, bar.y + 300.0f, false);
    bar.VUpdate();
    EXPECT_EQ(model.position, 100);
    // Dragging the thumb moves the view by the track distance.
    bar.VGetThumbRect(thumb);
    const float ty = thumb[1] + thumb[3] / 2.0f;
    MouseFrame(cx, ty, true);
    EXPECT_EQ(bar.VUpdate(), 1);
    MouseFrame(cx, ty + bar.TrackLength() / 10.0f, true);
    bar.VUpdate();
    // The first drag frame only grabs the thumb. The second moves it a tenth of the track, which
    // is 100 of 1000, from 100 to 200; the tolerance covers truncation.
    EXPECT_NEAR(model.position, 200, 1);
}

}  // namespace
}  // namespace VZR
