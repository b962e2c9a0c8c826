// Fuzz-target support: the fuzzed bytes as a scratch file, for the readers that take a path.
// One file a target and process (its name and the process id), written again for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/VZPlatformText.h"

namespace VZR::FuzzSupport {

// "/tmp/vz_fuzz_<name>_<process id><extension>".
inline std::u16string ScratchPathFor(const char* name, const char* extension)
{
    return Platform::ToUtf16("/tmp/vz_fuzz_" + std::string(name) + "_" + std::to_string(::getpid()) + extension);
}

// Writes the bytes as the whole file; false when it cannot be made.
inline bool WriteScratch(const std::u16string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(Platform::ToUtf8(path).c_str(), "wb");
    if (file == nullptr) return false;
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

}  // namespace VZR::FuzzSupport
