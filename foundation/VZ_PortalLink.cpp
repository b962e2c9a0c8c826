/*
 * Ties the game to its launcher through a named shared block, and sends play-by-mail notices back
 * over a local socket. The status drives the link: CreateInstanceMutex must reach status 3 before
 * Attach does anything, Attach ends in status 7 or a failure status, and Detach wipes the
 * password, signs off and frees the mutex. The three text getters share CopyText, which bounds a
 * text by its field, the block and the buffer. NotifyPortalPlayMailSent builds a notice as bytes,
 * and the listener's wait hands whatever arrives to ParseNotice.
 */
#include "foundation/VZ_PortalLink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformSockets.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr WORD kWinSockVersion = 0x0202;
constexpr INT kEnded = 1;

// Reads and writes that fail (a block cut short meanwhile) leave the value as it was.
INT ReadInt(const Platform::SharedMemory& xBlock, size_t uOffset)
{
    // A failed read gives 0, which Attach takes as no launcher and Detach as an ended flag not yet
    // set.
    INT iValue = 0;
    return xBlock.Read(uOffset, &iValue, sizeof iValue) ? iValue : 0;
}

void WriteInt(Platform::SharedMemory& xBlock, size_t uOffset, INT iValue)
{
    xBlock.Write(uOffset, &iValue, sizeof iValue);
}

// The launcher's password, once no one needs it from the block any more.
void WipePassword(Platform::SharedMemory& xBlock)
{
    // 208 - 138 = 70 bytes, the field's 35 characters, so the zeros stop right before the ended
    // flag.
    const BYTE abZero[VZ_PortalLink::kEndedFlagOffset - VZ_PortalLink::kAccountPasswordOffset] = {};
    xBlock.Write(VZ_PortalLink::kAccountPasswordOffset, abZero, sizeof abZero);
}

// Collapses every run of backslashes into one.
void PortalCollapseBackslashes(WCHAR* szPath)
{
    // Works in place, since pOut never gets ahead of pIn. A backslash is skipped when the last
    // character kept is one too.
    WCHAR* pOut = szPath;
    for (const WCHAR* pIn = szPath; *pIn; ++pIn) {
        if (*pIn == u'\\' && pOut > szPath && pOut[-1] == u'\\') continue;
        *pOut++ = *pIn;
    }
    *pOut = 0;
}

}  // namespace

bool VZ_PortalLink::CreateInstanceMutex(const WCHAR* szName)
{
    Platform::SocketStartup(kWinSockVersion);
    switch (m_xMutex.Create(szName)) {
    case Platform::NamedMutex::Result::Created:
        m_iStatus = kStatusUnlinked;
        return true;
    case Platform::NamedMutex::Result::AlreadyExists:
        m_iStatus = kStatusAlreadyRunning;
        return false;
    default:
        m_iStatus = kStatusMutexFailed;
        return false;
    }
}

void VZ_PortalLink::Fail(int iStatus, const WCHAR* szLine)
{
    // Closing the block is what makes the text getters return false afterwards.
    LogMessage(szLine);
    m_xBlock.Close();
    m_iStatus = iStatus;
}

bool VZ_PortalLink::Attach(const WCHAR* szBlockName)
{
    // Each outcome below leaves status 3, so a link gets one attempt.
    if (m_iStatus != kStatusUnlinked) return false;
    LogMessage(u"Attempting connection to portal...\n");
    if (!m_xBlock.Open(szBlockName)) {
        Fail(kStatusNoMapping, u"   Failed to open mapping\n");
        return false;
    }
    // Exactly 216 bytes is enough: the fixed fields fit and the player name is empty.
    if (m_xBlock.GetSize() < kPlayerNameOffset) {
        Fail(kStatusMapFailed, u"   Failed to map view\n");
        return false;
    }
    // 0 is also what a failed read gives, so it is refused before the process is looked up.
    const DWORD dwLauncher = static_cast<DWORD>(ReadInt(m_xBlock, kLauncherProcessOffset));
    if (dwLauncher == 0 || !Platform::IsProcessRunning(dwLauncher)) {
        // Left by a launcher that ended without clearing it: its password serves no one.
        WipePassword(m_xBlock);
        Fail(kStatusNoLauncher, u"   Failed to open process\n");
        return false;
    }
    // Written only after the launcher check, so a block left behind keeps its old game state.
    WriteInt(m_xBlock, kGameStateOffset, kGameStateLinked);
    LogMessage(u"   Connection established\n");
    m_iStatus = kStatusConnected;
    return true;
}

