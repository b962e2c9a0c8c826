// Text layout, measuring and wrapping over a font of known cells (no device needed): every
// letter 10 by 12 pixels, 'W' 11 wide, the space 5, line height 12.
#include "render/VZ_RenderingText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_RenderingState.h"

namespace VZR {
namespace {

using namespace VZ_Rendering;

constexpr float kLine = 12.0f;
// One pixel of a glyph cell in texture coordinates, for a sheet taken as 1024 by 64: SetUp makes a
// cell 10/1024 wide and 12/64 high, the same scale as its 10 by 12 pixels.
constexpr float kTexel = 1.0f / 1024.0f;
constexpr float kTexelV = 1.0f / 64.0f;

// Each test lays text out with the hand-made font 0 and reads the resulting quads in one of two
// ways. Draw collects them through the record's glyph callback, while Queued copies them from the
// process-wide quad pool, for functions that take no record.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        VZ_FontDescriptor descriptor;
        Platform::WideCopy(descriptor.szFace, VZ_FontDescriptor::kFaceLength, u"Arial");
        descriptor.fSize = 0.019f;
        // One descriptor makes a table of one font, so 0 is the only valid number and the tests
        // use 1, -1, 3 and 99 as numbers outside it. The glyphs are then replaced by hand, which
        // keeps the expected positions independent of the fonts installed on the machine.
        GetFontTable().Build(&descriptor, 1);
        VZ_Font2& font = *GetFontTable().GetFont(0);
        font.m_pxGlyphs = std::make_unique<VZ_Glyph[]>(256);
        font.m_uGlyphCount = 256;
        for (int c = 0; c < 256; ++c) {
            VZ_Glyph& glyph = font.m_pxGlyphs[c];
            glyph = VZ_Glyph{static_cast<WORD>(c == 0 ? 1 : c), 0, 10, 12, 0.0f, 0.0f, 0.0f, 0.0f};
            // The left edge differs for every character, so a quad's texture coordinates tell
            // which glyph it shows. Neighbouring cells overlap (steps of 4/1024, widths of
            // 10/1024), which does not matter because no texture is sampled here.
            glyph.fLeftU = static_cast<float>(c) / 256.0f;
            glyph.fTopV = 0.25f;
            glyph.fRightU = glyph.fLeftU + 10.0f / 1024.0f;
            glyph.fBottomV = 0.25f + 12.0f / 64.0f;
        }
        // Widths unlike the other letters' make a mix-up of glyphs, or a fixed advance, show in
        // the sums: "AW" must advance 21, not 20.
        font.m_pxGlyphs['W'].dwWidth = 11;
        font.m_pxGlyphs[' '].dwWidth = 5;
        font.m_fLineHeight = kLine;
        font.m_fTexelWidth = kTexel;
        font.m_fTexelHeight = kTexelV;
    }
    void TearDown() override
    {
        // The quad queue and the font table outlive the fixture object, so whatever a test leaves
        // in them would reach the next one; Queued, for instance, would return the old quads
        // first.
        EmptyQuadQueue();
        ReleaseFonts();
    }

    // `user` is the address of the vector local to Draw, so it is valid only while that call runs.
    // A record that is drawn again has to go through Draw, which sets a fresh address.
    static void Capture(VZ_Quad2D& quad, std::uintptr_t user)
    {
        reinterpret_cast<std::vector<VZ_Quad2D>*>(user)->push_back(quad);
    }

    // Draws the record through the callback; the quads it produced.
    std::vector<VZ_Quad2D> Draw(VZ_TextRecord& record, VZ_Vector2* end = nullptr)
    {
        std::vector<VZ_Quad2D> quads;
        record.pfnGlyphCallback = &Capture;
        record.uUserValue = reinterpret_cast<std::uintptr_t>(&quads);
        RenderText(end, record);
        return quads;
    }

    static VZ_TextRecord Record(const WCHAR* text, float x, float y, DWORD flags = 0)
    {
        VZ_TextRecord record;
        record.pText = text;
        record.fX = x;
        record.fY = y;
        record.dwFlags = flags;
        return record;
    }

