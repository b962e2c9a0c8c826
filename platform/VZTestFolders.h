// Test support, for tests, benchmarks and test tools only (never the game): the one kind of
// scratch folder every test uses, and the folder where tests save the frames they render for
// people to look at.
//
// ScopedTempFolder: a fresh private folder under the system's temporary folder (TMPDIR is
// honoured), named <prefix>-XXXXXX so that test processes running side by side never meet,
// removed with everything in it when the object goes. A test, fixture or whole test program
// owns one; nothing is left behind.
//
// FramesFolder: frames/ inside the build tree (the build passes its path as VZ_FRAMES_DIR),
// made when missing and kept after the run, so that anyone can open the frames after the test
// command. Without VZ_FRAMES_DIR it is frames/ under the current folder.
//
// Thread: any; one object is used by one thread at a time.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/VZPlatformText.h"

namespace VZR::TestSupport {

class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::string& prefix = "vz-test")
    {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) m_sPath = pattern;
    }
    ~ScopedTempFolder() { Remove(); }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    // False when the folder could not be made (then Path is empty).
    bool IsMade() const { return !m_sPath.empty(); }
    // The folder's native path, without a trailing slash.
    const std::string& Path() const { return m_sPath; }
    std::u16string WidePath() const { return Platform::ToUtf16(m_sPath); }
    // A name inside the folder (nothing is made).
    std::string Join(const std::string& name) const { return m_sPath + "/" + name; }
    // Removes the folder and everything in it now.
    void Remove()
    {
        if (m_sPath.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(m_sPath, error);
        m_sPath.clear();
    }

private:
    std::string m_sPath;
};

inline std::string FramesFolder()
{
#ifdef VZ_FRAMES_DIR
    const std::string folder = VZ_FRAMES_DIR;
#else
    const std::string folder = "frames";
#endif
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace VZR::TestSupport
