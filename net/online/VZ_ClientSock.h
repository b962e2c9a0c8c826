// The client of the online service: one request at a time, each on a fresh TCP connection made
// by the client's worker thread, which sends the request, reads the reply (or several) with
// the request's reply handler and closes the connection again.
//
// Owner: whoever needs a request (host lobby, online lobby, update check, presence thread,
// tournament upload). The owner's thread queues a request and polls GetResult (0 pending,
// 1 succeeded, 2 failed) and then reads the reply values and lists; the worker writes those
// before it publishes the result (release), the owner reads them after seeing it (acquire).
// The games list has its own lock. One request is outstanding at a time; a new one replaces
// one that has not started, and one still being served no longer publishes its result.
//
// Every wait ends: a connect or a reply that takes longer than the reply time-out fails the
// request (a list reply of several frames has one time-out for all of them, frames of other
// ids count against it, and a cancel or stop is seen before every frame); a connection closed before the reply resends
// it at most three times (for the requests that resend); the worker sees its stop flag within a few milliseconds and is
// joined by the destructor. After ten failed connects in a row the worker ends for good and
// every later request fails at once.
//
// Lists are bounded: a list reply keeps at most Online::kMaxListRecords records and takes at
// most Online::kMaxListFrames frames (VZ_ListReply), so a service that never ends its list
// costs neither memory nor more than one time-out.
//
// Trust: the service's public key is pinned by the fingerprint setting. Request 1 imports the
// key only when its blob is well formed and its SHA-256 matches; credentials (login, presence)
// and tournament records are sent only once such a key is imported, else they fail unsent.
// Credentials travel encrypted with a fresh session key; the plain bytes are wiped at once.
// Nothing here logs an account, a password or key material.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VZTypes.h"
#include "net/online/VZ_OnlineRecords.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/transport/VZ_CryptWrapper.h"
#include "net/transport/VZ_NetMessage.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR {

class VZ_ClientSock {
public:
    // A cancelled request ends as kFailed.
    enum Result : int { kPending = 0, kSucceeded = 1, kFailed = 2 };
    static constexpr int kMaxFailedConnects = 10;
    static constexpr int kMaxResends = 3;
    static constexpr size_t kUploadChunk = VZ_NetMessage::kMaxPayload;

    // Resolves the host and starts the worker; a host that does not resolve fails every
    // request.
    explicit VZ_ClientSock(const VZ_OnlineSettings& settings);
    ~VZ_ClientSock();
    VZ_ClientSock(const VZ_ClientSock&) = delete;
    VZ_ClientSock& operator=(const VZ_ClientSock&) = delete;

    // Requests. Those returning bool fail at once (result 2, nothing sent) when they cannot
    // be made.
    void RequestServerPublicKey();
    void RegisterGame(const VZ_GameListing& listing);
    void UnregisterGame(const VZ_GameListing& listing);
    void RequestGameList(WORD version);
    void RequestCount32();
    bool SendLogin(const std::u16string& name, const std::u16string& password);
    void SendChat(const std::u16string& text);
    void RequestRevision();
    void RequestSince(DWORD revision);
    bool UploadFile(const VZ_UploadHeader& header, const std::string& path);
    void RequestVersion(WORD version);
    bool SendRecord800(const BYTE* record, size_t size);
    bool SendPresence(const std::u16string& name, const std::u16string& password, DWORD state);
    void RequestList50();
    bool SendRecord840(const BYTE* record, size_t size);

    // Drops a request that has not started (result 2) and ends the wait of one that has.
    void Cancel();
    int GetResult() const { return m_iResult.load(std::memory_order_acquire); }
    // Polls the result every millisecond until it is not pending, at most maxMs; the result.
    int AwaitResult(DWORD maxMs) const;

    // 0 not connected, 1 connecting, 2 connected.
    int GetConnectionState() const { return m_iConnectionState.load(); }
    bool IsWorkerRunning() const { return m_bRunning.load(); }
    bool HasServerKey() const;

