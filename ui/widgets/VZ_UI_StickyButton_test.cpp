// The radio group, the sticky button, the tick-item button and the image button's uvs.
#include "ui/widgets/VZ_UI_StickyButton.h"

#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_ImageButton.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

class ButtonsTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }

    // Returns the result of the update after the release, since items act when the button goes up.
    template <class T> int ClickOn(T& item, float px, float py, bool right = false)
    {
        if (right) {
            MoveTo(px, py);
            // Press and release are polled separately so that the mouse sees both changes; the
            // item is updated once, after the second poll.
            GetMouse().OnMouseMessage(false, true, false, 0, static_cast<int>(px), static_cast<int>(py));
            GetMouse().Poll(nullptr, nullptr);
            GetMouse().OnMouseMessage(false, false, false, 0, static_cast<int>(px), static_cast<int>(py));
            GetMouse().Poll(nullptr, nullptr);
            return item.VUpdate();
        }
        MouseFrame(px, py, true);
        // The item also gets the frame with the button down; its result is dropped.
        item.VUpdate();
        MouseFrame(px, py, false);
        return item.VUpdate();
    }
};

struct Chosen {
    int calls = 0;
    int value = -1;
};

int OnChoose(VZ_UI_RadioButtons::Option* option, void* data)
{
    auto* chosen = static_cast<Chosen*>(data);
    ++chosen->calls;
    chosen->value = option->value;
    // An arbitrary value that the test looks for again as the result of Select.
    return 7;
}

TEST_F(ButtonsTest, RadioGroupKeepsOneChosen)
{
    Chosen chosen;
    int ints[3] = {1, 0, 0};
    VZ_UI_RadioButtons group(100, 100, 300, 120, &OnChoose, 0, &chosen);
    VZ_UI_TickItem* dialogChild = nullptr;
    for (int i = 0; i < 3; ++i) {
        // Rows start 40 apart and are 24 high, covering 100 to 124, 140 to 164 and 180 to 204.
        // Clicks at y 152 and 192 therefore hit the second and third.
        auto* item = new VZ_UI_TickItem(100, 100 + 40.0f * i, 200, 24, u"Option", &ints[i], 0);
        if (i == 2) dialogChild = item;
        // The first two items pass to the group. The third is only driven by it and stays with the
        // test, which deletes it at the end.
        group.AddOption(item, 10 + i, i == 2 ? VZ_UI_RadioButtons::kDialogChild : VZ_UI_RadioButtons::kOwned);
    }
    // Joining the group sets this flag, which stops the item from acting on its own update.
    EXPECT_EQ(dialogChild->grouped, 1);
    EXPECT_EQ(ClickOn(group, 120, 152), 1);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1], ints[2]}), (std::vector<int>{0, 1, 0}));
    // Options carry the values 10, 11 and 12, so the second reports 11.
    EXPECT_EQ(chosen.value, 11);
    ClickOn(group, 120, 152);
    EXPECT_EQ(ints[1], 1) << "choosing the chosen option keeps it";
    EXPECT_EQ(chosen.calls, 2) << "and calls back again";
    ClickOn(group, 120, 192);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1], ints[2]}), (std::vector<int>{0, 0, 1}));
    // An update does nothing while the flag is set, so it has to be back in place once the group
    // has handled the click.
    EXPECT_EQ(dialogChild->grouped, 1) << "grouped again after its update";
    EXPECT_EQ(group.Select(&group.GetOptions()[0]), 7);
    delete dialogChild;
}

// Calls counted by callback code: index 0 for left clicks, index 1 for right clicks.
int g_sticky[2] = {0, 0};
int StickyCallback(int code, void*, int)
{
    return ++g_sticky[code];
}

TEST_F(ButtonsTest, StickyButtonTogglesAndReportsRightClicks)
{
    int in = 0;
    VZ_UI_StickyButton button(100, 100, 120, 30, u"Snap", 0, &in);
    button.VSetCallback(&StickyCallback, nullptr, 0);
    // The counters are global, so they are cleared before use.
    g_sticky[0] = g_sticky[1] = 0;
    EXPECT_EQ(ClickOn(button, 110, 110), 1);
    EXPECT_EQ(in, 1);
    ClickOn(button, 110, 110);
    EXPECT_EQ(in, 0);
    // One call for each of the two left clicks, both pressing in and coming out.
    EXPECT_EQ(g_sticky[0], 2);
    ClickOn(button, 110, 110, true);
    EXPECT_EQ(g_sticky[1], 0) << "right clicks only when asked for";
    button.rightClick = 1;
    ClickOn(button, 110, 110, true);
    EXPECT_EQ(g_sticky[1], 1);
    EXPECT_EQ(in, 0) << "a right click does not toggle";

    VZ_UI_StickyButton unbound(100, 200, 120, 30, u"Free", 0, nullptr);
    unbound.VSetCallback(&StickyCallback, nullptr, 0);
    EXPECT_EQ(ClickOn(unbound, 110, 210), 1) << "the click is taken";
    // Still the 2 from the bound button above.
    EXPECT_EQ(g_sticky[0], 2) << "but nothing is called";
}

TEST_F(ButtonsTest, TickItemButtonTogglesUnlessDisplayOnly)
{
    int on = 0;
    VZ_UI_TickItemButton button(100, 100, 40, 40, 0, 0, 0.5f, 0.5f, nullptr, &on, 0);
    EXPECT_EQ(ClickOn(button, 110, 110), 1);
    EXPECT_EQ(on, 1);
    // Shares the int that the first button has just set to 1, so a wrong toggle would show as 0.
    VZ_UI_TickItemButton fixed(200, 100, 40, 40, 0, 0, 0.5f, 0.5f, nullptr, &on, VZ_UI_TickItem::kDisplayOnly);
    EXPECT_EQ(ClickOn(fixed, 210, 110), 0);
    EXPECT_EQ(on, 1);
}

TEST_F(ButtonsTest, ImageButtonUVRect)
{
    VZ_UI_ImageButton button(100, 100, 40, 40, nullptr, nullptr, 0, nullptr, 0);
    EXPECT_EQ(button.tag, -1);
    // Takes a corner and a size: the far edges are 0.25 + 0.25 = 0.5 and 0.5 + 0.125 = 0.625. The
    // expected pairs run round the rectangle from the first corner.
    button.SetUVRect(0.25f, 0.5f, 0.25f, 0.125f);
    const float expected[8] = {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.625f, 0.25f, 0.625f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(button.uvs[i], expected[i]);
}

}  // namespace
}  // namespace VZR
