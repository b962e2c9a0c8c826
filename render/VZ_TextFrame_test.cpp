// A whole frame of text in the five fonts of the application's font table, drawn through the
// quad queue on the headless device and saved as a PNG (text_frame.png in the test folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"

namespace VZR {
namespace {

using namespace VZ_Rendering;

VZ_FontDescriptor Descriptor(const WCHAR* face, float size, int weight)
{
    VZ_FontDescriptor descriptor;
    Platform::WideCopy(descriptor.szFace, VZ_FontDescriptor::kFaceLength, face);
    descriptor.fSize = size;
    descriptor.iWeight = weight;
    return descriptor;
}

// Its green is 0x4B, below the 0x90 limit of InkInRows, so untouched background does not count as
// ink.
constexpr D3DCOLOR kBackground = 0xFF374B69;

// Builds the five fonts afresh for a 1024 by 768 back buffer. InkInRows and the test repeat that
// size as plain numbers, so a change here has to be made there too.
class TextFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, 1024, 768);
        // The position in this array is the font index that the test passes to DrawText, 0 to 4.
        const VZ_FontDescriptor fonts[5] = {
            Descriptor(u"Arial", 0.019f, 400), Descriptor(u"Arial Narrow", 0.014f, 400),
            Descriptor(u"Arial", 0.025f, 550), Descriptor(u"Arial Narrow", 0.035f, 800),
            Descriptor(u"Arial", 0.05f, 500),
        };
        ASSERT_EQ(InitialiseFonts(fonts, 5, 0, 1), 1);
        // As a language would: a character only a fallback face has, and one no font has.
        std::u16string list = VZ_Font2::DefaultCharacterList();
        // U+2654 is a chess king and U+E000 lies in the private use area. U+4E00, which the test
        // draws as well, is not added here.
        list += u"\u2654\ue000";
        GetFontTable().CreateFonts(list.c_str());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the fonts go before the base class takes down what they were
        // built on.
        ReleaseFonts();
        RenderingFixture::TearDown();
    }
};

// Pixels in the band of rows that stand out from the background.
int InkInRows(const std::vector<DWORD>& pixels, int top, int bottom)
{
    // Counts rows from top up to but not including bottom.
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
            // Green alone separates text from background. With plain alpha blending a white glyph
            // must cover more than about 38 percent of a pixel to count (75 + 180 * 0.383 = 144),
            // and the black shadow lowers green, so it adds no ink.
            const int g = static_cast<int>((p >> 8) & 0xFF);
            ink += g > 0x90 ? 1 : 0;
        }
    }
    return ink;
}

// The five sample lines and the empty strip above them are checked by counting ink. Alignment,
// wrapping, line colours, fallback and fitting are drawn for the saved picture and have no check
// of their own.
TEST_F(TextFrame, FiveFontsReadCleanly)
{
    const WCHAR* samples[5] = {
        u"Font 0 - Arial 0.019: The quick brown fox jumps over the lazy dog. 0123456789 (%, &, @, "
        u"\u00e9\u00e8\u00fc\u00df)",
        u"Font 1 - Arial Narrow 0.014: Driving range, putting green, Stableford 36 pts, wind 12 mph NW",
        u"Font 2 - Arial 0.025 weight 550: Hole 7  Par 4  412 yds",
        u"Font 3 - Arial Narrow 0.035 weight 800: BIRDIE!",
        u"Font 4 - Arial 0.05: Glenvarra Links",
    };
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    ASSERT_TRUE(SUCCEEDED(real->BeginScene()));
    float y = 20.0f;
    std::vector<std::pair<int, int>> bands;
    for (int font = 0; font < 5; ++font) {
        DrawText(nullptr, 20.0f, y, 0xFFFFFFFF, VZ_TextRecord::kShadow, samples[font], 0, 0xFFFFFFFF, font, 1.0f, 1.0f);
        // The band is taken before y moves on; the gap of 16 pixels keeps neighbouring bands
        // apart.
        bands.emplace_back(static_cast<int>(y), static_cast<int>(y + GetFontLineHeight(font)));
        y += GetFontLineHeight(font) + 16.0f;
    }
    // Alignment, wrapping, colours and a character outside every font.
    const float line = GetFontLineHeight(0) + 1.0f;
    DrawText(nullptr, 1004.0f, y, 0xFFFFD040, VZ_TextRecord::kRightAligned, u"Right-aligned to 1004", 0, 0xFFFFFFFF, 0,
             1.0f, 1.0f);
    DrawText(nullptr, 512.0f, y + line, 0xFF80FF80, VZ_TextRecord::kCentred, u"Centred on 512", 0, 0xFFFFFFFF, 2, 1.0f,
             1.0f);
    // Steps past the right-aligned line and the centred one below it, which uses the taller font
    // 2.
    y += 3.0f * line;
    std::u16string paragraph =
        u"Wrapped at 300 pixels: every text on screen is looked up by its identifier in the language tables, "
        u"measured in its font and broken at spaces.";
    // WrapText gets writable text and returns pointers, so the paragraph is a string object that
    // lives until its lines are drawn.
    std::vector<WCHAR*> lines;
    WrapText(paragraph.data(), lines, 300.0f, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(nullptr, 20.0f, y + line * static_cast<float>(i), 0xFFFFFFFF, 0, lines[i], 0, 0xFFFFFFFF, 0, 1.0f,
                 1.0f);
    DrawText(nullptr, 400.0f, y, 0xFFFFFFFF, VZ_TextRecord::kMultiLine | VZ_TextRecord::kAlternateLines,
             u"Alternate line colours\nsecond line\nthird line", 0, 0xFF60C0FF, 0, 1.0f, 1.0f);
    DrawText(nullptr, 700.0f, y, 0xFFFFFFFF, 0, u"Fallback \u2654, in no font \ue000, not listed \u4e00.", 0,
             0xFFFFFFFF, 0, 1.0f, 1.0f);
    DrawTextInRect(nullptr, VZ_Vector2{700.0f, y + 2.0f * line}, VZ_Vector2{120.0f, 30.0f}, 0xFFFFFFFF, 0,
                   u"Shrunk to fit a 120 pixel box", 0, 4);
    // The texts wait as quads in the queue, so it has to be flushed before the scene ends.
    FlushQuads();
    real->EndScene();

    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    // A fatal check, because InkInRows indexes the pixels without looking at their number.
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    for (size_t i = 0; i < bands.size(); ++i) EXPECT_GT(InkInRows(pixels, bands[i].first, bands[i].second), 200) << i;
    // The first text starts at row 20, so rows 0 to 17 must be bare background.
    EXPECT_EQ(InkInRows(pixels, 0, 18), 0) << "nothing above the first line";

    const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/text_frame.png");
    IDirect3DSurface9* back = nullptr;
    ASSERT_TRUE(SUCCEEDED(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
    EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr)));
    // GetBackBuffer added a reference, which is given back here.
    back->Release();
    RecordProperty("png", Platform::ToUtf8(path));
}

}  // namespace
}  // namespace VZR
