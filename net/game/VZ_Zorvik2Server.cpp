/*
 * Supplies the game's part of a network server: what a connection is sent when it arrives, is
 * refused or joins, and what the others hear when a player is lost. The welcome is built from one
 * shared set-up and from the connection list, which is walked only under the list lock. The id of
 * the player on turn is the other shared state: naming a player sets it, and the relay check reads
 * it.
 */
#include "net/game/VZ_Zorvik2Server.h"

#include "foundation/VZ_Log.h"

namespace VZR {

VZ_Zorvik2Server::VZ_Zorvik2Server()
{
    m_ServerInfo.Clear();
}

VZ_Zorvik2Server::~VZ_Zorvik2Server()
{
    // The threads call this class's slots: they must end while it still exists.
    Stop();
}

void VZ_Zorvik2Server::VOnNewConnection(VZ_ServerConnection* connection)
{
    LogMessage(u"[VZ_Zorvik2Server] VOnNewConnection (%p) Sending Connect OK msg\n", static_cast<void*>(connection));
    connection->QueueMessage(VZ_NetMessage(MSGID_CONNECT_OK));
}

void VZ_Zorvik2Server::VOnConnectionRefused(VZ_SocketWrapper* socket)
{
    socket->QueueMessage(VZ_NetMessage(MSGID_SERVER_FULL));
    LogMessage(u"[VZ_Zorvik2Server] VOnConnectionRefused\n");
}

void VZ_Zorvik2Server::VOnPlayerDisconnected(VZ_ServerConnection* connection)
{
    LogMessage(u"[VZ_Zorvik2Server] VOnPlayerDisconnected (%p)\n", static_cast<void*>(connection));
    if (!connection->HasPlayer()) return;  // never announced, so nobody has it to drop
    VZ_NetValue id;
    id.m_uValue = connection->GetPlayerID();
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_PLAYER_LEFT, id);
    Broadcast(message);
}

void VZ_Zorvik2Server::GetServerInfo(VZ_NetServerInfo* info)
{
    *info = m_ServerInfo;
    // Overwrites only the caller's copy, so clients see the limit in force whatever the set-up
    // holds in this field.
    info->m_uMaxPlayers = GetMaxPlayers();
}

VZ_NetPlayerInfo VZ_Zorvik2Server::GetPlayerRecord(VZ_ServerConnection* connection)
{
    VZ_NetPlayerInfo record = connection->GetPlayerRecord();
    // The id and flag in the stored record may be what the client sent, so both are replaced here:
    // a record claiming another player's id still goes out with the connection's own.
    record.m_uPlayerID = connection->GetPlayerID();
    record.m_uOwnRecord = 0;
    return record;
}

void VZ_Zorvik2Server::SendStateToNewPlayer(VZ_ServerConnection* connection)
{
    void* const p = static_cast<void*>(connection);
    LogMessage(u"[VZ_Zorvik2Server] Sending server info to %p\n", p);
    VZ_NetServerInfo info = VZ_NetServerInfo::Blank();
    GetServerInfo(&info);
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_SERVER_INFO, info);
    connection->QueueMessage(message);

    LogMessage(u"[VZ_Zorvik2Server] Sending UpDn UID to %p\n", p);
    BYTE uid[VZ_UniqueID::kStoredSize];
    connection->GetDataChannelID().ToBytes(uid);
    message.Reset(MSGID_UPDN_UID);
    message.Append(uid, sizeof(uid));
    connection->QueueMessage(message);

    LogMessage(u"[VZ_Zorvik2Server] Sending Player info to %p\n", p);
    {
        // Held while the list is walked; the block releases it before the second pass locks again.
        // The newcomer is in the list too and learns its id from the one record flagged 1.
        VZ_CriticalSection::Scoped lock(GetListLock());
        for (const auto& other : GetConnections()) {
            if (!other->HasPlayer()) continue;  // not a player yet: it would show as a nameless one
            VZ_NetPlayerInfo record = GetPlayerRecord(other.get());
            record.m_uOwnRecord = other.get() == connection ? 1 : 0;
            BuildRecordMessage(message, MSGID_PLAYER_INFO, record);
            connection->QueueMessage(message);
        }
    }

    LogMessage(u"[VZ_Zorvik2Server] Broadcasting new player to all players (%p)\n", p);
    // GetPlayerRecord leaves the own-record flag at 0, so this one message suits every other
    // player.
    BuildRecordMessage(message, MSGID_PLAYER_INFO, GetPlayerRecord(connection));
    VZ_CriticalSection::Scoped lock(GetListLock());
    for (const auto& other : GetConnections()) {
        if (other.get() != connection && other->HasPlayer()) other->QueueMessage(message);
    }
}

void VZ_Zorvik2Server::BroadcastPlayerToPlay(const VZ_NetBallPlacement& placement)
{
    // Stored before the broadcast, so a client that answers the announcement at once already
    // passes VMayRelayTurnAction.
    m_uPlayerOnTurn = placement.m_uPlayerID;
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_PLAYER_AT_BALL, placement);
    Broadcast(message);
}

bool VZ_Zorvik2Server::VMayRelayTurnAction(DWORD playerID)
{
    // Zero means nobody has been named yet; without the first test, id 0 would match that initial
    // value.
    return playerID != 0 && playerID == m_uPlayerOnTurn.load();
}

}  // namespace VZR
