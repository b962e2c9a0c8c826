/*
 * Checks the glyph font against FreeType's own numbers, fixed expected metrics and the pixels it
 * draws. The cases go from face choice and metrics through glyph indices and grey bitmaps to
 * measuring and drawing, where the rectangle to draw into often comes from what was measured. They
 * run on the fonts installed on the machine: the Liberation families have to be there, and the
 * missing-glyph cases rely on what those faces do and do not contain.
 */
#include "platform/glyphs/VZGlyphFont.h"

#include <gtest/gtest.h>

#include <vector>

#include <ft2build.h>
#include FT_DRIVER_H
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "platform/VZPlatformText.h"
#include "platform/glyphs/VZFaceResolver.h"

namespace VZR::Platform {
namespace {

// A character no installed font holds (private use), one only a fallback font holds (DejaVu
// has the chess king, Liberation does not), and a character of the main face.
constexpr WCHAR kNowhere = 0xE000;
constexpr WCHAR kFallbackOnly = 0x2654;

std::unique_ptr<VZGlyphFont> Arial(int height, int weight = 400)
{
    return VZGlyphFont::Create(u"Arial", height, weight, false);
}

// Counts the pixels that are not black. GetPixel gives 0 outside the canvas, so a rectangle may
// reach beyond it.
int InkIn(const VZGlyphCanvas& canvas, const RECT& rect)
{
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) ink += canvas.GetPixel(x, y) != 0 ? 1 : 0;
    return ink;
}

// A line of text at the sizes the game's small fonts take (0.014 and 0.019 of a 768-line
// screen, and larger): every advance is FreeType's own hinted advance of the glyph, read here
// straight from the face file, so text set with them reads evenly.
TEST(VZGlyphFont, AdvancesAreFreeTypesHintedAdvances)
{
    const std::u16string line = u"Arial Narrow Stableford Wj.,'";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // The fonts hint with the classic TrueType interpreter, which hints the advances too.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    // Must match the setting made in VZGlyphFont::Create, or the expected advances would be hinted
    // differently.
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    for (const WCHAR* face : {u"Arial", u"Arial Narrow"}) {
        VZFaceResolver resolver;
        VZFontFile file;
        // Resolves the same request as Create does, so both sides read the same file and face
        // index.
        ASSERT_TRUE(resolver.Resolve(face, 400, false, file));
        FT_Face ft = nullptr;
        ASSERT_EQ(FT_New_Face(library, file.sPath.c_str(), file.iIndex, &ft), 0);
        for (int height : {10, 14, 19, 38}) {
            auto font = VZGlyphFont::Create(face, height, 400, false);
            ASSERT_NE(font, nullptr);
            ASSERT_EQ(FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(height)), 0);
            for (WCHAR c : line) {
                ASSERT_EQ(FT_Load_Char(ft, c, FT_LOAD_DEFAULT), 0);
                // The same rounding to whole pixels as in the font's own rendering.
                const int expected = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
                VZGlyphOutlineMetrics metrics;
                // Without a buffer the call fills the metrics only, which is all that is needed
                // here.
                font->GetGlyphOutlineGrey(c, metrics, 0, nullptr);
                EXPECT_EQ(metrics.gmCellIncX, expected)
                    << Platform::ToUtf8(face) << " " << height << " '" << static_cast<char>(c) << "'";
            }
        }
        // Closed for each face before the library goes, as the library would otherwise destroy it
        // first.
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
}

TEST(VZGlyphFont, WindowsFacesMapToMetricCompatibleFamilies)
{
    EXPECT_EQ(VZFaceResolver::StandInFamily(u"Arial"), "Liberation Sans");
    // Mixed case, because the names are compared without regard to it.
    EXPECT_EQ(VZFaceResolver::StandInFamily(u"ARIAL narrow"), "Liberation Sans Narrow");
    // A face without a mapping keeps its own name.
    EXPECT_EQ(VZFaceResolver::StandInFamily(u"DejaVu Sans"), "DejaVu Sans");

    auto arial = Arial(14);
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->GetFamilyName(), "Liberation Sans");
    auto narrow = VZGlyphFont::Create(u"Arial Narrow", 14, 400, false);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->GetFamilyName(), "Liberation Sans Narrow");
    // The narrow face must really be narrower, not just carry the name.
    EXPECT_LT(narrow->GetTextMetrics().tmAveCharWidth, arial->GetTextMetrics().tmAveCharWidth);
}

