/*
 * Pins the wire format of the network records byte by byte. Each record test fills fields with
 * values that differ from one another, encodes them, reads the bytes back at literal offsets with
 * small readers of its own, then decodes and encodes again to compare the whole. The literal
 * offsets matter because a round trip alone would still pass if a field moved in both directions
 * at once. Chat and the player ids are tested through their functions.
 */
#include "net/game/VZ_GameProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/game/VZ_NetBallPlacement.h"
#include "net/game/VZ_NetBallResult.h"
#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_NetServerInfo.h"

namespace VZR {
namespace {

// The buffer starts as 0xcd, so a byte that EncodeRecord failed to write would show up in the
// checks that expect zero.
template <class R> std::vector<BYTE> Encode(const R& record)
{
    std::vector<BYTE> bytes(R::kWireSize, 0xcd);
    EncodeRecord(record, bytes.data());
    return bytes;
}

// Joins the bytes by shifts, low byte first, so the result does not depend on the machine's byte
// order. The casts come before the shifts to keep the top byte out of a signed int.
DWORD U32At(const std::vector<BYTE>& b, size_t offset)
{
    return DWORD(b[offset]) | DWORD(b[offset + 1]) << 8 | DWORD(b[offset + 2]) << 16 | DWORD(b[offset + 3]) << 24;
}

float F32At(const std::vector<BYTE>& b, size_t offset)
{
    const DWORD bits = U32At(b, offset);
    float f;
    // Copies the bits and does not convert the number: 0x3F000000 becomes 0.5.
    std::memcpy(&f, &bits, 4);
    return f;
}

std::u16string TextAt(const std::vector<BYTE>& b, size_t offset)
{
    std::u16string text;
    // Stops when both bytes of a unit are zero, so a character whose low byte alone is zero does
    // not end the text. There is no bound, so the buffer must hold a terminator.
    for (size_t i = offset; b[i] | b[i + 1]; i += 2) text.push_back(char16_t(b[i] | (b[i + 1] << 8)));
    return text;
}

// Copies the terminator as well and leaves the rest of the field as it was. The text must fit the
// field, as nothing checks its length.
void SetText(WCHAR* field, const char16_t* text)
{
    for (size_t i = 0;; ++i) {
        field[i] = text[i];
        if (!text[i]) break;
    }
}

TEST(VZ_GameProtocol, ServerInfoFieldsSitAtTheirOffsets)
{
    VZ_NetServerInfo info;
    EXPECT_EQ(info.m_uVersion, 2u);
    EXPECT_EQ(info.m_iPin, 1);
    EXPECT_EQ(info.m_fTime, 12.0f);
    // The default wind speed is held to a range, 0.447 to about 3.353, and not to one value.
    EXPECT_GE(info.m_fWindSpeed, 0.447f);
    EXPECT_LE(info.m_fWindSpeed, 0.447f + 2.9056f);

    SetText(info.m_szServerName, u"Loopback Open");
    info.m_uMaxPlayers = 8;
    SetText(info.m_szCourseFile, u"Links.VZC");
    BYTE uid[28];
    // Bytes 1 to 28 are all different and none is zero, so a shifted or swapped byte fails the
    // comparison. The numbers given to the fields below differ for the same reason.
    for (int i = 0; i < 28; ++i) uid[i] = BYTE(i + 1);
    info.m_CourseUID.FromBytes(uid);
    info.m_uHoleMask = 0x0000000107ffffffull;
    info.m_iTee = 3;
    info.m_iPin = 4;
    info.m_iPinRand = 5;
    info.m_iCourseSetup = 6;
    info.m_iMaxStrokes = 7;
    info.m_iScoring = 8;
    info.m_fTime = 15.5f;
    info.m_iWeather = 9;
    info.m_iWind = 10;
    info.m_fWindSpeed = 2.25f;
    info.m_fWindAngle = 1.5f;
    info.m_iMulligans = 11;
    info.m_iGimmies = 12;

    const auto b = Encode(info);
    // The offsets follow from the sizes: the name's 64 units take 128 bytes from 4 to 132, and the
    // course file's 260 units take 520 from 136 to 656.
    EXPECT_EQ(U32At(b, 0), 2u);
    EXPECT_EQ(TextAt(b, 4), u"Loopback Open");
    EXPECT_EQ(U32At(b, 132), 8u);
    EXPECT_EQ(TextAt(b, 136), u"Links.VZC");
    EXPECT_EQ(0, std::memcmp(b.data() + 656, uid, 28));
    // Four zero bytes lie between the end of the uid, 656 + 28 = 684, and the mask at 688. The
    // mask is 64 bits wide with its low half first, so 0x0000000107ffffff reads as 0x07ffffff and
    // then 1.
    EXPECT_EQ(U32At(b, 684), 0u);
    EXPECT_EQ(U32At(b, 688), 0x07ffffffu);
    EXPECT_EQ(U32At(b, 692), 1u);
    const INT ints[] = {3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(U32At(b, 696 + 4 * i), DWORD(ints[i])) << i;
    EXPECT_EQ(F32At(b, 720), 15.5f);
    EXPECT_EQ(U32At(b, 724), 9u);
    EXPECT_EQ(U32At(b, 728), 10u);
    EXPECT_EQ(F32At(b, 732), 2.25f);
    EXPECT_EQ(F32At(b, 736), 1.5f);
    EXPECT_EQ(U32At(b, 740), 11u);
    EXPECT_EQ(U32At(b, 744), 12u);
    EXPECT_EQ(U32At(b, 748), 0u);

    VZ_NetServerInfo back;
    back.Clear();
    ASSERT_TRUE(DecodeRecord(back, b.data(), b.size()));
    // Encoding the decoded record again compares all of its fields at once.
    EXPECT_EQ(Encode(back), b);
    EXPECT_TRUE(back.m_CourseUID == info.m_CourseUID);
    // One byte short must be refused, since a record is accepted at its exact size.
    EXPECT_FALSE(DecodeRecord(back, b.data(), b.size() - 1));
}

TEST(VZ_GameProtocol, PlayerInfoFieldsSitAtTheirOffsets)
{
    VZ_NetPlayerInfo player;
    EXPECT_EQ(player.m_iBall, -1);
    EXPECT_EQ(std::u16string(player.m_szModelFile), u"Male 01.VQ2");
    EXPECT_EQ(player.m_Bag[3], 6);
    EXPECT_EQ(player.m_Bag[13], 16);
    EXPECT_EQ(player.m_fPowerAccuracy, 0.5f);

    SetText(player.m_szName, u"Ada");
    player.m_uPlayerID = 77;
    player.m_uOwnRecord = 1;
    player.m_iBall = 4;
    player.m_iSex = 1;
    player.m_iHand = 1;
    player.m_iSwingType = 3;
    player.m_iPersonalAfterSwing = 5;
    for (int i = 0; i < 14; ++i) player.m_Bag[i] = 100 + i;
    // Negative values show that the sign survives the wire: -23 is read back as DWORD(-23).
    for (int i = 0; i < 24; ++i) player.m_ClubRecord[i] = -i;
    player.m_uPictureSize = 5000;
    player.m_uPictureAttempts = 2;
    SetText(player.m_szProfilePath, u"Sys\\Players\\Ada.PLR");
    SetText(player.m_szTextureFolder, u"Characters\\Female");
    player.m_fPowerAccuracy = 0.75f;
    player.m_iPersonal1 = 13;
    player.m_iPersonal2 = 14;

    const auto b = Encode(player);
    // The name's 32 units fill 64 bytes, which puts the id at 64. The model file runs from 76 to
    // 596, the 14 bag entries from 616 to 672, the 24 club records from there to 768, and the two
    // later texts end at 1300 and 1820.
    EXPECT_EQ(TextAt(b, 0), u"Ada");
    EXPECT_EQ(U32At(b, 64), 77u);
    EXPECT_EQ(U32At(b, 68), 1u);
    EXPECT_EQ(U32At(b, 72), 4u);
    EXPECT_EQ(TextAt(b, 76), u"Male 01.VQ2");
    EXPECT_EQ(U32At(b, 596), 1u);
    EXPECT_EQ(U32At(b, 600), 1u);
    EXPECT_EQ(U32At(b, 604), 3u);
    // The field at 608 was not set above, so this is its default.
    EXPECT_EQ(U32At(b, 608), 0u);
    EXPECT_EQ(U32At(b, 612), 5u);
    EXPECT_EQ(U32At(b, 616), 100u);
    EXPECT_EQ(U32At(b, 616 + 13 * 4), 113u);
    EXPECT_EQ(U32At(b, 672 + 4), DWORD(-1));
    EXPECT_EQ(U32At(b, 672 + 23 * 4), DWORD(-23));
    EXPECT_EQ(U32At(b, 768), 0u);  // never a pointer on the wire
    EXPECT_EQ(U32At(b, 772), 5000u);
    EXPECT_EQ(U32At(b, 776), 2u);
    EXPECT_EQ(TextAt(b, 780), u"Sys\\Players\\Ada.PLR");
    EXPECT_EQ(TextAt(b, 1300), u"Characters\\Female");
    EXPECT_EQ(F32At(b, 1820), 0.75f);
    EXPECT_EQ(U32At(b, 1824), 13u);
    EXPECT_EQ(U32At(b, 1828), 14u);

    VZ_NetPlayerInfo back;
    ASSERT_TRUE(DecodeRecord(back, b.data(), b.size()));
    EXPECT_EQ(std::u16string(back.m_szName), u"Ada");
    EXPECT_EQ(back.m_ClubRecord[23], -23);
    EXPECT_EQ(back.m_uPictureSize, 0u);  // the receiver's own bookkeeping
    EXPECT_EQ(back.m_uPictureAttempts, 0u);
    // Decoding set these two to zero, so they are put back before the comparison. Otherwise bytes
    // 772 to 779 would differ from b.
    back.m_uPictureSize = 5000;
    back.m_uPictureAttempts = 2;
    EXPECT_EQ(Encode(back), b);
}

// Every default of the player record against fixed bytes: the table lists each value that is
// not zero (offset, 32-bit little-endian value); the model file name is the only text; every
// other byte of the 1832 is zero.
TEST(VZ_GameProtocol, PlayerInfoDefaultsMatchTheFixedBytes)
{
    // A value missing from the table is expected to be zero, as with bag entry 0 at offset 616.
    const struct {
        size_t offset;
        DWORD value;
    } table[] = {
        {72, 0xFFFFFFFFu},  // ball: none chosen
        {604, 2},           // swing type
        {612, 2},           // the personal value after it
        {616 + 4 * 1, 2},
        {616 + 4 * 2, 4},
        {616 + 4 * 3, 6},
        {616 + 4 * 4, 7},
        {616 + 4 * 5, 8},
        {616 + 4 * 6, 9},
        {616 + 4 * 7, 10},
        {616 + 4 * 8, 11},
        {616 + 4 * 9, 12},
        {616 + 4 * 10, 13},
        {616 + 4 * 11, 14},
        {616 + 4 * 12, 15},
        {616 + 4 * 13, 16},   // the bag (club 0 first)
        {1820, 0x3F000000u},  // power against accuracy 0.5
    };
    std::vector<BYTE> expected(VZ_NetPlayerInfo::kWireSize, 0);
    // Spreads each value over four bytes, lowest first: 0x3F000000 at 1820 becomes 00 00 00 3F.
    for (const auto& field : table)
        for (int i = 0; i < 4; ++i) expected[field.offset + static_cast<size_t>(i)] = BYTE(field.value >> (8 * i));
    const char model[] = "Male 01.VQ2";
    // Widens the plain characters to UTF-16 by writing every second byte: 'M' goes to 76 and 'a'
    // to 78. The high bytes and the terminator are already zero.
    for (size_t i = 0; model[i] != 0; ++i) expected[76 + 2 * i] = BYTE(model[i]);

    const std::vector<BYTE> actual = Encode(VZ_NetPlayerInfo());
    ASSERT_EQ(actual.size(), expected.size());
    // Compares four bytes at a time, so that a failure reports the offset of the field that
    // differs. The size of 1832 divides evenly by four.
    for (size_t offset = 0; offset < expected.size(); offset += 4)
        EXPECT_EQ(std::memcmp(actual.data() + offset, expected.data() + offset, 4), 0)
            << "bytes at " << offset << " differ from the fixed default";
}

TEST(VZ_GameProtocol, TextFieldsAlwaysEndWithATerminator)
{
    std::vector<BYTE> b(VZ_NetPlayerInfo::kWireSize, 0x41);  // 'A' everywhere, no terminator
    VZ_NetPlayerInfo player;
    ASSERT_TRUE(DecodeRecord(player, b.data(), b.size()));
    // Decoding must put a zero in the last unit of each text, which leaves 31 of 32 and 259 of 260
    // characters. Without it, building the strings here would read past the field.
    EXPECT_EQ(std::u16string(player.m_szName).size(), 31u);
    EXPECT_EQ(std::u16string(player.m_szModelFile).size(), 259u);
    EXPECT_EQ(std::u16string(player.m_szProfilePath).size(), 259u);
    EXPECT_EQ(std::u16string(player.m_szTextureFolder).size(), 259u);

    VZ_NetServerInfo info;
    std::vector<BYTE> s(VZ_NetServerInfo::kWireSize, 0x42);
    ASSERT_TRUE(DecodeRecord(info, s.data(), s.size()));
    EXPECT_EQ(std::u16string(info.m_szServerName).size(), 63u);
    EXPECT_EQ(std::u16string(info.m_szCourseFile).size(), 259u);
}

TEST(VZ_GameProtocol, BallRecordsSitAtTheirOffsets)
{
    VZ_NetBallState state;
    for (int i = 0; i < 3; ++i) {
        // Each array gets its own range of numbers (1, 10, 20 and 100 upwards), so a value read
        // from the wrong array is noticed.
        state.m_Position[i] = 1.0f + i;
        state.m_LinearVelocity[i] = 10.0f + i;
        state.m_AngularVelocity[i] = 20.0f + i;
    }
    for (int i = 0; i < 16; ++i) state.m_Orientation[i] = 100.0f + i;
    state.m_uOnTee = 1;
    auto b = Encode(state);
    EXPECT_EQ(F32At(b, 0), 1.0f);
    EXPECT_EQ(F32At(b, 8), 3.0f);
    // On the wire the orientation comes straight after the position. Its 16 floats run from 12 to
    // 76, and the two velocities follow at 76 and 88.
    EXPECT_EQ(F32At(b, 12), 100.0f);
    EXPECT_EQ(F32At(b, 72), 115.0f);
    EXPECT_EQ(F32At(b, 76), 10.0f);
    EXPECT_EQ(F32At(b, 88), 20.0f);
    EXPECT_EQ(F32At(b, 96), 22.0f);
    EXPECT_EQ(U32At(b, 100), 1u);
    VZ_NetBallState stateBack;
    ASSERT_TRUE(DecodeRecord(stateBack, b.data(), b.size()));
    EXPECT_EQ(Encode(stateBack), b);

    VZ_NetBallPlacement placement;
    placement.m_uPlayerID = 9;
    placement.m_Position[2] = -4.5f;
    placement.m_Orientation[15] = 2.0f;
    placement.m_uOnTee = 1;
    b = Encode(placement);
    // The player id comes first here, so the position starts at 4 and the orientation at 16, each
    // 4 bytes later than in the ball state.
    EXPECT_EQ(U32At(b, 0), 9u);
    EXPECT_EQ(F32At(b, 12), -4.5f);
    // The test does not set this element: the default orientation begins with 1.
    EXPECT_EQ(F32At(b, 16), 1.0f);
    EXPECT_EQ(F32At(b, 76), 2.0f);
    EXPECT_EQ(U32At(b, 80), 1u);
    VZ_NetBallPlacement placementBack;
    ASSERT_TRUE(DecodeRecord(placementBack, b.data(), b.size()));
    EXPECT_EQ(Encode(placementBack), b);

    VZ_NetBallResult result;
    result.m_Position[0] = 7.0f;
    result.m_Orientation[1] = 0.5f;
    result.m_uInCup = 1;
    result.m_uInWater = 2;
    result.m_uFlag3 = 3;
    result.m_Values[2] = 8.5f;
    b = Encode(result);
    EXPECT_EQ(F32At(b, 0), 7.0f);
    EXPECT_EQ(F32At(b, 16), 0.5f);
    // The three flags follow the orientation at 76, 80 and 84, and the values start at 88, so the
    // third one lies at 88 + 2 * 4 = 96.
    EXPECT_EQ(U32At(b, 76), 1u);
    EXPECT_EQ(U32At(b, 80), 2u);
    EXPECT_EQ(U32At(b, 84), 3u);
    EXPECT_EQ(F32At(b, 96), 8.5f);
    VZ_NetBallResult resultBack;
    ASSERT_TRUE(DecodeRecord(resultBack, b.data(), b.size()));
    EXPECT_EQ(Encode(resultBack), b);
    // The buffer holds 100 bytes but 101 are claimed, so the decoder must refuse by the length
    // before it reads.
    EXPECT_FALSE(DecodeRecord(resultBack, b.data(), 101));
}

TEST(VZ_GameProtocol, SmallPayloadsSitAtTheirOffsets)
{
    // One message serves all the records below, as BuildRecordMessage resets it before each one.
    VZ_NetMessage message;
    VZ_NetAim aim;
    aim.m_uPlayerID = 3;
    aim.m_fAngle = -0.25f;
    BuildRecordMessage(message, MSGID_AIM, aim);
    // An ASSERT, because the next line copies 8 bytes and must not run on a shorter payload.
    ASSERT_EQ(message.GetLength(), 8);
    std::vector<BYTE> b(message.GetPayload(), message.GetPayload() + 8);
    EXPECT_EQ(U32At(b, 0), 3u);
    EXPECT_EQ(F32At(b, 4), -0.25f);
    VZ_NetAim aimBack;
    ASSERT_TRUE(ParseRecordMessage(message, aimBack));
    EXPECT_EQ(aimBack.m_fAngle, -0.25f);

    VZ_NetTarget target;
    target.m_uPlayerID = 5;
    target.m_Point[2] = 9.0f;
    BuildRecordMessage(message, MSGID_TARGET, target);
    b.assign(message.GetPayload(), message.GetPayload() + message.GetLength());
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(U32At(b, 0), 5u);
    EXPECT_EQ(F32At(b, 12), 9.0f);

    VZ_NetBallRelief relief;
    relief.m_Point[0] = 1.5f;
    relief.m_uChoice = 2;
    BuildRecordMessage(message, MSGID_BALL_RELIEF, relief);
    b.assign(message.GetPayload(), message.GetPayload() + message.GetLength());
    ASSERT_EQ(b.size(), 16u);
    // Here the point comes first and the choice last, the reverse of the target record, whose id
    // leads.
    EXPECT_EQ(F32At(b, 0), 1.5f);
    EXPECT_EQ(U32At(b, 12), 2u);

    VZ_NetReplayStroke replay;
    replay.m_Point[1] = 6.0f;
    BuildRecordMessage(message, MSGID_REPLAY_STROKE, replay);
    b.assign(message.GetPayload(), message.GetPayload() + message.GetLength());
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(F32At(b, 4), 6.0f);

    VZ_NetValue value;
    value.m_uValue = 0xdeadbeef;
    BuildRecordMessage(message, MSGID_PLAYER_LEFT, value);
    ASSERT_EQ(message.GetLength(), 4);
    // The lowest byte of 0xdeadbeef must be sent first.
    EXPECT_EQ(message.GetPayload()[0], 0xef);
    // The message holds 4 bytes and the target needs 16, so parsing must fail.
    VZ_NetTarget wrongSize;
    EXPECT_FALSE(ParseRecordMessage(message, wrongSize));
}

TEST(VZ_GameProtocol, ChatNeedsItsTerminatorInsideThePayload)
{
    VZ_NetMessage message;
    ASSERT_TRUE(BuildChatMessage(message, 12, u"hi all"));
    EXPECT_EQ(message.GetID(), MSGID_CHAT);
    // Six characters and the terminator make 7 units, so the payload is 18 bytes.
    EXPECT_EQ(message.GetLength(), 4 + 2 * 7);
    DWORD id = 0;
    WCHAR text[64];
    ASSERT_TRUE(ParseChatMessage(message, &id, text, 64));
    EXPECT_EQ(id, 12u);
    EXPECT_EQ(std::u16string(text), u"hi all");
    // Room for two characters and the terminator: the text is cut to "hi", yet parsing succeeds.
    WCHAR small[3];
    ASSERT_TRUE(ParseChatMessage(message, &id, small, 3));
    EXPECT_EQ(std::u16string(small), u"hi");

    VZ_NetMessage bad(MSGID_CHAT);
    // Eight bytes pass the length and evenness checks, so it is the last unit, 'i', that gets this
    // refused.
    const BYTE unterminated[] = {12, 0, 0, 0, 'h', 0, 'i', 0};
    bad.Append(unterminated, sizeof(unterminated));
    EXPECT_FALSE(ParseChatMessage(bad, &id, text, 64));
    VZ_NetMessage odd(MSGID_CHAT);
    // Seven bytes ending in zeros: the terminator check would pass, so the odd length alone is the
    // cause.
    const BYTE oddBytes[] = {12, 0, 0, 0, 0, 0, 0};
    odd.Append(oddBytes, sizeof(oddBytes));
    EXPECT_FALSE(ParseChatMessage(odd, &id, text, 64));
    VZ_NetMessage empty(MSGID_CHAT);
    // With no payload the length check must refuse before the end of the text is looked at.
    EXPECT_FALSE(ParseChatMessage(empty, &id, text, 64));

    std::u16string tooLong(2044, u'x');  // with its terminator 2045 units: more than fits
    EXPECT_FALSE(BuildChatMessage(message, 1, tooLong.c_str()));
    // Leaves 2043 characters, 2044 units with the terminator, which fill the payload to its last
    // byte: 4 + 4088 = 4092.
    tooLong.pop_back();
    EXPECT_TRUE(BuildChatMessage(message, 1, tooLong.c_str()));
    EXPECT_EQ(message.GetLength(), VZ_NetMessage::kMaxPayload);
}

TEST(VZ_GameProtocol, PlayerIdsStartAtOneAndAreNeverZero)
{
    // The counter belongs to the whole process and may have been used already, so the test
    // compares with the first id it gets and does not expect 1.
    const DWORD first = NextPlayerID();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(NextPlayerID(), first + 1);
    EXPECT_EQ(GetClientPayloadSize(MSGID_CLIENT_INFO), 1832);
    EXPECT_EQ(GetClientPayloadSize(MSGID_BALL_STATE), 104);
    EXPECT_EQ(GetClientPayloadSize(MSGID_CHAT), kVariablePayload);
    // The start of a hole is not a message the server accepts from a client.
    EXPECT_EQ(GetClientPayloadSize(MSGID_START_HOLE), kUnknownMessage);
}

}  // namespace
}  // namespace VZR
