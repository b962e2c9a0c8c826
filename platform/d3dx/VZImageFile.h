// Platform-internal: image files in memory, read and written.
//
// Reading: PNG, JPEG, BMP and TGA through stb (any of their pixel kinds, turned into ARGB);
// DDS by the project (VZDDSFile), keeping its levels in the file's own format. Every reader
// answers false on bytes it cannot make sense of; none reads past the bytes given.
// Writing: BMP (32-bit pixels, bottom-up rows, no palette), PNG, JPEG (quality 95) and DDS.
// Any thread (pure functions).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/d3dx/VZD3DXTypes.h"
#include "platform/d3dx/VZDDSFile.h"
#include "platform/d3dx/VZImage.h"

namespace VZR::Platform {

// The largest side an image file may have (Direct3D 9's largest texture).
constexpr UINT kMaxImageSide = 16384;

struct VZImageFile {
    D3DXIMAGE_INFO info{};
    VZImage top;                 // level 0 as ARGB
    VZDDSImage dds;              // the levels of a DDS file (empty for other kinds)
    const BYTE* data = nullptr;  // the file (for the DDS levels); not owned
    size_t size = 0;
};

// What the file is (size, format, levels, kind) without decoding its pixels.
bool ReadImageInfo(const BYTE* data, size_t size, D3DXIMAGE_INFO& info);
// The whole file: its information and level 0 as ARGB.
bool ReadImageFile(const BYTE* data, size_t size, VZImageFile& file);

// An ARGB image as a file of that kind (BMP, JPG, PNG, or DDS in A8R8G8B8); empty on failure.
std::vector<BYTE> WriteImageFile(const VZImage& image, D3DXIMAGE_FILEFORMAT kind);

// A whole file read into memory (a game path, see VZPlatformFiles.h); false when unreadable.
bool ReadFileBytes(const WCHAR* path, std::vector<BYTE>& bytes);
// Bytes written to a file under a temporary name and renamed over the path; false on failure.
bool WriteFileBytes(const WCHAR* path, const std::vector<BYTE>& bytes);

}  // namespace VZR::Platform
