#include "net/game/VZ_Zorvik2Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_TestPeer_test.h"

namespace VZR {
namespace {

using Testing::PayloadU32;
using Testing::TestPeer;
using Testing::ValueMessage;
using Testing::WaitUntil;

class ServerTest : public ::testing::Test {
protected:
    void StartServer(DWORD maxPlayers, DWORD relayBudget = 0)
    {
        m_Server = std::make_unique<VZ_Zorvik2Server>();
        m_Server->SetPorts(0, 0);
        if (relayBudget) m_Server->SetRelayBudget(relayBudget, relayBudget, relayBudget);
        m_Server->SetMaxPlayers(maxPlayers);
        const char16_t name[] = u"Loopback Open";
        std::copy(std::begin(name), std::end(name), m_Server->GetSetup().m_szServerName);
        m_Server->GetSetup().m_uVersion = kProtocolVersion;
        ASSERT_TRUE(m_Server->Start());
    }

    WORD Port() const { return m_Server->GetGamePort(); }

    // A message that the sender relays to everyone, used to show that what went before it
    // was dropped (each connection's messages are served in order).
    static VZ_NetMessage Marker(DWORD x) { return ValueMessage(MSGID_CLUB_CHANGE, 1000 + x); }

    static bool IsMarker(const VZ_NetMessage& message, DWORD x)
    {
        return message.GetID() == MSGID_CLUB_CHANGE && message.GetLength() == 8 && PayloadU32(message, 0) == 1000 + x;
    }

    std::unique_ptr<VZ_Zorvik2Server> m_Server;
};

TEST_F(ServerTest, WelcomeComesInOrderAndListsOnlyJoinedPlayers)
{
    StartServer(4);
    TestPeer a, b, idle;
    const DWORD idA = a.Join(Port(), u"Alice");
    ASSERT_NE(idA, 0u);
    ASSERT_TRUE(idle.Connect(Port()));  // connected, never joins
    VZ_NetMessage message;
    ASSERT_TRUE(idle.Expect(MSGID_CONNECT_OK, message));

    ASSERT_TRUE(b.Connect(Port()));
    ASSERT_TRUE(b.Expect(MSGID_CONNECT_OK, message));
    VZ_NetPlayerInfo mine;
    mine.m_uOwnRecord = 1;  // a client cannot claim another's flag or id
    mine.m_uPlayerID = idA;
    mine.m_szName[0] = u'B';
    BuildRecordMessage(message, MSGID_CLIENT_INFO, mine);
    ASSERT_TRUE(b.Send(message));

    ASSERT_TRUE(b.Expect(MSGID_SERVER_INFO, message));
    VZ_NetServerInfo info;
    ASSERT_TRUE(ParseRecordMessage(message, info));
    EXPECT_EQ(info.m_uVersion, 2u);
    EXPECT_EQ(info.m_uMaxPlayers, 4u);
    EXPECT_EQ(std::u16string(info.m_szServerName), u"Loopback Open");
    ASSERT_TRUE(b.Expect(MSGID_UPDN_UID, message));
    EXPECT_EQ(message.GetLength(), 28);

    VZ_NetPlayerInfo first, second;
    ASSERT_TRUE(b.Expect(MSGID_PLAYER_INFO, message));
    ASSERT_TRUE(ParseRecordMessage(message, first));
    ASSERT_TRUE(b.Expect(MSGID_PLAYER_INFO, message));
    ASSERT_TRUE(ParseRecordMessage(message, second));
    EXPECT_EQ(std::u16string(first.m_szName), u"Alice");
    EXPECT_EQ(first.m_uPlayerID, idA);
    EXPECT_EQ(first.m_uOwnRecord, 0u);
    EXPECT_EQ(std::u16string(second.m_szName), u"B");
    EXPECT_EQ(second.m_uOwnRecord, 1u);
    const DWORD idB = second.m_uPlayerID;
    EXPECT_NE(idB, idA);
    EXPECT_NE(idB, 0u);
    EXPECT_TRUE(b.ReceivesNothingFor(50));  // the idle connection is not listed

    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));
    VZ_NetPlayerInfo announced;
    ASSERT_TRUE(ParseRecordMessage(message, announced));
    EXPECT_EQ(announced.m_uPlayerID, idB);
    EXPECT_EQ(announced.m_uOwnRecord, 0u);
    EXPECT_TRUE(idle.ReceivesNothingFor(20));
    EXPECT_EQ(m_Server->GetConnectionCount(), 3);
}

