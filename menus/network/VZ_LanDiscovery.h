// Finding hosted games on the local network without the online service. A searching player
// broadcasts an empty frame 1001 from its query port to the hosts' port; every host lobby
// answers the sender with a frame 1001 carrying its game listing, and the searcher lists each
// answer under the address the datagram came from.
//
// Both sides treat the other as a stranger:
// - an answer counts only as a frame 1001 of exactly one listing (74 bytes) with version 1025;
//   its name is terminated inside its field, its address is replaced by the sender's, a game
//   (address and port) is listed once, and the list stops growing at kMaxListings;
// - a host answers only an empty frame 1001, only from a loopback, private or link-local
//   sender, and each sender at most kAnswersPerSecond times a second: a 4-byte query that
//   makes a 78-byte answer must not turn the host into an amplifier for anyone on the
//   Internet. It reads at most kMaxQueriesPerUpdate datagrams a frame, so a flood costs the
//   frame a bounded time.
//
// The broadcast address is a setting (the user's store, "Software\Tarvenn Games\Zorvik
// 2010\Network", "LanBroadcast", dotted text; 255.255.255.255 when absent or malformed).
//
// Owned by the page that searches or hosts. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "VZTypes.h"
#include "net/online/VZ_OnlineRecords.h"
#include "net/transport/VZ_NetMessage.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR {

class VZ_ClientSock;

struct VZ_LanSettings {
    static constexpr const WCHAR* kKeyPath = u"Software\\Tarvenn Games\\Zorvik 2010\\Network";
    static constexpr WORD kHostPort = 60022;
    static constexpr WORD kQueryPort = 60023;
    static constexpr DWORD kBroadcastAll = 0xFFFFFFFFu;
    DWORD uBroadcast = kBroadcastAll;  // network order
    WORD uHostPort = kHostPort;
    WORD uQueryPort = kQueryPort;

    // The store's broadcast address over the default ports.
    static VZ_LanSettings Load();
};

namespace Lan {
constexpr WORD kMessageId = 1001;  // the query and the answer
constexpr size_t kMaxListings = 64;
constexpr int kAnswersPerSecond = 4;
constexpr int kMaxQueriesPerUpdate = 16;
constexpr size_t kMaxSenders = 256;

// A listing from an answer that came from sender (network order); false when the frame is not
// a well-formed answer.
bool ReadAnswer(const VZ_NetMessage& message, DWORD sender, VZ_GameListing& out);
// Loopback, private (10/8, 172.16/12, 192.168/16) or link-local (169.254/16); network order.
bool IsNeighbourAddress(DWORD address);
// An IPv4 address a unicast probe may go to: not 0, not the limited broadcast, not multicast
// or the reserved class above it; network order.
bool IsUnicastAddress(DWORD address);
// "%d.%d.%d.%d" from the four bytes in stored order.
std::u16string AddressText(DWORD address);
// "%s [ %s (%d) ]": the listing's row in a server list.
std::u16string ListingRow(const VZ_GameListing& listing);
}  // namespace Lan

// The searching side.
class VZ_LanSearch {
public:
    explicit VZ_LanSearch(const VZ_LanSettings& settings) : m_xSettings(settings) {}

    // Opens the query socket the first time, then broadcasts a query; false when it could not
    // be sent.
    bool SendQuery();
    // Takes the next answer (skipping at most kMaxQueriesPerUpdate stray datagrams); a valid answer of a game not
    // listed yet joins the list (while it is shorter than kMaxListings). True when a listing was added.
    bool Poll(VZ_ClientSock& list);
    bool IsOpen() const { return m_pxSocket != nullptr; }

private:
    VZ_LanSettings m_xSettings;
    std::unique_ptr<VZ_SocketWrapper> m_pxSocket;
};

// The hosting side: answers queries with the host's listing.
class VZ_LanAnswerer {
public:
    explicit VZ_LanAnswerer(const VZ_LanSettings& settings) : m_xSettings(settings) {}

    // Binds the host port on any address; false when it could not.
    bool Open();
    void Close()
    {
        m_pxSocket.reset();
        m_Senders.clear();
    }
    bool IsOpen() const { return m_pxSocket != nullptr; }
    // Reads up to kMaxQueriesPerUpdate datagrams and answers each query the rules allow; now is
    // seconds on any steady clock. The number of answers sent.
    int Answer(const VZ_GameListing& listing, double now);

private:
    struct Sender {
        DWORD uAddress = 0;
        double fWindowStart = 0.0;
        int iAnswers = 0;
    };
    bool Allow(DWORD address, double now);

    VZ_LanSettings m_xSettings;
    std::unique_ptr<VZ_SocketWrapper> m_pxSocket;
    std::vector<Sender> m_Senders;
};

}  // namespace VZR
