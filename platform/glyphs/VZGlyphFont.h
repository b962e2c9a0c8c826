// VZGlyphFont: a font selected for rasterising glyphs, standing in for a GDI font selected into
// a memory device context. It gives what the glyph fonts read from GDI: the text metrics, glyph
// indices with missing glyphs marked, anti-aliased glyph bitmaps in 65 grey levels with their
// black box and origin, and the measuring and drawing of text whose characters the font has
// no glyph for.
//
// Built on FreeType and fontconfig (VZFaceResolver maps the Windows faces to metric-compatible
// ones). The height is the character height in pixels, as GDI's negative font height: the em
// square is that many pixels tall. Text metrics follow GDI's TrueType rules: ascent and descent
// from the face's Windows ascent and descent, each scaled and rounded to whole pixels, height =
// ascent + descent; the average width is the frequency-weighted average of the lower-case
// letters and the space (the value Arial carries, which Liberation's own table no longer does).
//
// Text that a font lacks is measured and drawn as DrawText draws it: with the glyph of the first
// installed font that has the character (at the same height, on the same baseline), or, when no
// font has it, with this font's default glyph (the empty box). Control characters (C0, DEL, C1)
// take no space and draw nothing.
//
// Owner: whoever creates it (one font per rasterising pass). Any thread, one at a time.
#pragma once

#include <memory>
#include <string>

#include "VZTypes.h"
#include "platform/glyphs/VZGlyphCanvas.h"

namespace VZR::Platform {

// GDI's TEXTMETRIC fields that the fonts read, in pixels.
struct VZGlyphTextMetrics {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmAveCharWidth = 0;
};

// GDI's GLYPHMETRICS: the black box (the bitmap's size), the origin of its top-left corner
// relative to the pen on the baseline (y up), and the advance.
struct VZGlyphOutlineMetrics {
    UINT gmBlackBoxX = 0;
    UINT gmBlackBoxY = 0;
    POINT gmptGlyphOrigin = {0, 0};
    SHORT gmCellIncX = 0;
    SHORT gmCellIncY = 0;
};

// The glyph index of a character the font has no glyph for (GGI_MARK_NONEXISTING_GLYPHS).
constexpr WORD kMissingGlyphIndex = 0xFFFF;
// Grey bitmaps hold levels 0 to 64.
constexpr int kGlyphGreyLevels = 65;
// GDI_ERROR.
constexpr DWORD kGlyphError = 0xFFFFFFFFu;

class VZGlyphFont {
public:
    ~VZGlyphFont();
    VZGlyphFont(const VZGlyphFont&) = delete;
    VZGlyphFont& operator=(const VZGlyphFont&) = delete;

    // Null when the height is not positive or no font file can be opened at all; a face that is
    // not installed is substituted, as GDI does.
    static std::unique_ptr<VZGlyphFont> Create(const WCHAR* face, int height, int weight, bool italic);

    const VZGlyphTextMetrics& GetTextMetrics() const;
    // The family of the face actually used (UTF-8).
    std::string GetFamilyName() const;
    // True when the face used is bold (its own bold face).
    bool IsBold() const;

    // One index per character; kMissingGlyphIndex where the font has no glyph.
    void GetGlyphIndices(const WCHAR* text, int count, WORD* indices);

    // GetGlyphOutline with GGO_GRAY8_BITMAP: fills the metrics and, with a buffer, the bitmap:
    // black-box rows top first, each padded to 4 bytes, levels 0 to 64. Returns the bitmap's
    // size in bytes (0 for an empty glyph, whose black box is 1 by 1), or kGlyphError when the
    // buffer is given but too small. A character without a glyph gives the default glyph.
    DWORD GetGlyphOutlineGrey(WCHAR character, VZGlyphOutlineMetrics& metrics, DWORD bufferSize, BYTE* buffer);

    // DrawText with DT_CALCRECT on one line: the width of the characters' advances and the line
    // height (tmHeight).
    void MeasureText(const WCHAR* text, int count, LONG& width, LONG& height);
    // DrawText of one line, white on the canvas, starting at the rectangle's top-left corner
    // (baseline tmAscent below its top), clipped to the rectangle.
    void DrawText(const WCHAR* text, int count, VZGlyphCanvas& canvas, const RECT& rect);

private:
    struct Impl;
    explicit VZGlyphFont(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_pxImpl;
};

}  // namespace VZR::Platform