    // The queued quads, oldest first.
    static std::vector<VZ_Quad2D> Queued()
    {
        // The pool fills from the front, so its first iQueued entries are the quads in the order
        // they were queued, whatever their layer or list. They are copied, so the result stays
        // usable after EmptyQuadQueue.
        const VZ_QuadQueueState& queue = RenderingState().xQuads;
        return std::vector<VZ_Quad2D>(queue.axPool, queue.axPool + queue.iQueued);
    }
};

// Corner 0 is the top left and corner 2 the bottom right; the other two corners are not compared.
void ExpectRect(const VZ_Quad2D& quad, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(quad.axCorners[0].x, left);
    EXPECT_FLOAT_EQ(quad.axCorners[0].y, top);
    EXPECT_FLOAT_EQ(quad.axCorners[2].x, right);
    EXPECT_FLOAT_EQ(quad.axCorners[2].y, bottom);
}

TEST_F(TextLayout, WidthsAndAdvances)
{
    // Width is the sum of (advance x scale + spacing), minus 1, minus spacing. Empty text gives 0
    // - 1 - 2 = -3, "A" gives 12 - 1 - 2 = 9, and "A W" at scale 2 gives 20 + 10 + 22 - 1 = 51.
    EXPECT_FLOAT_EQ(GetTextWidth(u"", 0, 1.0f, 2.0f), -3.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(u"A", 0, 1.0f, 2.0f), 9.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(u"A W", 0, 2.0f, 0.0f), 51.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(u"A\nB", 0, 1.0f, 0.0f), 19.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(nullptr, 0, 1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(u"A", 1, 1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetTextWidth(u"A", -1, 1.0f, 0.0f), 0.0f);

    // The counted form sums bare advances without the final minus 1: 10 + 11 = 21. A count beyond
    // the end stops at the terminator.
    EXPECT_FLOAT_EQ(GetTextWidthN(u"AWA", 2, 0), 21.0f);
    EXPECT_FLOAT_EQ(GetTextWidthN(u"AW", 9, 0), 21.0f);
    EXPECT_FLOAT_EQ(GetTextWidthN(u"AW", 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(GetTextWidthN(u"AW", -4, 0), 0.0f);

    EXPECT_FLOAT_EQ(GetGlyphAdvance(u'W', 0, 0.5f), 5.5f);
    EXPECT_FLOAT_EQ(GetGlyphAdvance(u'\n', 0, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetGlyphAdvance(0x4E00, 0, 1.0f), 0.0f) << "not in the font";
    EXPECT_FLOAT_EQ(GetGlyphAdvance(u'A', 3, 1.0f), 0.0f);

    EXPECT_FLOAT_EQ(GetFontLineHeight(0), kLine);
    EXPECT_FLOAT_EQ(GetFontLineHeight(1), 0.0f);
    EXPECT_FLOAT_EQ(GetFontLineHeight(-1), 0.0f);
}

TEST_F(TextLayout, AGlyphQuadIsItsCellGrownByHalfAPixelAtWholePixels)
{
    VZ_TextRecord record = Record(u"AW", 10.7f, 20.2f);
    record.dwColour = 0x80123456;
    record.iLayer = 7;
    VZ_Vector2 end;
    const std::vector<VZ_Quad2D> quads = Draw(record, &end);
    ASSERT_EQ(quads.size(), 2u);
    // The position loses its fraction rather than being rounded: 10.7 becomes 10 and 20.2 becomes
    // 20. The cell 10..20 by 20..32 then grows by half a pixel on each side.
    ExpectRect(quads[0], 9.5f, 19.5f, 20.5f, 32.5f);
    ExpectRect(quads[1], 19.5f, 19.5f, 31.5f, 32.5f);
    const VZ_Glyph& a = GetFontTable().GetFont(0)->m_pxGlyphs['A'];
    EXPECT_FLOAT_EQ(quads[0].axUVs[0].x, a.fLeftU);
    EXPECT_FLOAT_EQ(quads[0].axUVs[0].y, a.fTopV);
    // The quad is one pixel wider and higher than the cell, so the far texture edges move by one
    // texel to keep one texel per pixel.
    EXPECT_FLOAT_EQ(quads[0].axUVs[2].x, a.fRightU + kTexel);
    EXPECT_FLOAT_EQ(quads[0].axUVs[2].y, a.fBottomV + kTexelV);
    for (DWORD colour : quads[0].adwColours) EXPECT_EQ(colour, 0x80123456u);
    EXPECT_EQ(quads[0].iLayer, 7);
    EXPECT_EQ(end.x, 31.0f);
    EXPECT_EQ(end.y, 20.0f);
    EXPECT_EQ(record.fX, 31.0f) << "the record is left at the end position";

    VZ_TextRecord exact = Record(u"A", 10.7f, 20.2f, VZ_TextRecord::kSubPixel);
    exact.fScaleX = 2.0f;
    exact.fScaleY = 0.5f;
    exact.fSpacing = 3.0f;
    const std::vector<VZ_Quad2D> scaled = Draw(exact, &end);
    ASSERT_EQ(scaled.size(), 1u);
    // With kSubPixel the fraction stays. The cell scales to 20 by 6, but the half-pixel border
    // does not: 10.7 - 0.5 = 10.2 on the left and 10.7 + 20 + 0.5 = 31.2 on the right.
    ExpectRect(scaled[0], 10.2f, 19.7f, 31.2f, 26.7f);
    // Spacing is added unscaled: 3 pixels, not 6, at a horizontal scale of 2.
    EXPECT_FLOAT_EQ(end.x, 10.7f + 20.0f + 3.0f);
}

TEST_F(TextLayout, Alignment)
{
    // "AAAW" is 41 pixels of advance, 40 wide.
    VZ_Vector2 end;
    VZ_TextRecord right = Record(u"AAAW", 100.0f, 50.0f, VZ_TextRecord::kRightAligned);
    std::vector<VZ_Quad2D> quads = Draw(right, &end);
    ASSERT_EQ(quads.size(), 4u);
    // The text starts at 100 - 40 = 60, and for right-aligned text that left edge is also the
    // reported end.
    EXPECT_FLOAT_EQ(quads[0].axCorners[0].x, 60.0f - 0.5f);
    EXPECT_FLOAT_EQ(end.x, 60.0f);

    VZ_TextRecord centred = Record(u"AAAW", 100.0f, 50.0f, VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred);
    quads = Draw(centred, &end);
    // Half the width to the left gives 100 - 20 = 80, and half of the height 12 upwards gives 50 -
    // 6 = 44. The end is the pen after the full advance, 80 + 41 = 121.
    EXPECT_FLOAT_EQ(quads[0].axCorners[0].x, 80.0f - 0.5f);
    EXPECT_FLOAT_EQ(quads[0].axCorners[0].y, 44.0f - 0.5f);
    EXPECT_FLOAT_EQ(end.x, 121.0f);

    // Right wins over centre.
    VZ_TextRecord both = Record(u"AAAW", 100.0f, 50.0f, VZ_TextRecord::kCentred | VZ_TextRecord::kRightAligned);
    quads = Draw(both, &end);
    EXPECT_FLOAT_EQ(quads[0].axCorners[0].x, 59.5f);
}

TEST_F(TextLayout, ShadowFollowsEachGlyphAtHalfTheTextAlpha)
{
    VZ_TextRecord record = Record(u"A", 10.0f, 10.0f, VZ_TextRecord::kShadow);
    record.dwColour = 0xC0FFFFFF;
    record.dwShadowColour = 0x11223344;
    record.iLayer = 4;
    const std::vector<VZ_Quad2D> quads = Draw(record);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].adwColours[0], 0xC0FFFFFFu);
    // The shadow takes its red, green and blue from dwShadowColour, but its alpha is half the
    // text's: 0xC0 becomes 0x60 and the 0x11 is ignored. It arrives right after its glyph, one
    // layer higher and one pixel right and down.
    EXPECT_EQ(quads[1].adwColours[0], 0x60223344u);
    EXPECT_EQ(quads[1].iLayer, 5);
    ExpectRect(quads[1], 10.5f, 10.5f, 21.5f, 23.5f);
    EXPECT_EQ(quads[1].axUVs[2].x, quads[0].axUVs[2].x);
}

TEST_F(TextLayout, Newlines)
{
    VZ_Vector2 end;
    VZ_TextRecord lines = Record(u"A\nB", 10.0f, 10.0f, VZ_TextRecord::kMultiLine);
    std::vector<VZ_Quad2D> quads = Draw(lines, &end);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].x, 9.5f);
    // A new line starts at the record's original x, and lower by the line height plus one extra
    // pixel: 12 + 1 = 13.
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].y, 9.5f + kLine + 1.0f);
    EXPECT_FLOAT_EQ(end.x, 20.0f);
    EXPECT_FLOAT_EQ(end.y, 10.0f + kLine + 1.0f);

    // Without kMultiLine a newline takes no room at all, so B follows A directly at 20.
    VZ_TextRecord together = Record(u"A\nB", 10.0f, 10.0f);
    quads = Draw(together);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].x, 19.5f);
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].y, 9.5f);

    // kNewlineAsSpace wins over kMultiLine when both are set.
    VZ_TextRecord spaced = Record(u"A\nB", 10.0f, 10.0f, VZ_TextRecord::kNewlineAsSpace | VZ_TextRecord::kMultiLine);
    quads = Draw(spaced);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].x, 24.5f) << "a space of 5 between";
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].y, 9.5f);
}

