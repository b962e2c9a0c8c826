// The game's server: the general game server plus the game's set-up (sent to every joining
// and inspecting client) and its reactions to new, refused and lost players.
//
// Owner: the network play state, which fills the set-up (GetSetup) before Start and deletes
// the server when the host leaves network play. Threads as VZ_GameServer; the set-up is
// written only before Start.
#pragma once

#include <atomic>

#include "net/game/VZ_GameServer.h"
#include "net/game/VZ_NetBallPlacement.h"
#include "net/game/VZ_NetServerInfo.h"

namespace VZR {

class VZ_Zorvik2Server : public VZ_GameServer {
public:
    VZ_Zorvik2Server();
    ~VZ_Zorvik2Server() override;

    // Queues MSGID_CONNECT_OK.
    void VOnNewConnection(VZ_ServerConnection* connection) override;
    // The welcome: 1, 2, one 20 per joined player (the newcomer's own copy flagged), then the
    // newcomer's 20 to every other joined player.
    void SendStateToNewPlayer(VZ_ServerConnection* connection) override;
    // Queues MSGID_SERVER_FULL (server full or game started).
    void VOnConnectionRefused(VZ_SocketWrapper* socket) override;
    // Broadcasts 22 with the player's id (joined players only).
    void VOnPlayerDisconnected(VZ_ServerConnection* connection) override;
    // The set-up with the maximum number of players at offset 132.
    void GetServerInfo(VZ_NetServerInfo* info) override;

    // A copy of the connection's player record with its id and the own-record flag 0.
    VZ_NetPlayerInfo GetPlayerRecord(VZ_ServerConnection* connection);

    VZ_NetServerInfo& GetSetup() { return m_ServerInfo; }

    // The host names the player to play (MSGID_PLAYER_AT_BALL to everyone); from then on only
    // that player's connection has its relief and replay messages relayed.
    void BroadcastPlayerToPlay(const VZ_NetBallPlacement& placement);
    DWORD GetPlayerOnTurn() const { return m_uPlayerOnTurn.load(); }
    // True only for the player last named (none before the first).
    bool VMayRelayTurnAction(DWORD playerID) override;

private:
    VZ_NetServerInfo m_ServerInfo;
    std::atomic<DWORD> m_uPlayerOnTurn{0};
};

}  // namespace VZR
