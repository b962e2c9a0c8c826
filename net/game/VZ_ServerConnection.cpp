/*
 * Runs one client's side of the game server: frames from its socket are checked, then answered,
 * stored or relayed through the server. Dispatch pulls them with ReceiveOne and gives each to
 * Handle, which ignores play messages until StoreClientInfo has accepted a player. m_Lock guards
 * the socket, the player record and the picture; where the server's list lock is needed too, it is
 * taken first. Closing is usually a flag set by RequestClose and carried out later by CloseIfDue.
 */
#include "net/game/VZ_ServerConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"
#include "net/game/VZ_GameServer.h"
#include "net/game/VZ_NetServerInfo.h"

namespace VZR {

// The relay budget starts full, so a new client may send a whole burst at once. The server pointer
// is kept and used for relays, so the server must outlive the connection.
VZ_ServerConnection::VZ_ServerConnection(VZ_GameServer* server, std::unique_ptr<VZ_SocketWrapper> socket)
    : m_GameSocket(std::move(socket)), m_pServer(server), m_uPlayerID(NextPlayerID())
{
    m_Lock.Initialise();
    m_DataChannelID.Generate();
    m_LastFrameStamp = m_RelayStamp = VZ_GameClock::GetCounter();
    m_fRelayTokens = double(server->GetRelayBudget().burst);
}

// The order matters: the thread is stopped before the sockets and the picture go, and the lock is
// deleted last.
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

// Returns a copy made under the lock, so the caller never reads a record that StoreClientInfo is
// half way through writing.
VZ_NetPlayerInfo VZ_ServerConnection::GetPlayerRecord() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_PlayerRecord;
}

void VZ_ServerConnection::GetPeerAddressText(char* buffer, size_t capacity) const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_GameSocket) m_GameSocket->GetPeerAddressText(buffer, capacity);
    else std::snprintf(buffer, capacity, "<Unknown>");
}

WORD VZ_ServerConnection::GetPeerPort() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_GameSocket ? m_GameSocket->GetPeerPort() : 0;
}

DWORD VZ_ServerConnection::GetPeerAddress() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_GameSocket ? m_GameSocket->GetPeerAddress() : 0;
}

// Unlike QueueMessage, a full queue has no consequence here: false leaves the decision to the
// caller. True is no proof of sending, since a closing connection gives it too.
bool VZ_ServerConnection::TryQueue(const VZ_NetMessage& message)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_bCloseRequested.load() || !m_GameSocket) return true;  // going anyway: nothing to decide
    return m_GameSocket->QueueMessage(message);
}

// False means the message was not queued, either because the connection is already going or
// because this very message overfilled it. The inner scope releases m_Lock before the close is
// requested and logged.
bool VZ_ServerConnection::QueueMessage(const VZ_NetMessage& message)
{
    {
        VZ_CriticalSection::Scoped lock(m_Lock);
        if (m_bCloseRequested.load() || !m_GameSocket) return false;
        if (m_GameSocket->QueueMessage(message)) return true;
    }
    // A consumer too slow to take its messages is disconnected, not left with a gap.
    RequestClose(u"send queue full");
    return false;
}

// The exchange lets only the first caller through, so the first reason is the one that may be
// logged. The socket stays open for now, but from here on ReceiveOne takes nothing and both queue
// methods add nothing.
void VZ_ServerConnection::RequestClose(const char16_t* reason)
{
    if (m_bCloseRequested.exchange(true)) return;
    static VZ_LogThrottle throttle;
    if (throttle.Allow()) LogMessage(u"[SRVR] Disconnecting (%p): %s\n", static_cast<void*>(this), reason);
}

// Closes the socket at once instead of leaving it to CloseIfDue; setting the flag first also stops
// further queueing.
void VZ_ServerConnection::CloseNow()
{
    RequestClose(u"waited too long to join");
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_GameSocket) m_GameSocket->Close();
}

// A stamp of 0 means the budget was never exceeded. Otherwise this holds for one second after the
// latest refused relay.
bool VZ_ServerConnection::IsRelayingHeavily() const
{
    const INT64 stamp = m_OverBudgetStamp.load();
    return stamp != 0 && VZ_GameClock::SecondsSince(stamp) < 1.0f;
}

bool VZ_ServerConnection::IsReading() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_GameSocket && m_GameSocket->IsBacklogMoving();
}

// Carries out requested closes and both time-outs. The join limit no longer applies once a player
// is accepted; the partial-frame limit applies throughout, counted from the last whole frame, or
// from construction if none has come.
void VZ_ServerConnection::CloseIfDue(float joinTimeout, float partialTimeout)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (!m_GameSocket || m_GameSocket->GetState() == VZ_SOCKET_IDLE) return;
    const bool joinOverdue = !m_bHasPlayer.load() && m_GameSocket->GetConnectedSeconds() > joinTimeout;
    // Bytes waiting without a whole frame since the last one: a frame started and never ended.
    const bool partialOverdue =
        m_GameSocket->GetReceivePending() != 0 && VZ_GameClock::SecondsSince(m_LastFrameStamp) > partialTimeout;
    static VZ_LogThrottle throttle;
    if ((joinOverdue || partialOverdue) && throttle.Allow())
        LogMessage(partialOverdue ? u"[SRVR] Frame left incomplete - closing (%p)\n"
                                  : u"[SRVR] Connection never joined - closing (%p)\n",
                   static_cast<void*>(this));
    if (joinOverdue || partialOverdue || m_bCloseRequested.load()) m_GameSocket->Close();
}