bool VZ_PortalLink::CopyText(size_t uOffset, size_t uEnd, WCHAR* szBuffer, int iCount) const
{
    if (!m_xBlock.IsOpen() || !szBuffer || iCount <= 0) return false;
    // The account name spans 138 - 10 = 128 bytes, 64 characters. A buffer of 256 gets all 64, a
    // buffer of 5 gets 4 and the terminator. A field that starts past the block's end counts as 0
    // characters, which also keeps the unsigned subtraction from wrapping.
    const size_t uSize = m_xBlock.GetSize();
    const size_t uFieldEnd = uEnd < uSize ? uEnd : uSize;
    const size_t uFieldChars = uFieldEnd > uOffset ? (uFieldEnd - uOffset) / sizeof(WCHAR) : 0;
    const size_t uChars = std::min(uFieldChars, static_cast<size_t>(iCount) - 1);
    // One read of the field straight into the caller's buffer: no other copy of a password.
    if (uChars > 0 && !m_xBlock.Read(uOffset, szBuffer, uChars * sizeof(WCHAR))) {
        szBuffer[0] = 0;  // cut short meanwhile: nothing read
        return true;
    }
    // A field without a terminator ends the scan at uChars, at most iCount - 1, so the zero
    // written below still fits.
    size_t i = 0;
    while (i < uChars && szBuffer[i] != 0) ++i;
    // Whatever followed the terminator in the field was read too; it is cleared from the caller's
    // buffer.
    for (size_t j = i; j < uChars; ++j) szBuffer[j] = 0;
    szBuffer[i] = 0;
    return true;
}

bool VZ_PortalLink::GetAccountName(WCHAR* szBuffer, int iCount) const
{
    return CopyText(kAccountNameOffset, kAccountPasswordOffset, szBuffer, iCount);
}

bool VZ_PortalLink::GetAccountPassword(WCHAR* szBuffer, int iCount) const
{
    return CopyText(kAccountPasswordOffset, kEndedFlagOffset, szBuffer, iCount);
}

bool VZ_PortalLink::GetPlayerName(WCHAR* szBuffer, int iCount) const
{
    // This field has no fixed length: a block of 260 bytes leaves (260 - 216) / 2 = 22 characters.
    return CopyText(kPlayerNameOffset, m_xBlock.GetSize(), szBuffer, iCount);
}

void VZ_PortalLink::Detach()
{
    // Without a block, as after a failed Attach, only the mutex is left to release.
    if (m_xBlock.IsOpen()) {
        // The game was the password's one user in the block.
        WipePassword(m_xBlock);
        WriteInt(m_xBlock, kGameStateOffset, kGameStateDetached);
        if (ReadInt(m_xBlock, kEndedFlagOffset) == 0) WriteInt(m_xBlock, kEndedFlagOffset, kEnded);
    }
    m_xBlock.Close();
    m_xMutex.Release();
    // WinSock's clean-up has nothing to undo here (see SocketStartup).
}

VZ_PortalLink& GetPortalLink()
{
    // Built on the first call; C++ makes that initialisation happen once even with several
    // threads.
    static VZ_PortalLink s_xLink;
    return s_xLink;
}

bool GetLauncherPath(WCHAR* szOutput, Platform::RegistryKey& xKey)
{
    WCHAR szPath[MAX_PATH] = {};
    // A null output skips both lookups but still reaches the Close below.
    bool bFound = szOutput && xKey.GetString(u"PortalPath", szPath, MAX_PATH) == Platform::RegistryResult::Ok;
    if (szOutput && !bFound && xKey.GetString(u"Path", szPath, MAX_PATH) == Platform::RegistryResult::Ok) {
        // A Path that already ends in a backslash now holds two in a row, which the collapse turns
        // into one.
        bFound = Platform::WideAppend(szPath, MAX_PATH, u"\\Velkhub.exe");
        if (bFound) PortalCollapseBackslashes(szPath);
    }
    xKey.Close();
    if (!bFound) return false;
    Platform::WideCopy(szOutput, MAX_PATH, szPath);
    return true;
}

namespace {
constexpr char16_t kSentPrefix[] = u"::sent::";
// sizeof counts the terminator, so 1 comes off: 8 characters.
constexpr size_t kSentPrefixLength = sizeof(kSentPrefix) / sizeof(kSentPrefix[0]) - 1;
}  // namespace

