/*
 * Checks the reply readers and record encoders against bytes laid out by hand. Reply and ListFrame
 * build frames whose stated counts fit or contradict their length, and the readers must accept or
 * refuse them. Encoded records are compared whole with an Expected buffer filled from literal
 * offsets, so a moved field or a wrong width shows up as a byte difference. The last tests feed
 * VZ_ListReply frame after frame, because its bounds and its chat trimming depend on what earlier
 * frames left in it.
 */
#include "net/online/VZ_OnlineRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace VZR {
namespace {

using Bytes = std::vector<BYTE>;

// The head holds the count bytes exactly as the reply states them, while records, size and tail
// set the real length, so a test can make the two disagree. Reply({1, 1}, 1, 648, 4) is 2 + 648 +
// 4 = 654 bytes.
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
    // The short cases miss by a single byte: two listings need 1 + 148 = 149 bytes and "list
    // short" has 148, two users need 266 and "users short" has 265. Only a last chat reply carries
    // the four revision bytes, so a tail without the last flag is refused, as is a flag without
    // the tail.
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
        if (!c.ok) {
            // Checking ok alone would miss a reader that appends the records that fit before it
            // notices the bad count.
            EXPECT_EQ(added, 0u);
        }
    }
}

TEST(OnlineRecordsTest, TextsFromRepliesEndInsideTheirFields)
{
    // The name fills bytes 10 to 73 with 32 nonzero characters. Decode has to give up the last one
    // for the terminator, which leaves 31; without it the u16string built from szName would read
    // past the array.
    Bytes listing(74, 'A');  // a name with no terminator at all
    const VZ_GameListing decoded = VZ_GameListing::Decode(listing.data());
    EXPECT_EQ(std::u16string(decoded.szName).size(), 31u);

    // A chat line goes into a string rather than a fixed array, so a field with no zero keeps all
    // 648 / 2 = 324 characters.
    Bytes chat = Reply({1, 1}, 1, 648, 4);
    std::vector<VZ_ChatLine> lines;
    bool last = false;
    DWORD revision = 0;
    ASSERT_TRUE(ParseChatReply(chat.data(), chat.size(), lines, last, revision));
    EXPECT_EQ(lines[0].sText.size(), 324u);
    // The revision is read from the four tail bytes after the line, each 'x' or 0x78.
    EXPECT_EQ(revision, 0x78787878u);
}

TEST(OnlineRecordsTest, KeyBlobsMustMatchTheirBitLength)
{
    // Bytes 12 to 15 hold the bit length, 0x0400 = 1024, and the exponent after them is 65537. The
    // 20 bytes of headers plus 1024 / 8 = 128 modulus bytes make a blob of 148 bytes, and one byte
    // fewer or more must fail.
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
    // The two blobs differ only in byte 13, which is enough to change the digest.
    EXPECT_NE(KeyFingerprint(blob.data(), blob.size()), KeyFingerprint(wrongBits.data(), wrongBits.size()));
}

// Little-endian bytes of a value, and UTF-16 units of a text, at an offset of a zeroed record:
// the expected records are built field by field from the offsets alone.
struct Expected {
    // Starts as zeros, so the comparison also demands zero in the bytes no test writes: padding,
    // terminators and the unused rest of each text field.
    Bytes bytes;
    explicit Expected(size_t size) : bytes(size, 0) {}
    void Put(size_t at, uint64_t value, size_t width)
    {
        // The lowest byte goes first, so 1025 (0x0401) with width 2 gives 01 04. at() throws on an
        // offset beyond the record instead of writing outside it.
        for (size_t i = 0; i < width; ++i) bytes.at(at + i) = BYTE(value >> (8 * i));
    }
    void Text(size_t at, const std::u16string& text)
    {
        for (size_t i = 0; i < text.size(); ++i) Put(at + 2 * i, text[i], 2);
    }
};

