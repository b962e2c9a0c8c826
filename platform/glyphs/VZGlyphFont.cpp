/*
 * Loads, measures and draws glyphs at one fixed pixel height. Create opens and sizes the main face
 * and then reads its metrics. Glyph indices and outlines come from that face alone, while
 * MeasureText and DrawText go through SourceOf, which may pick another font for a character.
 * Rendering passes through a cache keyed by face and glyph index, so faces, cached glyphs and
 * metrics all belong to the same height and live as long as the font.
 */
#include "platform/glyphs/VZGlyphFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/glyphs/VZFaceResolver.h"

namespace VZR::Platform {

namespace {

// A glyph as FreeType rendered it: coverage 0..255, rows top first without padding.
struct RenderedGlyph {
    int iWidth = 0;
    int iRows = 0;
    int iLeft = 0;     // from the pen to the bitmap's left edge
    int iTop = 0;      // from the baseline up to the bitmap's top edge
    int iAdvance = 0;  // whole pixels
    std::vector<BYTE> aCoverage;
};

// Where a character's glyph comes from: a face and a glyph index, or nothing (no space, no ink).
struct GlyphSource {
    FT_Face pxFace = nullptr;
    FT_UInt uIndex = 0;
};

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// The average character width as the OS/2 table defined it before version 3, and as Arial still
// carries it: the advances of the lower-case letters and the space weighted by their frequency
// in English text. Newer faces (Liberation among them) store the mean of all their glyphs
// instead, which GDI would report for them but which no longer matches the face they stand in
// for. Font units; 0 when the face lacks one of the characters.
long WeightedAverageWidth(FT_Face face)
{
    // In order a to z, then the space. The weights add up to 1000, the divisor at the end.
    static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                     56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    long sum = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_ULong c = i < 26 ? static_cast<FT_ULong>('a' + i) : static_cast<FT_ULong>(' ');
        const FT_UInt index = FT_Get_Char_Index(face, c);
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE gives font units, so the result does not depend on the size set on the
        // face.
        if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
        sum += kWeights[i] * static_cast<long>(advance);
    }
    return sum / 1000;
}

// Rounds to the nearest pixel for units that are not negative; unitsPerEm must be above 0. For
// example 434 units at height 14 with an em of 2048 give (6076 + 1024) / 2048 = 3.
LONG ScaleRounded(long units, int height, int unitsPerEm)
{
    return static_cast<LONG>((units * height + unitsPerEm / 2) / unitsPerEm);
}

// Sizes an outline face to an em of `height` pixels; a face of bitmap strikes takes the strike
// nearest that height.
bool SetHeight(FT_Face face, int height)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) == 0) return true;
    if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes <= 0) return false;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        // The strict comparison keeps the earlier strike when two are equally near.
        if (std::abs(face->available_sizes[i].height - height) < std::abs(face->available_sizes[best].height - height))
            best = i;
    }
    return FT_Select_Size(face, best) == 0;
}

// Copies FreeType's bitmap as coverage 0..255, whatever its pixel mode.
void CopyCoverage(const FT_Bitmap& bitmap, RenderedGlyph& glyph)
{
    glyph.iWidth = static_cast<int>(bitmap.width);
    glyph.iRows = static_cast<int>(bitmap.rows);
    glyph.aCoverage.assign(static_cast<size_t>(glyph.iWidth) * static_cast<size_t>(glyph.iRows), 0);
    const int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int r = 0; r < glyph.iRows; ++r) {
        // A negative pitch means the rows are stored bottom first, so with 10 rows the top output
        // row is read from source row 9.
        const int sourceRow = bitmap.pitch < 0 ? glyph.iRows - 1 - r : r;
        const unsigned char* row = bitmap.buffer + static_cast<size_t>(sourceRow) * static_cast<size_t>(stride);
        BYTE* out = glyph.aCoverage.data() + static_cast<size_t>(r) * static_cast<size_t>(glyph.iWidth);
        for (int j = 0; j < glyph.iWidth; ++j) {
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_GRAY: {
                // Stretches the bitmap's own grey range to 0..255: with 256 greys a byte stays as
                // it is, with 5 greys level 2 becomes 2 * 255 / 4 = 127.
                const int greys = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
                out[j] = static_cast<BYTE>(row[j] * 255 / greys);
                break;
            }
            case FT_PIXEL_MODE_MONO:
                // Eight pixels share a byte, the leftmost in the high bit: pixel 10 is bit 0x20 of
                // byte 1.
                out[j] = (row[j >> 3] & (0x80 >> (j & 7))) != 0 ? 255 : 0;
                break;
            case FT_PIXEL_MODE_BGRA:
                // The alpha byte serves as coverage; the colours are dropped.
                out[j] = row[j * 4 + 3];
                break;
            default:
                out[j] = 0;
                break;
            }
        }
    }
}

}  // namespace

