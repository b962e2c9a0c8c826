// The game client against the project's game server and against scripted fake servers.
#include "net/game/VZ_Zorvik2Client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/VZ_Random.h"
#include "net/game/VZ_TestPeer_test.h"
#include "net/game/VZ_Zorvik2Server.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/golfers/VZ_RoundTestData.h"

namespace VZR {
namespace {

using Testing::kLoopback;
using Testing::PayloadU32;
using Testing::TestPeer;
using Testing::ValueMessage;
using Testing::WaitUntil;
using Bytes = std::vector<BYTE>;
using Messages = std::vector<VZ_NetMessage>;

constexpr const char16_t* kCourse = u"Test Links.VJP";

// The course reader of the tests: every course file carries the identifier set here.
class TestClient : public VZ_Zorvik2Client {
public:
    // Disconnecting here, and not just in the base class, matters because the ReadCourseUID
    // override and m_CourseID are gone once the base destructor runs.
    ~TestClient() override { Disconnect(); }
    bool ReadCourseUID(VZ_UniqueID* id, const WCHAR* path) override
    {
        *id = m_CourseID;
        // The result depends on the file's existence alone, so a server naming a course that is
        // not in the folder leads to the missing-course error, while a differing identifier leads
        // to the other one.
        return Platform::IsFile(path);
    }
    VZ_UniqueID m_CourseID;
};

// A server that accepts one game connection and plays a script on it.
class FakeServer {
public:
    using Script = std::function<void(VZ_SocketWrapper&)>;

    explicit FakeServer(Script script)
    {
        // Port 0 lets the system choose a free port. Listening begins before the constructor
        // returns, so Port() is valid at once and a client can connect before the thread has
        // reached its accept loop.
        m_Listener.SetPort(0);
        EXPECT_TRUE(m_Listener.StartListening(8));
        m_Thread = std::thread([this, script] {
            std::unique_ptr<VZ_SocketWrapper> socket;
            // The wait ends on a connection, on the destructor's stop flag or after five seconds;
            // in the last two cases there is no socket and the script is not run.
            WaitUntil([&] { return m_bStop.load() || (socket = m_Listener.Accept()) != nullptr; }, 5000);
            // The script runs on this thread and the socket is destroyed right after it, so a
            // script hangs up on the client simply by returning.
            if (socket) script(*socket);
        });
    }
    // The flag ends just the wait for a connection; a running script has to finish by itself
    // before the join returns. Tests therefore declare the client after the server: it is
    // destroyed first, its connection closes, and a script in WaitForHangUp can end.
    ~FakeServer()
    {
        m_bStop = true;
        m_Thread.join();
    }
    WORD Port() const { return m_Listener.GetPort(); }

private:
    VZ_SocketWrapper m_Listener;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

bool Receive(VZ_SocketWrapper& socket, VZ_NetMessage& message)
{
    return WaitUntil([&] { return socket.ReceiveMessage(message); });
}

// Waits until the client hangs up, reading what it sends.
void WaitForHangUp(VZ_SocketWrapper& socket)
{
    VZ_NetMessage message;
    // Waiting frames are taken out on every pass, and their content is ignored. The wait has a
    // time limit of its own, so a client that stays connected cannot hold the server's join for
    // ever.
    WaitUntil([&] {
        while (socket.ReceiveMessage(message)) {}
        return socket.GetState() == VZ_SOCKET_IDLE;
    });
}

// A picture as profiles keep it: a DDS header of 160 x 200 pixels, then the given fill.
Bytes Picture(size_t size, BYTE seed)
{
    // The size must be at least 20, because the header is copied over the first 20 bytes whatever
    // the size is.
    Bytes picture(size);
    // The seed makes the fill of two pictures differ, so a mix-up between players shows in a byte
    // comparison. With seed 7, byte 20 is 20 * 31 + 7 = 627, which wraps to 115.
    for (size_t i = 0; i < size; ++i) picture[i] = BYTE(i * 31 + seed);
    // The numbers are stored low byte first, at the offsets IsAcceptablePicture reads: 124 at byte
    // 4, the height of 200 at byte 12 and the width of 160 at byte 16.
    const BYTE header[20] = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 0x07, 0x10, 0, 0, 200, 0, 0, 0, 160, 0, 0, 0};
    std::copy(std::begin(header), std::end(header), picture.begin());
    return picture;
}

// The fixture gives server set-ups and clients the same course identifier and a course file that
// exists, so a handshake passes the course checks unless a test changes something on purpose.
// Clients are locals of the tests and are gone before the fixture's server is destroyed.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Courses = m_Data.Root() + u"/Courses";
        Platform::CreateFolder(m_Courses.c_str());
        // The content is of no importance, since TestClient::ReadCourseUID looks at nothing but
        // whether the file is there.
        Platform::WriteFileAtomic((m_Courses + u"/" + kCourse).c_str(), "course", 6);
        m_CourseID.Generate();
    }

    // The defaults describe a server that the client accepts. A test changes one argument to reach
    // one particular error. The player limit is not set here; it comes from SetMaxPlayers.
    VZ_NetServerInfo ServerSetup(DWORD version = kProtocolVersion, const char16_t* course = kCourse)
    {
        VZ_NetServerInfo info;
        info.Clear();
        info.m_uVersion = version;
        Platform::WideCopy(info.m_szServerName, VZ_NetServerInfo::kServerNameChars, u"Loopback Open");
        Platform::WideCopy(info.m_szCourseFile, MAX_PATH, course);
        info.m_CourseUID = m_CourseID;
        return info;
    }