TEST(OnlineRecordsTest, UploadHeaderIsLaidOutFieldByField)
{
    const std::u16string longTo(300, u'x');
    // The size has four different bytes, so a swapped byte order cannot pass: 04 03 02 01 is
    // expected at 3076.
    const VZ_UploadHeader header{longTo, u"Walker \u00e9", u"Your turn,\nhole 1", 0x01020304};
    Expected want(3080);
    want.Put(0, 1025, 2);
    // 255 characters fill bytes 2 to 511, and bytes 512 and 513 stay zero just before the sender
    // at 514.
    want.Text(2, longTo.substr(0, 255));  // the field keeps its terminator
    want.Text(514, u"Walker \u00e9");
    want.Text(1026, u"Your turn,\nhole 1");
    want.Put(3076, 0x01020304, 4);
    EXPECT_EQ(header.Encode(), want.bytes);
}

TEST(OnlineRecordsTest, TournamentCreateRecordIsLaidOutFieldByField)
{
    // Numbers that lie next to each other in the record get different values, so two swapped
    // neighbours fail the comparison.
    VZ_TournamentCreateRecord record;
    record.sAccount = u"player a";
    record.sName = u"MyCupHome";
    record.sCourse = u"Sample Links";
    record.sTeeName = u"Championship";
    record.iStart = 2;
    record.iDuration = 7;
    record.iWeather = 3;
    record.iWind = 4;
    record.fWindSpeed = 6.5f;
    record.fWindAngle = -1.25f;
    record.fTime = 15.75f;
    // Bits 0, 2 and 63 stand for holes 1, 3 and 64. The top bit is lost if the mask passes through
    // 32 bits.
    record.uHoleMask = 0x8000000000000005ull;
    record.iTee = 2;
    record.iPin = 3;
    record.iPinRandom = 1;
    record.iScoring = 4;
    record.iCourseSetup = -1;
    record.iMulligans = 5;
    record.iGimmies = 6;
    // Copies the float's bit pattern, since converting 6.5f to an integer would give 6 and not the
    // bytes the record holds.
    auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        return u;
    };
    Expected want(840);
    want.Put(0, 1025, 2);
    want.Text(2, u"player a");
    want.Text(130, u"MyCupHome");
    want.Text(194, u"Sample Links");
    const std::pair<size_t, uint64_t> words[] = {{708, 2},
                                                 {712, 7},
                                                 {716, 3},
                                                 {720, 4},
                                                 {724, bits(6.5f)},
                                                 {728, bits(-1.25f)},
                                                 {732, bits(15.75f)},
                                                 {744, 2},
                                                 {812, 3},
                                                 {816, 1},
                                                 {820, 4},
                                                 {824, 0xFFFFFFFFu},
                                                 {828, 5},
                                                 {832, 6}};
    for (const auto& [at, value] : words) want.Put(at, value, 4);
    want.Put(736, 0x8000000000000005ull, 8);
    want.Text(748, u"Championship");
    EXPECT_EQ(record.Encode(), want.bytes);

    // The name field spans bytes 130 to 193. The 31st character lies at 190, and a 32nd would take
    // the terminator's place right before the course name at 194.
    record.sName = std::u16string(40, u'n');  // cut to 31 with its terminator: byte 192 stays 0
    const Bytes cut = record.Encode();
    EXPECT_EQ(cut[190], 'n');
    EXPECT_EQ(cut[192], 0);
    EXPECT_EQ(cut[193], 0);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

// A list reply frame: [last byte,] count, count records of size bytes, [tail].
std::vector<BYTE> ListFrame(WORD id, bool last, size_t count)
{
    std::vector<BYTE> frame;
    // A game list has no last byte and ends with a count of 0, so for it the last argument changes
    // nothing and the caller passes a count of 0 instead.
    if (id != MSGID_LIST_GAMES) frame.push_back(last ? 1 : 0);
    frame.push_back(BYTE(count));
    const size_t size = id == MSGID_LIST_GAMES       ? Online::kListingSize
                        : id == MSGID_GET_CHAT_LINES ? Online::kChatLineSize
                                                     : Online::kUserEntrySize;
    for (size_t i = 0; i < count; ++i) {
        std::vector<BYTE> record(size, 0);
        // Puts a letter in the low byte of the text's first character: after the 4-byte state of a
        // user, after address, port and version of a listing, at the start of a chat line. The
        // zeros after it end the text.
        record[id == MSGID_GET_USERS ? 4 : id == MSGID_LIST_GAMES ? 10 : 0] = BYTE('a' + i % 26);
        frame.insert(frame.end(), record.begin(), record.end());
    }
    if (id == MSGID_GET_CHAT_LINES && last) frame.insert(frame.end(), {7, 0, 0, 0});
    return frame;
}

