// The update check: once, in the background at start-up, asks the online service for the
// latest version of the game and compares it with the version in "VZVers.bin" of the data root
// folder; when the service knows a newer one, the main menu shows its "Update" entry.
//
// "VZVers.bin" (little-endian): 0 u32 L, the number of leading bytes that form the record
// (at most 12 are read); 4 i32 the local version; 8 u32 unused. A file shorter than L, or L 0,
// is not read and nothing is asked.
//
// Nothing is downloaded or run: the check only sets a flag. Every failure leaves the flag 0.
//
// Owner: the application (started right after the network start-up, stopped at shutdown).
// One step on its own thread; the main thread only reads the flag. The waits for the reply,
// 21 of one second each, watch the stop flag every 10 ms.
#pragma once

#include <atomic>
#include <string>

#include "VZTypes.h"
#include "foundation/VZ_ThreadBase.h"
#include "net/online/VZ_OnlineSettings.h"

namespace VZR {

class VZ_CheckForUpdates : public VZ_ThreadBase {
public:
    static constexpr int kMaxWaits = 21;
    static constexpr const WCHAR* kFileName = u"VZVers.bin";

    // dataRoot: the game path of the data root folder.
    VZ_CheckForUpdates(const VZ_OnlineSettings& settings, std::u16string dataRoot);
    ~VZ_CheckForUpdates() override;

    bool IsUpdateAvailable() const { return m_bUpdateAvailable.load(); }
    // Whether the version request went out (tests).
    bool WasRequestSent() const { return m_bRequested.load(); }
    // The length of one of the 21 waits (1 s; tests shorten it).
    void SetWaitMs(DWORD ms) { m_uWaitMs = ms; }

    // The whole check, on the calling thread (the thread's one step; tests call it directly).
    void RunCheck();

    // The local version of the file; false when it cannot be read whole.
    static bool ReadLocalVersion(const std::u16string& path, LONG& version);

protected:
    int VStep() override
    {
        RunCheck();
        return 0;
    }

private:
    VZ_OnlineSettings m_xSettings;
    std::u16string m_sDataRoot;
    DWORD m_uWaitMs = 1000;
    std::atomic<bool> m_bUpdateAvailable{false};
    std::atomic<bool> m_bRequested{false};
};

}  // namespace VZR
