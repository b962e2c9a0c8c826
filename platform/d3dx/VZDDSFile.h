// Platform-internal: the DDS image file (the "DDS " magic, a 124-byte header, then every mip
// level, largest first, rows packed).
//
// Reading accepts 2D images in DXT1, DXT2/DXT3, DXT4/DXT5, a Direct3D format number as the
// four-character code (R32F), and the uncompressed layouts A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5,
// A1R5G5B5, X1R5G5B5, A4R4G4B4, L8, A8L8 and A8. Every header field and every size is checked
// against the bytes present: a file that is short, claims more than it holds, or is a cube map
// or volume is refused, never read past. Writing produces the same layout for one format.
// Any thread (pure functions).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/d3d9/VZD3D9Constants.h"

namespace VZR::Platform {

struct VZDDSLevel {
    UINT width = 0;
    UINT height = 0;
    UINT pitch = 0;     // bytes between rows (of blocks)
    size_t offset = 0;  // from the start of the file
    size_t size = 0;
};

struct VZDDSImage {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT width = 0;
    UINT height = 0;
    std::vector<VZDDSLevel> levels;
};

// True for a file that starts with the DDS magic.
bool IsDDSFile(const BYTE* data, size_t size);
// False for anything but a well-formed 2D DDS file of a known format.
bool ParseDDS(const BYTE* data, size_t size, VZDDSImage& image);
// A DDS file of one format holding the given levels (packed rows, largest first).
std::vector<BYTE> WriteDDS(D3DFORMAT format, UINT width, UINT height, const std::vector<std::vector<BYTE>>& levels);

// Bytes of one row (of blocks) and the number of rows (of blocks) of a level in a DDS file;
// 0 for a format DDS files here cannot hold.
UINT DDSRowPitch(D3DFORMAT format, UINT width);
UINT DDSRowCount(D3DFORMAT format, UINT height);

}  // namespace VZR::Platform
