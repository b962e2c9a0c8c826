/*
 * Carries LAN game search over UDP datagrams, with a searching and an answering half that share
 * one message id and one bounded receive helper. SendQuery opens the searcher's socket and
 * broadcasts; the answerer must have been opened, and its Answer replies to the port each query
 * came from. Poll then picks those replies up and adds new games to the caller's list. Both halves
 * work by polling, so their owner has to keep calling them, and each call handles a limited number
 * of datagrams.
 */
#include "menus/network/VZ_LanDiscovery.h"

#include <algorithm>
#include <cstdio>

#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSockets.h"
#include "platform/VZPlatformText.h"

namespace VZR {

using namespace Platform;

namespace {

// The four bytes of an address in stored (network) order.
void AddressBytes(DWORD address, BYTE out[4])
{
    // Lowest byte first: 0x0100007F gives 127, 0, 0, 1.
    for (int i = 0; i < 4; ++i) out[i] = BYTE(address >> (8 * i));
}

bool SameGame(const VZ_GameListing& a, const VZ_GameListing& b)
{
    // Just the low 16 bits of the port count, so 0x1EA74 and 0xEA74 (60020) are the same game.
    return a.uAddress == b.uAddress && (a.uPort & 0xFFFF) == (b.uPort & 0xFFFF);
}

// One datagram: false when none is waiting; framed tells whether it was one whole frame.
bool Receive(VZ_SocketWrapper& socket, VZ_NetMessage& message, DWORD& from, WORD& fromPort, bool& framed)
{
    // The spare byte lets an oversized datagram show as longer than kMaxFrame instead of passing
    // for a full frame cut to size.
    BYTE datagram[VZ_NetMessage::kMaxFrame + 1];
    const int count = socket.ReceiveFromRaw(datagram, int(sizeof datagram), &from, &fromPort);
    if (count <= 0) return false;
    framed = VZ_SocketWrapper::ParseDatagram(datagram, size_t(count), message);
    return true;
}

}  // namespace

VZ_LanSettings VZ_LanSettings::Load()
{
    // Each early return below hands back these defaults, so a missing key or value is no error.
    VZ_LanSettings settings;
    RegistryKey key;
    if (!key.Open(RegistryRoot::CurrentUser, kKeyPath)) return settings;
    WCHAR text[64] = {};
    if (key.GetString(u"LanBroadcast", text, 64) != RegistryResult::Ok) return settings;
    const DWORD address = SocketParseDotted(ToUtf8(text).c_str());
    // 255.255.255.255 is also what a malformed text parses to; either way the default.
    if (address != INADDR_NONE_ADDRESS && address != 0) settings.uBroadcast = address;
    return settings;
}

namespace Lan {

bool ReadAnswer(const VZ_NetMessage& message, DWORD sender, VZ_GameListing& out)
{
    // The exact length is checked before decoding, so Decode gets a whole listing.
    if (message.GetID() != kMessageId || message.GetLength() != Online::kListingSize) return false;
    VZ_GameListing listing = VZ_GameListing::Decode(message.GetPayload());
    if (listing.uVersion != Online::kProtocolVersion) return false;
    listing.uAddress = sender;
    // Written last: a refused answer leaves the caller's listing untouched.
    out = listing;
    return true;
}

bool IsNeighbourAddress(DWORD address)
{
    BYTE b[4];
    AddressBytes(address, b);
    // The mask keeps second bytes 16 to 31: 31 & 0xF0 is 16, but 32 & 0xF0 is 32.
    return b[0] == 127 || b[0] == 10 || (b[0] == 172 && (b[1] & 0xF0) == 16) || (b[0] == 192 && b[1] == 168) ||
           (b[0] == 169 && b[1] == 254);
}

bool IsUnicastAddress(DWORD address)
{
    BYTE b[4];
    AddressBytes(address, b);
    return address != 0 && address != 0xFFFFFFFFu && b[0] < 224;
}

std::u16string AddressText(DWORD address)
{
    BYTE b[4];
    AddressBytes(address, b);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return ToUtf16(text);
}

std::u16string ListingRow(const VZ_GameListing& listing)
{
    // The search stops at the end of the field, so a name without a terminator can't run past it.
    std::u16string row(listing.szName, std::find(listing.szName, listing.szName + VZ_GameListing::kNameChars, u'\0'));
    char port[16];
    std::snprintf(port, sizeof port, "%u", unsigned(listing.uPort & 0xFFFF));
    return row + u" [ " + AddressText(listing.uAddress) + u" (" + ToUtf16(port) + u") ]";
}

}  // namespace Lan

bool VZ_LanSearch::SendQuery()
{
    if (!m_pxSocket) {
        auto socket = std::make_unique<VZ_SocketWrapper>();
        if (!socket->BindUDP(m_xSettings.uQueryPort, 0)) return false;
        // Kept only once bound: after a failed bind IsOpen stays false and the next SendQuery
        // tries again.
        m_pxSocket = std::move(socket);
    }
    return m_pxSocket->SendTo(VZ_NetMessage(Lan::kMessageId), m_xSettings.uBroadcast, m_xSettings.uHostPort);
}

bool VZ_LanSearch::Poll(VZ_ClientSock& list)
{
    if (!m_pxSocket) return false;
    VZ_NetMessage message;
    DWORD from = 0;
    WORD fromPort = 0;
    VZ_GameListing listing;
    // Stray datagrams are skipped, a bounded number a frame.
    bool framed = false;
    bool found = false;
    for (int i = 0; i < Lan::kMaxQueriesPerUpdate && !found; ++i) {
        // An empty socket ends the call at once; the loop count limits only the datagrams that are
        // no valid answer.
        if (!Receive(*m_pxSocket, message, from, fromPort, framed)) return false;
        found = framed && Lan::ReadAnswer(message, from, listing);
    }
    if (!found) return false;
    const size_t count = list.GetGameCount();
    if (count >= Lan::kMaxListings) return false;
    VZ_GameListing known;
    for (size_t i = 0; i < count; ++i)
        if (list.GetGame(i, known) && SameGame(known, listing)) return false;
    list.AddGame(listing);
    return true;
}

bool VZ_LanAnswerer::Open()
{
    auto socket = std::make_unique<VZ_SocketWrapper>();
    if (!socket->BindUDP(m_xSettings.uHostPort, 0)) return false;
    m_pxSocket = std::move(socket);
    m_Senders.clear();
    return true;
}

bool VZ_LanAnswerer::Allow(DWORD address, double now)
{
    // Counts answers per address in a window that opens with the sender's first query. With four
    // allowed, a fifth query at the same moment is refused; once a full second has passed since
    // the window opened, the count starts again from zero.
    auto it = std::find_if(m_Senders.begin(), m_Senders.end(), [&](const Sender& s) { return s.uAddress == address; });
    if (it == m_Senders.end()) {
        if (m_Senders.size() >= Lan::kMaxSenders) {
            // Forget senders whose window has passed; a table still full answers no newcomer.
            std::erase_if(m_Senders, [&](const Sender& s) { return now - s.fWindowStart >= 1.0; });
            if (m_Senders.size() >= Lan::kMaxSenders) return false;
        }
        m_Senders.push_back({address, now, 0});
        // Erasing and appending both invalidate the iterator, so it is taken anew.
        it = m_Senders.end() - 1;
    }
    if (now - it->fWindowStart >= 1.0) {
        it->fWindowStart = now;
        it->iAnswers = 0;
    }
    if (it->iAnswers >= Lan::kAnswersPerSecond) return false;
    ++it->iAnswers;
    return true;
}

int VZ_LanAnswerer::Answer(const VZ_GameListing& listing, double now)
{
    if (!m_pxSocket) return 0;
    VZ_NetMessage answer(Lan::kMessageId);
    VZ_GameListing sent = listing;
    sent.uAddress = 0;
    // The version is stamped here because ReadAnswer refuses any other, whatever the caller's
    // listing held.
    sent.uVersion = Online::kProtocolVersion;
    const auto bytes = sent.Encode();
    answer.Append(bytes.data(), bytes.size());
    int answered = 0;
    bool received = false;
    for (int i = 0; i < Lan::kMaxQueriesPerUpdate; ++i) {
        VZ_NetMessage query;
        DWORD from = 0;
        WORD fromPort = 0;
        if (!Receive(*m_pxSocket, query, from, fromPort, received)) break;
        if (!received) continue;  // not a frame: dropped, the next may be
        if (query.GetID() != Lan::kMessageId || query.GetLength() != 0) continue;
        // Allow comes last because it changes the table: a query refused for its address or port
        // takes no sender slot and uses up no allowance.
        if (!Lan::IsNeighbourAddress(from) || fromPort == 0 || !Allow(from, now)) continue;
        if (m_pxSocket->SendTo(answer, from, fromPort)) ++answered;
    }
    return answered;
}

}  // namespace VZR
