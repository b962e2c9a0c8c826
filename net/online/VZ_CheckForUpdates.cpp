/*
 * Checks whether the online service offers a newer version than the one recorded in a local file.
 * RunCheck reads the local number, sends the request, then polls for the result in short sleeps so
 * that a stop request is noticed quickly.
 */
#include "net/online/VZ_CheckForUpdates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "net/online/VZ_ClientSock.h"
#include "platform/VZPlatformFiles.h"

namespace VZR {

namespace {

void UpdateSleepMs(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

VZ_CheckForUpdates::VZ_CheckForUpdates(const VZ_OnlineSettings& settings, std::u16string dataRoot)
    : m_xSettings(settings), m_sDataRoot(std::move(dataRoot))
{
}

VZ_CheckForUpdates::~VZ_CheckForUpdates()
{
    Stop();
}

bool VZ_CheckForUpdates::ReadLocalVersion(const std::u16string& path, LONG& version)
{
    std::FILE* file = Platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    BYTE record[12] = {};
    DWORD length = 0;
    // The leading length counts from the start of the file, itself included, hence the seek back
    // to 0.
    bool ok = std::fread(&length, 4, 1, file) == 1 && length > 0 && Platform::SeekFile(file, 0);
    // Caps the read at the buffer: a length of 500 reads 12 bytes, and the version is bytes 4 to
    // 7.
    const size_t want = std::min<DWORD>(length, sizeof record);
    ok = ok && std::fread(record, 1, want, file) == want;
    std::fclose(file);
    if (ok) std::memcpy(&version, record + 4, 4);
    return ok;
}

void VZ_CheckForUpdates::RunCheck()
{
    LONG local = 0;
    if (!m_xSettings.HasService() || !ReadLocalVersion(m_sDataRoot + u"\\" + kFileName, local)) return;
    VZ_ClientSock client(m_xSettings);
    client.RequestVersion(Online::kProtocolVersion);
    m_bRequested.store(true);
    UpdateSleepMs(10);
    for (int wait = 0; wait < kMaxWaits && client.GetResult() == VZ_ClientSock::kPending; ++wait)
        for (DWORD slept = 0; slept < m_uWaitMs; slept += 10) {
            if (IsStopRequested()) return;
            UpdateSleepMs(10);
        }
    // A failed or still pending request leaves the flag as it was, and an equal version stores
    // false.
    if (client.GetResult() == VZ_ClientSock::kSucceeded) m_bUpdateAvailable.store(client.GetLatestVersion() > local);
}

}  // namespace VZR
