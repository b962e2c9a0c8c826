/*
 * Implements what a texture entry does for its users: binding, shortening its path, averaging its
 * colour and giving back a reference. The average locks the smallest mip level, adds its rows into
 * a ColourSum and turns the means into bytes. Nothing here deletes an entry.
 */
#include "render/VZ_Texture.h"

#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

using namespace Platform;

namespace {

// Channel sums on a scale of 0 to 1, with the number of pixels to divide them by.
struct ColourSum {
    double red = 0.0, green = 0.0, blue = 0.0;
    UINT64 pixels = 0;
};

// Adds one row of pixels of a format the average knows; other formats add nothing.
void SumRow(const BYTE* row, UINT width, D3DFORMAT format, ColourSum& sum)
{
    for (UINT x = 0; x < width; ++x) {
        switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_R8G8B8: {
            // In memory these formats run blue, green, red; a fourth byte, if present, is skipped.
            const BYTE* p = row + x * (format == D3DFMT_R8G8B8 ? 3 : 4);
            sum.blue += p[0] / 255.0;
            sum.green += p[1] / 255.0;
            sum.red += p[2] / 255.0;
            break;
        }
        case D3DFMT_R5G6B5: {
            const WORD p = static_cast<WORD>(row[x * 2] | (row[x * 2 + 1] << 8));
            sum.red += ((p >> 11) & 0x1F) / 32.0;
            sum.green += ((p >> 5) & 0x3F) / 64.0;
            sum.blue += (p & 0x1F) / 32.0;
            break;
        }
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            const WORD p = static_cast<WORD>(row[x * 2] | (row[x * 2 + 1] << 8));
            sum.red += ((p >> 10) & 0x1F) / 32.0;
            sum.green += ((p >> 5) & 0x1F) / 32.0;
            sum.blue += (p & 0x1F) / 32.0;
            break;
        }
        case D3DFMT_A4R4G4B4: {
            const WORD p = static_cast<WORD>(row[x * 2] | (row[x * 2 + 1] << 8));
            sum.red += ((p >> 8) & 0xF) / 16.0;
            sum.green += ((p >> 4) & 0xF) / 16.0;
            sum.blue += (p & 0xF) / 16.0;
            break;
        }
        default:
            // Leaves before the pixel is counted, so the sum stays empty and the caller can tell
            // an unknown format from a black picture.
            return;
        }
        ++sum.pixels;
    }
}

DWORD ToByte(double value)
{
    if (value >= 1.0) return 255;
    if (value <= 0.0) return 0;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<DWORD>(value * 255.0 + 0.5);
}

}  // namespace

void VZ_Texture::Bind(DWORD stage) const
{
    VZ_Rendering::SetTexture(stage, m_pxTexture);
}

const WCHAR* VZ_Texture::GetRelativePath() const
{
    const VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    const WCHAR* folder = manager != nullptr ? manager->GetTexturesFolder() : u"";
    const size_t length = WideLength(folder);
    // Without a folder, or with a path shorter than it, there is no prefix to remove.
    if (length == 0 || WideLength(m_szPath) < length) return m_szPath;
    WCHAR prefix[MAX_PATH];
    WideCopy(prefix, length + 1, m_szPath);
    if (WideCompareNoCase(prefix, folder) != 0) return m_szPath;
    const WCHAR next = m_szPath[length];
    // With folder TEX and path TEX\A.DDS the length is 3, the next character is the backslash, and
    // the result starts at index 4. A folder that ends in its own backslash takes the second
    // branch.
    return next == u'\\' || next == u'/' ? m_szPath + length + 1 : m_szPath + length;
}

void VZ_Texture::ReleaseTexture()
{
    m_pxTexture.Reset();
}

DWORD VZ_Texture::ComputeAverageColour() const
{
    if (m_pxTexture == nullptr) return 0;
    const DWORD levels = m_pxTexture->GetLevelCount();
    if (levels == 0) return 0;
    // In a full mip chain this is a single pixel already filtered from the whole picture; with one
    // level the full picture is read.
    const UINT level = levels - 1;
    D3DSURFACE_DESC desc{};
    if (FAILED(m_pxTexture->GetLevelDesc(level, &desc))) return 0;
    D3DLOCKED_RECT locked{};
    if (FAILED(m_pxTexture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return 0;
    ColourSum sum;
    const BYTE* bits = static_cast<const BYTE*>(locked.pBits);
    for (UINT y = 0; y < desc.Height; ++y)
        SumRow(bits + static_cast<size_t>(y) * locked.Pitch, desc.Width, desc.Format, sum);
    m_pxTexture->UnlockRect(level);
    if (sum.pixels == 0) return 0xFF000000u;
    const double n = static_cast<double>(sum.pixels);
    return 0xFF000000u | ToByte(sum.red / n) << 16 | ToByte(sum.green / n) << 8 | ToByte(sum.blue / n);
}

void ReleaseTextureRef(VZ_Texture*& entry)
{
    if (entry == nullptr) return;
    if (entry->m_iReferences > 0) --entry->m_iReferences;
    // With the pointer cleared, a second call for the same variable returns at the null test and
    // does not count down twice.
    entry = nullptr;
}

}  // namespace VZR