    // The client comes back unconnected, so that a test can still set its timeouts or retry time
    // before Connect starts the work that uses them.
    std::unique_ptr<TestClient> MakeClient(WORD dataPort = kDataPort)
    {
        auto client = std::make_unique<TestClient>();
        client->m_CourseID = m_CourseID;
        client->SetCoursesFolder(m_Courses.c_str());
        client->SetDataPort(dataPort);
        return client;
    }

    // True means that the attempt is over, not that it succeeded: any error other than in progress
    // ends the wait. Callers look at GetError afterwards.
    static bool Settled(VZ_Zorvik2Client& client)
    {
        return WaitUntil([&] { return client.GetError() != VZ_CLIENT_IN_PROGRESS; }, 5000);
    }

    void StartServer(DWORD maxPlayers = 8)
    {
        m_Server = std::make_unique<VZ_Zorvik2Server>();
        // Both ports are chosen by the system, so tests must ask the started server for them, as
        // Join does.
        m_Server->SetPorts(0, 0);
        m_Server->SetMaxPlayers(maxPlayers);
        m_Server->GetSetup() = ServerSetup();
        ASSERT_TRUE(m_Server->Start());
    }

    // A client joined to the project's server with its own id known.
    std::unique_ptr<TestClient> Join(const char16_t* profile = nullptr)
    {
        auto client = MakeClient(m_Server->GetDataPort());
        // The path has to be known before Connect, because the data thread reads the picture as
        // soon as its channel is open.
        if (profile) client->SetLocalProfilePath(profile);
        client->Connect(m_Server->GetGamePort(), kLoopback);
        EXPECT_TRUE(Settled(*client));
        EXPECT_EQ(client->GetError(), VZ_CLIENT_OK);
        EXPECT_EQ(client->GetStatus(), VZ_CLIENT_CONNECTED);
        // The own id comes in a player record that follows the handshake, so a settled client may
        // not have it yet. Messages polled during this wait are thrown away; a test that needs
        // them has to pump for itself.
        Pump(*client, [&](const Messages&) { return client->GetOwnPlayerID() != 0; });
        return client;
    }

    // Polls the client's messages until done says so; returns them.
    static Messages Pump(VZ_Zorvik2Client& client, const std::function<bool(const Messages&)>& done,
                         int milliseconds = 3000)
    {
        // The condition is asked on every pass, even when no message came, so it may look at the
        // client's state instead of the messages. When time runs out the messages so far are
        // returned without an error, which is why the tests check the outcome again after pumping.
        Messages received;
        WaitUntil(
            [&] {
                VZ_NetMessage message;
                while (client.PollMessage(message)) received.push_back(message);
                return done(received);
            },
            milliseconds);
        return received;
    }

    static size_t Count(const Messages& messages, WORD id)
    {
        return size_t(
            std::count_if(messages.begin(), messages.end(), [id](const VZ_NetMessage& m) { return m.GetID() == id; }));
    }

    std::u16string SaveProfile(const char16_t* name, const Bytes& picture)
    {
        VZ_PlayerProfile profile;
        Platform::WideCopy(profile.Personal.Name, 16, name);
        // An empty vector makes a profile without a picture, which is enough for tests that need
        // just the name.
        profile.PictureBytes = picture;
        const std::u16string path = m_Data.Path(u"Sys\\Players\\") + name + u".PLR";
        Platform::WideCopy(profile.FilePath, MAX_PATH, path.c_str());
        EXPECT_TRUE(profile.Save());
        return path;
    }

    // Declared first and so destroyed last: the test data outlives the server and the course path
    // built from its root.
    VZ_RoundTestData m_Data;
    std::u16string m_Courses;
    VZ_UniqueID m_CourseID;
    std::unique_ptr<VZ_Zorvik2Server> m_Server;
};

