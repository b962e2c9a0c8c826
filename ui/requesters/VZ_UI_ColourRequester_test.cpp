// The colour requester: slider ranges from the lowest and highest colours, the opaque result
// and the Default button.
#include "ui/requesters/VZ_UI_ColourRequester.h"

#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"

namespace VZR {
namespace {

class ColourTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

TEST_F(ColourTest, RangesFollowTheLimitColoursAndResultIsOpaque)
{
    // The limits carry different alpha bytes on purpose: they must not affect the ranges. Red runs
    // from 0x10 to 0xC0, which is 16 to 192, and starts at 0x40, or 64.
    VZ_UI_ColourRequester requester(160, 0x00405060u, 0xFF102030u, 0x00C0D0E0u, VZ_UI_ColourRequester::kDefaultButton,
                                    0xFF7F7F7Fu);
    const float expected[3][3] = {{16, 192, 64}, {32, 208, 80}, {48, 224, 96}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(VZ_UI_ColourRequester::Channel(i).minimum, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(VZ_UI_ColourRequester::Channel(i).maximum, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(VZ_UI_ColourRequester::Channel(i).value, expected[i][2]) << i;
    }
    // The fraction must be dropped, not rounded: 100.9 becomes 100, or 0x64, in both the colour
    // and the record.
    VZ_UI_ColourRequester::Channel(0).value = 100.9f;
    requester.VUpdate();
    EXPECT_EQ(requester.colour, 0xFF645060u) << "whole numbers, opaque";
    EXPECT_FLOAT_EQ(VZ_UI_ColourRequester::Channel(0).value, 100.0f);
    // The constructor adds the Default button after the sliders, so it is the last child.
    VZ_UI_Item* reset = requester.GetChild(requester.GetChildCount() - 1);
    ASSERT_EQ(reset->VGetType(), VZ_UI_Item::kTypeButton);
    GetUIManager().Push(&requester);
    Click(reset->x + 3.0f, reset->y + 3.0f);
    EXPECT_EQ(requester.colour, 0xFF7F7F7Fu);
    // The requester is on the stack and must leave the manager before it is destroyed.
    GetUIManager().Remove(&requester);
}

}  // namespace
}  // namespace VZR
