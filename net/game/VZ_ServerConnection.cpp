#include "net/game/VZ_ServerConnection.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/VZ_Log.h"
#include "net/game/VZ_GameServer.h"
#include "net/game/VZ_NetServerInfo.h"

namespace VZR {

VZ_ServerConnection::VZ_ServerConnection(VZ_GameServer* server, std::unique_ptr<VZ_SocketWrapper> socket)
    : m_GameSocket(std::move(socket)), m_pServer(server), m_uPlayerID(NextPlayerID())
{
    m_Lock.Initialise();
    m_DataChannelID.Generate();
}

VZ_ServerConnection::~VZ_ServerConnection()
{
    StopUpDnThread();
    m_DataSocket.reset();
    m_GameSocket.reset();
    m_Picture.clear();
    m_Lock.Delete();
}

bool VZ_ServerConnection::IsLost() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return !m_GameSocket || m_GameSocket->GetState() == VZ_SOCKET_IDLE;
}

VZ_NetPlayerInfo VZ_ServerConnection::GetPlayerRecord() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_PlayerRecord;
}

void VZ_ServerConnection::GetPeerAddressText(char* buffer, size_t capacity) const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_GameSocket)
        m_GameSocket->GetPeerAddressText(buffer, capacity);
    else
        std::snprintf(buffer, capacity, "<Unknown>");
}

WORD VZ_ServerConnection::GetPeerPort() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_GameSocket ? m_GameSocket->GetPeerPort() : 0;
}

bool VZ_ServerConnection::QueueMessage(const VZ_NetMessage& message)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_bCloseRequested.load() || !m_GameSocket)
        return false;
    if (m_GameSocket->QueueMessage(message))
        return true;
    // A consumer too slow to take its messages is disconnected, not left with a gap.
    LogMessage(u"[SRVR] Send queue full - disconnecting (%p)\n", static_cast<void*>(this));
    m_bCloseRequested = true;
    return false;
}

void VZ_ServerConnection::CloseIfDue(float joinTimeout)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (!m_GameSocket || m_GameSocket->GetState() == VZ_SOCKET_IDLE)
        return;
    const bool joinOverdue = !m_bHasPlayer.load() && m_GameSocket->GetConnectedSeconds() > joinTimeout;
    if (joinOverdue)
        LogMessage(u"[SRVR] Connection never joined - closing (%p)\n", static_cast<void*>(this));
    if (joinOverdue || m_bCloseRequested.load())
        m_GameSocket->Close();
}

bool VZ_ServerConnection::ReceiveOne(VZ_NetMessage& message)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (!m_GameSocket || m_bCloseRequested.load())
        return false;
    m_GameSocket->FlushSend();
    return m_GameSocket->ReceiveMessage(message);
}

void VZ_ServerConnection::Dispatch()
{
    // The lock is released before handling: relays take the list lock, which comes first.
    VZ_NetMessage message;
    if (ReceiveOne(message))
        Handle(message);
}

void VZ_ServerConnection::Handle(VZ_NetMessage& message)
{
    const WORD id = message.GetID();
    if (!m_bHasPlayer.load() && id != MSGID_SERVER_INFO && id != MSGID_CLIENT_INFO)
        return;
    const int size = GetClientPayloadSize(id);
    if (size == kUnknownMessage) {
        std::printf("Unhandled message (ID %d)\n", int(id));
        return;
    }
    if (size != kVariablePayload && message.GetLength() != size)
        return;  // every fixed payload must have its exact size
    switch (id) {
    case MSGID_SERVER_INFO: SendServerInfo(); break;
    case MSGID_CHAT: RelayChat(message); break;
    case MSGID_CLIENT_INFO: StoreClientInfo(message); break;
    case MSGID_CLUB_CHANGE:
    case MSGID_BALL_STATE:
    case MSGID_MULLIGAN: RelayWithSender(message); break;
    case MSGID_AIM:
    case MSGID_TARGET: RelayIfNamedPlayerIsSender(message); break;
    case MSGID_BALL_RELIEF:
    case MSGID_REPLAY_STROKE: m_pServer->Broadcast(message); break;
    default: SetStageFor(id); break;
    }
}

void VZ_ServerConnection::SendServerInfo()
{
    VZ_NetServerInfo info;
    info.Clear();
    m_pServer->GetServerInfo(&info);
    VZ_NetMessage reply;
    BuildRecordMessage(reply, MSGID_SERVER_INFO, info);
    QueueMessage(reply);
}

void VZ_ServerConnection::StoreClientInfo(const VZ_NetMessage& message)
{
    if (m_bHasPlayer.load())
        return;  // the player record is taken once
    VZ_NetPlayerInfo record;
    if (!ParseRecordMessage(message, record))
        return;
    record.m_uPlayerID = m_uPlayerID;
    record.m_uOwnRecord = 0;
    // Under the list lock, so that no broadcast reaches the newcomer before its welcome.
    VZ_CriticalSection::Scoped listLock(m_pServer->GetListLock());
    {
        VZ_CriticalSection::Scoped lock(m_Lock);
        m_PlayerRecord = record;
    }
    m_bHasPlayer = true;
    m_pServer->SendStateToNewPlayer(this);
}

void VZ_ServerConnection::RelayChat(const VZ_NetMessage& message)
{
    DWORD sender = 0;
    if (ParseChatMessage(message, &sender, nullptr, 0) && sender == m_uPlayerID)
        m_pServer->Broadcast(message);
}

void VZ_ServerConnection::RelayWithSender(VZ_NetMessage& message)
{
    VZ_NetValue sender;
    sender.m_uValue = m_uPlayerID;
    BYTE bytes[VZ_NetValue::kWireSize];
    EncodeRecord(sender, bytes);
    if (message.Append(bytes, sizeof(bytes)))
        m_pServer->Broadcast(message);
}

void VZ_ServerConnection::RelayIfNamedPlayerIsSender(const VZ_NetMessage& message)
{
    VZ_NetValue named;
    VZ_WireCursor io(message.GetPayload(), VZ_NetValue::kWireSize);
    named.Serialise(io);
    if (io.Finish(VZ_NetValue::kWireSize) && named.m_uValue == m_uPlayerID)
        m_pServer->Broadcast(message);
}

void VZ_ServerConnection::SetStageFor(WORD id)
{
    switch (id) {
    case MSGID_COURSE_READY: m_eStage = VZ_STAGE_COURSE_READY; break;
    case MSGID_HOLE_READY: m_eStage = VZ_STAGE_HOLE_READY; break;
    case MSGID_BALL_AT_REST: m_eStage = VZ_STAGE_BALL_AT_REST; break;
    case MSGID_ADDRESSING: m_eStage = VZ_STAGE_ADDRESSING; break;
    case MSGID_PLAYER_SELECTED: m_eStage = VZ_STAGE_PLAYER_SELECTED; break;
    default: break;
    }
}

std::vector<BYTE> VZ_ServerConnection::CopyPicture() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_Picture;
}

}  // namespace VZR