TEST_F(ClientTest, JoinsTheGameServerAndKeepsThePlayerList)
{
    StartServer();
    // The string from SaveProfile is a temporary, but it lives to the end of the full expression
    // and so through the whole of Join.
    auto first = Join(SaveProfile(u"Alice", {}).c_str());
    auto second = Join();
    const DWORD firstID = first->GetOwnPlayerID();
    const DWORD secondID = second->GetOwnPlayerID();
    ASSERT_NE(firstID, 0u);
    ASSERT_NE(secondID, 0u);
    EXPECT_NE(firstID, secondID);
    // There is no wait before this check, so the first player's record must have reached the
    // second client no later than its own record did.
    EXPECT_EQ(second->GetPlayerCount(), 2);

    // The first learns of the second; both know the first by its own id and name.
    Pump(*first, [&](const Messages&) { return first->GetPlayerCount() == 2; });
    VZ_NetPlayerInfo record;
    ASSERT_TRUE(second->FindPlayerInfo(firstID, &record));
    EXPECT_EQ(std::u16string(record.m_szName), u"Alice");
    // The mark depends on who receives the record: the same player carries 0 in the second
    // client's list and 1 in its own.
    EXPECT_EQ(record.m_uOwnRecord, 0u);
    ASSERT_TRUE(first->FindPlayerInfo(firstID, &record));
    EXPECT_EQ(record.m_uOwnRecord, 1u);
    // The list is in order of arrival with the own record first here, so index 1 is the second
    // player, and index 2 lies past the end and is refused.
    ASSERT_TRUE(first->GetPlayerInfoAt(1, &record));
    EXPECT_EQ(record.m_uPlayerID, secondID);
    EXPECT_FALSE(first->GetPlayerInfoAt(2, &record));
    EXPECT_EQ(first->GetServerInfo().m_uMaxPlayers, 8u);

    // Chat goes round with the sender's id; a departure is announced.
    EXPECT_TRUE(second->SendChat(u"hello"));
    const Messages heard = Pump(*first, [](const Messages& m) { return Count(m, MSGID_CHAT) > 0; });
    ASSERT_EQ(Count(heard, MSGID_CHAT), 1u);
    DWORD sender = 0;
    WCHAR text[16];
    ASSERT_TRUE(ParseChatMessage(heard.back(), &sender, text, 16));
    EXPECT_EQ(sender, secondID);
    EXPECT_EQ(std::u16string(text), u"hello");

    second->Disconnect();
    // The leaving client's own state is cleared by the time Disconnect returns and needs no wait.
    // The other client learns of it through the server, hence the pump below.
    EXPECT_EQ(second->GetSocketState(), VZ_SOCKET_IDLE);
    EXPECT_EQ(second->GetPlayerCount(), 0);
    Pump(*first, [&](const Messages&) { return first->GetPlayerCount() == 1; });
    EXPECT_FALSE(first->FindPlayerInfo(secondID, &record));
}

TEST_F(ClientTest, InspectingFetchesTheSetUpOnly)
{
    StartServer(3);
    auto client = MakeClient();
    // The address comes before the port here, the reverse of Connect.
    client->RetrieveServerInfo(kLoopback, m_Server->GetGamePort());
    ASSERT_TRUE(Settled(*client));
    EXPECT_EQ(client->GetError(), VZ_CLIENT_OK);
    EXPECT_EQ(client->GetStatus(), VZ_CLIENT_IDLE);
    EXPECT_EQ(client->GetSocketState(), VZ_SOCKET_IDLE);
    const VZ_NetServerInfo info = client->GetServerInfo();
    EXPECT_EQ(std::u16string(info.m_szServerName), u"Loopback Open");
    // ServerSetup leaves this field alone, so the 3 can come just from the limit given to
    // StartServer.
    EXPECT_EQ(info.m_uMaxPlayers, 3u);
    EXPECT_EQ(client->GetPlayerCount(), 0);
    // The server notices the hang-up in its own time, so the count is waited for and not read
    // once.
    EXPECT_TRUE(WaitUntil([&] { return m_Server->GetConnectionCount() == 0; }));
}

// The program-wide random sequence belongs to the main thread: joining and inspecting, on the
// client's and the server's threads, draw nothing from it.
TEST_F(ClientTest, HandshakesLeaveTheRandomSequenceAlone)
{
    StartServer();
    // Made first: a client's own record of the set-up is made, and draws, on this thread.
    auto player = MakeClient(m_Server->GetDataPort());
    auto inspector = MakeClient();
    const uint32_t seed = 0x2468ace1u;
    SeedRandom(seed);
    player->Connect(m_Server->GetGamePort(), kLoopback);
    ASSERT_TRUE(Settled(*player));
    EXPECT_EQ(player->GetStatus(), VZ_CLIENT_CONNECTED);
    inspector->RetrieveServerInfo(kLoopback, m_Server->GetGamePort());
    ASSERT_TRUE(Settled(*inspector));
    EXPECT_EQ(inspector->GetError(), VZ_CLIENT_OK);
    // Clients and server are taken down before the seed is compared, so the check covers their
    // shutdown too and no thread of theirs is still running when it is read.
    player->Disconnect();
    inspector.reset();
    m_Server.reset();
    EXPECT_EQ(GetRandomSeed(), seed);
}

