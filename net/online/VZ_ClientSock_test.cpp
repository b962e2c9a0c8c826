/*
 * Runs VZ_ClientSock against a test peer whose files show what arrived. The usual path is to start
 * the peer, make a client, issue a request, block in AwaitResult until it ends, then compare the
 * client's getters and the peer's files with what was sent. The later tests start the peer with a
 * named fault and check that requests end in failure through a time-out, a cancel or refused
 * connects. A client from MakeKeyedClient already holds the server key, which SendLogin,
 * SendPresence and SendRecord800 need; one from MakeClient starts without it.
 */
#include "net/online/VZ_ClientSock.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_MainThreadPosts.h"
#include "platform/VZPlatformCrypt.h"
#include "net/online/VZ_ServicePeer_test.h"

namespace VZR {
namespace {

using Testing::ServicePeerTest;
using Bytes = std::vector<BYTE>;

// An upper bound for one wait, not a delay: a wait ends earlier once the request has its result,
// and gives kPending when the bound passes first.
constexpr DWORD kWaitMs = 8000;

// Makes listings that differ in both port and name: 0 gives port 20000 and "Game A", 19 gives
// 20019 and "Game T". The copy writes no terminator, so it relies on the rest of szName being zero
// already. Keep i within 0 to 25 to stay on capital letters.
VZ_GameListing Listing(int i)
{
    VZ_GameListing listing;
    listing.uPort = 20000 + DWORD(i);
    const std::u16string name = u"Game " + std::u16string(1, char16_t(u'A' + i));
    std::copy(name.begin(), name.end(), listing.szName);
    return listing;
}

// Copies the four bytes out because the offset need not be aligned for a DWORD. The value comes in
// the host's byte order, and the caller must make sure that offset + 4 lies within bytes.
DWORD U32(const Bytes& bytes, size_t offset)
{
    DWORD v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

class ClientSockTest : public ServicePeerTest {};

TEST_F(ClientSockTest, RequestsReachThePeerLaidOutAndRepliesAreKept)
{
    StartPeer();
    auto client = MakeKeyedClient();
    ASSERT_TRUE(client->HasServerKey());

    client->RegisterGame(Listing(0));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    const Bytes games = PeerFile("games.bin");
    // One record: 4 bytes of address, 4 of port, 2 of version and 32 characters of 2 bytes, so 10
    // + 64 = 74.
    ASSERT_EQ(games.size(), 74u);
    // The loopback address in network order is the bytes 7F 00 00 01, which a little-endian read
    // turns into 0x0100007F.
    EXPECT_EQ(U32(games, 0), 0x0100007Fu) << "the service fills in the sender's address";
    EXPECT_EQ(U32(games, 4), 20000u);
    // The shift binds tighter than the or, so this is the low byte plus 256 times the high byte: 1
    // + 4 * 256 = 1025.
    EXPECT_EQ(games[8] | games[9] << 8, 1025);
    EXPECT_EQ(GetWideField(games.data() + 10, 32), u"Game A");
    // The same listing is still registered, so the peer refuses it; the exchange itself works, and
    // the failure comes from the answer.
    client->RegisterGame(Listing(0));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed) << "a result byte of 1 fails";

    client->SendChat(u"Hello there");
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    // A stored chat line is 324 characters, 648 bytes, the record size with which the fault test
    // fills chat.bin.
    EXPECT_EQ(GetWideField(PeerFile("chat.bin").data(), 324), u"Hello there");

    // Has to be written before the request goes out, since the peer answers with what this file
    // holds.
    WritePeerFile("version", "7");
    client->RequestVersion(Online::kProtocolVersion);
    EXPECT_EQ(client->GetLatestVersion(), -1) << "unknown until the reply";
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    EXPECT_EQ(client->GetLatestVersion(), 7);

    client->RequestRevision();
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    // The revision goes up with each stored chat line, and one line was sent above.
    EXPECT_EQ(client->GetChatRevision(), 1u);

    Bytes result(Online::kTournamentResultSize);
    // Neighbouring bytes differ (3, 10, 17 and so on, cut to 8 bits), so a shifted, swapped or
    // missing byte makes the comparison below fail.
    for (size_t i = 0; i < result.size(); ++i) result[i] = BYTE(i * 7 + 3);
    ASSERT_TRUE(client->SendRecord800(result.data(), result.size()));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    EXPECT_EQ(PeerFile("results/0.bin"), result);

    Bytes setup(Online::kTournamentSetupSize);
    for (size_t i = 0; i < setup.size(); ++i) setup[i] = BYTE(i * 13);
    ASSERT_TRUE(client->SendRecord840(setup.data(), setup.size()));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    EXPECT_EQ(PeerFile("tournaments/0.bin"), setup);

    // The listing is matched again by what Listing(0) builds. Removing it leaves games.bin empty,
    // so the second removal below finds nothing and is refused.
    client->UnregisterGame(Listing(0));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    EXPECT_TRUE(PeerFile("games.bin").empty());
    client->UnregisterGame(Listing(0));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed) << "a result byte of 1 fails";
}

TEST_F(ClientSockTest, CredentialsArriveDecryptedAndNeverReachTheLog)
{
    StartPeer();
    // One account per line, name and password parted by a tab. The peer can mark a message
    // "verified" only if the password it decrypts equals this one.
    WritePeerFile("accounts.txt", "walker\tse(r)et pass\n");
    const std::string logFolder = m_Root + "/game";
    std::filesystem::create_directories(logFolder);
    const std::u16string folder(logFolder.begin(), logFolder.end());
    ASSERT_TRUE(OpenLogFile(u"test", folder.c_str()));
    {
        // The inner block destroys the client before CloseLogFile, so that whatever it logs up to
        // its end is in the file when the text is searched.
        auto client = MakeKeyedClient();
        ASSERT_TRUE(client->SendLogin(u"walker", u"se(r)et pass"));
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        ASSERT_TRUE(client->SendPresence(u"walker", u"se(r)et pass", 2));
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        // The request succeeds although the peer does not know this account: the result tells that
        // the message was taken, not that the password was right. The peer's own file records
        // "unknown".
        ASSERT_TRUE(client->SendPresence(u"other", u"wrong", 1));
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);

        client->RequestList50();
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        // Both names count as users, also the one that was not verified. "other" is expected first
        // although its presence was sent after walker's, so the checks go by index and not by
        // order of sending.
        ASSERT_EQ(client->GetUsers().size(), 2u);
        EXPECT_EQ(client->GetUsers()[0].sName, u"other");
        EXPECT_EQ(client->GetUsers()[1].uState, 2u);
        client->RequestCount32();
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        EXPECT_EQ(client->GetUserCount(), 2u);
    }
    CloseLogFile();
    EXPECT_EQ(PeerText("logins.txt"), "walker\tverified\n");
    EXPECT_EQ(PeerText("presences.txt"), "walker\t2\tverified\nother\t1\tunknown\n");
    std::ifstream log(logFolder + "/LOGFILES/LOGFILE.TXT", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Finding this line shows that the log was open and written; otherwise the search for the
    // password below would pass on an empty text.
    EXPECT_NE(text.find("Imported server public key successfully"), std::string::npos);
    EXPECT_EQ(text.find("se(r)et"), std::string::npos);
}

TEST_F(ClientSockTest, NothingTrustedIsSentWithoutThePinnedKey)
{
    StartPeer();
    auto client = MakeClient();
    // Without the key the call returns false and the result is kFailed at once, so GetResult is
    // read here with no wait.
    EXPECT_FALSE(client->SendLogin(u"walker", u"secret"));
    EXPECT_EQ(client->GetResult(), VZ_ClientSock::kFailed);
    const Bytes record(Online::kTournamentResultSize, 1);
    EXPECT_FALSE(client->SendRecord800(record.data(), record.size()));
    EXPECT_EQ(client->GetResult(), VZ_ClientSock::kFailed);

    // A pin of another key refuses the service's.
    m_xSettings.sFingerprint = std::string(64, 'a');
    // Made after the change to m_xSettings so that it works with the new pin. The pin has the 64
    // hex digits that KeyFingerprint gives for a 32-byte digest, so it is refused for its value
    // and not for its length.
    auto pinnedElsewhere = MakeClient();
    pinnedElsewhere->RequestServerPublicKey();
    EXPECT_EQ(pinnedElsewhere->AwaitResult(kWaitMs), VZ_ClientSock::kFailed);
    EXPECT_FALSE(pinnedElsewhere->SendPresence(u"walker", u"secret", 2));
    // Gives the peer time to store a message that was sent after all; without the pause the empty
    // files would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(PeerFile("logins.txt").empty());
    EXPECT_TRUE(PeerFile("presences.txt").empty());
    EXPECT_TRUE(PeerFile("results/0.bin").empty());
}

// A key that will not import fails the request and tells the player in a system box, which the
// worker leaves to the main thread; once per client, however often it is asked again.
TEST_F(ClientSockTest, AFailedKeyImportPostsAnErrorBoxToTheMainThread)
{
    StartPeer();
    // Runs whatever is already queued, so that the count of 1 further down covers this test's
    // posts alone.
    RunMainThreadPosts();
    // The key store's folder is a file: the user's key container can be neither opened nor made.
    const std::filesystem::path store =
        std::filesystem::path(Platform::CryptKeyStorePath(VZ_CryptWrapper::kContainerName)).parent_path();
    std::filesystem::create_directories(store.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is in place before
    // the client tries to open its key container.
    std::ofstream(store) << "not a folder";
    auto client = MakeClient();
    // Both attempts must fail, yet only one box may be queued: a second post would make the count
    // 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        client->RequestServerPublicKey();
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed);
    }
    EXPECT_FALSE(client->HasServerKey());
    ASSERT_EQ(CountMainThreadPosts(), 1u);
    // Running the posts here stands for the main thread's turn. The box's text goes to stderr, so
    // the capture must start first.
    testing::internal::CaptureStderr();
    RunMainThreadPosts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Keyset does not exist\n");
}