    size_t GetGameCount() const;
    bool GetGame(size_t index, VZ_GameListing& out) const;
    void AddGame(const VZ_GameListing& listing);
    void ClearGames();

    DWORD GetUserCount() const { return m_uUserCount.load(); }
    DWORD GetChatRevision() const { return m_uChatRevision.load(); }
    LONG GetLatestVersion() const { return m_iLatestVersion.load(); }
    // Bytes sent / file size x 100; 100 for an empty file.
    int GetUploadPercent() const;
    // Written by the worker; read after the result is seen.
    const std::vector<VZ_ChatLine>& GetChatLines() const { return m_ChatLines; }
    const std::vector<VZ_UserEntry>& GetUsers() const { return m_Users; }

private:
    enum Wait : int { kGotReply = 0, kWaitCancelled = 1, kClosed = 2, kTimedOut = 3 };
    // Handler outcomes.
    enum Outcome : int { kDone = 0, kFail = 1, kResend = 2 };

    struct Request {
        VZ_NetMessage message;
        std::string sUploadPath;
    };

    bool QueueRequest(const VZ_NetMessage& message, std::string uploadPath = {});
    bool QueueSimple(WORD id, const void* payload = nullptr, size_t size = 0);
    bool QueueCredentials(WORD id, const std::u16string& name, const std::u16string& password, const DWORD* state);
    void Publish(int result) { m_iResult.store(result, std::memory_order_release); }
    // The result of the request numbered serial, unless a newer one was queued meanwhile.
    void PublishServed(uint64_t serial, int result);
    void FailUnsent() { Publish(kFailed); }

    void WorkerThread();
    bool Connect();
    void Disconnect();
    void ServeRequest(int& failedConnects);
    bool TakeRequest(Request& out, uint64_t& serial);
    // Waits one reply time-out, or until the deadline given.
    int WaitReply(VZ_NetMessage& reply, WORD id);
    int WaitReply(VZ_NetMessage& reply, WORD id, std::chrono::steady_clock::time_point deadline);
    int HandleList(WORD id, VZ_ListReply& list);
    int RunHandler(const Request& request);
    int HandleKey();
    int HandleResultByte(WORD id);
    int HandleGameList();
    int HandleChatLines();
    int HandleUsers();
    int HandleValue(WORD id, DWORD& value);
    int HandleArrival(WORD id, bool resend);
    int HandleUpload(const Request& request);
    bool SendUploadData(FILE* file);
    bool ShouldStopWaiting() const { return m_bStop.load() || m_bCancel.load(); }
    void LogOnce(bool& flag, const WCHAR* text);

    VZ_OnlineSettings m_xSettings;
    DWORD m_uAddress = 0;  // network order; INADDR_NONE when the host did not resolve
    std::atomic<int> m_iConnectionState{0};
    std::thread m_xWorker;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    VZ_SocketWrapper m_xSocket;  // the worker's

    std::mutex m_xRequestLock;
    Request m_xRequest;
    bool m_bPending = false;
    uint64_t m_uSerial = 0;  // of the last request queued
    std::atomic<int> m_iResult{kPending};
    std::atomic<bool> m_bCancel{false};

    mutable std::mutex m_xCryptLock;
    VZ_CryptWrapper m_xCrypt;
    Platform::HCRYPTKEY m_hServerKey = 0;
    bool m_bKeyMismatchLogged = false;
    bool m_bImportFailLogged = false;

    mutable std::mutex m_xGamesLock;
    std::vector<VZ_GameListing> m_Games;

    std::atomic<DWORD> m_uUploadSent{0};
    std::atomic<DWORD> m_uUploadSize{0};
    std::atomic<DWORD> m_uUserCount{0};
    std::atomic<DWORD> m_uChatRevision{0};
    std::atomic<LONG> m_iLatestVersion{-1};
    std::vector<VZ_ChatLine> m_ChatLines;
    std::vector<VZ_UserEntry> m_Users;
};

}  // namespace VZR