TEST_F(ServerTest, InspectingGetsTheSetUpOnly)
{
    StartServer(2);
    TestPeer peer;
    VZ_NetMessage message;
    ASSERT_TRUE(peer.Connect(Port()));
    ASSERT_TRUE(peer.Expect(MSGID_CONNECT_OK, message));
    ASSERT_TRUE(peer.Send(VZ_NetMessage(MSGID_SERVER_INFO)));
    ASSERT_TRUE(peer.Expect(MSGID_SERVER_INFO, message));
    EXPECT_EQ(PayloadU32(message, 132), 2u);
    EXPECT_TRUE(peer.ReceivesNothingFor(30));
}

TEST_F(ServerTest, RefusesWhenFullAndAfterTheGameStarts)
{
    StartServer(2);
    TestPeer a, b, c;
    ASSERT_NE(a.Join(Port(), u"A"), 0u);
    VZ_NetMessage message;
    ASSERT_TRUE(b.Connect(Port()));  // connected, not joined: holds no place
    ASSERT_TRUE(b.Expect(MSGID_CONNECT_OK, message));
    ASSERT_NE(c.Join(Port(), u"C"), 0u);  // takes the second place
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));

    // The waiting one joins too late: refused and closed, never announced.
    BuildRecordMessage(message, MSGID_CLIENT_INFO, VZ_NetPlayerInfo());
    ASSERT_TRUE(b.Send(message));
    ASSERT_TRUE(b.Expect(MSGID_SERVER_FULL, message));
    EXPECT_TRUE(b.WaitClosed());
    TestPeer d;
    ASSERT_TRUE(d.Connect(Port()));
    ASSERT_TRUE(d.Expect(MSGID_SERVER_FULL, message));
    EXPECT_TRUE(d.WaitClosed());
    ASSERT_TRUE(WaitUntil([&] { return m_Server->GetConnectionCount() == 2; }));

    c.Socket().Close();
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_LEFT, message));
    ASSERT_TRUE(WaitUntil([&] { return m_Server->GetConnectionCount() == 1; }));
    m_Server->SetAccepting(false);  // the host started the game: a free place does not count
    TestPeer late;
    ASSERT_TRUE(late.Connect(Port()));
    ASSERT_TRUE(late.Expect(MSGID_SERVER_FULL, message));
    EXPECT_TRUE(late.WaitClosed());
    EXPECT_TRUE(a.ReceivesNothingFor(20));
}

TEST_F(ServerTest, IdleConnectionsNeverKeepAPlayerOut)
{
    StartServer(16);
    // Idle connections from one address are capped: past the cap the longest waiting one gives
    // way to the newcomer, so they never take a player's place.
    std::vector<std::unique_ptr<TestPeer>> idle;
    VZ_NetMessage message;
    const DWORD extra = 4;
    for (DWORD i = 0; i < VZ_GameServer::kMaxUnjoinedPerAddress + extra; ++i) {
        idle.push_back(std::make_unique<TestPeer>());
        ASSERT_TRUE(idle.back()->Connect(Port()));
        ASSERT_TRUE(idle.back()->Expect(MSGID_CONNECT_OK, message)) << i;
    }
    for (DWORD i = 0; i < extra; ++i) EXPECT_TRUE(idle[i]->WaitClosed()) << i;
    // With the pool full a player still gets in, in the place of the oldest idle one; once he
    // has joined, the pool has room for the next without closing another.
    TestPeer first, second;
    EXPECT_NE(first.Join(Port(), u"First"), 0u);
    EXPECT_NE(second.Join(Port(), u"Second"), 0u);
    EXPECT_EQ(m_Server->GetJoinedCount(), 2);
    EXPECT_TRUE(idle[extra]->WaitClosed());
    for (size_t i = extra + 1; i < idle.size(); ++i) {
        idle[i]->Socket().ReceiveMessage(message);
        EXPECT_EQ(idle[i]->Socket().GetState(), VZ_SOCKET_CONNECTED) << i;
    }
}

