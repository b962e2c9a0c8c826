// The worker's side of VZ_ClientSock: connections, the waits and the reply handlers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "foundation/VZ_Log.h"
#include "foundation/VZ_MainThreadPosts.h"
#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformMessageBox.h"

namespace VZR {

using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

void WorkerSleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

void VZ_ClientSock::WorkerThread()
{
    int failedConnects = 0;
    while (!m_bStop.load() && failedConnects < kMaxFailedConnects) {
        bool pending = false;
        {
            // Held only to read the flag, not while serving, so the owner can queue or cancel
            // during a long request.
            std::lock_guard<std::mutex> lock(m_xRequestLock);
            pending = m_bPending;
        }
        if (!pending) {
            WorkerSleepMs(1);
            continue;
        }
        ServeRequest(failedConnects);
    }
    // QueueRequest tests m_bRunning under this lock, so no request can be queued between the
    // dropping of the pending flag and the end of the worker.
    std::lock_guard<std::mutex> lock(m_xRequestLock);
    if (m_bPending && failedConnects >= kMaxFailedConnects) m_bPending = false;
    m_bRunning.store(false);
}

// One request from connect to close, resending it on new connections while its handler asks.
void VZ_ClientSock::ServeRequest(int& failedConnects)
{
    Request request;
    uint64_t serial = 0;  // 0 until the request is taken
    for (int resends = 0;; ++resends) {
        m_xSocket.ResetReceive();
        if (!Connect()) {
            if (!m_bCancel.load()) ++failedConnects;  // a connect given up for a cancel says nothing of the service
            if (serial == 0) Publish(kFailed);        // a request not yet taken stays pending and is tried again
            else PublishServed(serial, kFailed);
            return;
        }
        // One good connect clears the count, so only ten failures in a row end the worker.
        failedConnects = 0;
        // The request is taken only once connected, so until then Cancel can still drop it or a
        // newer one replace it. On a resend serial is already set and the copy held here goes out
        // again, even if a newer request is waiting.
        if (serial == 0 && !TakeRequest(request, serial)) {
            Disconnect();
            return;
        }
        m_xSocket.QueueMessage(request.message);
        const int outcome = RunHandler(request);
        // Closed before the result is published, so an owner who sees the result of a served
        // request finds the connection already gone.
        Disconnect();
        if (outcome == kDone) {
            PublishServed(serial, kSucceeded);
            return;
        }
        // resends is 0 on the first pass, so passes 0, 1 and 2 may ask for another and pass 3 may
        // not: a request goes out at most four times.
        if (outcome != kResend || resends >= kMaxResends || m_bStop.load()) {
            PublishServed(serial, kFailed);
            return;
        }
    }
}

// Copies the request out under the lock, so the owner may queue the next one while this one is
// served. With m_bPending cleared, Cancel can no longer drop it and reaches it only through
// m_bCancel.
bool VZ_ClientSock::TakeRequest(Request& out, uint64_t& serial)
{
    std::lock_guard<std::mutex> lock(m_xRequestLock);
    if (!m_bPending) return false;  // cancelled while connecting
    out = m_xRequest;
    serial = m_uSerial;
    m_bPending = false;
    return true;
}

void VZ_ClientSock::PublishServed(uint64_t serial, int result)
{
    std::lock_guard<std::mutex> lock(m_xRequestLock);
    // If request 5 is being served when 6 is queued, m_uSerial is 6: the result of 5 is dropped
    // and the kPending of 6 stands.
    if (serial == m_uSerial) Publish(result);
}

// Starts a connect and polls it every millisecond until it is up, the socket falls back to idle, a
// cancel or stop comes, or the reply time-out passes. It reads m_bCancel but leaves it set,
// because ServeRequest looks at it afterwards to decide whether the failure counts.
bool VZ_ClientSock::Connect()
{
    m_iConnectionState.store(1);
    if (m_uAddress == INADDR_NONE_ADDRESS || !m_xSocket.ConnectTo(m_uAddress, m_xSettings.uPort)) {
        m_iConnectionState.store(0);
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_xSettings.uReplyTimeoutMs);
    while (!m_xSocket.PollConnected()) {
        if (m_xSocket.GetState() == VZ_SOCKET_IDLE || ShouldStopWaiting() || Clock::now() >= deadline) {
            m_xSocket.Close();
            m_iConnectionState.store(0);
            return false;
        }
        WorkerSleepMs(1);
    }
    m_iConnectionState.store(2);
    return true;
}

void VZ_ClientSock::Disconnect()
{
    m_xSocket.Close();
    m_iConnectionState.store(0);
}

int VZ_ClientSock::WaitReply(VZ_NetMessage& reply, WORD id)
{
    return WaitReply(reply, id, Clock::now() + std::chrono::milliseconds(m_xSettings.uReplyTimeoutMs));
}

// Cancel, stop and the time-out are looked at before every frame, not only while nothing
// arrives: a stream of frames of other ids neither holds off a cancel nor stretches the wait.
int VZ_ClientSock::WaitReply(VZ_NetMessage& reply, WORD id, Clock::time_point deadline)
{
    for (;;) {
        if (m_bCancel.load()) {
            // Ends as a failure; no passing "cancelled" result for a poller to mistake.
            m_bCancel.store(false);
            return kWaitCancelled;
        }
        // Unlike the cancel flag this one is not cleared, since the resend loop and the worker's
        // main loop must see it too.
        if (m_bStop.load()) return kWaitCancelled;
        if (Clock::now() >= deadline) {
            LogMessage(u"VZ_ClientSock: no reply %d within %u ms\n", int(id), unsigned(m_xSettings.uReplyTimeoutMs));
            return kTimedOut;
        }
        // Received frames are read before the socket state is tested, so a reply followed at once
        // by a close still counts as a reply.
        if (m_xSocket.ReceiveMessage(reply)) {
            if (reply.GetID() == id) return kGotReply;
            continue;  // another id: dropped
        }
        if (m_xSocket.GetState() == VZ_SOCKET_IDLE) return kClosed;
        WorkerSleepMs(1);
    }
}

void VZ_ClientSock::LogOnce(bool& flag, const WCHAR* text)
{
    if (!flag) LogMessage(u"%s\n", text);
    flag = true;
}

int VZ_ClientSock::RunHandler(const Request& request)
{
    switch (request.message.GetID()) {
    case MSGID_GET_PUBLIC_KEY:
        return HandleKey();
    case MSGID_REGISTER_GAME:
    case MSGID_UNREGISTER_GAME:
        return HandleResultByte(request.message.GetID());
    case MSGID_LIST_GAMES:
        return HandleGameList();
    case MSGID_GET_USER_COUNT: {
        // The reply goes into a local first, so a failed request leaves the member at the value
        // its request method reset it to.
        DWORD value = 0;
        const int outcome = HandleValue(MSGID_GET_USER_COUNT, value);
        if (outcome == kDone) m_uUserCount.store(value);
        return outcome;
    }
    case MSGID_GET_CHAT_REVISION: {
        DWORD value = 0;
        const int outcome = HandleValue(MSGID_GET_CHAT_REVISION, value);
        if (outcome == kDone) m_uChatRevision.store(value);
        return outcome;
    }
    case MSGID_GET_VERSION: {
        DWORD value = 0;
        const int outcome = HandleValue(MSGID_GET_VERSION, value);
        // The four bytes are taken as signed: 0xFFFFFFFF becomes -1.
        if (outcome == kDone) m_iLatestVersion.store(LONG(value));
        return outcome;
    }
    case MSGID_LOGIN:
    case MSGID_LOBBY_CHAT:
    case MSGID_PRESENCE:
        return HandleArrival(request.message.GetID(), true);
    case MSGID_TOURNAMENT_RESULT:
    case MSGID_CREATE_TOURNAMENT:
        // A close before the reply does not tell whether the service took the record, so it is not
        // sent a second time.
        return HandleArrival(request.message.GetID(), false);
    case MSGID_GET_CHAT_LINES:
        return HandleChatLines();
    case MSGID_GET_USERS:
        return HandleUsers();
    case MSGID_UPLOAD_FILE:
        return HandleUpload(request);
    default:
        return kFail;
    }
}

// Waits for the key, checks its form, then its fingerprint, and only then imports it; a failure at
// any step leaves m_hServerKey untouched. Only a closed connection is worth a resend, while a
// time-out or a cancel fails at once.
int VZ_ClientSock::HandleKey()
{
    VZ_NetMessage reply;
    const int wait = WaitReply(reply, MSGID_GET_PUBLIC_KEY);
    if (wait != kGotReply) {
        LogMessage(u"Failed waiting for MSGID_GET_PUBLIC_KEY from server\n");
        return wait == kClosed ? kResend : kFail;
    }
    const BYTE* blob = reply.GetPayload();
    const size_t length = reply.GetLength();
    if (!CheckPublicKeyBlob(blob, length)) {
        // Shares its flag with the fingerprint message below, so a client logs only the first of
        // the two.
        LogOnce(m_bKeyMismatchLogged, u"Server key blob is malformed - not imported");
        return kFail;
    }
    // An empty fingerprint setting refuses every key instead of accepting any.
    if (m_xSettings.sFingerprint.empty() || KeyFingerprint(blob, length) != m_xSettings.sFingerprint) {
        LogOnce(m_bKeyMismatchLogged, u"Server key does not match the pinned fingerprint - not imported");
        return kFail;
    }
    LogMessage(u"Retrieved server key data, attempting to import...\n");
    // Locked only now, so the wait for the reply does not hold up HasServerKey or a login on the
    // owner's thread.
    std::lock_guard<std::mutex> lock(m_xCryptLock);
    HCRYPTKEY key = 0;
    if (!m_xCrypt.IsUsable() || !CryptImportKey(m_xCrypt.GetProvider(), blob, DWORD(length), 0, 0, &key)) {
        // A wrapper that never became usable tried no import: its own first error says why.
        const DWORD error = m_xCrypt.IsUsable() ? CryptGetLastError() : m_xCrypt.GetFirstError();
        // Once per client, box included: the presence thread asks again every few seconds on
        // the same client and would otherwise stack a box each time.
        if (!m_bImportFailLogged) {
            LogMessage(u"CryptImportKey failed\n");
            if (m_xCrypt.GetInitState() != VZ_CryptWrapper::kStateReady)
                LogMessage(u"Encryption failed to initialise : init state = %d (%d,%d,%d)\n", m_xCrypt.GetInitState(),
                           int(m_xCrypt.GetFirstError()), int(m_xCrypt.GetRepairError1()),
                           int(m_xCrypt.GetRepairError2()));
            // The window system opens a box only on the main thread; this is the worker.
            PostToMainThread([text = CryptErrorText(error)] {
                ShowMessageBox(u"Error", text.c_str(), MessageBoxIcon::Information);
            });
        }
        m_bImportFailLogged = true;
        return kFail;
    }
    m_hServerKey = key;
    LogMessage(u"Imported server public key successfully\n");
    return kDone;
}

// Success is a first byte of 0; an empty reply fails. A closed connection is not resent here.
int VZ_ClientSock::HandleResultByte(WORD id)
{
    VZ_NetMessage reply;
    if (WaitReply(reply, id) != kGotReply) return kFail;
    return reply.GetLength() >= 1 && reply.GetPayload()[0] == 0 ? kDone : kFail;
}

// A list reply of several frames, within one reply time-out for all of them.
int VZ_ClientSock::HandleList(WORD id, VZ_ListReply& list)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_xSettings.uReplyTimeoutMs);
    for (;;) {
        VZ_NetMessage reply;
        const int wait = WaitReply(reply, id, deadline);
        // A game list is not resent after a close: its earlier frames are already in m_Games and
        // would be added twice. Chat lines and users are stored only when the list is complete, so
        // they can start over.
        if (wait != kGotReply) return wait == kClosed && id != MSGID_LIST_GAMES ? kResend : kFail;
        const VZ_ListReply::Step step = list.Take(reply.GetPayload(), reply.GetLength());
        if (step == VZ_ListReply::kBad) {
            LogMessage(u"VZ_ClientSock: reply %d malformed or without end\n", int(id));
            return kFail;
        }
        if (id == MSGID_LIST_GAMES && !list.games.empty()) {
            std::lock_guard<std::mutex> lock(m_xGamesLock);
            m_Games.insert(m_Games.end(), list.games.begin(), list.games.end());
        }
        if (step == VZ_ListReply::kEnd) return kDone;
    }
}