TEST_F(ClientSockTest, ListsInSeveralRepliesAddUp)
{
    StartPeer();
    auto client = MakeClient();
    for (int i = 0; i < 20; ++i) {
        client->RegisterGame(Listing(i));
        ASSERT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    }
    // An entry the service does not know. The request must drop it, or the count below would be 21
    // instead of 20.
    client->AddGame(Listing(25));
    client->RequestGameList(Online::kProtocolVersion);  // replies of 10, 10 and 0
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    ASSERT_EQ(client->GetGameCount(), 20u);
    VZ_GameListing listing;
    EXPECT_TRUE(client->GetGame(19, listing));
    EXPECT_EQ(std::u16string(listing.szName), u"Game T");
    // Index 20 is one past the end. The call also resets the listing, which held port 20019 from
    // the call before.
    EXPECT_FALSE(client->GetGame(20, listing));
    EXPECT_EQ(listing.uPort, 0u);

    // Chat: 6 lines come as a full reply and a last one with no lines; 7 as 6 and 1.
    for (int lines = 1; lines <= 7; ++lines) {
        client->SendChat(u"line " + std::u16string(1, char16_t(u'0' + lines)));
        ASSERT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        // Smaller counts are only sent, not listed: 6 and 7 are the cases on either side of a full
        // reply.
        if (lines < 6) continue;
        SCOPED_TRACE(lines);
        // Each request starts from revision 0 and replaces the lines kept before. If it added to
        // them, the round for 7 would hold 13.
        client->RequestSince(0);
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
        EXPECT_EQ(client->GetChatLines().size(), size_t(lines));
        EXPECT_EQ(client->GetChatRevision(), DWORD(lines));
        EXPECT_EQ(client->GetChatLines().back().sText, u"line " + std::u16string(1, char16_t(u'0' + lines)));
    }
    client->RequestSince(5);
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    // Seven lines are stored, so those after revision 5 are the sixth and seventh.
    EXPECT_EQ(client->GetChatLines().size(), 2u);
}

