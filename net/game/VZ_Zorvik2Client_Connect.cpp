// The game client's connection thread: the connect and the join (or inspect) handshake.
#include <chrono>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "net/game/VZ_Zorvik2Client.h"

namespace VZR {

namespace {

void ConnectSleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// Ends an attempt, including a successful inspection, which passes VZ_CLIENT_OK. The error is
// stored before the status, so a thread that sees the status return to idle finds the final error
// and not VZ_CLIENT_IN_PROGRESS.
void VZ_Zorvik2Client::Fail(VZ_ClientError error, bool close)
{
    if (close) m_GameSocket.Close();
    m_eError = error;
    m_eStatus = VZ_CLIENT_IDLE;
}

// The time runs from the start of the attempt and is not renewed per step: with the default 20 s,
// a connect that took 12 s leaves 8 s for everything after it.
bool VZ_Zorvik2Client::HandshakeOverdue() const
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    return VZ_GameClock::SecondsSince(m_AttemptStamp) > m_fHandshakeTimeout;
}

// Polls until a whole message arrives. On false the socket is already idle or closed here, which
// is why the callers then pass close = false to Fail.
bool VZ_Zorvik2Client::WaitForGameMessage(VZ_NetMessage& message)
{
    while (m_GameSocket.GetState() != VZ_SOCKET_IDLE) {
        // The stop flag is tested on every round, so Disconnect, which waits for this thread, is
        // held up by little more than one sleep.
        if (m_ConnectThread.IsStopping()) {
            m_GameSocket.Close();  // stopped: as if the connection closed
            return false;
        }
        if (HandshakeOverdue()) {
            // A silent server, or one that trickles a frame byte by byte, gets no longer.
            LogMessage(u"[CLNT] Handshake timed out\n");
            m_GameSocket.Close();
            return false;
        }
        if (m_GameSocket.ReceiveMessage(message)) return true;
        ConnectSleepMs(1);
    }
    return false;
}

void VZ_Zorvik2Client::ConnectionThread()
{
    // A fallback: the failing paths of Handshake already set idle through Fail. A finished
    // inspection returns true with the status idle as well.
    if (!Handshake() && m_eStatus.load() != VZ_CLIENT_IDLE) m_eStatus = VZ_CLIENT_IDLE;
}

bool VZ_Zorvik2Client::Handshake()
{
    LogMessage(u"   Attempting connection (pThis = %p)\n", static_cast<void*>(this));
    {
        // Stamp and status change under one lock, so GetConnectedTime cannot pair the connecting
        // status with an old stamp.
        std::lock_guard<std::mutex> lock(m_StatusLock);
        m_AttemptStamp = VZ_GameClock::GetCounter();
        m_eStatus = VZ_CLIENT_CONNECTING;
    }
    LogMessage(u"[CLNT] Connection Thread - Attempting ConnectTo\n");
    LogMessage(u"   ConnectTo %u, %d\n", unsigned(m_uAddress), int(m_uPort));
    if (!m_GameSocket.ConnectTo(m_uAddress, m_uPort) || m_GameSocket.GetState() == VZ_SOCKET_IDLE) {
        LogMessage(u"   Connection failed\n");
        Fail(VZ_CLIENT_CONNECT_FAILED, false);
        return false;
    }

    LogMessage(u"[CLNT] Waiting for connection to complete\n");
    while (!m_GameSocket.PollConnected()) {
        // A refused connection, a stop request and the time-out all end here and report the same
        // error.
        if (m_GameSocket.GetState() == VZ_SOCKET_IDLE || m_ConnectThread.IsStopping() || HandshakeOverdue()) {
            LogMessage(u"   Connection failed\n");
            Fail(VZ_CLIENT_CONNECT_FAILED, true);
            return false;
        }
        ConnectSleepMs(1);
    }

    LogMessage(u"[CLNT] Waiting for server's first response\n");
    VZ_NetMessage message;
    if (!WaitForGameMessage(message)) {
        LogMessage(u"[CLNT] No welcome message\n");
        Fail(VZ_CLIENT_NO_WELCOME, false);
        return false;
    }
    LogMessage(u"[CLNT] Received first message from server\n");
    // Only the server-full id matters in the first message; any other id counts as the greeting
    // and its payload is not looked at.
    if (message.GetID() == MSGID_SERVER_FULL) {
        LogMessage(u"[CLNT] Server full\n");
        Fail(VZ_CLIENT_SERVER_FULL, true);
        return false;
    }

    if (m_bInspect) {
        LogMessage(u"[CLNT] Requesting server info\n");
        // The request carries the same id as the answer: empty from the client, with the set-up
        // record from the server.
        m_GameSocket.QueueMessage(VZ_NetMessage(MSGID_SERVER_INFO));
    } else {
        LogMessage(u"[CLNT] Sending client's info\n");
        VZ_NetPlayerInfo own;
        FillPlayerInfoFromProfile(&own);
        BuildRecordMessage(message, MSGID_CLIENT_INFO, own);
        m_GameSocket.QueueMessage(message);
    }

    LogMessage(u"[CLNT] Waiting for welcome message\n");
    if (!WaitForGameMessage(message)) {
        LogMessage(u"[CLNT] No welcome message\n");
        Fail(VZ_CLIENT_NO_WELCOME, false);
        return false;
    }
    // The last place can go to another player between the server's accept and this join.
    if (message.GetID() == MSGID_SERVER_FULL) {
        LogMessage(u"[CLNT] Server full\n");
        Fail(VZ_CLIENT_SERVER_FULL, true);
        return false;
    }
    // Parsed into a local, so a bad welcome leaves m_ServerInfo as it was.
    VZ_NetServerInfo info = VZ_NetServerInfo::Blank();
    if (message.GetID() != MSGID_SERVER_INFO || !ParseRecordMessage(message, info)) {
        LogMessage(u"[CLNT] Bad welcome message\n");
        Fail(VZ_CLIENT_NO_WELCOME, true);
        return false;
    }
    LogMessage(u"[CLNT] Got welcome message\n");
    {
        // Stored before the version and course checks, so after either fails the caller can still
        // read which course and version the server has.
        std::lock_guard<std::mutex> lock(m_StatusLock);
        m_ServerInfo = info;
    }
    // An inspection ends before those checks, so it also succeeds for a server whose course is not
    // installed here.
    if (m_bInspect) {
        LogMessage(u"[CLNT] Server info retrieved. Finished\n");
        Fail(VZ_CLIENT_OK, true);
        return true;
    }

    LogMessage(u"[CLNT] Checking server version\n");
    if (info.m_uVersion != kProtocolVersion) {
        LogMessage(u"[CLNT] Server version mismatch (Mine = %d; Theirs = %d)\n", int(kProtocolVersion),
                   int(info.m_uVersion));
        Fail(VZ_CLIENT_BAD_VERSION, true);
        return false;
    }
    LogMessage(u"[CLNT] Checking course UID\n");
    const int course = CheckCourse(info);
    if (course == VZ_CLIENT_COURSE_MISSING || course == VZ_CLIENT_COURSE_DIFFERS) {
        LogMessage(u"[CLNT] Course files differ\n");
        // CheckCourse returns the error's own number, so 2 becomes VZ_CLIENT_COURSE_MISSING and 3
        // VZ_CLIENT_COURSE_DIFFERS.
        Fail(VZ_ClientError(course), true);
        return false;
    }

    LogMessage(u"[CLNT] Get Upload/Download UID\n");
    if (!WaitForGameMessage(message)) {
        LogMessage(u"[CLNT] Fail - no UpDn UID message received\n");
        Fail(VZ_CLIENT_NO_DATA_CHANNEL, false);
        return false;
    }
    // The exact length is required because the copy below reads kStoredSize bytes from the
    // payload.
    if (message.GetID() != MSGID_UPDN_UID || message.GetLength() != VZ_UniqueID::kStoredSize) {
        LogMessage(u"[CLNT] Not a MSGID_UPDN_UID message received\n");
        Fail(VZ_CLIENT_NO_DATA_CHANNEL, true);
        return false;
    }

    LogMessage(u"[CLNT] Start Upload/Download Thread\n");
    // The identifier must be in place before the data thread starts.
    std::copy_n(message.GetPayload(), VZ_UniqueID::kStoredSize, m_DataChannelID);
    StartUpDnThread();
    // The error is set before the status, so whoever sees connected also sees VZ_CLIENT_OK. The
    // status comes last because from then on this thread must leave the socket alone.
    m_eError = VZ_CLIENT_OK;
    m_eStatus = VZ_CLIENT_CONNECTED;  // the game socket passes to the main thread here
    LogMessage(u"[CLNT] Connected\n");
    return true;
}

}  // namespace VZR
