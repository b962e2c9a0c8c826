/*
 * Converts rectangles of pixels between Direct3D formats and ARGB images. DecodePixels and
 * EncodePixels first ask DXTKind: block formats are walked in 4 x 4 blocks through the DXT codec,
 * the rest pixel by pixel through DecodeOne and EncodeOne, stepping by BytesPerPixel. These three
 * switches must list the same formats, since one known only to BytesPerPixel would decode to 0 and
 * encode nothing while still reporting success. The caller sizes the byte buffers.
 */
#include "platform/d3dx/VZPixelCodec.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/VZDXTCodec.h"

namespace VZR::Platform {

namespace {

// Scales 0..max to 0..255, rounding to nearest: five-bit 16 gives (4080 + 15) / 31 = 132. The
// value must already be masked to its bits.
uint32_t Expand(uint32_t value, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    return (value * 255 + max / 2) / max;
}

// Undoes Expand: 132 in five bits gives (4092 + 127) / 255 = 16. Because both round to nearest, a
// stored value survives decoding and encoding unchanged.
uint32_t Reduce(uint32_t value, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    return (value * max + 127) / 255;
}

uint32_t PixelRead16(const BYTE* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

void Write16(BYTE* p, uint32_t value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

uint32_t DecodeOne(D3DFORMAT format, const BYTE* p)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
        // The unused fourth byte of X8R8G8B8 is ignored. R8G8B8 has no fourth byte, so reading one
        // here could run past the last pixel.
        return 0xFF000000u | static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    case D3DFMT_R5G6B5: {
        const uint32_t v = PixelRead16(p);
        return 0xFF000000u | Expand(v >> 11, 5) << 16 | Expand((v >> 5) & 63, 6) << 8 | Expand(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        const uint32_t v = PixelRead16(p);
        // The top bit of X1R5G5B5 carries no meaning, so those pixels are opaque whatever it
        // holds.
        const uint32_t alpha = (format == D3DFMT_X1R5G5B5 || (v & 0x8000) != 0) ? 0xFF : 0;
        return alpha << 24 | Expand((v >> 10) & 31, 5) << 16 | Expand((v >> 5) & 31, 5) << 8 | Expand(v & 31, 5);
    }
    case D3DFMT_A4R4G4B4: {
        const uint32_t v = PixelRead16(p);
        return Expand(v >> 12, 4) << 24 | Expand((v >> 8) & 15, 4) << 16 | Expand((v >> 4) & 15, 4) << 8 |
               Expand(v & 15, 4);
    }
    case D3DFMT_A8:
        // An alpha-only pixel decodes with black colour.
        return static_cast<uint32_t>(p[0]) << 24;
    case D3DFMT_L8:
        // The multiplication copies the byte into all three colours: 0x80 becomes 0x808080.
        return 0xFF000000u | p[0] * 0x010101u;
    case D3DFMT_A8L8:
        return static_cast<uint32_t>(p[1]) << 24 | p[0] * 0x010101u;
    case D3DFMT_R32F: {
        float value;
        // Copied bytewise because p need not be aligned for a float.
        std::memcpy(&value, p, 4);
        // Only NaN differs from itself. It is made 0 because clamp would let it through and
        // converting it to an integer is undefined.
        const float clamped = value != value ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        // The one stored channel becomes red; green, blue and alpha are set full. A value of 0.5
        // gives 127.5 + 0.5 = 128, so the pixel is 0xFF80FFFF.
        return 0xFF00FFFFu | static_cast<uint32_t>(clamped * 255.0f + 0.5f) << 16;
    }
    default:
        return 0;
    }
}

void EncodeOne(D3DFORMAT format, uint32_t pixel, BYTE* p)
{
    const uint32_t a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        p[0] = static_cast<BYTE>(b), p[1] = static_cast<BYTE>(g), p[2] = static_cast<BYTE>(r);
        p[3] = static_cast<BYTE>(format == D3DFMT_X8R8G8B8 ? 0xFF : a);
        break;
    case D3DFMT_R8G8B8:
        p[0] = static_cast<BYTE>(b), p[1] = static_cast<BYTE>(g), p[2] = static_cast<BYTE>(r);
        break;
    case D3DFMT_R5G6B5:
        Write16(p, Reduce(r, 5) << 11 | Reduce(g, 6) << 5 | Reduce(b, 5));
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // One bit of alpha is split at the middle: 127 becomes clear, 128 opaque.
        const uint32_t alpha = (format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000 : 0;
        Write16(p, alpha | Reduce(r, 5) << 10 | Reduce(g, 5) << 5 | Reduce(b, 5));
        break;
    }
    case D3DFMT_A4R4G4B4:
        Write16(p, Reduce(a, 4) << 12 | Reduce(r, 4) << 8 | Reduce(g, 4) << 4 | Reduce(b, 4));
        break;
    case D3DFMT_A8:
        p[0] = static_cast<BYTE>(a);
        break;
    case D3DFMT_L8:
    case D3DFMT_A8L8: {
        // The weights add up to 1, so white stays 255; pure red gives 54.19, stored as 54. The
        // minimum guards against float rounding above 255.
        const float luminance =
            0.2125f * static_cast<float>(r) + 0.7154f * static_cast<float>(g) + 0.0721f * static_cast<float>(b);
        p[0] = static_cast<BYTE>(std::min(255.0f, luminance + 0.5f));
        if (format == D3DFMT_A8L8) p[1] = static_cast<BYTE>(a);
        break;
    }
    case D3DFMT_R32F: {
        // Only red is kept, scaled so that 255 becomes 1.0.
        const float value = static_cast<float>(r) / 255.0f;
        std::memcpy(p, &value, 4);
        break;
    }
    default:
        break;
    }
}

// 0 means the format has no per-pixel size here, block formats included, and callers use it as the
// test for an unsupported format.
UINT BytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R32F:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8L8:
        return 2;
    case D3DFMT_A8:
    case D3DFMT_L8:
        return 1;
    default:
        return 0;
    }
}