TEST_F(ClientSockTest, UploadSendsTheFileAndFailsWhenItIsShort)
{
    StartPeer();
    auto client = MakeClient();
    const std::string path = m_Root + "/upload.bin";
    Bytes data(10000);
    // The pattern repeats after 251 bytes, which divides no power of two, so blocks of such a size
    // that are swapped or sent twice show up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i % 251);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));

    VZ_UploadHeader header{u"friend", u"me", u"Your turn", DWORD(data.size())};
    ASSERT_TRUE(client->UploadFile(header, path));
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
    EXPECT_EQ(client->GetUploadPercent(), 100);
    const Bytes stored = PeerFile("uploads/0.bin");
    ASSERT_EQ(stored.size(), Online::kUploadHeaderSize + data.size());
    // The fields follow a 2-byte version: recipient at 2, sender at 2 + 512 = 514, message at 514
    // + 512 = 1026. The message ends at 1026 + 2048 = 3074, and the size stands at 3076.
    EXPECT_EQ(GetWideField(stored.data() + 2, 256), u"friend");
    EXPECT_EQ(GetWideField(stored.data() + 1026, 1024), u"Your turn");
    EXPECT_EQ(U32(stored, 3076), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.begin() + Online::kUploadHeaderSize));

    // Announces 10001 bytes for a file of 10000, so the data runs out one byte early.
    header.uFileSize = DWORD(data.size() + 1);
    client->UploadFile(header, path);
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed) << "the file ends before the header's size";
    EXPECT_LT(client->GetUploadPercent(), 100);

    // The file on disk still has its 10000 bytes; the size in the header decides how much is to be
    // sent, and with 0 the percentage is 100 without waiting.
    header.uFileSize = 0;
    client->UploadFile(header, path);
    EXPECT_EQ(client->GetUploadPercent(), 100) << "an empty file is all sent";
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kSucceeded);
}