TEST_F(ServerTest, AHalfSentFrameTimesOut)
{
    StartServer(4);
    // The time-out is set from the test, not raced: an hour while the frame must stand, then
    // short, so no scheduling delay can close it early or miss the close.
    m_Server->SetPartialFrameTimeout(3600.0f);
    TestPeer a;
    ASSERT_NE(a.Join(Port(), u"A"), 0u);
    const BYTE half[] = {100, 0, 10, 0, 1, 2};  // a 100-byte chat frame, 2 bytes of it sent
    ASSERT_EQ(a.Socket().SendRaw(half, sizeof(half)), int(sizeof(half)));
    EXPECT_FALSE(a.WaitClosed(300));  // still within the time-out
    m_Server->SetPartialFrameTimeout(0.05f);
    EXPECT_TRUE(a.WaitClosed());
}

TEST_F(ServerTest, RelaysCarryTheSendersIdAndSpoofsAreDropped)
{
    StartServer(4);
    TestPeer a, b, idle;
    const DWORD idA = a.Join(Port(), u"A");
    const DWORD idB = b.Join(Port(), u"B");
    ASSERT_TRUE(idA && idB);
    VZ_NetMessage message;
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));  // B's arrival
    ASSERT_TRUE(idle.Connect(Port()));
    ASSERT_TRUE(idle.Expect(MSGID_CONNECT_OK, message));

    // 35, 36 and 46 get the sender's id appended.
    a.Send(ValueMessage(MSGID_CLUB_CHANGE, 7));
    VZ_NetBallState ball;
    ball.m_LinearVelocity[0] = 55.0f;
    BuildRecordMessage(message, MSGID_BALL_STATE, ball);
    a.Send(message);
    a.Send(VZ_NetMessage(MSGID_MULLIGAN));
    for (TestPeer* peer : {&a, &b}) {
        ASSERT_TRUE(peer->Expect(MSGID_CLUB_CHANGE, message));
        ASSERT_EQ(message.GetLength(), 8);
        EXPECT_EQ(PayloadU32(message, 0), 7u);
        EXPECT_EQ(PayloadU32(message, 4), idA);
        ASSERT_TRUE(peer->Expect(MSGID_BALL_STATE, message));
        ASSERT_EQ(message.GetLength(), 108);
        EXPECT_EQ(PayloadU32(message, 104), idA);
        ASSERT_TRUE(peer->Expect(MSGID_MULLIGAN, message));
        ASSERT_EQ(message.GetLength(), 4);
        EXPECT_EQ(PayloadU32(message, 0), idA);
    }

    // Aim and chat in A's own name pass; in B's name they are dropped.
    VZ_NetAim aim;
    aim.m_uPlayerID = idB;
    BuildRecordMessage(message, MSGID_AIM, aim);
    a.Send(message);
    ASSERT_TRUE(BuildChatMessage(message, idB, u"I am B"));
    a.Send(message);
    aim.m_uPlayerID = idA;
    aim.m_fAngle = 0.5f;
    BuildRecordMessage(message, MSGID_AIM, aim);
    a.Send(message);
    ASSERT_TRUE(BuildChatMessage(message, idA, u"I am A"));
    a.Send(message);
    a.Send(Marker(1));
    for (TestPeer* peer : {&a, &b}) {
        ASSERT_TRUE(peer->Expect(MSGID_AIM, message));
        EXPECT_EQ(PayloadU32(message, 0), idA);
        ASSERT_TRUE(peer->Expect(MSGID_CHAT, message));
        WCHAR text[32];
        DWORD sender = 0;
        ASSERT_TRUE(ParseChatMessage(message, &sender, text, 32));
        EXPECT_EQ(sender, idA);
        EXPECT_EQ(std::u16string(text), u"I am A");
        ASSERT_TRUE(peer->Receive(message));
        EXPECT_TRUE(IsMarker(message, 1));
    }
    EXPECT_TRUE(idle.ReceivesNothingFor(30));  // relays reach joined connections only
}