TEST(VZGlyphFont, TextMetricsAreGdisForArial)
{
    // Arial's Windows ascent and descent (1854 and 434 of 2048) and average width (904 of 2048).
    struct Case {
        int height, ascent, descent, average;
    };
    // Worked for height 19: the ascent is (1854 * 19 + 1024) / 2048 = 17, the descent (434 * 19 +
    // 1024) / 2048 = 4, and the average (904 * 19 + 1024) / 2048 = 8, each division dropping its
    // remainder.
    const Case cases[] = {{14, 13, 3, 6}, {10, 9, 2, 4}, {19, 17, 4, 8}, {38, 34, 8, 17}};
    for (const Case& c : cases) {
        auto font = Arial(c.height);
        ASSERT_NE(font, nullptr);
        const VZGlyphTextMetrics& tm = font->GetTextMetrics();
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.height;
        EXPECT_EQ(tm.tmHeight, c.ascent + c.descent) << c.height;
        EXPECT_EQ(tm.tmAveCharWidth, c.average) << c.height;
    }
}

TEST(VZGlyphFont, WeightsFromHalfWayUpTakeTheBoldFace)
{
    const struct {
        const char16_t* face;
        int weight;
        bool bold;
    } cases[] = {{u"Arial", 400, false}, {u"Arial", 500, false},       {u"Arial", 550, true},
                 {u"Arial", 700, true},  {u"Arial Narrow", 800, true}, {u"Arial Narrow", 0, false}};
    // 500 and 550 lie on either side of the threshold, and weight 0 counts as normal.
    for (const auto& c : cases) {
        auto font = VZGlyphFont::Create(c.face, 20, c.weight, false);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->IsBold(), c.bold) << c.weight;
    }
}

TEST(VZGlyphFont, RefusesHeightsThatAreNotPositive)
{
    EXPECT_EQ(Arial(0), nullptr);
    EXPECT_EQ(Arial(-3), nullptr);
}

TEST(VZGlyphFont, GlyphIndicesMarkMissingGlyphs)
{
    auto font = Arial(14);
    ASSERT_NE(font, nullptr);
    const WCHAR text[] = {u'A', 0x00E9, 0x0416, kFallbackOnly, kNowhere, 0xD800, 0x0001};
    WORD indices[7];
    font->GetGlyphIndices(text, 7, indices);
    EXPECT_NE(indices[0], kMissingGlyphIndex);
    EXPECT_NE(indices[1], kMissingGlyphIndex);  // Latin-1
    EXPECT_NE(indices[2], kMissingGlyphIndex);  // Cyrillic
    // The fallback character is marked missing although DrawText can draw it, because indices
    // refer to the selected face alone.
    EXPECT_EQ(indices[3], kMissingGlyphIndex);
    EXPECT_EQ(indices[4], kMissingGlyphIndex);
    EXPECT_EQ(indices[5], kMissingGlyphIndex);  // a lone surrogate
    EXPECT_EQ(indices[6], kMissingGlyphIndex);
}

TEST(VZGlyphFont, GreyBitmapsHave65LevelsAndDwordRows)
{
    auto font = Arial(14);
    ASSERT_NE(font, nullptr);
    VZGlyphOutlineMetrics metrics;
    const DWORD size = font->GetGlyphOutlineGrey(u'W', metrics, 0, nullptr);
    // Works out the padded row length independently, so the size returned is checked against the
    // black box.
    const DWORD pitch = (metrics.gmBlackBoxX + 3) & ~3u;
    ASSERT_GT(size, 0u);
    EXPECT_EQ(size, pitch * metrics.gmBlackBoxY);
    EXPECT_GE(metrics.gmBlackBoxX, 10u);
    EXPECT_LE(metrics.gmptGlyphOrigin.y, font->GetTextMetrics().tmAscent);
    // The origin is the top edge measured up from the baseline; when it equals the box height, the
    // bottom row rests on the baseline.
    EXPECT_EQ(metrics.gmptGlyphOrigin.y, static_cast<LONG>(metrics.gmBlackBoxY));  // W sits on the baseline

    // One byte short is already an error. The temporary vector lives until the call has returned.
    EXPECT_EQ(font->GetGlyphOutlineGrey(u'W', metrics, size - 1, std::vector<BYTE>(size).data()), kGlyphError);

    // Filled with 0xEE, which is above 64, so any byte the call leaves unwritten fails the level
    // or padding checks.
    std::vector<BYTE> bits(size, 0xEE);
    ASSERT_EQ(font->GetGlyphOutlineGrey(u'W', metrics, size, bits.data()), size);
    int full = 0, partial = 0;
    for (UINT r = 0; r < metrics.gmBlackBoxY; ++r) {
        for (UINT j = 0; j < pitch; ++j) {
            const BYTE level = bits[r * pitch + j];
            ASSERT_LT(level, kGlyphGreyLevels);
            if (j >= metrics.gmBlackBoxX) {
                EXPECT_EQ(level, 0) << "padding";
            }
            full += level == 64 ? 1 : 0;
            partial += level > 0 && level < 64 ? 1 : 0;
        }
    }
    // Full and partial levels must both occur: a glyph of only 0 and 64 would not be anti-aliased.
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0) << "anti-aliased";
}