// Each way a handshake can end short of joining gives its own error, with status idle.
TEST_F(ClientTest, FailedHandshakesGiveTheirErrors)
{
    const VZ_NetServerInfo good = ServerSetup();
    VZ_NetServerInfo otherCourse = good;
    otherCourse.m_CourseUID.Generate();
    // Plays a proper handshake up to the set-up record, so the client's verdict depends on that
    // record or on what follows it. A value of 0 for the next message means that none is sent.
    const auto answer = [](const VZ_NetServerInfo& info, WORD then, bool hangUp) {
        // Everything is captured by value, because the script runs later and on the fake server's
        // thread.
        return [info, then, hangUp](VZ_SocketWrapper& socket) {
            socket.QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
            VZ_NetMessage message;
            ASSERT_TRUE(Receive(socket, message));
            EXPECT_EQ(message.GetID(), MSGID_CLIENT_INFO);
            BuildRecordMessage(message, MSGID_SERVER_INFO, info);
            socket.QueueMessage(message);
            if (then != 0) socket.QueueMessage(VZ_NetMessage(then));
            // With the connection held open, the client has to end the attempt from what it was
            // told; a closed socket cannot be the cause of the error.
            if (!hangUp) WaitForHangUp(socket);
        };
    };
    // The join answered with another message than the welcome.
    const auto instead = [](WORD id) {
        return [id](VZ_SocketWrapper& s) {
            s.QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
            VZ_NetMessage message;
            // The client's join is read first, so the message sent next stands where the welcome
            // should be.
            Receive(s, message);
            s.QueueMessage(VZ_NetMessage(id));
            WaitForHangUp(s);
        };
    };
    struct Case {
        const char* what;
        FakeServer::Script script;
        VZ_ClientError error;
    } const cases[] = {
        {"closed at once", [](VZ_SocketWrapper&) {}, VZ_CLIENT_NO_WELCOME},
        {"server full",
         [](VZ_SocketWrapper& s) {
             s.QueueMessage(VZ_NetMessage(MSGID_SERVER_FULL));
             WaitForHangUp(s);
         },
         VZ_CLIENT_SERVER_FULL},
        // The server accepted, then the last place went to another player before this join.
        {"the last place taken before the join", instead(MSGID_SERVER_FULL), VZ_CLIENT_SERVER_FULL},
        {"closed before the welcome",
         [](VZ_SocketWrapper& s) {
             s.QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
             VZ_NetMessage message;
             // Waiting for the join places the close after the accept but before the welcome, a
             // later point than in the first case.
             Receive(s, message);
         },
         VZ_CLIENT_NO_WELCOME},
        {"welcome of another id", instead(MSGID_GAME_STARTING), VZ_CLIENT_NO_WELCOME},
        {"version 1", answer(ServerSetup(1), 0, false), VZ_CLIENT_BAD_VERSION},
        {"course missing", answer(ServerSetup(kProtocolVersion, u"Elsewhere.VJP"), 0, false), VZ_CLIENT_COURSE_MISSING},
        {"course differs", answer(otherCourse, 0, false), VZ_CLIENT_COURSE_DIFFERS},
        {"closed before the data-channel id", answer(good, 0, true), VZ_CLIENT_NO_DATA_CHANNEL},
        {"another message instead of the id", answer(good, MSGID_GAME_STARTING, false), VZ_CLIENT_NO_DATA_CHANNEL},
    };
    for (const Case& c : cases) {
        // Each case has its own server and client, since a fake server takes one connection and a
        // client's error must not carry over from the case before.
        FakeServer server(c.script);
        auto client = MakeClient();
        client->Connect(server.Port(), kLoopback);
        ASSERT_TRUE(Settled(*client)) << c.what;
        EXPECT_EQ(client->GetError(), c.error) << c.what;
        EXPECT_EQ(client->GetStatus(), VZ_CLIENT_IDLE) << c.what;
    }

    // Nobody listening: the connection cannot be made.
    WORD closedPort = 0;
    {
        // The probe borrows a free port from the system and gives it back at the end of the block,
        // which leaves a number that nobody listens on.
        VZ_SocketWrapper probe;
        probe.SetPort(0);
        ASSERT_TRUE(probe.StartListening(1));
        closedPort = probe.GetPort();
    }
    auto client = MakeClient();
    client->Connect(closedPort, kLoopback);
    ASSERT_TRUE(Settled(*client));
    EXPECT_EQ(client->GetError(), VZ_CLIENT_CONNECT_FAILED);
    EXPECT_EQ(client->GetStatus(), VZ_CLIENT_IDLE);
}

TEST_F(ClientTest, ASecondConnectIsRefusedAndDisconnectStopsASilentAttempt)
{
    // The script reads but does not answer, so the client stays in its attempt for as long as the
    // test needs.
    FakeServer silent([](VZ_SocketWrapper& socket) { WaitForHangUp(socket); });
    auto client = MakeClient();
    client->Connect(silent.Port(), kLoopback);
    ASSERT_TRUE(WaitUntil([&] { return client->GetStatus() == VZ_CLIENT_CONNECTING; }));
    // Neither call may disturb the attempt under way: had one of them started afresh or reported a
    // failure, the error would not have to remain in progress.
    client->Connect(silent.Port(), kLoopback);
    client->RetrieveServerInfo(kLoopback, silent.Port());
    EXPECT_EQ(client->GetError(), VZ_CLIENT_IN_PROGRESS);
    EXPECT_GE(client->GetConnectedTime(), 0.0f);

    // The server will not answer, so a quick return shows that Disconnect breaks into the wait.
    // The steady clock is used because it is not affected by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    client->Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(client->GetStatus(), VZ_CLIENT_IDLE);
    EXPECT_EQ(client->GetConnectedTime(), 0.0f);
}