// Queued output is flushed first, so it moves even when nothing has arrived. Only a whole frame
// renews the stamp, so a trickle of bytes does not postpone the partial-frame time-out.
bool VZ_ServerConnection::ReceiveOne(VZ_NetMessage& message)
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (!m_GameSocket || m_bCloseRequested.load()) return false;
    m_GameSocket->FlushSend();
    if (!m_GameSocket->ReceiveMessage(message)) return false;
    m_LastFrameStamp = VZ_GameClock::GetCounter();
    return true;
}

// True means the frame limit was used up and more may be waiting; false means no further frame
// could be taken. A close requested while handling one frame ends the loop at the next.
bool VZ_ServerConnection::Dispatch(int maxFrames)
{
    // The lock is released before handling: relays take the list lock, which comes first.
    VZ_NetMessage message;
    for (int i = 0; i < maxFrames; ++i) {
        if (!ReceiveOne(message)) return false;
        Handle(message);
    }
    return true;
}

void VZ_ServerConnection::Flush()
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    if (m_GameSocket) m_GameSocket->FlushSend();
}

void VZ_ServerConnection::FillPollEntry(Platform::SocketPollEntry& entry) const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    entry.socket = m_GameSocket ? m_GameSocket->GetHandle() : Platform::INVALID_SOCKET;
    // Writability is asked for only with output queued: an idle socket is nearly always writable
    // and would end each poll at once.
    entry.wantWrite = m_GameSocket && m_GameSocket->GetSendQueued() != 0;
}

// A full header is enough for true, so the frame's payload may still be on its way.
bool VZ_ServerConnection::HasFramesWaiting() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_GameSocket && m_GameSocket->GetReceivePending() >= VZ_NetMessage::kHeaderSize;
}

// A token bucket: time refills it up to the burst, and each message costs its frame size plus a
// fixed amount, so tiny messages are not almost free. With 50 tokens left, 2 seconds at 100 a
// second and a cost of 300, the balance is 50 + 200 - 300 = -50 and the relay is refused. The cost
// stays charged, so a sender that keeps pushing sinks further, while one that pauses recovers.
bool VZ_ServerConnection::ChargeRelay(const VZ_NetMessage& message)
{
    const VZ_GameServer::RelayBudget& budget = m_pServer->GetRelayBudget();
    const INT64 now = VZ_GameClock::GetCounter();
    const double seconds = VZ_GameClock::SecondsSince(m_RelayStamp);
    m_RelayStamp = now;
    m_fRelayTokens = std::min(double(budget.burst), m_fRelayTokens + seconds * double(budget.bytesPerSecond));
    m_fRelayTokens -= double(message.GetFrameSize() + VZ_GameServer::kRelayMessageCost);
    if (m_fRelayTokens >= 0.0) return true;
    m_OverBudgetStamp = now;
    // Past the budget: the relay is dropped, and a sender that keeps pushing runs into debt.
    if (m_fRelayTokens < -double(budget.closeDebt)) RequestClose(u"relay budget exhausted");
    return false;
}

// The checks run from cheap to specific: joined or not, known id, exact size. The methods called
// below rely on them and do not repeat them all.
void VZ_ServerConnection::Handle(VZ_NetMessage& message)
{
    const WORD id = message.GetID();
    if (!m_bHasPlayer.load() && id != MSGID_SERVER_INFO && id != MSGID_CLIENT_INFO) return;
    const int size = GetClientPayloadSize(id);
    if (size == kUnknownMessage) {
        static VZ_LogThrottle throttle;
        if (throttle.Allow()) LogMessage(u"[SRVR] Unhandled message (ID %d)\n", int(id));
        return;
    }
    if (size != kVariablePayload && message.GetLength() != size)
        return;  // every fixed payload must have its exact size
    switch (id) {
    case MSGID_SERVER_INFO:
        SendServerInfo();
        break;
    case MSGID_CHAT:
        RelayChat(message);
        break;
    case MSGID_CLIENT_INFO:
        StoreClientInfo(message);
        break;
    case MSGID_CLUB_CHANGE:
    case MSGID_BALL_STATE:
    case MSGID_MULLIGAN:
        RelayWithSender(message);
        break;
    case MSGID_AIM:
    case MSGID_TARGET:
        RelayIfNamedPlayerIsSender(message);
        break;
    case MSGID_BALL_RELIEF:
    case MSGID_REPLAY_STROKE:
        // These carry no player id: only the player on turn may send them.
        if (m_pServer->VMayRelayTurnAction(m_uPlayerID) && ChargeRelay(message)) m_pServer->Broadcast(message, this);
        break;
    // The remaining known ids carry nothing to relay; those that report progress set the stage.
    default:
        SetStageFor(id);
        break;
    }
}

