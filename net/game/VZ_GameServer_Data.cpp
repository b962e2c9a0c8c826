// The data thread of the game server: accepts data-channel connections and hands each to the
// game connection whose identifier it presents.
//
// Until a socket identifies itself it holds small rings and counts against caps in total and
// per address; when a cap is reached the socket that has waited longest gives way, so a flood
// of idle connections cannot keep an honest client (which identifies at once) waiting.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"
#include "net/game/VZ_GameServer.h"

namespace VZR {

namespace {

constexpr int kDataWaitMs = 10;
constexpr int kDataAcceptsPerPass = 64;

}  // namespace

void VZ_GameServer::AdmitDataSocket(std::vector<std::unique_ptr<VZ_SocketWrapper>>& waiting,
                                    std::unique_ptr<VZ_SocketWrapper> socket)
{
    // The list is in arrival order: the first match is the one that waited longest.
    const DWORD address = socket->GetPeerAddress();
    const auto sameAddress = [address](const std::unique_ptr<VZ_SocketWrapper>& s) {
        return s->GetPeerAddress() == address;
    };
    auto victim = waiting.end();
    if (DWORD(std::count_if(waiting.begin(), waiting.end(), sameAddress)) >= kMaxUnidentifiedPerAddress)
        victim = std::find_if(waiting.begin(), waiting.end(), sameAddress);
    else if (waiting.size() >= kMaxUnidentified) victim = waiting.begin();
    if (victim != waiting.end()) {
        static VZ_LogThrottle throttle;
        if (throttle.Allow()) LogMessage(u"[SRVR] Too many data connections waiting - closing the oldest\n");
        (*victim)->Close();
        waiting.erase(victim);
    }
    waiting.push_back(std::move(socket));
}

void VZ_GameServer::CommThread()
{
    std::vector<std::unique_ptr<VZ_SocketWrapper>> unidentified;
    std::vector<Platform::SocketPollEntry> entries;
    while (!m_bStop.load()) {
        entries.assign(unidentified.size() + 1, Platform::SocketPollEntry());
        entries[0].socket = m_DataListener.GetHandle();
        for (size_t i = 0; i < unidentified.size(); ++i) entries[i + 1].socket = unidentified[i]->GetHandle();
        if (Platform::SocketPollMany(entries.data(), entries.size(), kDataWaitMs) == Platform::SOCKET_ERROR)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // Sockets that identify or fail go first, then newcomers may take the places left.
        std::vector<std::unique_ptr<VZ_SocketWrapper>> still;
        still.reserve(unidentified.size());
        for (size_t i = 0; i < unidentified.size(); ++i) {
            std::unique_ptr<VZ_SocketWrapper>& socket = unidentified[i];
            if (socket->GetState() == VZ_SOCKET_IDLE || socket->GetConnectedSeconds() > kDataIdentifyTimeout) {
                socket->Close();
                continue;
            }
            VZ_NetMessage message;
            if (entries[i + 1].readable && socket->ReceiveMessage(message)) {
                IdentifyDataSocket(std::move(socket), message);
                continue;
            }
            still.push_back(std::move(socket));
        }
        unidentified.swap(still);
        if (entries[0].readable) {
            for (int i = 0; i < kDataAcceptsPerPass; ++i) {
                std::unique_ptr<VZ_SocketWrapper> accepted = m_DataListener.Accept(kUnidentifiedRingSize);
                if (!accepted) break;
                AdmitDataSocket(unidentified, std::move(accepted));
            }
        }
    }
    for (auto& socket : unidentified) socket->Close();
    m_bDataRunning = false;
}

void VZ_GameServer::IdentifyDataSocket(std::unique_ptr<VZ_SocketWrapper> socket, const VZ_NetMessage& message)
{
    // The frame's id is not checked; its first 28 payload bytes must be a connection's
    // data-channel identifier.
    if (message.GetLength() >= VZ_UniqueID::kStoredSize) {
        VZ_CriticalSection::Scoped lock(m_ListLock);
        for (auto& connection : m_Connections) {
            BYTE id[VZ_UniqueID::kStoredSize];
            connection->GetDataChannelID().ToBytes(id);
            if (!connection->HasDataSocket() && std::memcmp(id, message.GetPayload(), sizeof(id)) == 0) {
                // Identified: room for whole pictures' frames from now on.
                if (!socket->SetRingSize(VZ_SocketWrapper::kRingSize)) break;
                connection->StartUpDnThread(std::move(socket));
                return;
            }
        }
    }
    socket->Close();
}

}  // namespace VZR
