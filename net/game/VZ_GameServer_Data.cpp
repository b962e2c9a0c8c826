// The data thread of the game server: accepts data-channel connections and hands each to the
// game connection whose identifier it presents.
#include <chrono>
#include <cstring>
#include <utility>

#include "foundation/VZ_Log.h"
#include "net/game/VZ_GameServer.h"

namespace VZR {

void VZ_GameServer::CommThread()
{
    std::vector<std::unique_ptr<VZ_SocketWrapper>> unidentified;
    while (!m_bStop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::unique_ptr<VZ_SocketWrapper> accepted = m_DataListener.Accept())
            unidentified.push_back(std::move(accepted));
        for (size_t i = 0; i < unidentified.size();) {
            VZ_SocketWrapper* socket = unidentified[i].get();
            if (socket->GetState() == VZ_SOCKET_IDLE || socket->GetConnectedSeconds() > kDataIdentifyTimeout) {
                socket->Close();
                unidentified.erase(unidentified.begin() + std::ptrdiff_t(i));
                continue;
            }
            VZ_NetMessage message;
            if (!socket->ReceiveMessage(message)) {
                ++i;
                continue;
            }
            std::unique_ptr<VZ_SocketWrapper> owned = std::move(unidentified[i]);
            unidentified.erase(unidentified.begin() + std::ptrdiff_t(i));
            IdentifyDataSocket(std::move(owned), message);
        }
    }
    for (auto& socket : unidentified)
        socket->Close();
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
                connection->StartUpDnThread(std::move(socket));
                return;
            }
        }
    }
    socket->Close();
}

}  // namespace VZR
