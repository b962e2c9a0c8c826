// The text module of VZ_Rendering: the font table and the drawing of text records as glyph
// quads in the alpha list of the quad queue.
#include <cmath>
#include <utility>

#include "foundation/VZ_Language.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"

namespace VZR {

namespace {

// Module state of the text functions: the font table and the two default font numbers.
struct VZ_TextState {
    VZ_FontTable xFonts;
    int iDefaultFont = 0;
    int iSecondDefaultFont = 0;
    // Set by SetTextScale and handed back by the getters. RenderText scales by the record's own
    // values, so a caller that wants this scale must pass it in.
    float fScaleX = 1.0f, fScaleY = 1.0f;
};

VZ_TextState& TextState()
{
    static VZ_TextState state;
    return state;
}

// What QueueScaledGlyph scales each glyph quad by.
struct ScaledGlyphs {
    // The fixed point of the scaling: the position given to DrawTextScaled, before any alignment.
    VZ_Vector2 xOrigin;
    float fScaleX, fScaleY;
    DWORD dwFlags;
};

void HandOn(VZ_Quad2D& quad, const VZ_TextRecord& record)
{
    // A callback takes the place of the alpha list, so it must queue the quad itself if it is to
    // be drawn. The same quad is refilled for the next glyph, so a receiver that keeps it must
    // take a copy.
    if (record.pfnGlyphCallback != nullptr) record.pfnGlyphCallback(quad, record.uUserValue);
    else VZ_Rendering::AddAlphaQuad(quad);
}

// Step 3 and 4 of the layout: alignment, then whole pixels unless sub-pixel.
void AlignStart(VZ_TextRecord& record, const VZ_Font2& font)
{
    const DWORD flags = record.dwFlags;
    // The width is measured only if some flag is set. Right alignment wins over centring when both
    // are given.
    if (flags != 0) {
        const float width = VZ_Rendering::GetTextWidth(record.pText, record.iFont, record.fScaleX, record.fSpacing);
        if (flags & VZ_TextRecord::kRightAligned) record.fX -= width;
        else if (flags & VZ_TextRecord::kCentred) record.fX -= width / 2.0f;
        if (flags & VZ_TextRecord::kVCentred) record.fY -= font.m_fLineHeight * record.fScaleY * 0.5f;
    }
    // Truncation comes after alignment, which can produce fractions: text 41 wide centred on 100.7
    // starts at 80.2 and is drawn from 80.
    if ((flags & VZ_TextRecord::kSubPixel) == 0) {
        record.fX = std::trunc(record.fX);
        record.fY = std::trunc(record.fY);
    }
}

// The glyph and shadow quads of a text, filled once; only their rectangles and uvs change per
// character.
struct GlyphQuads {
    VZ_Quad2D xGlyph;
    VZ_Quad2D xShadow;
    DWORD adwCurrent[4];  // the colours of the current line
    DWORD adwOther[4];    // what the next line swaps in

    GlyphQuads(const VZ_TextRecord& record, const VZ_Font2& font)
    {
        const bool corners = (record.dwFlags & VZ_TextRecord::kCornerColours) != 0;
        for (int i = 0; i < 4; ++i) {
            // Without corner colours all four corners take dwColour. The alternate colour is
            // always the same at every corner.
            adwCurrent[i] = corners ? record.adwCornerColours[i] : record.dwColour;
            adwOther[i] = record.dwAlternateColour;
        }
        xGlyph.Initialise();
        xGlyph.iLayer = record.iLayer;
        xGlyph.SetCornerColours(adwCurrent[0], adwCurrent[1], adwCurrent[2], adwCurrent[3]);
        xGlyph.pxTexture = font.m_pxGlyphTexture;
        xShadow.Initialise();
        xShadow.iLayer = record.iLayer + 1;
        // The shadow takes its RGB from dwShadowColour and half the alpha of dwColour, so it fades
        // with the text: alpha 0xFF gives 0x7F.
        xShadow.SetColour((record.dwShadowColour & 0x00FFFFFFu) | (((record.dwColour >> 24) / 2) << 24));
        xShadow.pxTexture = font.m_pxGlyphTexture;
    }

