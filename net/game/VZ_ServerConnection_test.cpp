// The data channel of the game server: identification, picture uploads and downloads.
#include "net/game/VZ_ServerConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/game/VZ_TestPeer_test.h"
#include "net/game/VZ_Zorvik2Server.h"

namespace VZR {
namespace {

using Testing::PayloadU32;
using Testing::TestPeer;
using Testing::ValueMessage;
using Testing::WaitUntil;

class DataChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Server.SetPorts(0, 0);
        m_Server.SetMaxPlayers(4);
        ASSERT_TRUE(m_Server.Start());
    }

    // Joins a player and opens its identified data channel.
    DWORD JoinWithData(TestPeer& game, TestPeer& data)
    {
        const DWORD id = game.Join(m_Server.GetGamePort(), u"P");
        if (!id || !data.Connect(m_Server.GetDataPort())) return 0;
        VZ_NetMessage hello(MSGID_UPDN_UPLOAD);
        hello.Append(game.DataChannelID(), 28);
        data.Send(hello);
        VZ_NetMessage message;
        return data.Expect(MSGID_UPDN_UID, message) && message.GetLength() == 0 ? id : 0;
    }

    static bool SendUpload(TestPeer& data, const std::vector<BYTE>& bytes, size_t announced)
    {
        if (!data.Send(ValueMessage(MSGID_UPDN_UPLOAD, DWORD(announced)))) return false;
        for (size_t sent = 0; sent < bytes.size();) {
            const size_t n = std::min<size_t>(VZ_NetMessage::kMaxPayload, bytes.size() - sent);
            VZ_NetMessage frame(MSGID_UPDN_UPLOAD);
            frame.Append(bytes.data() + sent, n);
            if (!WaitUntil([&] { return data.Send(frame); })) return false;
            sent += n;
        }
        return true;
    }

    VZ_Zorvik2Server m_Server;
};

TEST_F(DataChannelTest, UploadedPictureIsDownloadedByAnotherPlayer)
{
    TestPeer gameA, dataA, gameB, dataB;
    const DWORD idA = JoinWithData(gameA, dataA);
    ASSERT_NE(idA, 0u);
    ASSERT_NE(JoinWithData(gameB, dataB), 0u);

    std::vector<BYTE> picture(10000);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = BYTE(i * 7);
    ASSERT_TRUE(SendUpload(dataA, picture, picture.size()));
    VZ_NetMessage message;
    ASSERT_TRUE(dataA.Expect(MSGID_UPDN_UPLOAD, message));
    EXPECT_EQ(PayloadU32(message, 0), 10000u);

    dataB.Send(ValueMessage(MSGID_UPDN_DOWNLOAD, idA));
    ASSERT_TRUE(dataB.Expect(MSGID_UPDN_DOWNLOAD, message));
    ASSERT_EQ(PayloadU32(message, 0), 10000u);
    std::vector<BYTE> received;
    while (received.size() < picture.size() && dataB.Expect(MSGID_UPDN_DOWNLOAD, message))
        received.insert(received.end(), message.GetPayload(), message.GetPayload() + message.GetLength());
    EXPECT_EQ(received, picture);
    dataB.Send(ValueMessage(MSGID_UPDN_DOWNLOAD, DWORD(received.size())));

    // No such player, or no picture: size 0 at once.
    dataB.Send(ValueMessage(MSGID_UPDN_DOWNLOAD, 0x7fffffff));
    ASSERT_TRUE(dataB.Expect(MSGID_UPDN_DOWNLOAD, message));
    EXPECT_EQ(PayloadU32(message, 0), 0u);
}

TEST_F(DataChannelTest, UploadsAboveTheLimitAreIgnored)
{
    TestPeer game, data;
    ASSERT_NE(JoinWithData(game, data), 0u);
    VZ_NetMessage message;
    data.Send(ValueMessage(MSGID_UPDN_UPLOAD, kUploadLimit + 1));
    data.Send(ValueMessage(MSGID_UPDN_UPLOAD, 0));
    const std::vector<BYTE> small = {1, 2, 3, 4, 5};
    ASSERT_TRUE(SendUpload(data, small, small.size()));
    ASSERT_TRUE(data.Expect(MSGID_UPDN_UPLOAD, message));
    EXPECT_EQ(PayloadU32(message, 0), 5u);

    const std::vector<BYTE> largest(kUploadLimit, 0x5a);
    ASSERT_TRUE(SendUpload(data, largest, largest.size()));
    ASSERT_TRUE(data.Expect(MSGID_UPDN_UPLOAD, message, 10000));
    EXPECT_EQ(PayloadU32(message, 0), kUploadLimit);
}

TEST_F(DataChannelTest, AnUploadLongerThanAnnouncedIsThrownAway)
{
    TestPeer game, data;
    ASSERT_NE(JoinWithData(game, data), 0u);
    const std::vector<BYTE> bytes(100, 9);
    ASSERT_TRUE(SendUpload(data, bytes, 50));  // one frame of 100 for an announced 50
    const std::vector<BYTE> small = {1, 2, 3};
    ASSERT_TRUE(SendUpload(data, small, small.size()));
    VZ_NetMessage message;
    ASSERT_TRUE(data.Expect(MSGID_UPDN_UPLOAD, message));
    EXPECT_EQ(PayloadU32(message, 0), 3u);
}

TEST_F(DataChannelTest, UnknownIdentifierIsClosed)
{
    TestPeer game, data;
    ASSERT_NE(game.Join(m_Server.GetGamePort(), u"P"), 0u);
    ASSERT_TRUE(data.Connect(m_Server.GetDataPort()));
    VZ_NetMessage hello(MSGID_UPDN_UPLOAD);
    BYTE wrong[28];
    std::memcpy(wrong, game.DataChannelID(), 28);
    wrong[27] ^= 1;
    hello.Append(wrong, 28);
    data.Send(hello);
    EXPECT_TRUE(data.WaitClosed());

    // The right identifier is taken once only.
    TestPeer first, second;
    ASSERT_TRUE(first.Connect(m_Server.GetDataPort()));
    ASSERT_TRUE(second.Connect(m_Server.GetDataPort()));
    VZ_NetMessage right(MSGID_UPDN_UPLOAD);
    right.Append(game.DataChannelID(), 28);
    VZ_NetMessage message;
    first.Send(right);
    ASSERT_TRUE(first.Expect(MSGID_UPDN_UID, message));
    second.Send(right);
    EXPECT_TRUE(second.WaitClosed());
}

}  // namespace
}  // namespace VZR
