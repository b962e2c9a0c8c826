/*
 * Turns the owner's calls into messages for the online service and hands them to a worker thread.
 * The request methods encode their arguments, some also reset the value the reply will fill, and
 * pass through QueueRequest, which stores the message, a new serial number and the pending flag
 * under the request lock. Credentials and tournament records need a server key, so a
 * RequestServerPublicKey must have succeeded before them. A message that cannot be built ends as
 * kFailed without reaching the worker.
 */
#include "net/online/VZ_ClientSock.h"

#include <chrono>
#include <cstring>

#include "foundation/VZ_Log.h"

namespace VZR {

using namespace Platform;

VZ_ClientSock::VZ_ClientSock(const VZ_OnlineSettings& settings) : m_xSettings(settings)
{
    m_uAddress = settings.sHost.empty() ? INADDR_NONE_ADDRESS : ResolveHostAddress(settings.sHost.c_str());
    m_bRunning.store(true);
    m_xWorker = std::thread([this] { WorkerThread(); });
}

VZ_ClientSock::~VZ_ClientSock()
{
    m_bStop.store(true);
    // The worker uses the socket and the key, so it is joined before either is released. The key
    // is destroyed before m_xCrypt lets go of the provider it belongs to.
    if (m_xWorker.joinable()) m_xWorker.join();
    std::lock_guard<std::mutex> lock(m_xCryptLock);
    if (m_hServerKey != 0) CryptDestroyKey(m_hServerKey);
    m_hServerKey = 0;
    m_xCrypt.Release();
    m_xSocket.Close();
}

// The worker publishes a served result under this same lock and only if its serial is still the
// latest. It therefore lands either before the kPending below, which overwrites it, or after
// ++m_uSerial, where it is dropped.
bool VZ_ClientSock::QueueRequest(const VZ_NetMessage& message, std::string uploadPath)
{
    std::lock_guard<std::mutex> lock(m_xRequestLock);
    if (!m_bRunning.load()) {
        // The worker ended after ten failed connects: nobody would ever serve this.
        m_iResult.store(kFailed, std::memory_order_release);
        return false;
    }
    m_bCancel.store(false);
    m_iResult.store(kPending, std::memory_order_release);
    m_xRequest.message = message;
    m_xRequest.sUploadPath = std::move(uploadPath);
    m_bPending = true;
    ++m_uSerial;
    return true;
}

bool VZ_ClientSock::QueueSimple(WORD id, const void* payload, size_t size)
{
    VZ_NetMessage message(id);
    if (size > 0 && !message.Append(payload, size)) {
        FailUnsent();
        return false;
    }
    return QueueRequest(message);
}

// Until the new key is imported HasServerKey is false, so logins, presence and tournament records
// fail unsent meanwhile.
void VZ_ClientSock::RequestServerPublicKey()
{
    LogMessage(u"VZ_ClientSock::RequestServerPublicKey\n");
    {
        std::lock_guard<std::mutex> lock(m_xCryptLock);
        if (m_hServerKey != 0) {
            LogMessage(u"Destroying previous server key\n");
            CryptDestroyKey(m_hServerKey);
            m_hServerKey = 0;
        }
    }
    QueueSimple(MSGID_GET_PUBLIC_KEY);
}

void VZ_ClientSock::RegisterGame(const VZ_GameListing& listing)
{
    const auto bytes = listing.Encode();
    QueueSimple(MSGID_REGISTER_GAME, bytes.data(), bytes.size());
}

void VZ_ClientSock::UnregisterGame(const VZ_GameListing& listing)
{
    const auto bytes = listing.Encode();
    QueueSimple(MSGID_UNREGISTER_GAME, bytes.data(), bytes.size());
}

void VZ_ClientSock::RequestGameList(WORD version)
{
    // The worker appends games frame by frame, so entries left from an earlier list would stay
    // among the new ones.
    ClearGames();
    QueueSimple(MSGID_LIST_GAMES, &version, sizeof version);
}

void VZ_ClientSock::RequestCount32()
{
    m_uUserCount.store(0);
    QueueSimple(MSGID_GET_USER_COUNT);
}

void VZ_ClientSock::SendChat(const std::u16string& text)
{
    VZ_NetMessage message(MSGID_LOBBY_CHAT);
    // The terminating zero is sent too: "hi" takes (2 + 1) * 2 = 6 bytes.
    if (!message.Append(text.c_str(), (text.size() + 1) * sizeof(WCHAR))) {
        FailUnsent();
        return;
    }
    QueueRequest(message);
}

void VZ_ClientSock::RequestRevision()
{
    m_uChatRevision.store(0);
    QueueSimple(MSGID_GET_CHAT_REVISION);
}

void VZ_ClientSock::RequestSince(DWORD revision)
{
    QueueSimple(MSGID_GET_CHAT_LINES, &revision, sizeof revision);
}

bool VZ_ClientSock::UploadFile(const VZ_UploadHeader& header, const std::string& path)
{
    const std::vector<BYTE> bytes = header.Encode();
    VZ_NetMessage message(MSGID_UPLOAD_FILE);
    message.Append(bytes.data(), bytes.size());
    // Both counters are set before queueing, because the worker reads m_uUploadSize as the number
    // of file bytes to send.
    m_uUploadSent.store(0);
    m_uUploadSize.store(header.uFileSize);
    return QueueRequest(message, path);
}

void VZ_ClientSock::RequestVersion(WORD version)
{
    m_iLatestVersion.store(-1);
    QueueSimple(MSGID_GET_VERSION, &version, sizeof version);
}

bool VZ_ClientSock::SendRecord800(const BYTE* record, size_t size)
{
    if (size != Online::kTournamentResultSize || !HasServerKey()) {
        FailUnsent();
        return false;
    }
    return QueueSimple(MSGID_TOURNAMENT_RESULT, record, size);
}

bool VZ_ClientSock::SendRecord840(const BYTE* record, size_t size)
{
    if (size != Online::kTournamentSetupSize || !HasServerKey()) {
        FailUnsent();
        return false;
    }
    return QueueSimple(MSGID_CREATE_TOURNAMENT, record, size);
}

bool VZ_ClientSock::SendLogin(const std::u16string& name, const std::u16string& password)
{
    return QueueCredentials(MSGID_LOGIN, name, password, nullptr);
}

bool VZ_ClientSock::SendPresence(const std::u16string& name, const std::u16string& password, DWORD state)
{
    return QueueCredentials(MSGID_PRESENCE, name, password, &state);
}

// The session key's blob, then name, password (and state) encrypted in place with it. The plain
// bytes exist only in the message being built and are wiped before this returns.
bool VZ_ClientSock::QueueCredentials(WORD id, const std::u16string& name, const std::u16string& password,
                                     const DWORD* state)
{
    VZ_NetMessage message(id);
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(m_xCryptLock);
        std::vector<BYTE> blob;
        if (m_hServerKey != 0 && m_xCrypt.IsUsable() && m_xCrypt.CreateSessionKey(m_hServerKey, blob)) {
            const DWORD blobSize = DWORD(blob.size());
            const WCHAR zero = 0;
            // Name "ab", password "xyz" and a state make (2 + 1) * 2 + (3 + 1) * 2 + 4 = 18 bytes
            // after the blob.
            ok = message.Append(&blobSize, 4) && message.Append(blob.data(), blob.size()) &&
                 message.Append(name.data(), name.size() * 2) && message.Append(&zero, 2) &&
                 message.Append(password.data(), password.size() * 2) && message.Append(&zero, 2) &&
                 (state == nullptr || message.Append(state, 4));
            // The length and the blob stay unencrypted, since the receiver needs them to get the
            // session key; encryption starts at the name.
            const DWORD offset = 4 + blobSize;
            ok = ok && m_xCrypt.Encrypt(message.GetPayload() + offset, message.GetLength() - offset, true) ==
                           VZ_CryptWrapper::kCryptOk;
        }
    }
    if (!ok) {
        // volatile keeps the compiler from dropping these writes to a message that is about to
        // die.
        volatile BYTE* wipe = message.GetPayload();
        for (size_t i = 0; i < VZ_NetMessage::kMaxPayload; ++i) wipe[i] = 0;
        // Never in clear: without a pinned, imported key nothing is sent.
        FailUnsent();
        return false;
    }
    return QueueRequest(message);
}