void VZ_ServerConnection::SendServerInfo()
{
    // The blank record is used because the default constructor draws from the main thread's random
    // generator.
    VZ_NetServerInfo info = VZ_NetServerInfo::Blank();
    m_pServer->GetServerInfo(&info);
    VZ_NetMessage reply;
    BuildRecordMessage(reply, MSGID_SERVER_INFO, info);
    // A 4-byte request draws a reply nearly 200 times its size: repeats cost the relay budget.
    if (m_bServerInfoSent && !ChargeRelay(reply)) return;
    m_bServerInfoSent = true;
    QueueMessage(reply);
}

// A record that does not parse is dropped without closing, so the client may try again until the
// join time-out.
void VZ_ServerConnection::StoreClientInfo(const VZ_NetMessage& message)
{
    if (m_bHasPlayer.load()) return;  // the player record is taken once
    VZ_NetPlayerInfo record;
    if (!ParseRecordMessage(message, record)) return;
    // The id and the own-record flag are the server's to give, so whatever the client sent in them
    // is overwritten.
    record.m_uPlayerID = m_uPlayerID;
    record.m_uOwnRecord = 0;
    // Under the list lock, so that no broadcast reaches the newcomer before its welcome.
    VZ_CriticalSection::Scoped listLock(m_pServer->GetListLock());
    // The count and the later m_bHasPlayer change happen under one hold of the list lock, so two
    // clients cannot both take the last place. With a maximum of 4, a client that finds 4 joined
    // is refused.
    if (DWORD(m_pServer->GetJoinedCount()) >= m_pServer->GetMaxPlayers()) {
        // Joined players fill the places; a connection that joins too late is refused.
        QueueMessage(VZ_NetMessage(MSGID_SERVER_FULL));
        RequestClose(u"server full");
        return;
    }
    {
        VZ_CriticalSection::Scoped lock(m_Lock);
        m_PlayerRecord = record;
    }
    // Raised only after the record is stored, so whoever sees the flag finds the record filled in.
    m_bHasPlayer = true;
    m_pServer->SendStateToNewPlayer(this);
}

// Only the sender id is wanted, hence no text buffer. A line naming another player is dropped
// before it costs any budget.
void VZ_ServerConnection::RelayChat(const VZ_NetMessage& message)
{
    DWORD sender = 0;
    if (ParseChatMessage(message, &sender, nullptr, 0) && sender == m_uPlayerID && ChargeRelay(message))
        m_pServer->Broadcast(message, this);
}

// The server appends the id itself, so receivers need not rely on the client for it. The charge
// comes after the append and so covers the added bytes; a message without room for them is
// dropped.
void VZ_ServerConnection::RelayWithSender(VZ_NetMessage& message)
{
    VZ_NetValue sender;
    sender.m_uValue = m_uPlayerID;
    BYTE bytes[VZ_NetValue::kWireSize];
    EncodeRecord(sender, bytes);
    if (message.Append(bytes, sizeof(bytes)) && ChargeRelay(message)) m_pServer->Broadcast(message, this);
}

// Reads the id at the start of the payload without a length test of its own, so an id routed here
// needs a fixed size of at least that many bytes.
void VZ_ServerConnection::RelayIfNamedPlayerIsSender(const VZ_NetMessage& message)
{
    VZ_NetValue named;
    VZ_WireCursor io(message.GetPayload(), VZ_NetValue::kWireSize);
    named.Serialise(io);
    if (io.Finish(VZ_NetValue::kWireSize) && named.m_uValue == m_uPlayerID && ChargeRelay(message))
        m_pServer->Broadcast(message, this);
}

// Records the latest report as it comes, without checking that stages follow in order; other ids
// leave the stage alone.
void VZ_ServerConnection::SetStageFor(WORD id)
{
    switch (id) {
    case MSGID_COURSE_READY:
        m_eStage = VZ_STAGE_COURSE_READY;
        break;
    case MSGID_HOLE_READY:
        m_eStage = VZ_STAGE_HOLE_READY;
        break;
    case MSGID_BALL_AT_REST:
        m_eStage = VZ_STAGE_BALL_AT_REST;
        break;
    case MSGID_ADDRESSING:
        m_eStage = VZ_STAGE_ADDRESSING;
        break;
    case MSGID_PLAYER_SELECTED:
        m_eStage = VZ_STAGE_PLAYER_SELECTED;
        break;
    default:
        break;
    }
}

// The whole picture is copied under the lock, so the caller can work on it at leisure without
// blocking the connection.
std::vector<BYTE> VZ_ServerConnection::CopyPicture() const
{
    VZ_CriticalSection::Scoped lock(m_Lock);
    return m_Picture;
}

}  // namespace VZR
