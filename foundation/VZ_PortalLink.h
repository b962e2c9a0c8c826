// The link to the launcher program: the single-instance mutex, the shared block through which a
// launcher hands over the logged-in account and player name and learns that the game runs and
// when it ends, and the launcher's path from its registry key.
//
// Without a launcher (vzlauncher stands in for one) Attach finds no block of the name (status 4)
// and the game runs unlinked. A block left by a launcher that has ended gives status 6, has its
// password wiped and is let go again. The block lives in the user's private runtime folder and
// is read and written field by field (Platform::SharedMemory): one cut short by someone else
// fails a read, it never stops the game. The password is read straight into the caller's
// buffer, and wiped from the block when the game detaches.
//
// The shared block (little-endian, texts UTF-16 zero-terminated), created by the launcher:
//   0    int32  game state: 2 once linked, 3 when the game detaches (written by the game)
//   4    int32  the launcher's process id
//   10   64 ch  account name
//   138  35 ch  account password (copied to callers only, never logged; wiped at detach)
//   208  int32  ended flag: set to 1 by the game when it detaches, unless already nonzero
//   216  ...    player name, up to the end of the block
// A block too small to hold the fields before the player name is refused (status 5).
//
// Owner: the program entry (GetPortalLink). Main thread, except the presence thread's account
// reads, which only read the mapped block.
#pragma once

#include "VZTypes.h"
#include <string>
#include <vector>

#include "platform/VZPlatformLocalMessage.h"
#include "platform/VZPlatformNamedMutex.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSharedMemory.h"

namespace VZR {

class VZ_PortalLink {
public:
    enum Status : int {
        kStatusNone = 0,
        kStatusMutexFailed = 1,
        kStatusAlreadyRunning = 2,
        kStatusUnlinked = 3,
        kStatusNoMapping = 4,
        kStatusMapFailed = 5,
        kStatusNoLauncher = 6,
        kStatusConnected = 7,
    };

    static constexpr size_t kGameStateOffset = 0;
    static constexpr size_t kLauncherProcessOffset = 4;
    static constexpr size_t kAccountNameOffset = 10;
    static constexpr size_t kAccountPasswordOffset = 138;
    static constexpr size_t kEndedFlagOffset = 208;
    static constexpr size_t kPlayerNameOffset = 216;
    static constexpr INT kGameStateLinked = 2;
    static constexpr INT kGameStateDetached = 3;

    VZ_PortalLink() = default;
    VZ_PortalLink(const VZ_PortalLink&) = delete;
    VZ_PortalLink& operator=(const VZ_PortalLink&) = delete;

    // Starts WinSock, then takes the named mutex. False with status 1 when it could not be
    // made, 2 when another copy holds it; true with status 3.
    bool CreateInstanceMutex(const WCHAR* szName);
    // Only in status 3: opens and maps the named block and checks that the launcher process
    // named in it exists; then marks the game linked (status 7, true). Each failure is logged,
    // releases what was opened and sets its status.
    bool Attach(const WCHAR* szBlockName);
    bool IsConnected() const { return m_iStatus == kStatusConnected; }
    int GetStatus() const { return m_iStatus; }

    // Copy a text of the block into the buffer (capacity iCount characters, terminator
    // included), never beyond the end of its field. False, the buffer untouched, when no block
    // is mapped.
    bool GetAccountName(WCHAR* szBuffer, int iCount) const;
    bool GetAccountPassword(WCHAR* szBuffer, int iCount) const;
    bool GetPlayerName(WCHAR* szBuffer, int iCount) const;

    // Marks the block detached (game state 3, ended flag 1 unless set) and unmaps it, releases
    // the mutex and cleans WinSock up. Called last by the program entry.
    void Detach();

private:
    bool CopyText(size_t uOffset, size_t uEnd, WCHAR* szBuffer, int iCount) const;
    void Fail(int iStatus, const WCHAR* szLine);

    Platform::NamedMutex m_xMutex;
    Platform::SharedMemory m_xBlock;
    int m_iStatus = kStatusNone;
};

// The program's link.
VZ_PortalLink& GetPortalLink();

// The launcher's full path from its machine key "Software\\Tarvenn Games\\Velkhub", opened by
// the caller: "PortalPath", else "Path" with "\\Velkhub.exe" appended and doubled backslashes
// collapsed. The output holds MAX_PATH characters. Closes the key; false when neither value
// exists (or the path does not fit).
bool GetLauncherPath(WCHAR* szOutput, Platform::RegistryKey& xKey);

// The launcher's notice that a play-by-mail game went out: "::sent::" and the text, as UTF-16
// with its terminator, over the local socket kPortalNoticeName in the user's private runtime
// folder. Without a listener of this user nothing is sent and nothing waits; no result.
constexpr const char* kPortalNoticeName = "launcher-notice";
void NotifyPortalPlayMailSent(const WCHAR* szText);

// A notice's text for a terminal: UTF-8, with control characters, direction marks and
// overrides, line separators, lone surrogates and the backslash shown as "\uXXXX" escapes.
std::string EscapeNoticeText(const std::u16string& sText);

// The launcher's end of that notice.
class VZ_PortalNoticeListener {
public:
    bool Start();
    void Stop();
    // Messages of another form taken once the wait is over, at most, before giving up.
    static constexpr int kMaxMessagesPastWait = 256;
    // Waits at most iTimeoutMs for a notice; the text after "::sent::" comes back. Messages of
    // another form are dropped and the wait goes on; with 0, takes a notice that has come.
    bool WaitForPlayMailSent(std::u16string& sText, int iTimeoutMs);
    // The text of a notice message; false when the message is not one.
    static bool ParseNotice(const std::vector<BYTE>& xMessage, std::u16string& sText);

private:
    Platform::LocalMessageListener m_xListener;
};

}  // namespace VZR
