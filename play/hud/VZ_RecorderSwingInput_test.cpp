// The recorder's items as swing events: the bound button, paired moves of one stamp, and
// everything else as an event that adds no movement.
#include <gtest/gtest.h>

#include "foundation/InputEvent.h"
#include "play/hud/VZ_RecorderSwingInput.h"

namespace VZR {
namespace {

InputEvent Item(int type, int data, float time)
{
    return InputEvent{type, 0, 0, data, time};
}

TEST(RecorderSwingInput, ConvertsTheBoundButtonAndPairsMovesOfOneStamp)
{
    const std::vector<InputEvent> items = {
        Item(kInputRecordedButtonDown, 0, 0.1f),  // left down
        Item(kInputRecordedMoveX, 12, 0.2f),      // x then y of one stamp: one event
        Item(kInputRecordedMoveY, -3, 0.2f),         Item(kInputRecordedMoveY, 7, 0.3f),  // y alone
        Item(kInputRecordedMoveX, 5, 0.31f),                                              // another stamp: not paired
        Item(kInputRecordedButtonDown + 2, 0, 0.4f),                                      // right down: empty
        Item(kInputRecordedMoveZ, 120, 0.5f),                                             // the wheel: empty
        Item(kInputRecordedKeyDown + 0x39, 0, 0.6f),  // a key: empty for a mouse binding
        Item(kInputRecordedButtonDown + 1, 0, 0.7f),  // left up
    };
    std::vector<SwingEvent> out;
    VZ_RecorderSwingInput::Convert(items, out, true, 1);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0].pressed, 1);
    EXPECT_EQ(out[1].dx, 12);
    EXPECT_EQ(out[1].dy, -3);
    EXPECT_EQ(out[2].dy, 7);
    EXPECT_EQ(out[2].dx, 0);
    EXPECT_EQ(out[3].dx, 5);
    for (int i : {4, 5, 6}) EXPECT_TRUE(out[i].dx == 0 && out[i].dy == 0 && !out[i].pressed && !out[i].released) << i;
    EXPECT_EQ(out[7].released, 1);
    EXPECT_FLOAT_EQ(out[7].time, 0.7f);

    // A keyboard binding: the key's down and up.
    out.clear();
    VZ_RecorderSwingInput::Convert({Item(kInputRecordedKeyDown + 0x39, 0, 0.1f),
                                    Item(kInputRecordedKeyUp + 0x39, 0, 0.2f), Item(kInputRecordedButtonDown, 0, 0.3f)},
                                   out, false, 0x39);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].pressed, 1);
    EXPECT_EQ(out[1].released, 1);
    EXPECT_EQ(out[2].pressed, 0);
}

}  // namespace
}  // namespace VZR