TEST_F(ClientTest, AimAndTargetAreRateLimited)
{
    StartServer();
    auto client = Join();
    const DWORD own = client->GetOwnPlayerID();
    EXPECT_TRUE(client->SendAim(own, 0.5f, false));
    EXPECT_FALSE(client->SendAim(own, 0.6f, false));  // within the interval
    // The forced send skips the interval but renews the stamp, so the target that follows is still
    // held back.
    EXPECT_TRUE(client->SendAim(own, 0.7f, true));    // forced
    const float point[3] = {1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(client->SendTarget(own, point));  // the aim's stamp is shared
    // A little over a second, enough for the interval that aim and target share to pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    EXPECT_TRUE(client->SendTarget(own, point));
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    // The interval is over by now, so this refusal can have no other cause than the repeated
    // point.
    EXPECT_FALSE(client->SendTarget(own, point));  // unchanged point
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    // One changed coordinate, 3 to 4, is enough to make the point count as new.
    const float moved[3] = {1.0f, 2.0f, 4.0f};
    EXPECT_TRUE(client->SendTarget(own, moved));

    // What went out comes back relayed: two aims and two targets, in order.
    const Messages relayed =
        Pump(*client, [](const Messages& m) { return Count(m, MSGID_AIM) + Count(m, MSGID_TARGET) >= 4; });
    // Each target is represented by its third coordinate, the one that differs between the two.
    // The expected 0.5, 0.7, 3 and 4 also show that the refused 0.6 and the repeated point did not
    // go out.
    std::vector<float> seen;
    for (const VZ_NetMessage& message : relayed) {
        VZ_NetAim aim;
        VZ_NetTarget target;
        if (message.GetID() == MSGID_AIM && ParseRecordMessage(message, aim)) seen.push_back(aim.m_fAngle);
        if (message.GetID() == MSGID_TARGET && ParseRecordMessage(message, target)) seen.push_back(target.m_Point[2]);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.7f, 3.0f, 4.0f}));

    // No chat before the own id is known.
    auto fresh = MakeClient();
    EXPECT_FALSE(fresh->SendChat(u"too early"));
}

TEST_F(ClientTest, PicturesTravelOverTheDataChannel)
{
    StartServer();
    // Different sizes and fills, so that a picture filed under the wrong player cannot compare
    // equal.
    const Bytes alicePicture = Picture(10000, 7), bobPicture = Picture(5000, 3);
    auto alice = Join(SaveProfile(u"Alice", alicePicture).c_str());
    auto bob = Join(SaveProfile(u"Bob", bobPicture).c_str());
    const DWORD aliceID = alice->GetOwnPlayerID();
    const DWORD bobID = bob->GetOwnPlayerID();

    Bytes got;
    // Compares every byte and not just the size, so frames joined in the wrong order would be
    // noticed.
    const auto has = [&](VZ_Zorvik2Client& client, DWORD id, const Bytes& picture) {
        Bytes copy;
        return client.GetPlayerPicture(id, copy) && copy == picture;
    };
    Pump(
        *alice, [&](const Messages&) { return has(*alice, bobID, bobPicture) && has(*alice, aliceID, alicePicture); },
        5000);
    EXPECT_TRUE(has(*alice, bobID, bobPicture));
    EXPECT_TRUE(has(*alice, aliceID, alicePicture));
    Pump(
        *bob, [&](const Messages&) { return has(*bob, aliceID, alicePicture); }, 5000);
    EXPECT_TRUE(has(*bob, aliceID, alicePicture));
    VZ_NetPlayerInfo record;
    ASSERT_TRUE(bob->FindPlayerInfo(aliceID, &record));
    EXPECT_EQ(record.m_uPictureSize, alicePicture.size());
    // More than one attempt is allowed for: a request that arrives before the upload is complete
    // can be answered with size 0 and repeated after the wait.
    EXPECT_GE(record.m_uPictureAttempts, 1u);
}

TEST_F(ClientTest, PicturesUpToTheUploadLimitAreSentAndLargerOnesAreNot)
{
    StartServer();
    // Exactly the limit passes the test in UploadPicture and one byte more does not, so the two
    // pictures stand on either side of it.
    const Bytes largest = Picture(kUploadLimit, 0x5a);
    Bytes tooLarge = Picture(kUploadLimit + 1, 0x33);
    auto carol = Join(SaveProfile(u"Carol", tooLarge).c_str());
    tooLarge.clear();
    auto alice = Join(SaveProfile(u"Alice", largest).c_str());
    auto bob = Join();
    const DWORD aliceID = alice->GetOwnPlayerID();
    const DWORD carolID = carol->GetOwnPlayerID();

    Bytes copy;
    Pump(
        *bob, [&](const Messages&) { return bob->GetPlayerPicture(aliceID, copy); }, 8000);
    EXPECT_EQ(copy, largest);
    // Carol's picture never left her machine: the server answers size 0 for her.
    VZ_NetPlayerInfo record;
    // A second attempt shows that an answer of size 0 uses up an attempt without ending the
    // requests or the channel.
    Pump(*bob,
         [&](const Messages&) { return bob->FindPlayerInfo(carolID, &record) && record.m_uPictureAttempts >= 2; });
    EXPECT_GE(record.m_uPictureAttempts, 2u);
    EXPECT_FALSE(bob->GetPlayerPicture(carolID, copy));
}

// The handshake of a server that welcomes, sends its set-up and the data-channel id, then the
// own record of player 7 and whatever more follows.
FakeServer::Script Welcome(const VZ_NetServerInfo& info, const std::function<void(VZ_SocketWrapper&)>& more)
{
    // The set-up and the extra step are captured by value, since the script outlives this call.
    // The extra step runs after the own record and before the wait for the hang-up, so its frames
    // arrive in that order on the same connection.
    return [info, more](VZ_SocketWrapper& socket) {
        socket.QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
        VZ_NetMessage message;
        ASSERT_TRUE(Receive(socket, message));
        BuildRecordMessage(message, MSGID_SERVER_INFO, info);
        socket.QueueMessage(message);
        message.Reset(MSGID_UPDN_UID);
        // The remaining 25 bytes are zero. The client sends the id back as the first frame of its
        // data channel, where a script can check its length of 28.
        const BYTE id[28] = {1, 2, 3};
        message.Append(id, sizeof(id));
        socket.QueueMessage(message);
        VZ_NetPlayerInfo own;
        own.m_uPlayerID = 7;
        // This mark makes the client take 7 as its own id, which ends the wait for GetOwnPlayerID.
        own.m_uOwnRecord = 1;
        BuildRecordMessage(message, MSGID_PLAYER_INFO, own);
        socket.QueueMessage(message);
        more(socket);
        WaitForHangUp(socket);
    };
}

