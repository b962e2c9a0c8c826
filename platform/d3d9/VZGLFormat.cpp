/*
 * Maps Direct3D pixel formats to the GL enums and memory sizes that stand for them. FindFormatInfo
 * picks a row of a constant table, and the caller hands that row to the size functions, which work
 * from its bytesPerPixel or blockBytes alone. Nothing is allocated or changed, so a returned
 * pointer stays valid for the whole program.
 */
#include "platform/d3d9/VZGLFormat.h"

namespace VZR::Platform {

namespace {

// Each row has exactly one of bytesPerPixel and blockBytes nonzero, and the size functions choose
// their formula by that. A8 is stored as GL red and swizzled back to (0, 0, 0, red). X1R5G5B5
// shares its storage format with A1R5G5B5, and only the GL_ONE swizzle keeps the spare bit from
// being read as alpha.
const VZFormatInfo kFormats[] = {
    // format, bpp, block, depth, stencil, texture, RT, internal, transfer format, type, swizzle
    {D3DFMT_A8R8G8B8,
     4,
     0,
     false,
     false,
     true,
     true,
     GL_RGBA8,
     GL_BGRA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X8R8G8B8,
     4,
     0,
     false,
     false,
     true,
     true,
     GL_RGB8,
     GL_BGRA,
     GL_UNSIGNED_INT_8_8_8_8_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R8G8B8, 3, 0, false, false, false, false, 0, GL_BGR, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R5G6B5,
     2,
     0,
     false,
     false,
     true,
     true,
     GL_RGB565,
     GL_RGB,
     GL_UNSIGNED_SHORT_5_6_5,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_X1R5G5B5,
     2,
     0,
     false,
     false,
     true,
     true,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A1R5G5B5,
     2,
     0,
     false,
     false,
     true,
     true,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A4R4G4B4,
     2,
     0,
     false,
     false,
     true,
     true,
     GL_RGBA4,
     GL_BGRA,
     GL_UNSIGNED_SHORT_4_4_4_4_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A8, 1, 0, false, false, true, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {D3DFMT_L8, 1, 0, false, false, true, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_A8L8, 2, 0, false, false, true, false, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}},
    {D3DFMT_R32F, 4, 0, false, false, true, true, GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}},
    {D3DFMT_D24S8,
     4,
     0,
     true,
     true,
     true,
     false,
     GL_DEPTH24_STENCIL8,
     GL_DEPTH_STENCIL,
     GL_UNSIGNED_INT_24_8,
     {GL_RED, GL_RED, GL_RED, GL_RED}},
    {D3DFMT_D24X8,
     4,
     0,
     true,
     false,
     true,
     false,
     GL_DEPTH_COMPONENT24,
     GL_DEPTH_COMPONENT,
     GL_UNSIGNED_INT,
     {GL_RED, GL_RED, GL_RED, GL_RED}},
    {D3DFMT_D16,
     2,
     0,
     true,
     false,
     true,
     false,
     GL_DEPTH_COMPONENT16,
     GL_DEPTH_COMPONENT,
     GL_UNSIGNED_SHORT,
     {GL_RED, GL_RED, GL_RED, GL_RED}},
    {D3DFMT_DXT1,
     0,
     8,
     false,
     false,
     true,
     false,
     GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,
     0,
     0,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_DXT3,
     0,
     16,
     false,
     false,
     true,
     false,
     GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
     0,
     0,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_DXT5,
     0,
     16,
     false,
     false,
     true,
     false,
     GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
     0,
     0,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};

}  // namespace

const VZFormatInfo* FindFormatInfo(D3DFORMAT format)
{
    for (const VZFormatInfo& info : kFormats)
        if (info.format == format) return &info;
    // Test for null before passing the result on, since the size functions take a reference.
    return nullptr;
}

// Must name the same formats as the table rows with a nonzero blockBytes.
bool IsBlockFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

UINT FormatRowPitch(const VZFormatInfo& info, UINT width)
{
    // Rounds up to whole blocks: a DXT1 row 10 pixels wide is (10 + 3) / 4 = 3 blocks, 24 bytes.
    if (info.blockBytes != 0) return ((width + 3) / 4) * info.blockBytes;
    // Rows carry no padding: 5 pixels of R8G8B8 give 15 bytes, not 16.
    return width * info.bytesPerPixel;
}

UINT FormatRowCount(const VZFormatInfo& info, UINT height)
{
    return info.blockBytes != 0 ? (height + 3) / 4 : height;
}

size_t FormatImageSize(const VZFormatInfo& info, UINT width, UINT height)
{
    // Widened before multiplying: 32768 x 32768 at 4 bytes is 2^32, one more than a 32-bit UINT
    // holds.
    return static_cast<size_t>(FormatRowPitch(info, width)) * FormatRowCount(info, height);
}

}  // namespace VZR::Platform