// The two outputs are set only when the answer is true.
bool DXTKind(D3DFORMAT format, VZDXTKind& kind, UINT& blockBytes)
{
    switch (format) {
    case D3DFMT_DXT1:
        kind = VZDXTKind::Dxt1, blockBytes = 8;
        return true;
    case D3DFMT_DXT3:
        kind = VZDXTKind::Dxt3, blockBytes = 16;
        return true;
    case D3DFMT_DXT5:
        kind = VZDXTKind::Dxt5, blockBytes = 16;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CanConvertFormat(D3DFORMAT format)
{
    VZDXTKind kind;
    UINT blockBytes;
    return BytesPerPixel(format) != 0 || DXTKind(format, kind, blockBytes);
}

bool DecodePixels(D3DFORMAT format, const BYTE* bytes, UINT pitch, UINT width, UINT height, VZImage& image)
{
    // Happens before the format is known to be supported, so a false answer for an unknown format
    // still leaves the image resized and cleared.
    if (!image.Allocate(width, height)) return false;
    VZDXTKind kind;
    UINT blockBytes = 0;
    if (DXTKind(format, kind, blockBytes)) {
        // Rounds up so that a partial block counts: 5 pixels need 2 blocks, and a 1 x 1 level
        // needs one.
        for (UINT by = 0; by < (height + 3) / 4; ++by) {
            for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
                uint32_t block[16];
                // For block formats the pitch spans a whole row of blocks, that is four rows of
                // pixels.
                DecodeDXTBlock(kind, bytes + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * blockBytes,
                               block);
                for (UINT i = 0; i < 16; ++i) {
                    const UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Edge blocks hold pixels beyond the image, which are dropped: at width 5 the
                    // second block contributes column 4 only.
                    if (x < width && y < height) image.At(x, y) = block[i];
                }
            }
        }
        return true;
    }
    const UINT bpp = BytesPerPixel(format);
    if (bpp == 0) return false;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* row = bytes + static_cast<size_t>(y) * pitch;
        for (UINT x = 0; x < width; ++x) image.At(x, y) = DecodeOne(format, row + static_cast<size_t>(x) * bpp);
    }
    return true;
}

bool EncodePixels(D3DFORMAT format, const VZImage& image, BYTE* bytes, UINT pitch)
{
    // An empty image would make width - 1 and height - 1 wrap below.
    if (image.width == 0 || image.height == 0) return false;
    VZDXTKind kind;
    UINT blockBytes = 0;
    if (DXTKind(format, kind, blockBytes)) {
        for (UINT by = 0; by < (image.height + 3) / 4; ++by) {
            for (UINT bx = 0; bx < (image.width + 3) / 4; ++bx) {
                uint32_t block[16];
                for (UINT i = 0; i < 16; ++i) {
                    // Fills partial blocks by repeating the last column and row: at width 5,
                    // columns 5 to 7 copy column 4. The padding thus brings no foreign colour into
                    // the choice of end points.
                    const UINT x = std::min(bx * 4 + i % 4, image.width - 1);
                    const UINT y = std::min(by * 4 + i / 4, image.height - 1);
                    block[i] = image.At(x, y);
                }
                EncodeDXTBlock(kind, block,
                               bytes + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * blockBytes);
            }
        }
        return true;
    }
    const UINT bpp = BytesPerPixel(format);
    if (bpp == 0) return false;
    for (UINT y = 0; y < image.height; ++y) {
        // Bytes between the end of a row and the next pitch step are left untouched.
        BYTE* row = bytes + static_cast<size_t>(y) * pitch;
        for (UINT x = 0; x < image.width; ++x) EncodeOne(format, image.At(x, y), row + static_cast<size_t>(x) * bpp);
    }
    return true;
}

}  // namespace VZR::Platform