void NotifyPortalPlayMailSent(const WCHAR* szText)
{
    std::u16string sMessage = kSentPrefix;
    if (szText) sMessage += szText;
    std::vector<BYTE> xBytes;
    xBytes.reserve((sMessage.size() + 1) * 2);
    // The extra pass at i == size() sends the zero terminator that ParseNotice requires.
    for (size_t i = 0; i <= sMessage.size(); ++i) {
        const WCHAR c = i < sMessage.size() ? sMessage[i] : WCHAR(0);
        // Low byte first whatever the machine's byte order: U+00E9 goes out as E9 00.
        xBytes.push_back(BYTE(c & 0xFF));
        xBytes.push_back(BYTE(c >> 8));
    }
    if (!Platform::SendLocalMessage(kPortalNoticeName, xBytes.data(), xBytes.size()))
        LogMessage(u"Launcher notice not delivered\n");
}

bool VZ_PortalNoticeListener::Start()
{
    return m_xListener.Listen(kPortalNoticeName);
}

void VZ_PortalNoticeListener::Stop()
{
    m_xListener.Close();
}

bool VZ_PortalNoticeListener::WaitForPlayMailSent(std::u16string& sText, int iTimeoutMs)
{
    // Messages of another form are passed over, not taken for the wait's end: junk sent by
    // anyone cannot hide a notice behind it.
    const auto xDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(iTimeoutMs, 0));
    std::vector<BYTE> xMessage;
    // iLate grows only once the deadline has passed. Before it, junk is dropped without limit;
    // after it, at most 256 messages are taken, so a steady stream of junk cannot hold the caller
    // forever.
    for (int iLate = 0; iLate < kMaxMessagesPastWait;) {
        const auto xLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(xDeadline - std::chrono::steady_clock::now());
        if (xLeft.count() <= 0) ++iLate;
        // Once time is up the timeout is 0, which still takes a message that has already come.
        if (!m_xListener.Receive(xMessage, int(std::max<long long>(0, xLeft.count())))) return false;
        if (ParseNotice(xMessage, sText)) return true;
    }
    return false;
}

std::string EscapeNoticeText(const std::u16string& sText)
{
    std::u16string sShown;
    char szCode[8];
    auto Escape = [&](unsigned uCode) {
        // A 16-bit unit gives 6 characters and a terminator, within the 8 of szCode.
        std::snprintf(szCode, sizeof szCode, "\\u%04X", uCode);
        for (const char* p = szCode; *p; ++p) sShown.push_back(WCHAR(*p));
    };
    for (size_t i = 0; i < sText.size(); ++i) {
        const WCHAR c = sText[i];
        const bool bHigh = c >= 0xD800 && c <= 0xDBFF, bLow = c >= 0xDC00 && c <= 0xDFFF;
        // A proper pair is copied whole and its low half stepped over, so a surrogate that reaches
        // the test below is a lone one.
        if (bHigh && i + 1 < sText.size() && sText[i + 1] >= 0xDC00 && sText[i + 1] <= 0xDFFF) {
            sShown.push_back(c);
            sShown.push_back(sText[++i]);
            continue;
        }
        const bool bControl = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        // Marks and overrides that turn or isolate the text's direction, and the invisible
        // separators that break lines.
        const bool bDirection = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                                (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
        if (c == u'\\' || bControl || bDirection || bHigh || bLow) Escape(c);
        else sShown.push_back(c);
    }
    return Platform::ToUtf8(sShown);
}

bool VZ_PortalNoticeListener::ParseNotice(const std::vector<BYTE>& xMessage, std::u16string& sText)
{
    // At least (8 + 1) * 2 = 18 bytes, prefix and terminator; this also guarantees that back()
    // below has a character.
    if (xMessage.size() % 2 != 0 || xMessage.size() < (kSentPrefixLength + 1) * 2) return false;
    std::u16string sAll;
    for (size_t i = 0; i < xMessage.size(); i += 2) sAll.push_back(WCHAR(xMessage[i] | xMessage[i + 1] << 8));
    // Exactly one terminator, at the end.
    if (sAll.back() != 0 || sAll.find(u'\0') != sAll.size() - 1) return false;
    sAll.pop_back();
    if (sAll.compare(0, kSentPrefixLength, kSentPrefix) != 0) return false;
    // sText is written only for an accepted notice; a refused one leaves it as it was.
    sText = sAll.substr(kSentPrefixLength);
    return true;
}

}  // namespace VZR
