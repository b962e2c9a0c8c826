// The game server against peers that flood: one player's chat at full speed must not cost
// the others a relay, a flood of idle connections (game or data channel) must not keep an
// honest player waiting, and requests for the set-up must not draw replies without end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/game/VZ_TestPeer_test.h"
#include "net/game/VZ_Zorvik2Server.h"

namespace VZR {
namespace {

using Testing::TestPeer;
using Testing::WaitUntil;

constexpr int kHonest = 8;
constexpr long kFloodBytes = 1L << 20;

// An honest player: each 1/60 s sends one aim in its own name and reads everything waiting.
struct HonestPlayer {
    TestPeer peer;
    DWORD id = 0;
    int sent = 0;
    std::vector<int> aimsFrom;  // by player index: aims received
    std::vector<float> lastAngle;
    bool inOrder = true;
};

int IndexOf(const std::vector<std::unique_ptr<HonestPlayer>>& players, DWORD id)
{
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i]->id == id) return int(i);
    }
    return -1;
}

void Drain(HonestPlayer& player, const std::vector<std::unique_ptr<HonestPlayer>>& players)
{
    VZ_NetMessage message;
    while (player.peer.Socket().ReceiveMessage(message)) {
        VZ_NetAim aim;
        if (message.GetID() != MSGID_AIM || !ParseRecordMessage(message, aim)) continue;
        const int from = IndexOf(players, aim.m_uPlayerID);
        if (from < 0) continue;
        player.inOrder = player.inOrder && aim.m_fAngle == player.lastAngle[size_t(from)] + 1.0f;
        player.lastAngle[size_t(from)] = aim.m_fAngle;
        ++player.aimsFrom[size_t(from)];
    }
}

TEST(GameServerHostile, OneChatFloodCostsHonestPlayersNothing)
{
    VZ_Zorvik2Server server;
    server.SetPorts(0, 0);
    server.SetMaxPlayers(kHonest + 1);
    ASSERT_TRUE(server.Start());
    const WORD port = server.GetGamePort();

    std::vector<std::unique_ptr<HonestPlayer>> players;
    for (int i = 0; i < kHonest; ++i) {
        players.push_back(std::make_unique<HonestPlayer>());
        players.back()->id = players.back()->peer.Join(port, u"Honest");
        ASSERT_NE(players.back()->id, 0u);
        players.back()->aimsFrom.assign(kHonest, 0);
        players.back()->lastAngle.assign(kHonest, 0.0f);
    }
    TestPeer flooder;
    const DWORD floodID = flooder.Join(port, u"Flood");
    ASSERT_NE(floodID, 0u);

    // Maximum-size chat lines as fast as the socket takes them; the flooder never reads.
    std::atomic<bool> stop{false};
    std::atomic<bool> floodEnded{false};
    std::atomic<long> floodBytes{0};
    std::thread flood([&] {
        VZ_NetMessage line;
        const std::u16string text(VZ_NetMessage::kMaxPayload / 2 - 4, u'W');
        BuildChatMessage(line, floodID, text.c_str());
        while (!stop.load() && flooder.Socket().GetState() == VZ_SOCKET_CONNECTED) {
            if (flooder.Socket().QueueMessage(line)) floodBytes += long(line.GetFrameSize());
            else std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        floodEnded = true;
    });

    // At least three seconds of play at 60 frames a second, and on until the flood is under
    // way: on a loaded machine the threads may not get to it within the three seconds.
    const auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    const auto end = next + std::chrono::milliseconds(Testing::kGenerousMs);
    for (int f = 0;
         f < 180 || (floodBytes.load() <= kFloodBytes && !floodEnded.load() && std::chrono::steady_clock::now() < end);
         ++f) {
        for (auto& player : players) {
            VZ_NetAim aim;
            aim.m_uPlayerID = player->id;
            aim.m_fAngle = float(++player->sent);
            VZ_NetMessage message;
            BuildRecordMessage(message, MSGID_AIM, aim);
            ASSERT_TRUE(player->peer.Send(message));
            Drain(*player, players);
        }
        next += frame;
        std::this_thread::sleep_until(next);
    }
    stop = true;
    flood.join();
    EXPECT_GT(floodBytes.load(), kFloodBytes);  // it did flood

    // Every honest player is still here and receives every aim of every honest player.
    for (auto& player : players) {
        EXPECT_TRUE(WaitUntil([&] {
            Drain(*player, players);
            for (int from = 0; from < kHonest; ++from) {
                if (player->aimsFrom[size_t(from)] != players[size_t(from)]->sent) return false;
            }
            return true;
        }));
        EXPECT_TRUE(player->inOrder);
        EXPECT_EQ(player->peer.Socket().GetState(), VZ_SOCKET_CONNECTED);
    }
    // The flooder went past its budget and was closed.
    EXPECT_TRUE(flooder.WaitClosed());
}

TEST(GameServerHostile, IdleDataConnectionsDoNotKeepAnHonestOneWaiting)
{
    VZ_Zorvik2Server server;
    server.SetPorts(0, 0);
    server.SetMaxPlayers(4);
    ASSERT_TRUE(server.Start());
    TestPeer game;
    ASSERT_NE(game.Join(server.GetGamePort(), u"P"), 0u);

    // Far more idle connections than the server keeps waiting, all from this address.
    std::vector<std::unique_ptr<TestPeer>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<TestPeer>());
        ASSERT_TRUE(idle.back()->Connect(server.GetDataPort()));
    }
    TestPeer data;
    ASSERT_TRUE(data.Connect(server.GetDataPort()));
    VZ_NetMessage hello(MSGID_UPDN_UPLOAD);
    hello.Append(game.DataChannelID(), 28);
    ASSERT_TRUE(data.Send(hello));
    VZ_NetMessage message;
    // Served well before any idle one's identify time-out could have freed a place for it (a
    // fixed wall-clock budget would fail on a loaded machine).
    ASSERT_TRUE(data.Expect(MSGID_UPDN_UID, message, int(VZ_GameServer::kDataIdentifyTimeout * 1000.0f / 2.0f)));

    // The server let go of all but its cap of waiting ones.
    int open = 0;
    for (auto& peer : idle) {
        VZ_NetMessage in;
        peer->Socket().ReceiveMessage(in);
        open += peer->Socket().GetState() == VZ_SOCKET_CONNECTED ? 1 : 0;
    }
    EXPECT_LE(open, int(VZ_GameServer::kMaxUnidentifiedPerAddress));
}