int VZ_ClientSock::HandleGameList()
{
    VZ_ListReply list(MSGID_LIST_GAMES);
    return HandleList(MSGID_LIST_GAMES, list);
}

// Accepts a reply of exactly four bytes; value is written only on kDone.
int VZ_ClientSock::HandleValue(WORD id, DWORD& value)
{
    VZ_NetMessage reply;
    const int wait = WaitReply(reply, id);
    if (wait != kGotReply) return wait == kClosed ? kResend : kFail;
    if (reply.GetLength() != 4) return kFail;
    std::memcpy(&value, reply.GetPayload(), 4);
    return kDone;
}

// Only the arrival of the reply counts, its content is not looked at. For a login, kSucceeded
// therefore means that the service answered, not that it accepted the account.
int VZ_ClientSock::HandleArrival(WORD id, bool resend)
{
    VZ_NetMessage reply;
    const int wait = WaitReply(reply, id);
    if (wait == kGotReply) return kDone;
    return wait == kClosed && resend ? kResend : kFail;
}

int VZ_ClientSock::HandleChatLines()
{
    // Cleared by the worker without a lock, so the owner must not read the lines while a request
    // for them is pending. After a failure they stay empty.
    m_ChatLines.clear();
    VZ_ListReply list(MSGID_GET_CHAT_LINES);
    const int outcome = HandleList(MSGID_GET_CHAT_LINES, list);
    // Lines and revision are taken together and only from a complete list, so the revision never
    // runs ahead of the lines held.
    if (outcome == kDone) {
        m_ChatLines = std::move(list.lines);
        m_uChatRevision.store(list.uRevision);
    }
    return outcome;
}

