// LAN discovery over the loopback network: 127.255.255.255 reaches every listener on the
// machine, so two host lobbies and a searcher meet as they would on a local network. Ports
// come from the process id so parallel runs do not meet.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include "menus/network/VZ_LanDiscovery.h"
#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_OnlineSettings.h"
#include "platform/VZPlatformSockets.h"

namespace VZR {
namespace {

// The first byte of the address is the lowest one here, so 0x7F at the right end is the leading
// 127.
constexpr DWORD kLoopback = 0x0100007Fu;           // 127.0.0.1, network order
constexpr DWORD kLoopbackBroadcast = 0xFFFFFF7Fu;  // 127.255.255.255

VZ_LanSettings TestSettings()
{
    VZ_LanSettings settings;
    // Bases run from 20000 to 59996 in steps of four, so base + 1 still fits a WORD and processes
    // with neighbouring ids get separate pairs.
    const WORD base = WORD(20000 + (getpid() % 10000) * 4);
    settings.uBroadcast = kLoopbackBroadcast;
    settings.uHostPort = base;
    settings.uQueryPort = WORD(base + 1);
    return settings;
}

VZ_GameListing Listing(const char16_t* name, DWORD port)
{
    VZ_GameListing listing;
    listing.uPort = port;
    // The extra character copies the terminator; the name and its terminator must fit in szName.
    std::char_traits<char16_t>::copy(listing.szName, name, std::char_traits<char16_t>::length(name) + 1);
    return listing;
}

// Steps fn until it holds or about two seconds have passed (loopback delivery is immediate;
// the bound only keeps a broken run from hanging).
template <class Fn> bool Eventually(Fn fn)
{
    for (int i = 0; i < 400; ++i) {
        // The step may send or receive, and it isn't run again once it has held.
        if (fn()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Builds an answer that can be wrong in one chosen way: its length, its version or the address it
// claims.
VZ_NetMessage Answer(WORD length, WORD version, DWORD address)
{
    VZ_GameListing listing = Listing(u"Club", 60020);
    listing.uVersion = version;
    listing.uAddress = address;
    const auto bytes = listing.Encode();
    VZ_NetMessage message(Lan::kMessageId);
    std::vector<BYTE> payload(bytes.begin(), bytes.end());
    // Cuts or pads the encoded listing: 73 drops its last byte, 75 adds a zero.
    payload.resize(length, 0);
    message.Append(payload.data(), payload.size());
    return message;
}

TEST(LanDiscovery, AnswersAreTakenOnlyWhenWellFormedAndUnderTheSendersAddress)
{
    const DWORD sender = 0x0501A8C0u;  // 192.168.1.5
    struct Case {
        const char* what;
        WORD length;
        WORD version;
        bool taken;
    } cases[] = {
        {"a listing", 74, 1025, true},
        {"short", 73, 1025, false},
        {"long", 75, 1025, false},
        {"another version", 74, 1024, false},
    };
    for (const Case& c : cases) {
        VZ_GameListing out;
        EXPECT_EQ(Lan::ReadAnswer(Answer(c.length, c.version, 0x08080808u), sender, out), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(out.uAddress, sender) << "the address it claims is replaced by the sender's";
            EXPECT_EQ(out.uPort, 60020u);
        }
    }
    VZ_NetMessage otherId = Answer(74, 1025, 0);
    // A listing is appended after the id changes to 1002, so the refusal is meant to rest on the
    // id.
    otherId.Reset(1002);
    const auto bytes = Listing(u"Club", 1).Encode();
    otherId.Append(bytes.data(), bytes.size());
    VZ_GameListing out;
    EXPECT_FALSE(Lan::ReadAnswer(otherId, sender, out));

    // A name that fills its field is cut inside it.
    VZ_GameListing full;
    // Leaves no terminator anywhere in the field, so the one found below has to come from the
    // encoding or decoding.
    for (char16_t& c : full.szName) c = u'x';
    VZ_NetMessage longName(Lan::kMessageId);
    const auto fullBytes = full.Encode();
    longName.Append(fullBytes.data(), fullBytes.size());
    ASSERT_TRUE(Lan::ReadAnswer(longName, sender, out));
    EXPECT_EQ(std::char_traits<char16_t>::length(out.szName), VZ_GameListing::kNameChars - 1);
}

TEST(LanDiscovery, AddressClasses)
{
    // The rows sit on both sides of the borders: 172.31 is still private while 172.32 is not, and
    // 224 is the first leading byte that is no unicast address.
    struct Case {
        const char* dotted;
        bool neighbour;
        bool unicast;
    } cases[] = {
        {"127.0.0.1", true, true},         {"10.1.2.3", true, true},    {"172.16.0.9", true, true},
        {"172.31.255.1", true, true},      {"172.32.0.1", false, true}, {"192.168.0.4", true, true},
        {"169.254.3.3", true, true},       {"8.8.8.8", false, true},    {"0.0.0.0", false, false},
        {"255.255.255.255", false, false}, {"224.0.0.1", false, false}, {"240.1.1.1", false, false},
    };
    for (const Case& c : cases) {
        const DWORD address = Platform::SocketParseDotted(c.dotted);
        EXPECT_EQ(Lan::IsNeighbourAddress(address), c.neighbour) << c.dotted;
        EXPECT_EQ(Lan::IsUnicastAddress(address), c.unicast) << c.dotted;
    }
    VZ_GameListing listing = Listing(u"Fairway Club", 60020);
    listing.uAddress = Platform::SocketParseDotted("192.168.1.20");
    EXPECT_EQ(Lan::ListingRow(listing), u"Fairway Club [ 192.168.1.20 (60020) ]");
}

TEST(LanDiscovery, TwoHostsAnswerOneQueryAndEachGameIsListedOnce)
{
    const VZ_LanSettings settings = TestSettings();
    // Both hosts bind the same port on one machine, so the second Open succeeds only if the socket
    // lets the port be shared.
    VZ_LanAnswerer first(settings), second(settings);
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(second.Open());
    VZ_ClientSock list(VZ_OnlineSettings{});
    VZ_LanSearch search(settings);
    ASSERT_TRUE(search.SendQuery());

    int answered = 0;
    // The clock stands still through the test, so both queries fall in one window; one answer to
    // each stays below the limit of four per host.
    double now = 0.0;
    ASSERT_TRUE(Eventually([&] {
        // The two hosts may get the query on different steps, so their answers are added up across
        // steps.
        answered += first.Answer(Listing(u"First", 60020), now) + second.Answer(Listing(u"Second", 60030), now);
        return answered >= 2;
    }));
    ASSERT_TRUE(Eventually([&] {
        // A Poll adds at most one listing, so two games need at least two calls.
        search.Poll(list);
        return list.GetGameCount() >= 2;
    }));
    for (size_t i = 0; i < 2; ++i) {
        VZ_GameListing got;
        ASSERT_TRUE(list.GetGame(i, got));
        // Both games share the loopback address, so only their ports, 60020 and 60030, keep them
        // apart in the list. Their order is not assumed.
        EXPECT_EQ(got.uAddress, kLoopback);
    }

    // A second query brings the same games again: nothing new is listed.
    ASSERT_TRUE(search.SendQuery());
    ASSERT_TRUE(Eventually([&] {
        return first.Answer(Listing(u"First", 60020), now) + second.Answer(Listing(u"Second", 60030), now) >= 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Each repeated answer takes a Poll of its own; four calls cover the two expected and leave
    // two spare.
    for (int i = 0; i < 4; ++i) search.Poll(list);
    EXPECT_EQ(list.GetGameCount(), 2u);
}

TEST(LanDiscovery, HostAnswersOnlyEmptyQueriesAFewTimesASecondPerSender)
{
    const VZ_LanSettings settings = TestSettings();
    VZ_LanAnswerer host(settings);
    ASSERT_TRUE(host.Open());
    VZ_SocketWrapper asker;
    // Port 0 lets the system pick a free port, and the host's replies go back to it.
    ASSERT_TRUE(asker.BindUDP(0, 0));
    const VZ_GameListing listing = Listing(u"Host", 60020);

    // Another id, and a 1001 that carries a payload (an answer), get nothing.
    VZ_NetMessage other(1002);
    VZ_NetMessage withPayload = Answer(74, 1025, 0);
    ASSERT_TRUE(asker.SendTo(other, kLoopback, settings.uHostPort));
    ASSERT_TRUE(asker.SendTo(withPayload, kLoopback, settings.uHostPort));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Both are dropped before the rate limit is consulted, so they don't eat into the four answers
    // expected next.
    EXPECT_EQ(host.Answer(listing, 0.0), 0);

    // A burst of ten queries in one second: the limit's worth answered, the rest dropped.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(asker.SendTo(VZ_NetMessage(Lan::kMessageId), kLoopback, settings.uHostPort));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int answered = 0;
    // One call can read all ten queries, since its bound is 16. The further calls at the same time
    // show that refused queries are not kept for later: the sum is 4 + 0 + 0.
    for (int i = 0; i < 3; ++i) answered += host.Answer(listing, 0.5);
    EXPECT_EQ(answered, Lan::kAnswersPerSecond);
    int received = 0;
    Eventually([&] {
        VZ_NetMessage reply;
        DWORD from = 0;
        WORD port = 0;
        // Reads until nothing is waiting, so a fifth reply already delivered would be counted and
        // fail the check below.
        while (asker.ReceiveFrom(reply, &from, &port)) {
            VZ_GameListing got;
            EXPECT_TRUE(Lan::ReadAnswer(reply, from, got));
            ++received;
        }
        return received >= Lan::kAnswersPerSecond;
    });
    EXPECT_EQ(received, Lan::kAnswersPerSecond);

    // A second later the sender is answered again.
    ASSERT_TRUE(asker.SendTo(VZ_NetMessage(Lan::kMessageId), kLoopback, settings.uHostPort));
    // The window opened at 0.5, and 1.6 is 1.1 seconds later, enough to start a new one. Repeating
    // the call allows for a query that arrives late.
    EXPECT_TRUE(Eventually([&] { return host.Answer(listing, 1.6) == 1; }));
}

TEST(LanDiscovery, TheListStopsGrowingAtItsCap)
{
    const VZ_LanSettings settings = TestSettings();
    VZ_ClientSock list(VZ_OnlineSettings{});
    VZ_LanSearch search(settings);
    // Needed for its socket: without one Poll returns false at once, and the test would pass
    // without reaching the cap.
    ASSERT_TRUE(search.SendQuery());
    // Fills the list directly with ports 1000 to 1063, all different from the late answer's port
    // 9, so that answer can't be refused as a repeat.
    for (size_t i = 0; i < Lan::kMaxListings; ++i) list.AddGame(Listing(u"Game", DWORD(1000 + i)));
    VZ_SocketWrapper host;
    ASSERT_TRUE(host.BindUDP(0, 0));
    VZ_NetMessage answer(Lan::kMessageId);
    // The listing keeps its default version, which the long-name case above shows to be accepted,
    // so the cap is what turns this answer away.
    const auto bytes = Listing(u"One Too Many", 9).Encode();
    answer.Append(bytes.data(), bytes.size());
    ASSERT_TRUE(host.SendTo(answer, kLoopback, settings.uQueryPort));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(search.Poll(list));
    EXPECT_EQ(list.GetGameCount(), Lan::kMaxListings);
}

}  // namespace
}  // namespace VZR