TEST_F(TextLayout, ColoursAlternatePerLineAndCornersColourEachGlyph)
{
    VZ_TextRecord record = Record(u"A\nB\nC", 0.0f, 0.0f, VZ_TextRecord::kMultiLine | VZ_TextRecord::kAlternateLines);
    record.dwColour = 0xFF0000FF;
    record.dwAlternateColour = 0xFFFF0000;
    std::vector<VZ_Quad2D> quads = Draw(record);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].adwColours[3], 0xFF0000FFu);
    EXPECT_EQ(quads[1].adwColours[3], 0xFFFF0000u);
    EXPECT_EQ(quads[2].adwColours[3], 0xFF0000FFu);

    VZ_TextRecord corners = Record(u"AB", 0.0f, 0.0f, VZ_TextRecord::kCornerColours);
    const DWORD colours[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    std::copy(colours, colours + 4, corners.adwCornerColours);
    quads = Draw(corners);
    ASSERT_EQ(quads.size(), 2u);
    // The second glyph is checked because the four colours apply to each character's own corners
    // and are not spread across the whole text.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quads[1].adwColours[i], colours[i]);
}

TEST_F(TextLayout, SpacesAdvanceWithoutAQuadAndMissingCharactersAreSkipped)
{
    VZ_Vector2 end;
    const WCHAR text[] = {u'A', u' ', 0x4E00, u'B', 0};
    VZ_TextRecord record = Record(text, 0.0f, 0.0f);
    record.fSpacing = 1.0f;
    const std::vector<VZ_Quad2D> quads = Draw(record, &end);
    ASSERT_EQ(quads.size(), 2u);
    // A and the space advance 10 + 1 and 5 + 1, so B's cell starts at 17. The missing character
    // adds neither an advance nor its spacing.
    EXPECT_FLOAT_EQ(quads[1].axCorners[0].x, 10.0f + 1.0f + 5.0f + 1.0f - 0.5f);
    EXPECT_FLOAT_EQ(end.x, 27.0f + 1.0f);
}