TEST_F(ServerTest, ReliefAndReplayAreRelayedOnlyFromThePlayerOnTurn)
{
    StartServer(4);
    TestPeer a, b;
    const DWORD idA = a.Join(Port(), u"A");
    const DWORD idB = b.Join(Port(), u"B");
    ASSERT_TRUE(idA && idB);
    VZ_NetMessage message;
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));  // B's arrival

    VZ_NetReplayStroke replay;
    replay.m_Point[0] = 3.0f;
    VZ_NetMessage replayMessage;
    BuildRecordMessage(replayMessage, MSGID_REPLAY_STROKE, replay);
    VZ_NetBallRelief relief;
    relief.m_uChoice = 2;
    VZ_NetMessage reliefMessage;
    BuildRecordMessage(reliefMessage, MSGID_BALL_RELIEF, relief);

    // Before anyone is named, and from a player who is not named, nothing passes.
    a.Send(replayMessage);
    a.Send(Marker(1));
    for (TestPeer* peer : {&a, &b}) {
        ASSERT_TRUE(peer->Receive(message));
        EXPECT_TRUE(IsMarker(message, 1));
    }
    VZ_NetBallPlacement toPlay;
    toPlay.m_uPlayerID = idB;
    m_Server->BroadcastPlayerToPlay(toPlay);
    for (TestPeer* peer : {&a, &b}) ASSERT_TRUE(peer->Expect(MSGID_PLAYER_AT_BALL, message));
    EXPECT_EQ(m_Server->GetPlayerOnTurn(), idB);
    a.Send(replayMessage);
    a.Send(reliefMessage);
    a.Send(Marker(2));
    for (TestPeer* peer : {&a, &b}) {
        ASSERT_TRUE(peer->Receive(message));
        EXPECT_TRUE(IsMarker(message, 2));
    }

    // The named player's pass, to everyone.
    b.Send(reliefMessage);
    b.Send(replayMessage);
    for (TestPeer* peer : {&a, &b}) {
        ASSERT_TRUE(peer->Expect(MSGID_BALL_RELIEF, message));
        ASSERT_TRUE(peer->Expect(MSGID_REPLAY_STROKE, message));
    }
}

TEST_F(ServerTest, MalformedAndPrematureMessagesAreDropped)
{
    StartServer(4);
    TestPeer a, newcomer;
    const DWORD idA = a.Join(Port(), u"A");
    ASSERT_NE(idA, 0u);
    VZ_NetMessage message;

    // Before its player record a connection may only ask for the set-up or join.
    ASSERT_TRUE(newcomer.Connect(Port()));
    ASSERT_TRUE(newcomer.Expect(MSGID_CONNECT_OK, message));
    ASSERT_TRUE(BuildChatMessage(message, 0, u"early"));
    newcomer.Send(message);
    newcomer.Send(Marker(9));

    // Wrong sizes, a second player record and unknown ids from a joined player.
    VZ_NetMessage longClub = ValueMessage(MSGID_CLUB_CHANGE, 1);
    const BYTE extra = 0;
    longClub.Append(&extra, 1);
    a.Send(longClub);
    VZ_NetMessage shortBall(MSGID_BALL_STATE);
    shortBall.Append(&extra, 1);
    a.Send(shortBall);
    VZ_NetMessage stageWithPayload(MSGID_COURSE_READY);
    stageWithPayload.Append(&extra, 1);
    a.Send(stageWithPayload);
    VZ_NetPlayerInfo again;
    BuildRecordMessage(message, MSGID_CLIENT_INFO, again);
    a.Send(message);
    a.Send(VZ_NetMessage(MSGID_START_HOLE));  // the host's message, never a client's
    a.Send(VZ_NetMessage(999));
    a.Send(Marker(2));
    ASSERT_TRUE(a.Receive(message));
    EXPECT_TRUE(IsMarker(message, 2));
    EXPECT_TRUE(a.ReceivesNothingFor(30));
    EXPECT_FALSE(m_Server->AllPlayersAtStage(VZ_STAGE_COURSE_READY));
}