// Queues the message, waiting while the send ring is full.
void SendAll(VZ_SocketWrapper& socket, const VZ_NetMessage& message)
{
    // A lost connection ends the wait too; otherwise a client that has left would keep the script
    // waiting for room that does not come.
    WaitUntil([&] { return socket.QueueMessage(message) || socket.GetState() != VZ_SOCKET_CONNECTED; });
}

// A fake server's data side that must see the client hang up.
struct DataCase {
    const char* what;
    FakeServer::Script script;
};

TEST_F(ClientTest, DataChannelClosesOnSilenceAndOnDownloadsBeyondTheirSize)
{
    const VZ_NetServerInfo info = ServerSetup();
    const auto game = Welcome(info, [](VZ_SocketWrapper& socket) {
        // A second record of a known id changes nothing.
        VZ_NetPlayerInfo again;
        // The own-record mark stays unset and a name is given, so the checks at the end can tell:
        // the own id must remain 7, the count 1 and the name empty.
        again.m_uPlayerID = 7;
        Platform::WideCopy(again.m_szName, VZ_NetPlayerInfo::kNameChars, u"Again");
        VZ_NetMessage message;
        BuildRecordMessage(message, MSGID_PLAYER_INFO, again);
        socket.QueueMessage(message);
    });
    // Accepts the channel and answers the first download request with what follows.
    const auto answer = [](DWORD size, size_t bytes) {
        return [size, bytes](VZ_SocketWrapper& socket) {
            VZ_NetMessage message;
            ASSERT_TRUE(Receive(socket, message));
            EXPECT_EQ(message.GetLength(), 28u);
            // This id is what OpenDataChannel waits for; the client sends no download request
            // before it.
            socket.QueueMessage(VZ_NetMessage(MSGID_UPDN_UID));
            ASSERT_TRUE(Receive(socket, message));
            EXPECT_EQ(message.GetID(), MSGID_UPDN_DOWNLOAD);
            // Player 7 is the client itself and the one player in its list, so the first request
            // must be for that id.
            EXPECT_EQ(PayloadU32(message, 0), 7u);
            socket.QueueMessage(ValueMessage(MSGID_UPDN_DOWNLOAD, size));
            VZ_NetMessage data(MSGID_UPDN_DOWNLOAD);
            const Bytes payload(bytes, 1);
            data.Append(payload.data(), payload.size());
            if (bytes) socket.QueueMessage(data);
            WaitForHangUp(socket);
        };
    };
    const DataCase cases[] = {
        {"silent", [](VZ_SocketWrapper& socket) { WaitForHangUp(socket); }},
        {"above the upload limit", answer(kUploadLimit + 1, 0)},
        {"longer than announced", answer(10, 20)},
    };
    for (const DataCase& c : cases) {
        FakeServer gameServer(game);
        FakeServer dataServer(c.script);
        auto client = MakeClient(dataServer.Port());
        // Set before Connect, because the data thread measures its waits against this value. The
        // short time keeps the silent case quick.
        client->SetDataTimeout(0.3f);
        client->Connect(gameServer.Port(), kLoopback);
        ASSERT_TRUE(Settled(*client)) << c.what;
        ASSERT_EQ(client->GetError(), VZ_CLIENT_OK) << c.what;
        Pump(*client, [&](const Messages&) { return !client->IsDataChannelRunning(); });
        EXPECT_FALSE(client->IsDataChannelRunning()) << c.what;
        EXPECT_EQ(client->GetSocketState(), VZ_SOCKET_CONNECTED) << c.what;  // the game goes on
        VZ_NetPlayerInfo record;
        ASSERT_TRUE(client->FindPlayerInfo(7, &record));
        // The size is written in KeepPicture, which none of these cases reaches.
        EXPECT_EQ(record.m_uPictureSize, 0u);
        EXPECT_EQ(client->GetOwnPlayerID(), 7u);
        EXPECT_EQ(client->GetPlayerCount(), 1);
        EXPECT_EQ(record.m_szName[0], 0);
    }
}

