// Building a bitmap font: measure every character's cell, lay the cells out in rows 1024
// pixels wide, rasterise them into a grey canvas and copy that into the glyph texture's alpha.
#include "render/VZ_Font2.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "foundation/VZ_Log.h"
#include "platform/VZPlatformText.h"
#include "platform/glyphs/VZGlyphFont.h"
#include "render/VZ_Rendering.h"

namespace VZR {

namespace {

using Platform::VZGlyphCanvas;
using Platform::VZGlyphFont;
using Platform::VZGlyphOutlineMetrics;

constexpr int kRowEnd = 1023;    // a cell may not reach past this x
constexpr int kCellSpacing = 2;  // empty pixels between cells, besides the gap

constexpr std::array<WCHAR, 257> MakeDefaultList()
{
    std::array<WCHAR, 257> list{};
    list[0] = 1;
    for (int c = 1; c <= 255; ++c) list[static_cast<size_t>(c)] = static_cast<WCHAR>(c);
    list[256] = 0;
    return list;
}
constexpr std::array<WCHAR, 257> kDefaultList = MakeDefaultList();

UINT NextPowerOfTwo(UINT value)
{
    UINT power = 1;
    while (power < value && power < 0x80000000u) power <<= 1;
    return power;
}

// The cell of one character, whose width is also the advance of the text drawing: a character
// without a glyph as DrawText measures it, any other (the space too) the font's hinted advance.
// Cells as wide as the black box would space letters by their ink and read unevenly ("Sta
// bleford") at small sizes.
void MeasureCell(VZGlyphFont& gdi, WCHAR c, bool missing, LONG& width, LONG& height)
{
    const Platform::VZGlyphTextMetrics& tm = gdi.GetTextMetrics();
    height = tm.tmHeight;
    if (missing) {
        gdi.MeasureText(&c, 1, width, height);
        return;
    }
    VZGlyphOutlineMetrics metrics;
    width = gdi.GetGlyphOutlineGrey(c, metrics, 0, nullptr) == Platform::kGlyphError ? 0 : metrics.gmCellIncX;
}

// Lays the cells out in rows; positions go into the u and v fields for now. Returns the top of
// the last row.
int LayoutCells(VZGlyphFont& gdi, const WCHAR* list, const std::vector<WORD>& indices, int gap, VZ_Glyph* glyphs)
{
    int x = 0, y = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        LONG cellWidth = 0, cellHeight = 0;
        MeasureCell(gdi, list[i], indices[i] == Platform::kMissingGlyphIndex, cellWidth, cellHeight);
        VZ_Glyph& glyph = glyphs[i];
        glyph.wCharacter = list[i];
        const int width = std::max(static_cast<int>(cellWidth) + gap, 0);
        const int height = std::max(static_cast<int>(cellHeight), 0);
        glyph.dwWidth = static_cast<DWORD>(width);
        glyph.dwHeight = static_cast<DWORD>(height);
        if (x + width > kRowEnd) {
            y += height + gap + kCellSpacing;
            x = 0;
        }
        glyph.fLeftU = static_cast<float>(x);
        glyph.fTopV = static_cast<float>(y);
        x += width + gap + kCellSpacing;
    }
    return y;
}

// The grey outline in its cell (width pixels from x), its origin on the baseline, at its left
// bearing as far as the cell allows: a glyph wider than its advance starts at the left edge and
// loses the columns past the cell, which the next cell would otherwise receive.
void DrawOutline(VZGlyphFont& gdi, WCHAR c, int x, int y, int width, std::vector<BYTE>& bits, VZGlyphCanvas& canvas)
{
    VZGlyphOutlineMetrics metrics;
    const DWORD size = gdi.GetGlyphOutlineGrey(c, metrics, 0, nullptr);
    if (size == 0 || size == Platform::kGlyphError) return;
    bits.resize(size);
    if (gdi.GetGlyphOutlineGrey(c, metrics, size, bits.data()) != size) return;
    const UINT pitch = (metrics.gmBlackBoxX + 3u) & ~3u;
    const int top = y + gdi.GetTextMetrics().tmAscent - metrics.gmptGlyphOrigin.y;
    const int room = std::max(width - static_cast<int>(metrics.gmBlackBoxX), 0);
    const int left = x + std::clamp(static_cast<int>(metrics.gmptGlyphOrigin.x), 0, room);
    const UINT columns = std::min<UINT>(metrics.gmBlackBoxX, static_cast<UINT>(std::max(x + width - left, 0)));
    for (UINT r = 0; r < metrics.gmBlackBoxY; ++r) {
        for (UINT j = 0; j < columns; ++j) {
            const BYTE level = bits[r * pitch + j];
            canvas.SetPixel(left + static_cast<int>(j), top + static_cast<int>(r),
                            level >= 64 ? 255 : static_cast<BYTE>(level * 4));
        }
    }
}

void DrawCells(VZGlyphFont& gdi, const std::vector<WORD>& indices, const VZ_Glyph* glyphs, VZGlyphCanvas& canvas)
{
    std::vector<BYTE> bits;
    for (size_t i = 0; i < indices.size(); ++i) {
        const VZ_Glyph& glyph = glyphs[i];
        if (glyph.wCharacter == 0) continue;
        const int x = static_cast<int>(glyph.fLeftU);
        const int y = static_cast<int>(glyph.fTopV);
        const WCHAR c = static_cast<WCHAR>(glyph.wCharacter);
        if (indices[i] == Platform::kMissingGlyphIndex) {
            const RECT cell{x, y, x + static_cast<LONG>(glyph.dwWidth), y + static_cast<LONG>(glyph.dwHeight)};
            gdi.DrawText(&c, 1, canvas, cell);
        } else {
            DrawOutline(gdi, c, x, y, static_cast<int>(glyph.dwWidth), bits, canvas);
        }
    }
}

// White texels whose alpha is the canvas's grey; null when the texture cannot be made.
IDirect3DTexture9* CreateGlyphTexture(const VZGlyphCanvas& canvas)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr) return nullptr;
    UINT width = static_cast<UINT>(canvas.Width()), height = static_cast<UINT>(canvas.Height()), levels = 1;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    if (FAILED(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, D3DPOOL_MANAGED))) {
        width = static_cast<UINT>(canvas.Width());
        height = static_cast<UINT>(canvas.Height());
        levels = 1;
        format = D3DFMT_A8R8G8B8;
    }
    TextureRef texture(CreateTextureChecked(width, height, levels, 0, format, D3DPOOL_MANAGED));
    if (texture == nullptr) return nullptr;
    D3DLOCKED_RECT locked;
    // The texels are written as 32-bit words; another format (or a failed lock) leaves no texture.
    if (format != D3DFMT_A8R8G8B8 || FAILED(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
    const int rows = std::min(static_cast<int>(height), canvas.Height());
    const int columns = std::min(static_cast<int>(width), canvas.Width());
    for (int y = 0; y < rows; ++y) {
        DWORD* out = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
        const BYTE* grey = canvas.Row(y);
        for (int x = 0; x < columns; ++x) out[x] = 0x00FFFFFFu | (static_cast<DWORD>(grey[x]) << 24);
    }
    texture->UnlockRect(0);
    return texture.Detach();
}

}  // namespace