TEST_F(ServerTest, StagesAreTrackedForJoinedPlayersAndNotRelayed)
{
    StartServer(4);
    EXPECT_TRUE(m_Server->AllPlayersAtStage(VZ_STAGE_HOLE_READY));  // nobody there
    TestPeer a, b, idle;
    ASSERT_NE(a.Join(Port(), u"A"), 0u);
    ASSERT_NE(b.Join(Port(), u"B"), 0u);
    VZ_NetMessage message;
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));
    ASSERT_TRUE(idle.Connect(Port()));
    EXPECT_TRUE(m_Server->AllPlayersAtStage(VZ_STAGE_NONE));

    const struct {
        WORD id;
        VZ_PlayerStage stage;
    } steps[] = {{MSGID_COURSE_READY, VZ_STAGE_COURSE_READY},
                 {MSGID_HOLE_READY, VZ_STAGE_HOLE_READY},
                 {MSGID_ADDRESSING, VZ_STAGE_ADDRESSING},
                 {MSGID_BALL_AT_REST, VZ_STAGE_BALL_AT_REST},
                 {MSGID_PLAYER_SELECTED, VZ_STAGE_PLAYER_SELECTED}};
    VZ_PlayerStage previous = VZ_STAGE_NONE;
    for (const auto& step : steps) {
        a.Send(VZ_NetMessage(step.id));
        ASSERT_TRUE(WaitUntil([&] { return !m_Server->AllPlayersAtStage(previous); })) << step.id;
        EXPECT_FALSE(m_Server->AllPlayersAtStage(step.stage));
        b.Send(VZ_NetMessage(step.id));
        EXPECT_TRUE(WaitUntil([&] { return m_Server->AllPlayersAtStage(step.stage); })) << step.id;
        previous = step.stage;
    }
    EXPECT_TRUE(a.ReceivesNothingFor(20));

    // The host's announcement reaches the players, not the idle connection.
    m_Server->Broadcast(VZ_NetMessage(MSGID_START_HOLE));
    EXPECT_TRUE(a.Expect(MSGID_START_HOLE, message));
    EXPECT_TRUE(b.Expect(MSGID_START_HOLE, message));
    ASSERT_TRUE(idle.Expect(MSGID_CONNECT_OK, message));
    EXPECT_TRUE(idle.ReceivesNothingFor(20));
}

// A joined player who goes silent at a stage is dropped after the stage time-out, announced as
// one who left, and the others reach the stage without him; while the time-out runs nobody goes.
TEST_F(ServerTest, APlayerSilentAtAStageIsDroppedAfterTheTimeOut)
{
    StartServer(4);
    m_Server->SetStageTimeout(1.0f);
    TestPeer a, silent;
    const DWORD idA = a.Join(Port(), u"A");
    const DWORD idSilent = silent.Join(Port(), u"Silent");
    ASSERT_TRUE(idA && idSilent);
    VZ_NetMessage message;
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));
    for (const auto& step :
         {std::pair{MSGID_COURSE_READY, VZ_STAGE_COURSE_READY}, {MSGID_HOLE_READY, VZ_STAGE_HOLE_READY}}) {
        a.Send(VZ_NetMessage(step.first));
        if (step.second == VZ_STAGE_COURSE_READY) {
            // Both reach the first stage: the wait ends without anyone dropped.
            ASSERT_TRUE(WaitUntil([&] { return !m_Server->AllPlayersAtStage(VZ_STAGE_NONE); }));
            silent.Send(VZ_NetMessage(step.first));
            ASSERT_TRUE(WaitUntil([&] { return m_Server->AllPlayersAtStage(step.second); }));
            continue;
        }
        EXPECT_FALSE(m_Server->AllPlayersAtStage(step.second)) << "the time-out has only begun";
        ASSERT_TRUE(WaitUntil([&] { return m_Server->AllPlayersAtStage(step.second); })) << "the round goes on";
    }
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_LEFT, message));
    EXPECT_EQ(PayloadU32(message, 0), idSilent);
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return m_Server->GetJoinedCount() == 1; }));
}

TEST_F(ServerTest, LostConnectionsAreReportedToTheOthers)
{
    StartServer(4);
    TestPeer a, b, c;
    const DWORD idA = a.Join(Port(), u"A");
    const DWORD idB = b.Join(Port(), u"B");
    const DWORD idC = c.Join(Port(), u"C");
    ASSERT_TRUE(idA && idB && idC);
    VZ_NetMessage message;
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_INFO, message));
    ASSERT_TRUE(b.Expect(MSGID_PLAYER_INFO, message));

    b.Socket().Close();
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_LEFT, message));
    EXPECT_EQ(PayloadU32(message, 0), idB);
    ASSERT_TRUE(c.Expect(MSGID_PLAYER_LEFT, message));
    EXPECT_EQ(PayloadU32(message, 0), idB);

    // A frame longer than 4092 is a protocol error: that connection goes too.
    const BYTE bad[] = {0xff, 0xff, 10, 0};
    c.Socket().SendRaw(bad, sizeof(bad));
    ASSERT_TRUE(a.Expect(MSGID_PLAYER_LEFT, message));
    EXPECT_EQ(PayloadU32(message, 0), idC);
    EXPECT_TRUE(c.WaitClosed());
    // The leave is announced before the service thread takes the connection off its list.
    EXPECT_TRUE(WaitUntil([&] { return m_Server->GetConnectionCount() == 1; }));
}