TEST_F(TextLayout, AFontOutsideTheTableDrawsNothing)
{
    for (int font : {1, -1, 99}) {
        VZ_Vector2 end{5.0f, 5.0f};
        VZ_TextRecord record = Record(u"AB", 40.0f, 40.0f);
        record.iFont = font;
        EXPECT_TRUE(Draw(record, &end).empty());
        EXPECT_EQ(end, VZ_Vector2(0.0f, 0.0f));
        DrawTextInRect(&end, VZ_Vector2{0, 0}, VZ_Vector2{100, 100}, 0xFFFFFFFF, 0, u"AB", 0, font);
        EXPECT_EQ(end, VZ_Vector2(0.0f, 0.0f));
    }
    // DrawTextInRect takes no callback, so any quad it made would be found here.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(TextLayout, DrawTextQueuesInTheAlphaList)
{
    VZ_Vector2 end;
    DrawText(&end, 10.0f, 10.0f, 0xFFFFFFFF, VZ_TextRecord::kShadow, u"AB", 3, 0xFFFFFFFF, 0, 1.0f, 1.0f);
    const std::vector<VZ_Quad2D> quads = Queued();
    ASSERT_EQ(quads.size(), 4u);
    // The pool holds A, A's shadow, B, B's shadow. Each layer's list head is its newest quad, so
    // layer 3 points to entry 2 and layer 4 to entry 3.
    EXPECT_EQ(RenderingState().xQuads.apxAlpha[3], &RenderingState().xQuads.axPool[2]) << "newest glyph first";
    EXPECT_EQ(RenderingState().xQuads.apxAlpha[4], &RenderingState().xQuads.axPool[3]) << "its shadow behind";
    EXPECT_EQ(quads[1].adwColours[0], 0x7F000000u);
    EXPECT_FLOAT_EQ(end.x, 30.0f);
}

TEST_F(TextLayout, ScaledTextIsScaledAboutItsPosition)
{
    VZ_Vector2 end;
    DrawTextScaled(&end, 100.0f, 50.0f, 0xFFFFFFFF, VZ_TextRecord::kSubPixel, u"AA", 0, 0.5f, 2.0f, 0);
    std::vector<VZ_Quad2D> quads = Queued();
    ASSERT_EQ(quads.size(), 2u);
    // Each corner of the scale 1 quad (99.5..110.5 by 49.5..62.5) is scaled about (100, 50), so
    // the half-pixel border scales as well, unlike with a record's own scale: 100 - 0.5 x 0.5 =
    // 99.75 and 50 + 12.5 x 2 = 75.
    ExpectRect(quads[0], 99.75f, 49.0f, 105.25f, 75.0f);
    ExpectRect(quads[1], 104.75f, 49.0f, 110.25f, 75.0f);
    EXPECT_FLOAT_EQ(end.x, 110.0f);
    EmptyQuadQueue();

    DrawTextScaled(&end, 100.0f, 50.0f, 0xFFFFFFFF, 0, u"AA", 0, 0.5f, 2.0f, 0);
    quads = Queued();
    ASSERT_EQ(quads.size(), 2u);
    // Without kSubPixel the scaled corners lose their fractions: 99.75 becomes 99 and 105.25
    // becomes 105.
    ExpectRect(quads[0], 99.0f, 49.0f, 105.0f, 75.0f);
}

TEST_F(TextLayout, TextInARectangle)
{
    struct Case {
        DWORD flags;
        float x, y;  // where the first glyph's cell starts
    };
    // "AB" is 19 wide, 12 high, in a rectangle at (0, 0) of 100 by 30.
    const Case cases[] = {
        {0, 40.0f, 9.0f},
        {VZ_TextRecord::kRectLeft | VZ_TextRecord::kRectTop, 0.0f, 0.0f},
        {VZ_TextRecord::kRectRight | VZ_TextRecord::kRectBottom, 81.0f, 18.0f},
        {VZ_TextRecord::kRectLeft | VZ_TextRecord::kRectRight, 0.0f, 9.0f},
    };
    // An axis without a flag is centred: (100 - 19) / 2 = 40.5, cut to 40, and (30 - 12) / 2 = 9.
    // Right and bottom give 100 - 19 = 81 and 30 - 12 = 18. With both left and right set, left
    // wins.
    for (const Case& c : cases) {
        DrawTextInRect(nullptr, VZ_Vector2{0, 0}, VZ_Vector2{100, 30}, 0xFFFFFFFF, c.flags, u"AB", 0, 0);
        const std::vector<VZ_Quad2D> quads = Queued();
        ASSERT_EQ(quads.size(), 2u) << c.flags;
        EXPECT_FLOAT_EQ(quads[0].axCorners[0].x, c.x - 0.5f) << c.flags;
        EXPECT_FLOAT_EQ(quads[0].axCorners[0].y, c.y - 0.5f) << c.flags;
        EmptyQuadQueue();
    }

    // Twice as wide as the rectangle (99 in 49.5): half size, centred.
    VZ_Vector2 end;
    DrawTextInRect(&end, VZ_Vector2{100, 50}, VZ_Vector2{49.5f, 100}, 0xFFFFFFFF, VZ_TextRecord::kSubPixel,
                   u"AAAAAAAAAA", 0, 0);
    const std::vector<VZ_Quad2D> quads = Queued();
    ASSERT_EQ(quads.size(), 10u);
    // At half size the line is 6 high and is centred in 100: 50 + 47 = 97, less the scaled border
    // of 0.25. The end counts the full advance, 100 + 100 x 0.5 = 150.
    ExpectRect(quads[0], 99.75f, 96.75f, 105.25f, 103.25f);
    EXPECT_FLOAT_EQ(quads[9].axCorners[2].x, 150.25f);
    EXPECT_FLOAT_EQ(end.x, 150.0f);
}

TEST_F(TextLayout, WrapTextBreaksAtSpacesAndNewlines)
{
    // The two words measure 30 + 5 + 30 = 65; the half pixel added below keeps the limit clear of
    // an exact tie.
    const float twoWords = GetTextWidthN(u"abc def", 7, 0);
    std::u16string text = u"abc def ghi";
    std::vector<WCHAR*> lines;
    // WrapText writes terminators into the buffer and returns pointers into it, so the text must
    // be writable and must outlive `lines`.
    ASSERT_EQ(WrapText(text.data(), lines, twoWords + 0.5f, 0), 2);
    EXPECT_EQ(std::u16string(lines[0]), u"abc def");
    EXPECT_EQ(std::u16string(lines[1]), u"ghi");

    std::u16string word = u"abcdefghij";
    lines.clear();
    EXPECT_EQ(WrapText(word.data(), lines, 35.0f, 0), 1);
    EXPECT_EQ(std::u16string(lines[0]), u"abcdefghij");

    // A newline always breaks; the count includes entries the list held before.
    std::u16string broken = u"ab\ncd";
    lines.assign(3, nullptr);
    EXPECT_EQ(WrapText(broken.data(), lines, 1000.0f, 0), 5);
    EXPECT_EQ(std::u16string(lines[3]), u"ab");
    EXPECT_EQ(std::u16string(lines[4]), u"cd");

    // The first character of a line never breaks it; a long word keeps the rest with it.
    std::u16string lead = u" abcdefgh ij";
    // WrapText appends, so the list is cleared to make the returned size count this text alone.
    // The text is 110 pixels wide against a limit of 25, yet stays one entry.
    lines.clear();
    EXPECT_EQ(WrapText(lead.data(), lines, 25.0f, 0), 1);

    std::u16string empty;
    lines.clear();
    // Empty text still yields one line, its own empty start.
    EXPECT_EQ(WrapText(empty.data(), lines, 10.0f, 0), 1);
}

TEST_F(TextLayout, ReplacingCharacters)
{
    std::u16string text = u"a\nb\nc\n";
    // The count limits the characters looked at, not the newlines replaced: indices 0 to 3 hold
    // two newlines, and the one at index 5 stays.
    ReplaceNewlines(text.data(), 4);
    EXPECT_EQ(text, u"a b c\n");
    ReplaceNewlines(text.data(), 100);  // stops at the terminator
    EXPECT_EQ(text, u"a b c ");
    ReplaceCharacter(text.data(), u' ', u'_');
    EXPECT_EQ(text, u"a_b_c_");
}

}  // namespace
}  // namespace VZR