struct VZGlyphFont::Impl {
    FT_Library pxLibrary = nullptr;
    FT_Face pxFace = nullptr;  // the selected face
    // Must be set before OpenFace and ReadMetrics, which both size by it.
    int iHeight = 0;
    VZGlyphTextMetrics xMetrics;
    VZFaceResolver xResolver;
    std::map<std::string, FT_Face> axFallbackFaces;       // by file and index; null: unusable
    std::unordered_map<char32_t, GlyphSource> axSources;  // characters the face lacks
    // A std::map does not move its entries on insertion, so the pointers Render returns stay valid
    // while more glyphs are added.
    std::map<std::pair<FT_Face, FT_UInt>, RenderedGlyph> axGlyphs;

    // The faces go before the library, because FT_Done_FreeType also destroys the faces still open
    // and closing them afterwards would touch freed memory. Members may still be null when Create
    // gave up early.
    ~Impl()
    {
        for (auto& entry : axFallbackFaces) {
            if (entry.second != nullptr) FT_Done_Face(entry.second);
        }
        if (pxFace != nullptr) FT_Done_Face(pxFace);
        if (pxLibrary != nullptr) FT_Done_FreeType(pxLibrary);
    }

    // The caller owns the returned face. One that opens but cannot be sized is closed here, so
    // null leaves nothing to release.
    FT_Face OpenFace(const VZFontFile& file)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(pxLibrary, file.sPath.c_str(), file.iIndex, &face) != 0) return nullptr;
        if (!SetHeight(face, iHeight)) {
            FT_Done_Face(face);
            return nullptr;
        }
        return face;
    }

    void ReadMetrics()
    {
        // The table belongs to the face and must not be freed; it is null for a face without one.
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(pxFace, FT_SFNT_OS2));
        const int em = pxFace->units_per_EM;
        if (os2 != nullptr && em > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
            xMetrics.tmAscent = ScaleRounded(os2->usWinAscent, iHeight, em);
            xMetrics.tmDescent = ScaleRounded(os2->usWinDescent, iHeight, em);
        } else {
            // FreeType's sizes are in 1/64 pixel, and adding 63 rounds up: 13.25 pixels is 848,
            // and (848 + 63) >> 6 is 14. The descender is negative below the baseline, hence the
            // sign change.
            xMetrics.tmAscent = static_cast<LONG>((pxFace->size->metrics.ascender + 63) >> 6);
            xMetrics.tmDescent = static_cast<LONG>((-pxFace->size->metrics.descender + 63) >> 6);
        }
        xMetrics.tmHeight = xMetrics.tmAscent + xMetrics.tmDescent;
        // Three sources in order of preference: the weighted average, the table's own average,
        // then the advance of 'x' or half the height. Without an em size the first two cannot be
        // scaled and are skipped.
        const long weighted = em > 0 ? WeightedAverageWidth(pxFace) : 0;
        if (weighted > 0) {
            xMetrics.tmAveCharWidth = ScaleRounded(weighted, iHeight, em);
        } else if (os2 != nullptr && em > 0 && os2->xAvgCharWidth > 0) {
            xMetrics.tmAveCharWidth = ScaleRounded(os2->xAvgCharWidth, iHeight, em);
        } else {
            const FT_UInt x = FT_Get_Char_Index(pxFace, 'x');
            const RenderedGlyph* glyph = x != 0 ? Render(pxFace, x) : nullptr;
            xMetrics.tmAveCharWidth = glyph != nullptr ? glyph->iAdvance : iHeight / 2;
        }
    }

    // The glyph rendered once and kept; null when FreeType cannot load it.
    const RenderedGlyph* Render(FT_Face face, FT_UInt index)
    {
        const auto key = std::make_pair(face, index);
        auto found = axGlyphs.find(key);
        if (found != axGlyphs.end()) return &found->second;
        // The outline is tried first, ignoring embedded bitmaps; the second load admits bitmaps
        // and colour, for faces that have no outline for the glyph.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
            FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0)
            return nullptr;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
        RenderedGlyph glyph;
        CopyCoverage(slot->bitmap, glyph);
        glyph.iLeft = slot->bitmap_left;
        glyph.iTop = slot->bitmap_top;
        // Rounds 1/64 pixels to the nearest whole one: 8.5 pixels is 544, and (544 + 32) >> 6 is
        // 9.
        glyph.iAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
        return &axGlyphs.emplace(key, std::move(glyph)).first->second;
    }

    // The face and glyph that text drawing uses for a character.
    GlyphSource SourceOf(char32_t c)
    {
        if (!IsSurrogate(c)) {
            const FT_UInt index = FT_Get_Char_Index(pxFace, c);
            if (index != 0) return GlyphSource{pxFace, index};
        }
        if (IsControl(c)) return GlyphSource{};
        auto found = axSources.find(c);
        if (found != axSources.end()) return found->second;
        GlyphSource source{pxFace, 0};  // the default glyph when no font has it
        VZFontFile file;
        if (!IsSurrogate(c) && xResolver.FindFallback(c, file)) {
            FT_Face face = FallbackFace(file);
            const FT_UInt index = face != nullptr ? FT_Get_Char_Index(face, c) : 0;
            // If the fallback file cannot be opened, or its character map lacks the character
            // after all, the default glyph stays.
            if (index != 0) source = GlyphSource{face, index};
        }
        // Failures are remembered too, so the search through the installed fonts runs once per
        // character.
        axSources.emplace(c, source);
        return source;
    }

    FT_Face FallbackFace(const VZFontFile& file)
    {
        // The index is part of the key because one font file can hold several faces.
        const std::string key = file.sPath + "#" + std::to_string(file.iIndex);
        auto found = axFallbackFaces.find(key);
        if (found != axFallbackFaces.end()) return found->second;
        FT_Face face = OpenFace(file);
        // A null face is stored as well, which keeps an unusable file from being opened again.
        axFallbackFaces.emplace(key, face);
        return face;
    }
};