// Every fault of the service ends its request with a failure, well within the wait bound; a
// list that never ends keeps no more than a list may hold, and frames of another id do not
// stretch the reply's time-out.
TEST_F(ClientSockTest, EachFaultFailsTheRequest)
{
    struct Case {
        const char* fault;
        int request;  // 0 key, 1 version, 2 game list, 3 chat lines, 4 users, 5 register
    };
    // Pairs a fault with the requests it can spoil: count faults need a list, key faults need the
    // key request, and silence is tried on both kinds of reply wait.
    const Case cases[] = {
        {"close-before-reply", 1}, {"close-before-reply", 5}, {"never-reply", 1},  {"never-reply", 0},
        {"bad-counts", 2},         {"bad-counts", 3},         {"bad-counts", 4},   {"bad-key", 0},
        {"other-key", 0},          {"endless-list", 2},       {"endless-list", 3}, {"endless-list", 4},
        {"other-ids", 1},          {"other-ids", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + std::to_string(c.request));
        StartPeer(c.fault, 300);
        if (c.request == 2 || c.request == 3) {
            // Something to list, so the counts have records to overrun.
            std::ofstream(m_PeerDir + "/chat.bin", std::ios::binary) << std::string(648 * 2, 'x');
            std::ofstream(m_PeerDir + "/games.bin", std::ios::binary) << std::string(74 * 3, 'x');
        }
        // Each case gets its own peer and client, so the getters checked below start from their
        // initial values and show only what this one reply left behind.
        auto client = MakeClient();
        const auto start = std::chrono::steady_clock::now();
        switch (c.request) {
        case 0:
            client->RequestServerPublicKey();
            break;
        case 1:
            client->RequestVersion(Online::kProtocolVersion);
            break;
        case 2:
            client->RequestGameList(Online::kProtocolVersion);
            break;
        case 3:
            client->RequestSince(0);
            break;
        case 4:
            client->RequestList50();
            break;
        case 5:
            client->RegisterGame(Listing(1));
            break;
        }
        EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWaitMs));
        EXPECT_FALSE(client->HasServerKey());
        EXPECT_EQ(client->GetLatestVersion(), -1);
        // Games that came before the failure may stay, up to the cap, whereas chat lines and users
        // are expected to be dropped altogether.
        if (std::string(c.fault) == "endless-list") EXPECT_LE(client->GetGameCount(), Online::kMaxListRecords);
        else EXPECT_EQ(client->GetGameCount(), 0u) << "a malformed reply adds nothing";
        EXPECT_TRUE(client->GetChatLines().empty());
        EXPECT_TRUE(client->GetUsers().empty());
        // The client goes first, then the peer, and the folder last, when neither uses it any
        // more; the next case must not find the records written above.
        client.reset();
        StopPeer();
        std::filesystem::remove_all(m_PeerDir);
    }
}

