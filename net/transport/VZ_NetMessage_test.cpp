/*
 * Checks the byte layout of a frame, the payload limit on appending, and which raw frames CopyFrom
 * accepts. Refused calls are followed by a look at the message, which must keep its earlier
 * content.
 */
#include "net/transport/VZ_NetMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace VZR {
namespace {

TEST(VZ_NetMessage, FrameIsLengthIdAndPayloadLittleEndian)
{
    VZ_NetMessage message(0x1234);
    const BYTE payload[] = {9, 8, 7};
    ASSERT_TRUE(message.Append(payload, 3));
    ASSERT_EQ(message.GetFrameSize(), 7u);
    const BYTE expected[] = {3, 0, 0x34, 0x12, 9, 8, 7};
    EXPECT_EQ(std::vector<BYTE>(message.GetFrame(), message.GetFrame() + 7), std::vector<BYTE>(expected, expected + 7));

    VZ_NetMessage empty(5);
    EXPECT_EQ(empty.GetFrameSize(), 4u);  // a zero-length payload is a 4-byte frame
    empty.Reset(6);
    EXPECT_EQ(empty.GetID(), 6);
    empty.Clear();
    EXPECT_EQ(empty.GetID(), 0);
}

TEST(VZ_NetMessage, FullMessageRefusesMoreAndStaysUnchanged)
{
    VZ_NetMessage message(1);
    std::vector<BYTE> bytes(VZ_NetMessage::kMaxPayload, 0xab);
    ASSERT_TRUE(message.Append(bytes.data(), bytes.size()));
    const BYTE more = 1;
    EXPECT_FALSE(message.Append(&more, 1));
    EXPECT_EQ(message.GetLength(), VZ_NetMessage::kMaxPayload);
    EXPECT_EQ(message.GetPayload()[VZ_NetMessage::kMaxPayload - 1], 0xab);

    // A count above 16 bits must not wrap into a small append.
    VZ_NetMessage other(1);
    // Cut to 16 bits, 65538 would be 2 and would fit. The refusal comes before the copy, so the
    // shorter source vector is not read past its end.
    EXPECT_FALSE(other.Append(bytes.data(), 65536 + 2));
    EXPECT_EQ(other.GetLength(), 0);
}

TEST(VZ_NetMessage, CopyFromTakesAFrameAndRefusesBadOnes)
{
    // Length 2 and id 22, then two payload bytes; the final 0xff lies beyond the frame and is
    // ignored.
    const BYTE frame[] = {2, 0, 22, 0, 0x44, 0x55, 0xff};
    VZ_NetMessage message;
    EXPECT_EQ(message.CopyFrom(frame, sizeof(frame)), 2);
    EXPECT_EQ(message.GetID(), 22);
    EXPECT_EQ(message.GetPayload()[1], 0x55);
    const BYTE more = 0x66;
    ASSERT_TRUE(message.Append(&more, 1));  // the cursor follows the payload
    EXPECT_EQ(message.GetPayload()[2], 0x66);

    const BYTE tooLong[] = {0xfd, 0x0f, 1, 0};  // 4093
    EXPECT_EQ(message.CopyFrom(tooLong, sizeof(tooLong)), -1);
    EXPECT_EQ(message.GetID(), 22);
    // The header claims 5 payload bytes, a frame of 9, but 5 bytes are available in total.
    const BYTE truncated[] = {5, 0, 1, 0, 1};
    EXPECT_EQ(message.CopyFrom(truncated, sizeof(truncated)), -1);
    // Three bytes do not even hold the 4-byte header.
    EXPECT_EQ(message.CopyFrom(truncated, 3), -1);
}

}  // namespace
}  // namespace VZR