TEST_F(ClientTest, PlayerListHoldsAGamesPlayersAtMost)
{
    constexpr DWORD kFlood = 5000;
    const auto flood = [](VZ_SocketWrapper& socket) {
        VZ_NetMessage message;
        for (DWORD i = 0; i < kFlood; ++i) {
            VZ_NetPlayerInfo record;
            record.m_uPlayerID = 100 + i;
            BuildRecordMessage(message, MSGID_PLAYER_INFO, record);
            SendAll(socket, message);
        }
        // One of the kept players leaves and a newcomer takes the place.
        SendAll(socket, Testing::ValueMessage(MSGID_PLAYER_LEFT, 101));
        VZ_NetPlayerInfo newcomer;
        newcomer.m_uPlayerID = 50000;
        BuildRecordMessage(message, MSGID_PLAYER_INFO, newcomer);
        SendAll(socket, message);
        // Frames of one connection arrive in order, so this last message tells the test that all
        // the records before it have been handled.
        SendAll(socket, VZ_NetMessage(MSGID_GAME_STARTING));
    };
    FakeServer server(Welcome(ServerSetup(), flood));
    auto client = MakeClient();
    client->Connect(server.Port(), kLoopback);
    ASSERT_TRUE(Settled(*client));
    ASSERT_EQ(client->GetError(), VZ_CLIENT_OK);
    const Messages received = Pump(
        *client, [](const Messages& m) { return Count(m, MSGID_GAME_STARTING) == 1; }, Testing::kGenerousMs);
    ASSERT_EQ(Count(received, MSGID_GAME_STARTING), 1u);

    EXPECT_EQ(client->GetPlayerCount(), int(VZ_Zorvik2Client::kMaxPlayers));
    EXPECT_EQ(client->GetOwnPlayerID(), 7u);
    VZ_NetPlayerInfo record;
    // The own record and the first that came are kept, in order; the rest were dropped.
    const DWORD kept[] = {7, 100, 102, 103, 104, 105, 106, 50000};
    for (int i = 0; i < int(std::size(kept)); ++i) {
        ASSERT_TRUE(client->GetPlayerInfoAt(i, &record));
        EXPECT_EQ(record.m_uPlayerID, kept[i]) << i;
        EXPECT_TRUE(client->FindPlayerInfo(kept[i], &record)) << kept[i];
    }
    EXPECT_FALSE(client->FindPlayerInfo(101, &record));
    EXPECT_FALSE(client->FindPlayerInfo(107, &record));
    EXPECT_FALSE(client->FindPlayerInfo(100 + kFlood - 1, &record));
}

TEST_F(ClientTest, SilentOrTricklingServersTimeTheHandshakeOut)
{
    const VZ_NetServerInfo info = ServerSetup();
    struct Case {
        const char* what;
        FakeServer::Script script;
    } const cases[] = {
        {"silent after the accept", [](VZ_SocketWrapper& s) { WaitForHangUp(s); }},
        {"welcome byte by byte",
         [](VZ_SocketWrapper& s) {
             // A frame of 4092 bytes announced, then a byte of it every 50 ms.
             const BYTE header[4] = {0xFC, 0x0F, BYTE(MSGID_CONNECT_OK), 0};
             s.SendRaw(header, 4);
             const BYTE byte = 0;
             // At most 200 bytes over ten seconds: the frame cannot be completed, and the 0.5 s
             // limit must hold although a byte arrives every 50 ms. A timer that began again with
             // each byte would not run out.
             for (int i = 0; i < 200 && s.GetState() == VZ_SOCKET_CONNECTED; ++i) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 if (s.SendRaw(&byte, 1) < 0) break;
             }
         }},
        {"set-up, then silence",
         [info](VZ_SocketWrapper& s) {
             s.QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
             VZ_NetMessage message;
             Receive(s, message);
             BuildRecordMessage(message, MSGID_SERVER_INFO, info);
             s.QueueMessage(message);
             // The data-channel id is still owed at this point, so the time limit has to cover the
             // last step of the handshake as well.
             WaitForHangUp(s);
         }},
    };
    for (const Case& c : cases) {
        FakeServer server(c.script);
        auto client = MakeClient();
        client->SetHandshakeTimeout(0.5f);
        client->Connect(server.Port(), kLoopback);
        ASSERT_TRUE(Settled(*client)) << c.what;
        // The cases stop at different steps, so the test asks for some error and leaves open which
        // one.
        EXPECT_NE(client->GetError(), VZ_CLIENT_OK) << c.what;
        EXPECT_EQ(client->GetStatus(), VZ_CLIENT_IDLE) << c.what;
        // A reset from the peer closes the socket on its own thread, just after the error is set.
        EXPECT_TRUE(WaitUntil([&] { return client->GetSocketState() == VZ_SOCKET_IDLE; }, 5000)) << c.what;
    }
}

