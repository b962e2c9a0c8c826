// The data channel of the game server: identification, picture uploads and downloads.
#include "net/game/VZ_ServerConnection.h"

#include <gtest/gtest.h>
#include <sched.h>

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

    // Two players with data channels; the first one's id, 0 on failure.
    DWORD JoinTwoWithData(TestPeer& gameA, TestPeer& dataA, TestPeer& gameB, TestPeer& dataB)
    {
        const DWORD idA = JoinWithData(gameA, dataA);
        return idA && JoinWithData(gameB, dataB) ? idA : 0;
    }

    // Asks for a player's picture and acknowledges what came; *announced is the size the
    // server announced (0 when it answered nothing).
    static std::vector<BYTE> Download(TestPeer& data, DWORD playerID, DWORD* announced)
    {
        *announced = 0;
        std::vector<BYTE> received;
        VZ_NetMessage message;
        data.Send(ValueMessage(MSGID_UPDN_DOWNLOAD, playerID));
        if (!data.Expect(MSGID_UPDN_DOWNLOAD, message)) return received;
        *announced = PayloadU32(message, 0);
        while (received.size() < *announced && data.Expect(MSGID_UPDN_DOWNLOAD, message))
            received.insert(received.end(), message.GetPayload(), message.GetPayload() + message.GetLength());
        if (*announced) data.Send(ValueMessage(MSGID_UPDN_DOWNLOAD, DWORD(received.size())));
        return received;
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
    const DWORD idA = JoinTwoWithData(gameA, dataA, gameB, dataB);
    ASSERT_NE(idA, 0u);

    std::vector<BYTE> picture(10000);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = BYTE(i * 7);
    ASSERT_TRUE(SendUpload(dataA, picture, picture.size()));
    VZ_NetMessage message;
    ASSERT_TRUE(dataA.Expect(MSGID_UPDN_UPLOAD, message));
    EXPECT_EQ(PayloadU32(message, 0), 10000u);

    DWORD announced = 0;
    const std::vector<BYTE> received = Download(dataB, idA, &announced);
    ASSERT_EQ(announced, 10000u);
    EXPECT_EQ(received, picture);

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

// Keeps the calling thread, and the threads it starts meanwhile, on the processor it runs on.
class OnOneProcessor {
public:
    OnOneProcessor()
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        const int processor = sched_getcpu();
        if (processor < 0 || sched_getaffinity(0, sizeof(m_Original), &m_Original) != 0) return;
        CPU_SET(processor, &one);
        m_bPinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OnOneProcessor()
    {
        if (m_bPinned) sched_setaffinity(0, sizeof(m_Original), &m_Original);
    }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;
    bool IsPinned() const { return m_bPinned; }

private:
    cpu_set_t m_Original;
    bool m_bPinned = false;
};

// The server and the test share one processor: a test thread woken by a frame takes it from
// the server's thread that sent the frame, and looks before that thread's next step.
class DataChannelOnOneProcessor : public DataChannelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Pin.IsPinned());
        DataChannelTest::SetUp();
    }

    OnOneProcessor m_Pin;
};

TEST_F(DataChannelOnOneProcessor, AnAcknowledgedUploadIsThePictureOthersGet)
{
    TestPeer gameA, dataA, gameB, dataB;
    const DWORD idA = JoinTwoWithData(gameA, dataA, gameB, dataB);
    ASSERT_NE(idA, 0u);

    // Each upload replaces the last: the moment it is acknowledged, the server hands out the
    // new picture, not the old one nor none.
    std::vector<BYTE> picture;
    for (int round = 1; round <= 20; ++round) {
        picture.assign(100 + round, BYTE(round));
        ASSERT_TRUE(SendUpload(dataA, picture, picture.size()));
        VZ_NetMessage message;
        ASSERT_TRUE(dataA.ReceiveOnArrival(message));
        ASSERT_EQ(message.GetID(), MSGID_UPDN_UPLOAD);
        VZ_ServerConnection* owner = m_Server.FindConnection(idA);
        ASSERT_NE(owner, nullptr);
        const std::vector<BYTE> stored = owner->CopyPicture();
        m_Server.ReleaseConnection(owner);
        ASSERT_EQ(stored.size(), picture.size()) << "round " << round;
        ASSERT_EQ(stored, picture) << "round " << round;
    }

    // Another player gets the last one too.
    DWORD announced = 0;
    EXPECT_EQ(Download(dataB, idA, &announced), picture);
    EXPECT_EQ(announced, picture.size());
}

}  // namespace
}  // namespace VZR
