#include "foundation/VZ_PortalLink.h"

#include <cstring>

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformSockets.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr WORD kWinSockVersion = 0x0202;
constexpr INT kEnded = 1;

INT ReadInt(const BYTE* pBlock, size_t uOffset)
{
    INT iValue = 0;
    std::memcpy(&iValue, pBlock + uOffset, sizeof iValue);
    return iValue;
}

void WriteInt(BYTE* pBlock, size_t uOffset, INT iValue) { std::memcpy(pBlock + uOffset, &iValue, sizeof iValue); }

// Collapses every run of backslashes into one.
void CollapseBackslashes(WCHAR* szPath)
{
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
    case Platform::NamedMutex::Result::Created: m_iStatus = kStatusUnlinked; return true;
    case Platform::NamedMutex::Result::AlreadyExists: m_iStatus = kStatusAlreadyRunning; return false;
    default: m_iStatus = kStatusMutexFailed; return false;
    }
}

void VZ_PortalLink::Fail(int iStatus, const WCHAR* szLine)
{
    LogMessage(szLine);
    m_xBlock.Close();
    m_iStatus = iStatus;
}

bool VZ_PortalLink::Attach(const WCHAR* szBlockName)
{
    if (m_iStatus != kStatusUnlinked) return false;
    LogMessage(u"Attempting connection to portal...\n");
    if (!m_xBlock.Open(szBlockName)) {
        Fail(kStatusNoMapping, u"   Failed to open mapping\n");
        return false;
    }
    if (m_xBlock.GetSize() < kPlayerNameOffset) {
        Fail(kStatusMapFailed, u"   Failed to map view\n");
        return false;
    }
    BYTE* pBlock = static_cast<BYTE*>(m_xBlock.GetData());
    const DWORD dwLauncher = static_cast<DWORD>(ReadInt(pBlock, kLauncherProcessOffset));
    if (!Platform::IsProcessRunning(dwLauncher)) {
        Fail(kStatusNoLauncher, u"   Failed to open process\n");
        return false;
    }
    WriteInt(pBlock, kGameStateOffset, kGameStateLinked);
    LogMessage(u"   Connection established\n");
    m_iStatus = kStatusConnected;
    return true;
}

bool VZ_PortalLink::CopyText(size_t uOffset, size_t uEnd, WCHAR* szBuffer, int iCount) const
{
    if (!m_xBlock.IsMapped() || !szBuffer || iCount <= 0) return false;
    const BYTE* pBlock = static_cast<const BYTE*>(m_xBlock.GetData());
    const size_t uFieldEnd = uEnd < m_xBlock.GetSize() ? uEnd : m_xBlock.GetSize();
    const size_t uFieldChars = uFieldEnd > uOffset ? (uFieldEnd - uOffset) / sizeof(WCHAR) : 0;
    size_t i = 0;
    for (; i + 1 < static_cast<size_t>(iCount) && i < uFieldChars; ++i) {
        WCHAR c = 0;
        std::memcpy(&c, pBlock + uOffset + i * sizeof(WCHAR), sizeof c);
        if (c == 0) break;
        szBuffer[i] = c;
    }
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
    return CopyText(kPlayerNameOffset, m_xBlock.GetSize(), szBuffer, iCount);
}

void VZ_PortalLink::Detach()
{
    if (m_xBlock.IsMapped()) {
        BYTE* pBlock = static_cast<BYTE*>(m_xBlock.GetData());
        WriteInt(pBlock, kGameStateOffset, kGameStateDetached);
        if (ReadInt(pBlock, kEndedFlagOffset) == 0) WriteInt(pBlock, kEndedFlagOffset, kEnded);
    }
    m_xBlock.Close();
    m_xMutex.Release();
    // WinSock's clean-up has nothing to undo here (see SocketStartup).
}

VZ_PortalLink& GetPortalLink()
{
    static VZ_PortalLink s_xLink;
    return s_xLink;
}

bool GetLauncherPath(WCHAR* szOutput, Platform::RegistryKey& xKey)
{
    WCHAR szPath[MAX_PATH] = {};
    bool bFound = szOutput && xKey.GetString(u"PortalPath", szPath, MAX_PATH) == Platform::RegistryResult::Ok;
    if (szOutput && !bFound && xKey.GetString(u"Path", szPath, MAX_PATH) == Platform::RegistryResult::Ok) {
        bFound = Platform::WideAppend(szPath, MAX_PATH, u"\\Velkhub.exe");
        if (bFound) CollapseBackslashes(szPath);
    }
    xKey.Close();
    if (!bFound) return false;
    Platform::WideCopy(szOutput, MAX_PATH, szPath);
    return true;
}

namespace {
constexpr char16_t kSentPrefix[] = u"::sent::";
constexpr size_t kSentPrefixLength = sizeof(kSentPrefix) / sizeof(kSentPrefix[0]) - 1;
}  // namespace

void NotifyPortalPlayMailSent(const WCHAR* szText)
{
    std::u16string sMessage = kSentPrefix;
    if (szText) sMessage += szText;
    std::vector<BYTE> xBytes;
    xBytes.reserve((sMessage.size() + 1) * 2);
    for (size_t i = 0; i <= sMessage.size(); ++i) {
        const WCHAR c = i < sMessage.size() ? sMessage[i] : WCHAR(0);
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
    std::vector<BYTE> xMessage;
    return m_xListener.Receive(xMessage, iTimeoutMs) && ParseNotice(xMessage, sText);
}

bool VZ_PortalNoticeListener::ParseNotice(const std::vector<BYTE>& xMessage, std::u16string& sText)
{
    if (xMessage.size() % 2 != 0 || xMessage.size() < (kSentPrefixLength + 1) * 2) return false;
    std::u16string sAll;
    for (size_t i = 0; i < xMessage.size(); i += 2) sAll.push_back(WCHAR(xMessage[i] | xMessage[i + 1] << 8));
    // Exactly one terminator, at the end.
    if (sAll.back() != 0 || sAll.find(u'\0') != sAll.size() - 1) return false;
    sAll.pop_back();
    if (sAll.compare(0, kSentPrefixLength, kSentPrefix) != 0) return false;
    sText = sAll.substr(kSentPrefixLength);
    return true;
}

}  // namespace VZR