// A list that never ends is cut off at the frame bound, holding no more than a list may.
TEST(OnlineRecordsTest, AListReplyIsBoundedInRecordsAndFrames)
{
    for (WORD id : {MSGID_LIST_GAMES, MSGID_GET_CHAT_LINES, MSGID_GET_USERS}) {
        SCOPED_TRACE(id);
        VZ_ListReply list(id);
        const std::vector<BYTE> full = ListFrame(id, false, 6);
        size_t frames = 0, games = 0;
        VZ_ListReply::Step step = VZ_ListReply::kMore;
        // The loop's own limit lies one frame above the expected refusal, so a reader that never
        // refuses still stops here and then fails the check on frames.
        while (step == VZ_ListReply::kMore && frames <= Online::kMaxListFrames + 1) {
            step = list.Take(full.data(), full.size());
            // games holds the listings of the latest frame only, so they are summed here, while
            // lines and users collect inside the list.
            games += list.games.size();
            ++frames;
        }
        EXPECT_EQ(step, VZ_ListReply::kBad);
        // 8192 frames are taken and the next one is refused. At six records each they carry 49152,
        // far beyond the 4096 a list may keep.
        EXPECT_EQ(frames, Online::kMaxListFrames + 1);
        EXPECT_LE(games, Online::kMaxListRecords);
        EXPECT_LE(list.lines.size(), Online::kMaxListRecords);
        EXPECT_LE(list.users.size(), Online::kMaxListRecords);

        // A list that ends keeps what came, the chat's revision with it.
        VZ_ListReply ended(id);
        const std::vector<BYTE> first = ListFrame(id, false, 3);
        const std::vector<BYTE> last = ListFrame(id, true, id == MSGID_LIST_GAMES ? 0 : 2);
        EXPECT_EQ(ended.Take(first.data(), first.size()), VZ_ListReply::kMore);
        EXPECT_EQ(ended.Take(last.data(), last.size()), VZ_ListReply::kEnd);
        if (id == MSGID_GET_CHAT_LINES) {
            EXPECT_EQ(ended.lines.size(), 5u);
            EXPECT_EQ(ended.uRevision, 7u);
        }
        if (id == MSGID_GET_USERS) {
            EXPECT_EQ(ended.users.size(), 5u);
        }
        if (id == MSGID_LIST_GAMES) {
            EXPECT_EQ(ended.uGamesKept, 3u);
        }
    }
    VZ_ListReply other(MSGID_GET_VERSION);
    const BYTE value[4] = {};
    EXPECT_EQ(other.Take(value, 4), VZ_ListReply::kBad) << "no list for that request";
}

// Past the bound the chat keeps its newest lines.
TEST(OnlineRecordsTest, AChatReplyPastTheBoundKeepsTheNewestLines)
{
    VZ_ListReply list(MSGID_GET_CHAT_LINES);
    const std::vector<BYTE> full = ListFrame(MSGID_GET_CHAT_LINES, false, 6);
    // 4096 / 6 + 2 = 684 frames bring 4104 lines, and the closing frame one more, so the nine
    // oldest must go. Reaching the bound does not end the reply: each of these frames still
    // returns kMore.
    const size_t frames = Online::kMaxListRecords / 6 + 2;
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(list.Take(full.data(), full.size()), VZ_ListReply::kMore);
    std::vector<BYTE> last = ListFrame(MSGID_GET_CHAT_LINES, true, 1);
    // Byte 2 follows the last flag and the count, so it is the first character of the only line.
    last[2] = 'Z';
    ASSERT_EQ(list.Take(last.data(), last.size()), VZ_ListReply::kEnd);
    ASSERT_EQ(list.lines.size(), Online::kMaxListRecords);
    EXPECT_EQ(list.lines.back().sText, u"Z");
}

}  // namespace
}  // namespace VZR
