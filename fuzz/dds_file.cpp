// Reads fuzzed bytes as a DDS file the way the texture loader does: the header, every level it
// claims, and each level decoded to ARGB pixels. No read may leave the bytes given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/VZDDSFile.h"
#include "platform/d3dx/VZPixelCodec.h"

using namespace VZR::Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VZDDSImage image;
    if (!ParseDDS(data, size, image)) return 0;
    for (const VZDDSLevel& level : image.levels) {
        // Keep the decoded images small: the parser already bounded the sizes by the bytes.
        if (static_cast<uint64_t>(level.width) * level.height > (1u << 22)) continue;
        VZImage pixels;
        DecodePixels(image.format, data + level.offset, level.pitch, level.width, level.height, pixels);
    }
    return 0;
}