TEST(VZGlyphFont, AnEmptyGlyphHasAOneByOneBlackBox)
{
    auto font = Arial(14);
    ASSERT_NE(font, nullptr);
    VZGlyphOutlineMetrics metrics;
    // 0 means an empty bitmap and differs from kGlyphError; the advance is still reported.
    EXPECT_EQ(font->GetGlyphOutlineGrey(u' ', metrics, 0, nullptr), 0u);
    EXPECT_EQ(metrics.gmBlackBoxX, 1u);
    EXPECT_EQ(metrics.gmBlackBoxY, 1u);
    EXPECT_GT(metrics.gmCellIncX, 0);
}

TEST(VZGlyphFont, MissingCharactersAreMeasuredAndDrawnFromAFallbackOrTheDefaultGlyph)
{
    auto font = Arial(20);
    ASSERT_NE(font, nullptr);
    const LONG height = font->GetTextMetrics().tmHeight;
    VZGlyphCanvas canvas(200, 40);
    int left = 0;
    // A fallback glyph, then three characters expected to end at the default glyph: private use, a
    // lone surrogate and a noncharacter.
    for (WCHAR c : {kFallbackOnly, kNowhere, static_cast<WCHAR>(0xD800), static_cast<WCHAR>(0xFFFF)}) {
        // Start at -1 so that a value left unset would show.
        LONG width = -1, lineHeight = -1;
        font->MeasureText(&c, 1, width, lineHeight);
        EXPECT_GT(width, 0) << static_cast<int>(c);
        EXPECT_EQ(lineHeight, height);
        const RECT rect{left, 0, left + width, lineHeight};
        font->DrawText(&c, 1, canvas, rect);
        EXPECT_GT(InkIn(canvas, rect), 0) << static_cast<int>(c);
        // The gap of 4 keeps the rectangles apart, so ink from one character is not counted for
        // the next.
        left += width + 4;
    }
    // Nothing outside the rectangles drawn into.
    EXPECT_EQ(InkIn(canvas, RECT{0, height, 200, 40}), 0);
}

TEST(VZGlyphFont, ControlCharactersTakeNoSpace)
{
    auto font = Arial(14);
    ASSERT_NE(font, nullptr);
    // Samples of C0, DEL and C1.
    const WCHAR controls[] = {0x0001, 0x0009, 0x000A, 0x007F, 0x0085};
    LONG width = -1, height = -1;
    font->MeasureText(controls, 5, width, height);
    EXPECT_EQ(width, 0);
    VZGlyphCanvas canvas(32, 32);
    font->DrawText(controls, 5, canvas, RECT{0, 0, 32, 32});
    EXPECT_EQ(InkIn(canvas, RECT{0, 0, 32, 32}), 0);
}

TEST(VZGlyphFont, DrawnTextSitsOnTheBaselineAndIsClipped)
{
    auto font = Arial(20);
    ASSERT_NE(font, nullptr);
    const LONG ascent = font->GetTextMetrics().tmAscent;
    VZGlyphCanvas canvas(64, 64);
    font->DrawText(u"Hx", 2, canvas, RECT{10, 10, 64, 64});
    EXPECT_GT(InkIn(canvas, RECT{10, 10, 64, 10 + ascent}), 0);
    // The row at top + ascent is the first one below the baseline, so letters that stand on it
    // leave it empty.
    EXPECT_EQ(InkIn(canvas, RECT{0, 10 + ascent, 64, 64}), 0) << "no descenders in Hx";

    VZGlyphCanvas clipped(64, 64);
    // A rectangle 4 pixels wide cuts through the H: ink is expected inside it and none to its
    // right.
    font->DrawText(u"Hx", 2, clipped, RECT{10, 10, 14, 64});
    EXPECT_EQ(InkIn(clipped, RECT{14, 0, 64, 64}), 0);
    EXPECT_GT(InkIn(clipped, RECT{10, 10, 14, 64}), 0);

    LONG width = 0, height = 0;
    font->MeasureText(u"Hx", 2, width, height);
    LONG h = 0, x = 0;
    font->MeasureText(u"H", 1, h, height);
    font->MeasureText(u"x", 1, x, height);
    // The width of a text is the plain sum of its characters' widths, with no kerning between
    // them.
    EXPECT_EQ(width, h + x);
}

}  // namespace
}  // namespace VZR::Platform
