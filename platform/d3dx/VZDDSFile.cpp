/*
 * Reads and writes DDS texture files held in memory. ParseDDS checks the header, turns its pixel
 * format into a D3DFORMAT and records where each mip level lies; it copies no pixels, so a caller
 * needs the same bytes to reach them. WriteDDS goes the other way, building the header from a
 * format and appending the levels it is given. Both rely on one table of channel masks for the
 * plain formats and on the same tightly packed rows, and they share no state that changes.
 */
#include "platform/d3dx/VZDDSFile.h"

#include <cstring>

namespace VZR::Platform {

namespace {

// Layout of the header after the magic (all little-endian 32-bit words):
//   0 size (124) | 4 flags | 8 height | 12 width | 16 pitch or linear size | 20 depth
//  24 mip count | 28..71 reserved | 72 pixel format (32 bytes: size 32, flags, four-character
//  code, bit count, red, green, blue, alpha masks) | 104 caps | 108 caps2 | 112 caps3
// 116 caps4 | 120 reserved
constexpr size_t kMagicSize = 4;
// The size the header states for itself, without the magic, so the first level starts at byte 128.
constexpr size_t kHeaderSize = 124;
constexpr DWORD kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8, kFlagPixelFormat = 0x1000,
                kFlagMipMapCount = 0x20000, kFlagLinearSize = 0x80000;
constexpr DWORD kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRGB = 0x40, kPfLuminance = 0x20000;
constexpr DWORD kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;
constexpr DWORD kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;
// With this limit the largest level, 16384 * 16384 * 4 bytes, is 1 GiB, and a row's pitch stays
// far below the range of a UINT.
constexpr UINT kMaxSide = 16384;

// Assembles the value from bytes, so neither alignment nor the machine's byte order matters. The
// casts come before the shifts because a byte would otherwise be promoted to int, and shifting
// 0x80 or more by 24 would overflow it.
DWORD Read32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// The caller makes sure that at + 4 lies within the vector; nothing is grown here.
void Write32(std::vector<BYTE>& out, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

struct Masks {
    D3DFORMAT format;
    DWORD flags;  // kPfRGB, kPfLuminance or kPfAlpha, with kPfAlphaPixels when alpha is kept
    DWORD bits, r, g, b, a;
};

// Searched by masks when reading and by format when writing, so a row added here serves both.
// Luminance uses the red mask.
const Masks kMasks[] = {
    {D3DFMT_A8R8G8B8, kPfRGB | kPfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {D3DFMT_X8R8G8B8, kPfRGB, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R8G8B8, kPfRGB, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R5G6B5, kPfRGB, 16, 0xF800, 0x7E0, 0x1F, 0},
    {D3DFMT_A1R5G5B5, kPfRGB | kPfAlphaPixels, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_X1R5G5B5, kPfRGB, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {D3DFMT_A4R4G4B4, kPfRGB | kPfAlphaPixels, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {D3DFMT_L8, kPfLuminance, 8, 0xFF, 0, 0, 0},
    {D3DFMT_A8L8, kPfLuminance | kPfAlphaPixels, 16, 0xFF, 0, 0, 0xFF00},
    {D3DFMT_A8, kPfAlpha, 8, 0, 0, 0, 0xFF},
};

D3DFORMAT FormatFromPixelFormat(const BYTE* pf)
{
    if (Read32(pf) != 32) return D3DFMT_UNKNOWN;
    const DWORD flags = Read32(pf + 4);
    if (flags & kPfFourCC) {
        const DWORD code = Read32(pf + 8);
        if (code == MAKEFOURCC('D', 'X', 'T', '1')) return D3DFMT_DXT1;
        // DXT2 and DXT4 differ from DXT3 and DXT5 only in having colours already multiplied by
        // alpha. The blocks are laid out alike, so they are read as those formats and the colours
        // stay as stored.
        if (code == MAKEFOURCC('D', 'X', 'T', '2') || code == MAKEFOURCC('D', 'X', 'T', '3')) return D3DFMT_DXT3;
        if (code == MAKEFOURCC('D', 'X', 'T', '4') || code == MAKEFOURCC('D', 'X', 'T', '5')) return D3DFMT_DXT5;
        if (code == D3DFMT_R32F) return D3DFMT_R32F;
        return D3DFMT_UNKNOWN;
    }
    const DWORD bits = Read32(pf + 12), r = Read32(pf + 16), g = Read32(pf + 20), b = Read32(pf + 24);
    // The alpha mask counts only when a flag announces it, so leftover bits there do not stop an
    // X8R8G8B8 file from matching.
    const DWORD a = (flags & (kPfAlphaPixels | kPfAlpha)) ? Read32(pf + 28) : 0;
    const DWORD kind = flags & (kPfRGB | kPfLuminance | kPfAlpha);
    for (const Masks& m : kMasks) {
        if ((m.flags & (kPfRGB | kPfLuminance | kPfAlpha)) != kind || m.bits != bits) continue;
        if (m.r == r && m.g == g && m.b == b && m.a == a) return m.format;
    }
    return D3DFMT_UNKNOWN;
}

// Zero means the format is not block compressed, which the callers use as their test.
UINT BlockBytes(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 ? 8 : (format == D3DFMT_DXT3 || format == D3DFMT_DXT5) ? 16 : 0;
}

UINT PixelBytes(D3DFORMAT format)
{
    if (format == D3DFMT_R32F) return 4;
    for (const Masks& m : kMasks)
        if (m.format == format) return m.bits / 8;
    return 0;
}

}  // namespace

UINT DDSRowPitch(D3DFORMAT format, UINT width)
{
    // A partly covered block is stored whole: a DXT1 row 5 pixels wide takes 2 blocks, 16 bytes.
    if (const UINT block = BlockBytes(format)) return ((width + 3) / 4) * block;
    return width * PixelBytes(format);
}

UINT DDSRowCount(D3DFORMAT format, UINT height)
{
    return BlockBytes(format) != 0 ? (height + 3) / 4 : height;
}

bool IsDDSFile(const BYTE* data, size_t size)
{
    return data != nullptr && size >= kMagicSize && std::memcmp(data, "DDS ", 4) == 0;
}

bool ParseDDS(const BYTE* data, size_t size, VZDDSImage& image)
{
    // This length check is what allows every header read below to go without its own.
    if (!IsDDSFile(data, size) || size < kMagicSize + kHeaderSize) return false;
    const BYTE* header = data + kMagicSize;
    if (Read32(header) != kHeaderSize) return false;
    const DWORD flags = Read32(header + 4);
    if ((flags & (kFlagHeight | kFlagWidth)) != (kFlagHeight | kFlagWidth)) return false;
    if (Read32(header + 108) & (kCaps2CubeMap | kCaps2Volume)) return false;
    const UINT height = Read32(header + 8), width = Read32(header + 12);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    const D3DFORMAT format = FormatFromPixelFormat(header + 72);
    if (format == D3DFMT_UNKNOWN || DDSRowPitch(format, 1) == 0) return false;
    UINT mips = (flags & kFlagMipMapCount) ? Read32(header + 24) : 1;
    if (mips == 0) mips = 1;
    if (mips > 15) return false;  // 16384 has 15 levels
    // Filled apart from the caller's image, which stays untouched if a level turns out to be cut
    // short.
    VZDDSImage result;
    result.format = format;
    result.width = width;
    result.height = height;
    size_t offset = kMagicSize + kHeaderSize;
    for (UINT level = 0; level < mips; ++level) {
        VZDDSLevel l;
        // A side stops at 1 while the other goes on shrinking: level 2 of an 8 x 2 image is 2 x 1.
        l.width = width >> level ? width >> level : 1;
        l.height = height >> level ? height >> level : 1;
        l.pitch = DDSRowPitch(format, l.width);
        l.offset = offset;
        l.size = static_cast<size_t>(l.pitch) * DDSRowCount(format, l.height);
        // The offset never passes size, as each level is checked before it is added, so the
        // subtraction cannot wrap.
        if (l.size > size - offset) return false;  // the file is shorter than its header says
        offset += l.size;
        result.levels.push_back(l);
        // A header may claim more levels than the size allows; the list ends at 1 x 1 whatever the
        // count says.
        if (l.width == 1 && l.height == 1) break;
    }
    image = std::move(result);
    return true;
}

// Levels must come largest first with rows already packed as DDSRowPitch describes; they are
// copied unchanged.
std::vector<BYTE> WriteDDS(D3DFORMAT format, UINT width, UINT height, const std::vector<std::vector<BYTE>>& levels)
{
    size_t total = kMagicSize + kHeaderSize;
    for (const std::vector<BYTE>& level : levels) total += level.size();
    std::vector<BYTE> out(total, 0);
    std::memcpy(out.data(), "DDS ", 4);
    const size_t h = kMagicSize;
    const bool blocks = BlockBytes(format) != 0;
    DWORD flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat | (blocks ? kFlagLinearSize : kFlagPitch);
    if (levels.size() > 1) flags |= kFlagMipMapCount;
    Write32(out, h + 0, kHeaderSize);
    Write32(out, h + 4, flags);
    Write32(out, h + 8, height);
    Write32(out, h + 12, width);
    // This field has two meanings: the byte size of the top level for DXT formats, and the bytes
    // in a row for plain ones.
    Write32(out, h + 16,
            blocks ? static_cast<DWORD>(levels.empty() ? 0 : levels[0].size()) : DDSRowPitch(format, width));
    Write32(out, h + 24, static_cast<DWORD>(levels.size()));
    const size_t pf = h + 72;
    Write32(out, pf, 32);
    if (blocks || format == D3DFMT_R32F) {
        Write32(out, pf + 4, kPfFourCC);
        // The DXT format constants are themselves four-character codes, and R32F is stored by its
        // number, so the value can be written as it is.
        Write32(out, pf + 8, format);
    } else {
        for (const Masks& m : kMasks) {
            if (m.format != format) continue;
            Write32(out, pf + 4, m.flags);
            Write32(out, pf + 12, m.bits);
            Write32(out, pf + 16, m.r);
            Write32(out, pf + 20, m.g);
            Write32(out, pf + 24, m.b);
            Write32(out, pf + 28, m.a);
        }
    }
    Write32(out, h + 104, kCapsTexture | (levels.size() > 1 ? kCapsComplex | kCapsMipMap : 0));
    size_t offset = kMagicSize + kHeaderSize;
    for (const std::vector<BYTE>& level : levels) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!level.empty()) std::memcpy(out.data() + offset, level.data(), level.size());
        offset += level.size();
    }
    return out;
}

}  // namespace VZR::Platform