TEST_F(ClientTest, PictureRequestsBackOffAndStop)
{
    // Every request for player 7's picture is answered with 64 KB that is no DDS picture.
    std::atomic<int> requests{0};
    const auto data = [&requests](VZ_SocketWrapper& socket) {
        VZ_NetMessage message;
        ASSERT_TRUE(Receive(socket, message));
        socket.QueueMessage(VZ_NetMessage(MSGID_UPDN_UID));
        // The junk goes through the whole download and fails just at the end, on the missing DDS
        // magic, so it tests the retries and not the size checks.
        const Bytes junk(64 * 1024, 0x5a);
        while (socket.GetState() == VZ_SOCKET_CONNECTED) {
            if (!WaitUntil([&] { return socket.ReceiveMessage(message) || socket.GetState() != VZ_SOCKET_CONNECTED; },
                           3000))
                break;
            // The acknowledgement has the same message id as a request, so the value must tell
            // them apart: it holds the size, 65536, while a request holds the player id 7.
            if (message.GetID() != MSGID_UPDN_DOWNLOAD || PayloadU32(message, 0) != 7)
                continue;  // the client's acknowledgement
            ++requests;
            SendAll(socket, ValueMessage(MSGID_UPDN_DOWNLOAD, DWORD(junk.size())));
            for (size_t sent = 0; sent < junk.size(); sent += VZ_NetMessage::kMaxPayload) {
                VZ_NetMessage frame(MSGID_UPDN_DOWNLOAD);
                // The last frame takes what is left, so the bytes sent add up to the announced
                // size exactly.
                frame.Append(junk.data() + sent, std::min<size_t>(VZ_NetMessage::kMaxPayload, junk.size() - sent));
                SendAll(socket, frame);
            }
        }
    };
    FakeServer gameServer(Welcome(ServerSetup(), [](VZ_SocketWrapper&) {}));
    FakeServer dataServer(data);
    auto client = MakeClient(dataServer.Port());
    // The five waits are then 20, 40, 80, 160 and 320 ms, 620 ms together before the sixth
    // attempt.
    client->SetPictureRetry(0.02f);
    client->Connect(gameServer.Port(), kLoopback);
    ASSERT_TRUE(Settled(*client));
    ASSERT_EQ(client->GetError(), VZ_CLIENT_OK);
    Pump(
        *client, [&](const Messages&) { return requests.load() >= int(VZ_Zorvik2Client::kMaxPictureAttempts); },
        Testing::kGenerousMs);
    EXPECT_EQ(requests.load(), int(VZ_Zorvik2Client::kMaxPictureAttempts));
    // The waits doubled from 20 ms: the last attempt came after 0.62 s and no other follows.
    Pump(
        *client, [](const Messages&) { return false; }, 1500);
    // A seventh request would have been due 640 ms after the sixth, well within the 1500 ms just
    // spent polling.
    EXPECT_EQ(requests.load(), int(VZ_Zorvik2Client::kMaxPictureAttempts));
    VZ_NetPlayerInfo record;
    ASSERT_TRUE(client->FindPlayerInfo(7, &record));
    EXPECT_EQ(record.m_uPictureAttempts, VZ_Zorvik2Client::kMaxPictureAttempts);
    Bytes picture;
    EXPECT_FALSE(client->GetPlayerPicture(7, picture));
    // Useless pictures use up the player's attempts but do not end the channel, which would still
    // serve other players.
    EXPECT_TRUE(client->IsDataChannelRunning());
}

TEST(VZ_Zorvik2Client, PeerRecordsNameNoPathsAndPicturesAreBounded)
{
    struct Case {
        const char16_t* received;
        const char16_t* kept;
    } const cases[] = {
        {u"Female 02.VQ2", u"Female 02.VQ2"},
        {u"..\\..\\Windows\\evil.VQ2", u"evil.VQ2"},
        {u"/etc/passwd", u"passwd"},
        {u"C:model.VQ2", u"model.VQ2"},
        {u"Textures\\..", u""},
        {u"", u""},
    };
    // What follows the last backslash, slash or colon is kept, and a remaining ".." counts as no
    // name. The same text goes into all three fields, because the rule is the same for each apart
    // from the model's fallback.
    for (const Case& c : cases) {
        VZ_NetPlayerInfo record;
        Platform::WideCopy(record.m_szTextureFolder, MAX_PATH, c.received);
        Platform::WideCopy(record.m_szProfilePath, MAX_PATH, c.received);
        Platform::WideCopy(record.m_szModelFile, MAX_PATH, c.received);
        VZ_Zorvik2Client::SanitisePeerRecord(record);
        EXPECT_EQ(std::u16string(record.m_szTextureFolder), c.kept);
        EXPECT_EQ(std::u16string(record.m_szProfilePath), c.kept);
        // A model that names nothing falls back to the default character.
        EXPECT_EQ(std::u16string(record.m_szModelFile), c.kept[0] ? c.kept : u"Male 01.VQ2");
    }

    EXPECT_TRUE(VZ_Zorvik2Client::IsAcceptablePicture(Picture(200, 1)));
    // One byte is changed in a picture that was just accepted, so each refusal below has a single
    // cause.
    const auto edited = [](size_t at, BYTE value) {
        Bytes picture = Picture(200, 1);
        picture[at] = value;
        return picture;
    };
    // One byte short of the 128 that the header needs, although the fields in it are correct.
    EXPECT_FALSE(VZ_Zorvik2Client::IsAcceptablePicture(Picture(127, 1)));
    EXPECT_FALSE(VZ_Zorvik2Client::IsAcceptablePicture(edited(0, 'X')));  // not DDS
    EXPECT_FALSE(VZ_Zorvik2Client::IsAcceptablePicture(edited(4, 100)));  // header size
    // Byte 14 is the third byte of the height, so a 1 there adds 65536 to the 200 rows.
    EXPECT_FALSE(VZ_Zorvik2Client::IsAcceptablePicture(edited(14, 1)));   // 65736 rows
    // Byte 16 is the low byte of the width and its other bytes are already zero, so 160 becomes 0.
    EXPECT_FALSE(VZ_Zorvik2Client::IsAcceptablePicture(edited(16, 0)));   // no width
}

TEST_F(ClientTest, ServerClosesASilentDataChannelAfterTenSeconds)
{
    StartServer();
    // The peer connects and sends nothing, so the server has no hello to identify the channel by.
    TestPeer data;
    ASSERT_TRUE(data.Connect(m_Server->GetDataPort()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(data.WaitClosed(12000));
    // The clock starts after the connection is made and so may miss a little of the server's ten
    // seconds; the lower bound leaves half a second for that, the wait above two seconds for a
    // slow machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9500));
}

}  // namespace
}  // namespace VZR