TEST(GameServerHostile, SetUpRequestsAreAnsweredWithinTheRelayBudget)
{
    VZ_Zorvik2Server server;
    server.SetPorts(0, 0);
    server.SetMaxPlayers(4);
    ASSERT_TRUE(server.Start());
    const WORD port = server.GetGamePort();
    TestPeer honest;
    ASSERT_NE(honest.Join(port, u"Honest"), 0u);

    // An unjoined connection asks for the set-up over and over, reading every reply.
    constexpr int kRequests = 20000;
    TestPeer asker;
    VZ_NetMessage message;
    ASSERT_TRUE(asker.Connect(port));
    ASSERT_TRUE(asker.Expect(MSGID_CONNECT_OK, message));
    int sent = 0, replies = 0;
    const VZ_NetMessage request(MSGID_SERVER_INFO);
    WaitUntil([&] {
        while (sent < kRequests && asker.Socket().QueueMessage(request)) ++sent;
        while (asker.Socket().ReceiveMessage(message)) replies += message.GetID() == MSGID_SERVER_INFO ? 1 : 0;
        return asker.Socket().GetState() == VZ_SOCKET_IDLE ||
               (sent == kRequests && asker.Socket().GetSendQueued() == 0 && replies == kRequests);
    });
    // The first reply is free, the rest come out of the budget (a burst of about 220, then
    // about 110 a second), and the asker went into debt and was closed (replies still on the
    // way may be lost with it).
    EXPECT_LT(replies, kRequests / 10);
    EXPECT_TRUE(asker.WaitClosed());

    // The honest player was not touched, and a newcomer that asks twice reads both answers.
    EXPECT_EQ(honest.Socket().GetState(), VZ_SOCKET_CONNECTED);
    TestPeer inspector;
    ASSERT_TRUE(inspector.Connect(port));
    ASSERT_TRUE(inspector.Expect(MSGID_CONNECT_OK, message));
    ASSERT_TRUE(inspector.Send(request));
    ASSERT_TRUE(inspector.Send(request));
    EXPECT_TRUE(inspector.Expect(MSGID_SERVER_INFO, message));
    EXPECT_TRUE(inspector.Expect(MSGID_SERVER_INFO, message));
}

}  // namespace
}  // namespace VZR