VZGlyphFont::VZGlyphFont(std::unique_ptr<Impl> impl) : m_pxImpl(std::move(impl)) {}

VZGlyphFont::~VZGlyphFont() = default;

// The order matters: the height and library are needed to open the face, and the metrics need the
// face already sized. On an early return the destructor of impl releases what was opened so far.
std::unique_ptr<VZGlyphFont> VZGlyphFont::Create(const WCHAR* face, int height, int weight, bool italic)
{
    if (height <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->iHeight = height;
    if (FT_Init_FreeType(&impl->pxLibrary) != 0) {
        // Nulled so that the destructor does not shut down a library that never started.
        impl->pxLibrary = nullptr;
        return nullptr;
    }
    // The classic TrueType interpreter hints stems to whole pixels horizontally as well, as
    // GDI's anti-aliased text does: tight black boxes and crisp small sizes.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    // The result is ignored: if the property is refused, the fonts still work with FreeType's
    // default hinting.
    FT_Property_Set(impl->pxLibrary, "truetype", "interpreter-version", &interpreter);
    VZFontFile file;
    if (!impl->xResolver.Resolve(face, weight, italic, file)) return nullptr;
    impl->pxFace = impl->OpenFace(file);
    if (impl->pxFace == nullptr) return nullptr;
    impl->ReadMetrics();
    return std::unique_ptr<VZGlyphFont>(new VZGlyphFont(std::move(impl)));
}

const VZGlyphTextMetrics& VZGlyphFont::GetTextMetrics() const
{
    return m_pxImpl->xMetrics;
}

std::string VZGlyphFont::GetFamilyName() const
{
    const char* name = m_pxImpl->pxFace->family_name;
    return name != nullptr ? std::string(name) : std::string();
}

bool VZGlyphFont::IsBold() const
{
    return (m_pxImpl->pxFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

void VZGlyphFont::GetGlyphIndices(const WCHAR* text, int count, WORD* indices)
{
    if (text == nullptr || indices == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const char32_t c = text[i];
        const FT_UInt index = IsSurrogate(c) ? 0 : FT_Get_Char_Index(m_pxImpl->pxFace, c);
        // The marker is itself a 16-bit value, so an index of 0xFFFF or more is reported as
        // missing instead of being cut to a WORD.
        indices[i] = index == 0 || index >= kMissingGlyphIndex ? kMissingGlyphIndex : static_cast<WORD>(index);
    }
}

DWORD VZGlyphFont::GetGlyphOutlineGrey(WCHAR character, VZGlyphOutlineMetrics& metrics, DWORD bufferSize, BYTE* buffer)
{
    Impl& impl = *m_pxImpl;
    // Index 0 is the default glyph, so a missing character or a lone surrogate still gives a
    // picture; no fallback font is asked.
    const FT_UInt index = IsSurrogate(character) ? 0 : FT_Get_Char_Index(impl.pxFace, character);
    const RenderedGlyph* glyph = impl.Render(impl.pxFace, index);
    if (glyph == nullptr) return kGlyphError;
    metrics.gmCellIncX = static_cast<SHORT>(glyph->iAdvance);
    metrics.gmCellIncY = 0;
    if (glyph->iWidth == 0 || glyph->iRows == 0) {
        metrics.gmBlackBoxX = metrics.gmBlackBoxY = 1;
        metrics.gmptGlyphOrigin = POINT{0, 0};
        return 0;
    }
    metrics.gmBlackBoxX = static_cast<UINT>(glyph->iWidth);
    metrics.gmBlackBoxY = static_cast<UINT>(glyph->iRows);
    metrics.gmptGlyphOrigin = POINT{glyph->iLeft, glyph->iTop};
    // Rounds the row up to a multiple of 4 bytes: a width of 13 gives 16, a width of 12 stays 12.
    const DWORD pitch = (static_cast<DWORD>(glyph->iWidth) + 3u) & ~3u;
    const DWORD size = pitch * static_cast<DWORD>(glyph->iRows);
    // The size query: the metrics are already filled, so a caller can ask first, allocate, and
    // call again.
    if (buffer == nullptr || bufferSize == 0) return size;
    if (bufferSize < size) return kGlyphError;
    // Clears the padding too, since the loop below writes the glyph's width only.
    std::memset(buffer, 0, size);
    for (int r = 0; r < glyph->iRows; ++r) {
        const BYTE* in = glyph->aCoverage.data() + static_cast<size_t>(r) * static_cast<size_t>(glyph->iWidth);
        BYTE* out = buffer + static_cast<size_t>(r) * pitch;
        // Maps 0..255 to 0..64 with rounding: 255 gives 16447 / 255 = 64, 128 gives 32, and 1
        // gives 0.
        for (int j = 0; j < glyph->iWidth; ++j) out[j] = static_cast<BYTE>((in[j] * 64 + 127) / 255);
    }
    return size;
}

void VZGlyphFont::MeasureText(const WCHAR* text, int count, LONG& width, LONG& height)
{
    Impl& impl = *m_pxImpl;
    width = 0;
    height = impl.xMetrics.tmHeight;
    if (text == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const GlyphSource source = impl.SourceOf(text[i]);
        if (source.pxFace == nullptr) continue;
        const RenderedGlyph* glyph = impl.Render(source.pxFace, source.uIndex);
        // Adds up whole-pixel advances without kerning; DrawText moves its pen by the same
        // amounts, so the two agree.
        if (glyph != nullptr) width += glyph->iAdvance;
    }
}

void VZGlyphFont::DrawText(const WCHAR* text, int count, VZGlyphCanvas& canvas, const RECT& rect)
{
    Impl& impl = *m_pxImpl;
    if (text == nullptr) return;
    int pen = rect.left;
    const int baseline = rect.top + impl.xMetrics.tmAscent;
    for (int i = 0; i < count; ++i) {
        const GlyphSource source = impl.SourceOf(text[i]);
        if (source.pxFace == nullptr) continue;
        const RenderedGlyph* glyph = impl.Render(source.pxFace, source.uIndex);
        if (glyph == nullptr) continue;
        for (int r = 0; r < glyph->iRows; ++r) {
            // iTop counts upwards and y downwards: with the baseline at 23 and iTop 10, the first
            // row lands on 13.
            const int y = baseline - glyph->iTop + r;
            if (y < rect.top || y >= rect.bottom) continue;
            const BYTE* row = glyph->aCoverage.data() + static_cast<size_t>(r) * static_cast<size_t>(glyph->iWidth);
            for (int j = 0; j < glyph->iWidth; ++j) {
                const int x = pen + glyph->iLeft + j;
                // The rectangle is clipped here and the canvas edge in LightenPixel. Keeping the
                // brighter value lets neighbouring glyph boxes overlap without the background of
                // one erasing the ink of the other.
                if (x >= rect.left && x < rect.right) canvas.LightenPixel(x, y, row[j]);
            }
        }
        // Moves on even when the glyph was clipped away, so later characters keep their places.
        pen += glyph->iAdvance;
    }
}

}  // namespace VZR::Platform
