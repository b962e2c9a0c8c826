#include "net/online/VZ_OnlineRecords.h"

#include <gtest/gtest.h>

namespace VZR {
namespace {

using Bytes = std::vector<BYTE>;

Bytes Reply(std::initializer_list<BYTE> head, size_t records, size_t size, size_t tail = 0)
{
    Bytes bytes(head);
    bytes.resize(bytes.size() + records * size + tail, 'x');
    return bytes;
}

// Counts that disagree with the frame refuse the whole reply.
TEST(OnlineRecordsTest, RepliesWhoseCountsDisagreeWithTheirFrameAreRefused)
{
    struct Case {
        const char* name;
        Bytes reply;
        int kind;  // 0 game list, 1 chat, 2 users
        bool ok;
    };
    const Case cases[] = {
        {"list of 2", Reply({2}, 2, 74), 0, true},
        {"list end", Reply({0}, 0, 74), 0, true},
        {"list short", Reply({2}, 1, 74, 73), 0, false},
        {"list long", Reply({1}, 2, 74), 0, false},
        {"list empty frame", {}, 0, false},
        {"chat more", Reply({0, 3}, 3, 648), 1, true},
        {"chat last", Reply({1, 1}, 1, 648, 4), 1, true},
        {"chat last no lines", Reply({1, 0}, 0, 648, 4), 1, true},
        {"chat last without revision", Reply({1, 1}, 1, 648), 1, false},
        {"chat more with tail", Reply({0, 1}, 1, 648, 4), 1, false},
        {"chat bad last byte", Reply({2, 0}, 0, 648, 4), 1, false},
        {"chat count overruns", Reply({0, 6}, 5, 648), 1, false},
        {"users", Reply({1, 2}, 2, 132), 2, true},
        {"users short", Reply({1, 2}, 1, 132, 131), 2, false},
        {"users one byte", {1}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        size_t added = 0;
        if (c.kind == 0) {
            std::vector<VZ_GameListing> out;
            size_t count = 0;
            ok = ParseGameListReply(c.reply.data(), c.reply.size(), out, count);
            added = out.size();
        } else if (c.kind == 1) {
            std::vector<VZ_ChatLine> out;
            bool last = false;
            DWORD revision = 7;
            ok = ParseChatReply(c.reply.data(), c.reply.size(), out, last, revision);
            added = out.size();
        } else {
            std::vector<VZ_UserEntry> out;
            bool last = false;
            ok = ParseUserReply(c.reply.data(), c.reply.size(), out, last);
            added = out.size();
        }
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) EXPECT_EQ(added, 0u);
    }
}

TEST(OnlineRecordsTest, TextsFromRepliesEndInsideTheirFields)
{
    Bytes listing(74, 'A');  // a name with no terminator at all
    const VZ_GameListing decoded = VZ_GameListing::Decode(listing.data());
    EXPECT_EQ(std::u16string(decoded.szName).size(), 31u);

    Bytes chat = Reply({1, 1}, 1, 648, 4);
    std::vector<VZ_ChatLine> lines;
    bool last = false;
    DWORD revision = 0;
    ASSERT_TRUE(ParseChatReply(chat.data(), chat.size(), lines, last, revision));
    EXPECT_EQ(lines[0].sText.size(), 324u);
    EXPECT_EQ(revision, 0x78787878u);
}

TEST(OnlineRecordsTest, KeyBlobsMustMatchTheirBitLength)
{
    Bytes blob = {6, 2, 0, 0, 0x00, 0xA4, 0, 0, 'R', 'S', 'A', '1', 0, 4, 0, 0, 1, 0, 1, 0};
    blob.resize(20 + 128, 0x55);
    EXPECT_TRUE(CheckPublicKeyBlob(blob.data(), blob.size()));
    EXPECT_FALSE(CheckPublicKeyBlob(blob.data(), blob.size() - 1));
    Bytes longer = blob;
    longer.push_back(0);
    EXPECT_FALSE(CheckPublicKeyBlob(longer.data(), longer.size()));
    Bytes wrongBits = blob;
    wrongBits[13] = 8;  // 2048 bits in a 1024-bit payload
    EXPECT_FALSE(CheckPublicKeyBlob(wrongBits.data(), wrongBits.size()));
    Bytes wrongType = blob;
    wrongType[0] = 1;
    EXPECT_FALSE(CheckPublicKeyBlob(wrongType.data(), wrongType.size()));
    EXPECT_EQ(KeyFingerprint(blob.data(), blob.size()).size(), 64u);
    EXPECT_NE(KeyFingerprint(blob.data(), blob.size()), KeyFingerprint(wrongBits.data(), wrongBits.size()));
}

}  // namespace
}  // namespace VZR
