// Reads fuzzed bytes as an image file of any kind the texture loaders take (PNG, JPEG, BMP,
// TGA through stb; DDS by the project): the information, then the pixels of the top level.
// A bad file must answer false, never crash or read past the bytes.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/VZD3DXTexture.h"
#include "platform/d3dx/VZImageFile.h"

using namespace VZR::Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info))) return 0;
    // Images that claim more than 4 megapixels (a 2048 x 2048 texture, the largest the game
    // uses) are left to the information step: decoding more only spends the time limit.
    if (static_cast<uint64_t>(info.Width) * info.Height > (1u << 22)) return 0;
    VZImageFile file;
    ReadImageFile(data, size, file);
    return 0;
}
