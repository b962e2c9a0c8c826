// The built game folder as a benchmark runs the game over it (header only: every bench/*.cpp
// is a program of its own): linked into the benchmark's scratch folder, with the folders the
// game writes (its log, the settings under "Sys") the scratch's own, so that a run leaves the
// build's game folder as it found it.
#pragma once

#include <filesystem>
#include <string>

#include "app/VZ_AppTestSupport.h"

namespace VZR::Bench {

// Links the game folder into the folder; false when that failed.
inline bool LinkGameFolder(const std::string& gameDir, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(gameDir, error)) return false;
    try {
        AppTest::LinkTree(gameDir, folder, {"Sys"});
    } catch (const fs::filesystem_error&) {
        return false;
    }
    // A run of the program in the game folder leaves its log folder there: linked, the
    // benchmark's game would write into it.
    const fs::path logs = fs::path(folder) / "LOGFILES";
    if (fs::is_symlink(logs, error)) fs::remove(logs, error);
    fs::create_directories(logs, error);
    return fs::is_directory(logs, error);
}

}  // namespace VZR::Bench