VZ_Font2::VZ_Font2()
{
    m_xDescriptor.iWeight = 400;
}

VZ_Font2::~VZ_Font2() = default;

const WCHAR* VZ_Font2::DefaultCharacterList()
{
    return kDefaultList.data();
}

int VZ_Font2::PixelHeight(float size, UINT backBufferHeight)
{
    return static_cast<int>(size * static_cast<float>(backBufferHeight));
}

int VZ_Font2::CreateFontData(const WCHAR* characters)
{
    const WCHAR* list = characters != nullptr ? characters : DefaultCharacterList();
    const D3DSURFACE_DESC& backBuffer = VZ_Rendering::GetBackBufferDesc();
    const int pixelHeight = PixelHeight(m_xDescriptor.fSize, backBuffer.Height);
    std::unique_ptr<VZGlyphFont> gdi =
        VZGlyphFont::Create(m_xDescriptor.szFace, pixelHeight, m_xDescriptor.iWeight, (m_xDescriptor.iItalic & 1) != 0);
    if (gdi == nullptr) {
        LogMessage(u"VZ_Font2::CreateFontData failed (%s (%d)", m_xDescriptor.szFace, pixelHeight);
        return 0;
    }

    const size_t count = Platform::WideLength(list);
    std::unique_ptr<VZ_Glyph[]> glyphs(new (std::nothrow) VZ_Glyph[count]());
    if (glyphs == nullptr && count > 0) return 0;
    std::vector<WORD> indices(count, 0);
    gdi->GetGlyphIndices(list, static_cast<int>(count), indices.data());

    const int gap = static_cast<int>(m_xDescriptor.fGap * static_cast<float>(backBuffer.Width));
    m_fLineHeight = static_cast<float>(gdi->GetTextMetrics().tmHeight);
    const int lastRow = LayoutCells(*gdi, list, indices, gap, glyphs.get());
    const UINT firstHeight = count > 0 ? glyphs[0].dwHeight : 0;
    const UINT textureHeight = NextPowerOfTwo(static_cast<UINT>(lastRow) + firstHeight);

    VZGlyphCanvas canvas(static_cast<int>(kTextureWidth), static_cast<int>(textureHeight));
    DrawCells(*gdi, indices, glyphs.get(), canvas);

    m_pxGlyphTexture.Reset(CreateGlyphTexture(canvas));

    for (size_t i = 0; i < count; ++i) {
        VZ_Glyph& glyph = glyphs[i];
        if (glyph.wCharacter == 0) continue;
        glyph.fLeftU = glyph.fLeftU / static_cast<float>(kTextureWidth);
        glyph.fTopV = glyph.fTopV / static_cast<float>(textureHeight);
        glyph.fRightU = glyph.fLeftU + static_cast<float>(glyph.dwWidth) / static_cast<float>(kTextureWidth);
        glyph.fBottomV = glyph.fTopV + static_cast<float>(glyph.dwHeight) / static_cast<float>(textureHeight);
    }
    m_fTexelWidth = 1.0f / static_cast<float>(kTextureWidth);
    m_fTexelHeight = 1.0f / static_cast<float>(textureHeight);
    m_pxGlyphs = std::move(glyphs);
    m_uGlyphCount = static_cast<UINT>(count);
    return 1;
}

const VZ_Glyph* VZ_Font2::FindGlyph(WCHAR c) const
{
    if (c < 256) return c < m_uGlyphCount ? &m_pxGlyphs[c] : nullptr;
    for (UINT i = 256; i < m_uGlyphCount; ++i) {
        if (m_pxGlyphs[i].wCharacter == c) return &m_pxGlyphs[i];
    }
    return nullptr;
}

}  // namespace VZR