void VZ_ClientSock::RequestList50()
{
    QueueSimple(MSGID_GET_USERS);
}

void VZ_ClientSock::Cancel()
{
    std::lock_guard<std::mutex> lock(m_xRequestLock);
    if (m_bPending) {
        m_bPending = false;
        // Publish and not PublishServed, which would lock the mutex held here a second time.
        Publish(kFailed);
    }
    // Stays set until a wait for a reply consumes it or the next QueueRequest clears it.
    m_bCancel.store(true);
}

// A result still pending after maxMs is returned as kPending, and the request itself goes on.
int VZ_ClientSock::AwaitResult(DWORD maxMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    int result = GetResult();
    while (result == kPending && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = GetResult();
    }
    return result;
}

bool VZ_ClientSock::HasServerKey() const
{
    std::lock_guard<std::mutex> lock(m_xCryptLock);
    return m_hServerKey != 0;
}

size_t VZ_ClientSock::GetGameCount() const
{
    std::lock_guard<std::mutex> lock(m_xGamesLock);
    return m_Games.size();
}

bool VZ_ClientSock::GetGame(size_t index, VZ_GameListing& out) const
{
    // The index is checked under the lock, because the list may have shrunk since GetGameCount;
    // out is a default listing when this fails.
    std::lock_guard<std::mutex> lock(m_xGamesLock);
    out = VZ_GameListing{};
    if (index >= m_Games.size()) return false;
    out = m_Games[index];
    return true;
}

void VZ_ClientSock::AddGame(const VZ_GameListing& listing)
{
    std::lock_guard<std::mutex> lock(m_xGamesLock);
    m_Games.push_back(listing);
}

void VZ_ClientSock::ClearGames()
{
    std::lock_guard<std::mutex> lock(m_xGamesLock);
    m_Games.clear();
}

int VZ_ClientSock::GetUploadPercent() const
{
    const DWORD size = m_uUploadSize.load();
    if (size == 0) return 100;
    // 64 bits are needed: 50,000,000 bytes sent times 100 is 5,000,000,000, more than a DWORD
    // holds.
    return int(uint64_t(m_uUploadSent.load()) * 100 / size);
}

}  // namespace VZR
