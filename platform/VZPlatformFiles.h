// File-system boundary: the game's code builds Windows-style paths ("SYS\PLAYERS\A.PLR",
// "%s\LOGFILES\LOGFILE.TXT"); they are turned into native paths here. Backslashes become
// slashes, and where the exact name does not exist each component is looked up
// case-insensitively, as a Windows file system would find it.
//
// Thread-safe; no state is kept between calls.
#pragma once

#include <cstdio>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

// Native UTF-8 path for a game path. Existing components are matched case-insensitively;
// components that do not exist yet (a file about to be created) are kept as given.
std::string ToNativePath(const WCHAR* path);
std::string ToNativePath(const std::string& utf8Path);

// fopen on the native form of a game path; null on failure.
std::FILE* OpenFile(const WCHAR* path, const char* mode);

}  // namespace VZR::Platform