int VZ_ClientSock::HandleUsers()
{
    // The same rule as for the chat lines: no reading while pending, and empty unless the whole
    // list came.
    m_Users.clear();
    VZ_ListReply list(MSGID_GET_USERS);
    const int outcome = HandleList(MSGID_GET_USERS, list);
    if (outcome == kDone) m_Users = std::move(list.users);
    return outcome;
}

// Takes three steps on one connection: the reply to the header, the file's data, then a reply to
// the data. The file is opened only after the first reply, and no failure on the way is resent.
int VZ_ClientSock::HandleUpload(const Request& request)
{
    VZ_NetMessage reply;
    if (WaitReply(reply, MSGID_UPLOAD_FILE) != kGotReply) return kFail;
    FILE* file = std::fopen(request.sUploadPath.c_str(), "rb");
    if (file == nullptr) return kFail;
    const bool sent = SendUploadData(file);
    std::fclose(file);
    if (!sent) return kFail;
    return WaitReply(reply, MSGID_UPLOAD_DATA) == kGotReply ? kDone : kFail;
}

// The file in 40 frames; false when it ends before the header's size, the connection closes,
// a cancel or stop comes, or the service stops taking data for a whole time-out.
bool VZ_ClientSock::SendUploadData(FILE* file)
{
    const DWORD size = m_uUploadSize.load();
    while (m_uUploadSent.load() < size) {
        // A file of two chunks and 100 bytes goes out as chunk, chunk, 100. The loop condition
        // keeps the subtraction above zero, and an empty file sends nothing and succeeds.
        const size_t want = std::min<size_t>(kUploadChunk, size - m_uUploadSent.load());
        VZ_NetMessage chunk(MSGID_UPLOAD_DATA);
        BYTE buffer[kUploadChunk];
        if (std::fread(buffer, 1, want, file) != want) {
            LogMessage(u"VZ_ClientSock: upload file shorter than its header says\n");
            return false;
        }
        chunk.Append(buffer, want);
        // Set anew for each chunk, so a slow upload may take far longer than one time-out as long
        // as it keeps moving.
        const auto deadline = Clock::now() + std::chrono::milliseconds(m_xSettings.uReplyTimeoutMs);
        // A refused chunk is kept and offered again after a flush, so none is lost or sent out of
        // order.
        while (!m_xSocket.QueueMessage(chunk)) {
            m_xSocket.FlushSend();
            if (m_xSocket.GetState() != VZ_SOCKET_CONNECTED || ShouldStopWaiting() || Clock::now() >= deadline)
                return false;
            WorkerSleepMs(10);
        }
        m_xSocket.FlushSend();
        // Counts bytes handed to the socket, not bytes the service has confirmed, so
        // GetUploadPercent can show 100 before the last reply.
        m_uUploadSent.fetch_add(DWORD(want));
    }
    return true;
}

}  // namespace VZR