    void SwapColours()
    {
        // Swapping instead of assigning keeps both sets, so the third line gets the colours of the
        // first again, corner colours included.
        for (int i = 0; i < 4; ++i) std::swap(adwCurrent[i], adwOther[i]);
        xGlyph.SetCornerColours(adwCurrent[0], adwCurrent[1], adwCurrent[2], adwCurrent[3]);
    }
};

// One glyph quad, a pixel larger than its cell and offset by half a pixel, its uvs extended by
// a texel, so that the antialiased edge is sampled at pixel centres; then its shadow.
void EmitGlyph(GlyphQuads& quads, const VZ_Glyph& glyph, const VZ_Font2& font, const VZ_TextRecord& record, float w,
               float h)
{
    const float right = glyph.fRightU + font.m_fTexelWidth;
    const float bottom = glyph.fBottomV + font.m_fTexelHeight;
    quads.xGlyph.SetRect(record.fX - 0.5f, record.fY - 0.5f, w + 1.0f, h + 1.0f);
    quads.xGlyph.SetUVCorners(glyph.fLeftU, glyph.fTopV, right, bottom);
    HandOn(quads.xGlyph, record);
    if (record.dwFlags & VZ_TextRecord::kShadow) {
        // Offset by +0.5 where the glyph has -0.5, so the shadow lies one pixel right and down:
        // for x = 10 the glyph starts at 9.5 and the shadow at 10.5.
        quads.xShadow.SetRect(record.fX + 0.5f, record.fY + 0.5f, w + 1.0f, h + 1.0f);
        quads.xShadow.SetUVCorners(glyph.fLeftU, glyph.fTopV, right, bottom);
        HandOn(quads.xShadow, record);
    }
}

}  // namespace

namespace VZ_Rendering {

VZ_FontTable& GetFontTable()
{
    return TextState().xFonts;
}

int GetDefaultFont()
{
    return TextState().iDefaultFont;
}

void SetTextScale(float scaleX, float scaleY)
{
    TextState().fScaleX = scaleX;
    TextState().fScaleY = scaleY;
}

float GetTextScaleX()
{
    return TextState().fScaleX;
}

float GetTextScaleY()
{
    return TextState().fScaleY;
}

int GetSecondDefaultFont()
{
    return TextState().iSecondDefaultFont;
}

// Returns 0 and leaves the module as it was when there are no descriptors, otherwise 1. The font
// numbers are stored unchecked.
int InitialiseFonts(const VZ_FontDescriptor* descriptors, int count, int defaultFont, int secondDefaultFont)
{
    if (descriptors == nullptr || count <= 0) return 0;
    VZ_TextState& state = TextState();
    // Build must come first, since CreateFonts is given only the characters of the current
    // language and no descriptors.
    state.xFonts.Build(descriptors, count);
    state.xFonts.CreateFonts(GetLanguage().GetCharacterList());
    state.iDefaultFont = defaultFont;
    state.iSecondDefaultFont = secondDefaultFont;
    return 1;
}

void ReleaseFonts()
{
    // The default font numbers and the text scale stay as they were.
    TextState().xFonts.Free();
}

void DrawText(VZ_Vector2* end, float x, float y, DWORD colour, DWORD flags, const WCHAR* text, int layer,
              DWORD alternateColour, int font, float scaleX, float scaleY)
{
    // Fields not set below, such as spacing, shadow colour and corner colours, keep the record's
    // defaults. Callers who need them use DrawTextRecord.
    VZ_TextRecord record;
    record.fX = x;
    record.fY = y;
    record.dwColour = colour;
    record.dwFlags = flags;
    record.pText = text;
    record.iLayer = layer;
    record.dwAlternateColour = alternateColour;
    record.iFont = font;
    record.fScaleX = scaleX;
    record.fScaleY = scaleY;
    DrawTextRecord(end, record);
}

void DrawTextRecord(VZ_Vector2* end, VZ_TextRecord& record)
{
    RenderText(end, record);
}

// Walks the text with record.fX and record.fY as the pen and emits a quad for each visible glyph.
// The record is changed by alignment and by drawing, so a caller that reuses it must set the
// position again.
void RenderText(VZ_Vector2* end, VZ_TextRecord& record)
{
    const VZ_Font2* font = GetFontTable().GetFont(record.iFont);
    if (font == nullptr || record.pText == nullptr) {
        // A missing font reports (0, 0), while a missing text reports the start position, before
        // alignment.
        if (end != nullptr) *end = font == nullptr ? VZ_Vector2{0.0f, 0.0f} : VZ_Vector2{record.fX, record.fY};
        return;
    }
    AlignStart(record, *font);
    const float startX = record.fX;
    const DWORD flags = record.dwFlags;
    GlyphQuads quads(record, *font);
    for (const WCHAR* p = record.pText; *p != 0; ++p) {
        WCHAR c = *p;
        if (c == u'\n') {
            if (flags & VZ_TextRecord::kNewlineAsSpace) {
                c = u' ';
            } else {
                // Without kMultiLine a newline is skipped and takes no space.
                if (flags & VZ_TextRecord::kMultiLine) {
                    record.fX = startX;
                    // The extra pixel between lines is not scaled: a line height of 16 moves the
                    // pen by 17 at scale 1 and by 33 at scale 2. Each line starts at the aligned x
                    // of the first.
                    record.fY += font->m_fLineHeight * record.fScaleY + 1.0f;
                    if (flags & VZ_TextRecord::kAlternateLines) quads.SwapColours();
                }
                continue;
            }
        }
        const VZ_Glyph* glyph = font->FindGlyph(c);
        // A character the font lacks takes no room, not even the spacing.
        if (glyph == nullptr) continue;
        const float w = static_cast<float>(glyph->dwWidth) * record.fScaleX;
        const float h = static_cast<float>(glyph->dwHeight) * record.fScaleY;
        if (c != u' ') EmitGlyph(quads, *glyph, *font, record, w, h);
        // Spacing is added after the last glyph too, so the reported end includes it.
        record.fX += w + record.fSpacing;
    }
    if (end != nullptr) {
        *end = VZ_Vector2{record.fX, record.fY};
        // Right-aligned text grows to the left, so its end for the caller is the left edge, where
        // more text could be joined on.
        if (flags & VZ_TextRecord::kRightAligned) end->x = startX;
    }
}

void QueueScaledGlyph(VZ_Quad2D& quad, std::uintptr_t userValue)
{
    const ScaledGlyphs& scaling = *reinterpret_cast<const ScaledGlyphs*>(userValue);
    quad.ScaleAbout(scaling.xOrigin, scaling.fScaleX, scaling.fScaleY);
    // Rounding follows the scaling because scaling brings fractions back, even though RenderText
    // began at a whole pixel.
    if ((scaling.dwFlags & VZ_TextRecord::kSubPixel) == 0) quad.RoundCorners();
    AddAlphaQuad(quad);
}

// Lays the text out unscaled and lets QueueScaledGlyph shrink or stretch each quad about (x, y).
// At x = 100 and scale 0.5, a corner laid out at 110 is drawn at 105.
void DrawTextScaled(VZ_Vector2* end, float x, float y, DWORD colour, DWORD flags, const WCHAR* text, int layer,
                    float scaleX, float scaleY, int font)
{
    ScaledGlyphs scaling{VZ_Vector2{x, y}, scaleX, scaleY, flags};
    VZ_TextRecord record;
    record.fX = x;
    record.fY = y;
    record.dwColour = colour;
    record.dwFlags = flags;
    record.pText = text;
    record.iLayer = layer;
    record.iFont = font;
    record.pfnGlyphCallback = &QueueScaledGlyph;
    // The callback gets the address of a local variable. That works because RenderText makes all
    // its callbacks before it returns.
    record.uUserValue = reinterpret_cast<std::uintptr_t>(&scaling);
    VZ_Vector2 unscaled{0.0f, 0.0f};
    RenderText(&unscaled, record);
    if (end == nullptr) return;
    // Tested again because RenderText reports (0, 0) for a missing font, and the formula below
    // would turn that into some other point.
    if (GetFontTable().GetFont(font) == nullptr) *end = VZ_Vector2{0.0f, 0.0f};
    else *end = VZ_Vector2{x + (unscaled.x - x) * scaleX, y + (unscaled.y - y) * scaleY};
}

void DrawTextInRect(VZ_Vector2* end, const VZ_Vector2& position, const VZ_Vector2& size, DWORD colour, DWORD flags,
                    const WCHAR* text, int layer, int font)
{
    if (GetFontTable().GetFont(font) == nullptr) {
        if (end != nullptr) *end = VZ_Vector2{0.0f, 0.0f};
        return;
    }
    const float w = GetTextWidth(text, font, 1.0f, 0.0f);
    const float h = GetFontLineHeight(font);
    const bool left = (flags & VZ_TextRecord::kRectLeft) != 0, right = (flags & VZ_TextRecord::kRectRight) != 0;
    const bool top = (flags & VZ_TextRecord::kRectTop) != 0, bottom = (flags & VZ_TextRecord::kRectBottom) != 0;
    // Text that fits is drawn at full size and placed by alignment flags. Left wins over right and
    // top over bottom; with neither, the text is centred on that axis.
    if (size.x >= w && size.y >= h) {
        float x = position.x, y = position.y;
        if (!left && right) {
            x = position.x + size.x;
            flags |= VZ_TextRecord::kRightAligned;
        } else if (!left) {
            x = position.x + size.x / 2.0f;
            flags |= VZ_TextRecord::kCentred;
        }
        if (!top && bottom) {
            // There is no flag for bottom alignment, so the line height is taken off here.
            y = position.y + size.y - h;
        } else if (!top) {
            y = position.y + size.y / 2.0f;
            flags |= VZ_TextRecord::kVCentred;
        }
        DrawText(end, x, y, colour, flags, text, layer, 0xFFFFFFFF, font, 1.0f, 1.0f);
        return;
    }
    // One factor serves both axes to keep the letters' proportions. Text 200 x 16 in a box 100 x
    // 10 gets 0.5, as the height of 8 fits; in a box 100 x 6 the height decides and k is 0.375.
    float k = size.x < w ? size.x / w : 1.0f;
    if (size.y < h * k) k = size.y / h;
    // The shrunk size is w * k by h * k, so the corner is computed directly and no alignment flags
    // are added. Centring is the default that the edge flags replace.
    float x = position.x + size.x / 2.0f - w * k / 2.0f;
    if (left) x = position.x;
    else if (right) x = position.x + size.x - w * k;
    float y = position.y + size.y / 2.0f - h * k / 2.0f;
    if (top) y = position.y;
    else if (bottom) y = position.y + size.y - h * k;
    DrawTextScaled(end, x, y, colour, flags, text, layer, k, k, font);
}

}  // namespace VZ_Rendering
}  // namespace VZR
