// Fuzz-target support: the fuzzed bytes as a scratch file, for the readers that take a path.
// Each process has one private folder under the system's temporary folder (TMPDIR honoured),
// removed with everything in it when the process ends; a target's file in it is written again
// for every input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR::FuzzSupport {

// The process's scratch folder, made at first use (not made: Path is empty).
inline const TestSupport::ScopedTempFolder& ScratchFolder()
{
    static const TestSupport::ScopedTempFolder folder("vz-fuzz");
    return folder;
}

// The native path of a file in the scratch folder; empty when the folder could not be made.
inline std::string ScratchFile(const std::string& name)
{
    return ScratchFolder().IsMade() ? ScratchFolder().Join(name) : std::string();
}

// "<scratch folder>/<name><extension>".
inline std::u16string ScratchPathFor(const char* name, const char* extension)
{
    return Platform::ToUtf16(ScratchFile(std::string(name) + extension));
}

// Writes the bytes as the whole file; false when it cannot be made.
inline bool WriteScratch(const std::u16string& path, const uint8_t* data, size_t size)
{
    if (path.empty()) return false;
    std::FILE* file = std::fopen(Platform::ToUtf8(path).c_str(), "wb");
    if (file == nullptr) return false;
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

}  // namespace VZR::FuzzSupport