TEST_F(ServerTest, ConnectionsThatNeverJoinAreClosed)
{
    StartServer(4);
    m_Server->SetJoinTimeout(0.2f);
    TestPeer lurker;
    VZ_NetMessage message;
    ASSERT_TRUE(lurker.Connect(Port()));
    ASSERT_TRUE(lurker.Expect(MSGID_CONNECT_OK, message));
    EXPECT_TRUE(lurker.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return m_Server->GetConnectionCount() == 0; }));
}

TEST_F(ServerTest, ASlowConsumerIsDisconnectedNotSkipped)
{
    VZ_SocketWrapper::SetBufferSizes(4096, 4096);
    StartServer(4, 64 << 20);  // the reader stays within its relay budget
    TestPeer reader, sleeper;
    const DWORD idReader = reader.Join(Port(), u"Reader");
    const DWORD idSleeper = sleeper.Join(Port(), u"Sleeper");
    ASSERT_TRUE(idReader && idSleeper);
    VZ_NetMessage message;
    ASSERT_TRUE(reader.Expect(MSGID_PLAYER_INFO, message));

    // The sleeper never reads: its rings and buffers fill until the server drops it. The
    // reader sends the next line only once it has its echo, so its own backlog never holds
    // more than one line however slowly the threads are scheduled: only the sleeper can fill.
    const std::u16string line(2000, u'x');
    ASSERT_TRUE(BuildChatMessage(message, idReader, line.c_str()));
    bool left = false;
    int relayed = 0;
    for (int sent = 0; sent < 1000 && !left; ++sent) {
        ASSERT_TRUE(reader.Send(message));
        bool echoed = false;
        VZ_NetMessage in;
        while (!echoed && !left) {
            ASSERT_TRUE(reader.Receive(in)) << "after " << sent << " lines";
            echoed = in.GetID() == MSGID_CHAT;
            left = in.GetID() == MSGID_PLAYER_LEFT && PayloadU32(in, 0) == idSleeper;
        }
        relayed += echoed ? 1 : 0;
    }
    EXPECT_TRUE(left);
    EXPECT_GT(relayed, 10);
    EXPECT_EQ(reader.Socket().GetState(), VZ_SOCKET_CONNECTED);
    EXPECT_TRUE(sleeper.WaitClosed());
    VZ_SocketWrapper::SetBufferSizes(0, 0);
}

TEST_F(ServerTest, HostileFramesDoNotStopServiceForPlayers)
{
    StartServer(4);
    TestPeer a, hostile;
    const DWORD idA = a.Join(Port(), u"A");
    ASSERT_NE(idA, 0u);
    ASSERT_TRUE(hostile.Connect(Port()));
    VZ_NetMessage message;
    std::mt19937 random(5);
    std::vector<BYTE> bytes(VZ_NetMessage::kMaxPayload);
    for (int i = 0; i < 300; ++i) {
        VZ_NetMessage junk(WORD(random() % 64));
        const size_t length = random() % 2 ? random() % 24 : random() % 2000;
        for (size_t k = 0; k < length; ++k) bytes[k] = BYTE(random());
        junk.Append(bytes.data(), length);
        hostile.Send(junk);
        hostile.Receive(message, 0);
    }
    ASSERT_TRUE(BuildChatMessage(message, idA, u"still here"));
    a.Send(message);
    EXPECT_TRUE(WaitUntil([&] {
        VZ_NetMessage in;
        return a.Socket().ReceiveMessage(in) && in.GetID() == MSGID_CHAT;
    }));
}

TEST(VZ_GameServer, StopBeforeStartDoesNothingAndStopIsFinal)
{
    VZ_Zorvik2Server server;
    server.Stop();
    server.SetPorts(0, 0);
    ASSERT_TRUE(server.Start());
    server.Stop();
    EXPECT_TRUE(server.IsStopping());
    EXPECT_FALSE(server.Start());
}

}  // namespace
}  // namespace VZR