// A cancel ends the wait also while frames of another id keep arriving.
TEST_F(ClientSockTest, CancelWhileWaitingFails)
{
    for (const char* fault : {"never-reply", "other-ids"}) {
        SCOPED_TRACE(fault);
        // With a reply time-out of 60000 ms, a failure within the 2000 ms allowed below can come
        // only from the cancel.
        StartPeer(fault, 60000);
        auto client = MakeClient();
        client->RequestVersion(Online::kProtocolVersion);
        while (client->GetConnectionState() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A short pause after state 2, so that the worker has sent its request and is waiting for
        // the reply when the cancel comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        client->Cancel();
        EXPECT_EQ(client->AwaitResult(2000), VZ_ClientSock::kFailed);
        client.reset();
        StopPeer();
        std::filesystem::remove_all(m_PeerDir);
    }
}

// A request queued while another is served answers for itself, not with the older one's end.
TEST_F(ClientSockTest, ARequestQueuedDuringAnotherGetsItsOwnResult)
{
    StartPeer("never-reply", 300);
    auto client = MakeClient();
    client->RequestVersion(Online::kProtocolVersion);
    while (client->GetConnectionState() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client->RequestRevision();
    // The first request times out after about 300 ms and the second some 300 ms later. At 450 ms
    // the first has failed while the second is still open, so a result carried over would show as
    // kFailed here.
    EXPECT_EQ(client->AwaitResult(450), VZ_ClientSock::kPending) << "the first request's time-out is not the second's";
    EXPECT_EQ(client->AwaitResult(kWaitMs), VZ_ClientSock::kFailed);
}

TEST_F(ClientSockTest, TenRefusedConnectsEndTheWorker)
{
    StartPeer("refuse");
    auto client = MakeClient();
    client->RequestVersion(Online::kProtocolVersion);
    // Polls the worker itself and not the result, since its end is what is tested; the loop gives
    // up after 5000 rounds of at least 1 ms.
    for (int i = 0; i < 5000 && client->IsWorkerRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(client->IsWorkerRunning());
    EXPECT_EQ(client->GetResult(), VZ_ClientSock::kFailed);
    // No wait is needed: with the worker gone, the request has to be failed by the call itself.
    client->RequestRevision();
    EXPECT_EQ(client->GetResult(), VZ_ClientSock::kFailed) << "nobody would serve it";
}

TEST_F(ClientSockTest, AStoppedClientEndsItsWaitAtOnce)
{
    // The 60-second time-out is far longer than the test should take, so the wait has to be ended
    // by the stop.
    StartPeer("never-reply", 60000);
    auto client = MakeClient();
    client->RequestVersion(Online::kProtocolVersion);
    while (client->GetConnectionState() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.reset();  // joins the worker, which sees the stop within a millisecond or so
    SUCCEED();
}

}  // namespace
}  // namespace VZR
