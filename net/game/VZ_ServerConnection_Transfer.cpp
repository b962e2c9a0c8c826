// The data channel of one connection: picture uploads from its player and downloads of any
// player's picture, on the connection's own data thread.
#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "net/game/VZ_GameServer.h"
#include "net/game/VZ_ServerConnection.h"

namespace VZR {

namespace {

void TransferSleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

constexpr float kAcknowledgeWait = 10.0f;  // seconds a sender waits for the acknowledgement

bool ReadValue(const VZ_NetMessage& message, DWORD* value)
{
    VZ_NetValue record;
    if (!ParseRecordMessage(message, record)) return false;
    *value = record.m_uValue;
    return true;
}

VZ_NetMessage ValueMessage(WORD id, DWORD value)
{
    VZ_NetValue record;
    record.m_uValue = value;
    VZ_NetMessage message;
    BuildRecordMessage(message, id, record);
    return message;
}

}  // namespace

void VZ_ServerConnection::StartUpDnThread(std::unique_ptr<VZ_SocketWrapper> socket)
{
    m_DataSocket = std::move(socket);
    m_DataSocket->QueueMessage(VZ_NetMessage(MSGID_UPDN_UID));
    m_bDataRunning = true;
    try {
        m_DataThread = std::thread(&VZ_ServerConnection::UpDnLoop, this);
    } catch (const std::system_error&) {
        LogMessage(u"[SRVR] Could not start a data thread\n");
        m_bDataRunning = false;
        m_DataSocket->Close();
    }
}

void VZ_ServerConnection::StopUpDnThread()
{
    m_bDataStop = true;
    for (int i = 0; i < 10 && m_bDataRunning.load(); ++i) TransferSleepMs(10);
    // Every wait of the data thread watches the stop flag: the join ends promptly.
    if (m_DataThread.joinable()) m_DataThread.join();
}

bool VZ_ServerConnection::ShouldStopTransfer() const
{
    return m_bDataStop.load() || m_pServer->IsStopping() || m_DataSocket->GetState() != VZ_SOCKET_CONNECTED;
}

void VZ_ServerConnection::UpDnLoop()
{
    while (!ShouldStopTransfer()) {
        VZ_NetMessage message;
        if (!m_DataSocket->ReceiveMessage(message)) {
            TransferSleepMs(10);
            continue;
        }
        if (message.GetID() == MSGID_UPDN_UPLOAD) ReceiveUpload(message);
        else if (message.GetID() == MSGID_UPDN_DOWNLOAD) SendDownload(message);
    }
    m_bDataRunning = false;
}

bool VZ_ServerConnection::QueueDataWithRetry(const VZ_NetMessage& message)
{
    while (!ShouldStopTransfer()) {
        if (m_DataSocket->QueueMessage(message)) return true;
        TransferSleepMs(1);
    }
    return false;
}

bool VZ_ServerConnection::WaitForAnyDataFrame(float seconds)
{
    const INT64 start = VZ_GameClock::GetCounter();
    VZ_NetMessage message;
    while (!ShouldStopTransfer() && VZ_GameClock::SecondsSince(start) < seconds) {
        if (m_DataSocket->ReceiveMessage(message)) return true;
        TransferSleepMs(1);
    }
    return false;
}

void VZ_ServerConnection::ReceiveUpload(const VZ_NetMessage& first)
{
    DWORD size = 0;
    if (!ReadValue(first, &size) || size == 0 || size > kUploadLimit) return;
    std::vector<BYTE> data;
    data.reserve(size);
    while (data.size() < size) {
        if (ShouldStopTransfer()) return;
        VZ_NetMessage frame;
        if (!m_DataSocket->ReceiveMessage(frame)) {
            TransferSleepMs(1);
            continue;
        }
        // Another id ends the upload; so does data beyond the announced size.
        if (frame.GetID() != MSGID_UPDN_UPLOAD || data.size() + frame.GetLength() > size) return;
        data.insert(data.end(), frame.GetPayload(), frame.GetPayload() + frame.GetLength());
    }
    // Stored before it is acknowledged: the uploader's player may be asked for his picture the
    // moment the acknowledgement arrives, and must not be told there is none (or the old one).
    const DWORD received = DWORD(data.size());
    {
        VZ_CriticalSection::Scoped lock(m_Lock);
        m_Picture = std::move(data);
    }
    QueueDataWithRetry(ValueMessage(MSGID_UPDN_UPLOAD, received));
}

void VZ_ServerConnection::SendDownload(const VZ_NetMessage& request)
{
    DWORD playerID = 0;
    if (!ReadValue(request, &playerID)) return;
    std::vector<BYTE> picture;
    if (VZ_ServerConnection* owner = m_pServer->FindConnection(playerID)) {
        picture = owner->CopyPicture();
        m_pServer->ReleaseConnection(owner);
    }
    if (!QueueDataWithRetry(ValueMessage(MSGID_UPDN_DOWNLOAD, DWORD(picture.size()))) || picture.empty()) return;
    for (size_t sent = 0; sent < picture.size();) {
        const size_t n = std::min<size_t>(VZ_NetMessage::kMaxPayload, picture.size() - sent);
        VZ_NetMessage frame(MSGID_UPDN_DOWNLOAD);
        frame.Append(picture.data() + sent, n);
        if (!QueueDataWithRetry(frame)) return;
        sent += n;
    }
    WaitForAnyDataFrame(kAcknowledgeWait);
}

}  // namespace VZR
