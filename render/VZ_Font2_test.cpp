// The glyph fonts rasterised on the headless device at 1024 by 768.
#include "render/VZ_Font2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/glyphs/VZGlyphFont.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"

namespace VZR {
namespace {

// The first code of Unicode's private use area, to which the standard gives no character.
constexpr WCHAR kNowhere = 0xE000;  // in no installed font

// The copy is bounded by the face array's 128 characters. Italic stays at the descriptor's default
// of 0, which is why the comparison fonts in the tests are created with false for italic.
VZ_FontDescriptor Descriptor(const WCHAR* face, float size, int weight, float gap = 0.0f)
{
    VZ_FontDescriptor descriptor;
    Platform::WideCopy(descriptor.szFace, VZ_FontDescriptor::kFaceLength, face);
    descriptor.fSize = size;
    descriptor.iWeight = weight;
    descriptor.fGap = gap;
    return descriptor;
}

// The application's font table.
const VZ_FontDescriptor kFiveFonts[5] = {
    Descriptor(u"Arial", 0.019f, 400), Descriptor(u"Arial Narrow", 0.014f, 400),
    Descriptor(u"Arial", 0.025f, 550), Descriptor(u"Arial Narrow", 0.035f, 800),
    Descriptor(u"Arial", 0.05f, 500),
};

// The glyph texture's alpha, rows top first.
struct Alpha {
    // Values and texels are stored row after row, so At(3, 2) in a texture 1024 wide reads index 2
    // * 1024 + 3 = 2051. At does no range check; the caller keeps x and y inside the texture.
    UINT width = 0, height = 0;
    std::vector<BYTE> values;
    std::vector<DWORD> texels;
    BYTE At(int x, int y) const { return values[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
};

// Returns an Alpha of width 0 with no values when the texture is null or cannot be described or
// locked, so an empty values vector is the sign of failure.
Alpha ReadAlpha(IDirect3DTexture9* texture)
{
    Alpha alpha;
    D3DSURFACE_DESC desc;
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc))) return alpha;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return alpha;
    alpha.width = desc.Width;
    alpha.height = desc.Height;
    for (UINT y = 0; y < desc.Height; ++y) {
        // The pitch is in bytes and may be larger than width * 4, so the row start is computed on
        // a byte pointer before the cast to texels.
        const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < desc.Width; ++x) {
            // In A8R8G8B8 the alpha is the top byte: 0x80FFFFFF gives 0x80. The whole texel is
            // kept as well, for the test of the colour channels.
            alpha.values.push_back(static_cast<BYTE>(row[x] >> 24));
            alpha.texels.push_back(row[x]);
        }
    }
    texture->UnlockRect(0);
    return alpha;
}

// Ink inside a glyph's cell.
int InkOf(const VZ_Font2& font, const VZ_Glyph& glyph, const Alpha& alpha)
{
    // Texture coordinates are turned back into texel numbers. Adding 0.5 before the cast rounds to
    // the nearest, so a float result of 36.9999 gives 37 and not 36.
    const int left = static_cast<int>(glyph.fLeftU * 1024.0f + 0.5f);
    const int top = static_cast<int>(glyph.fTopV / font.m_fTexelHeight + 0.5f);
    int ink = 0;
    for (int y = top; y < top + static_cast<int>(glyph.dwHeight); ++y)
        for (int x = left; x < left + static_cast<int>(glyph.dwWidth); ++x) ink += alpha.At(x, y) != 0 ? 1 : 0;
    return ink;
}

// Gives each test a rendering module with a 1024 by 768 back buffer; the pixel sizes expected in
// the tests are worked out from that height and width.
class GlyphFonts : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(false, 1024, 768); }
    void TearDown() override
    {
        // The fonts are released first, while the rendering module they were made with is still
        // set up.
        VZ_Rendering::ReleaseFonts();
        RenderingFixture::TearDown();
    }

    // The descriptor has to be in place before CreateFontData, which takes face, size, weight and
    // gap from it. A null list asks for the default characters.
    static void Build(VZ_Font2& font, const VZ_FontDescriptor& descriptor, const WCHAR* list = nullptr)
    {
        font.m_xDescriptor = descriptor;
        EXPECT_EQ(font.CreateFontData(list), 1);
    }
};

// The reference value straight from the glyph font, without VZ_Font2. A face that cannot be
// created gives -1, which no line height equals, so the comparison fails with a message.
LONG TextHeightOf(const WCHAR* face, int height, int weight)
{
    auto gdi = Platform::VZGlyphFont::Create(face, height, weight, false);
    return gdi != nullptr ? gdi->GetTextMetrics().tmHeight : -1;
}

TEST_F(GlyphFonts, SizesFollowTheBackBufferHeight)
{
    EXPECT_EQ(VZ_Font2::PixelHeight(0.019f, 768), 14);  // 14.592
    // The products are truncated, not rounded: 0.014 * 768 = 10.752 gives 10, 0.035 * 768 = 26.88
    // gives 26 and 0.05 * 768 = 38.4 gives 38.
    const int expected[5] = {14, 10, 19, 26, 38};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(VZ_Font2::PixelHeight(kFiveFonts[i].fSize, 768), expected[i]) << i;
    EXPECT_EQ(VZ_Font2::PixelHeight(0.019f, 600), 11);

    // The last two arguments are the numbers of the default and the second default font, as the
    // next two checks confirm.
    ASSERT_EQ(VZ_Rendering::InitialiseFonts(kFiveFonts, 5, 0, 1), 1);
    EXPECT_EQ(VZ_Rendering::GetDefaultFont(), 0);
    EXPECT_EQ(VZ_Rendering::GetSecondDefaultFont(), 1);
    for (int i = 0; i < 5; ++i) {
        const float lineHeight = GetFontLineHeight(i);
        EXPECT_EQ(lineHeight, TextHeightOf(kFiveFonts[i].szFace, expected[i], kFiveFonts[i].iWeight)) << i;
    }
    EXPECT_EQ(GetFontLineHeight(0), 16.0f);  // Arial's 13 + 3 at 14 pixels
}

TEST_F(GlyphFonts, TheDefaultListFillsPowerOfTwoRowsOf1024)
{
    VZ_Font2 font;
    Build(font, kFiveFonts[4]);
    ASSERT_EQ(font.m_uGlyphCount, 256u);
    ASSERT_NE(font.m_pxGlyphTexture, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_TRUE(SUCCEEDED(font.m_pxGlyphTexture->GetLevelDesc(0, &desc)));
    EXPECT_EQ(desc.Width, 1024u);
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 192 & 191 is
    // 128.
    EXPECT_EQ(desc.Height & (desc.Height - 1), 0u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_FLOAT_EQ(font.m_fTexelWidth, 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(font.m_fTexelHeight, 1.0f / static_cast<float>(desc.Height));

    float lowest = 0.0f;
    for (UINT i = 0; i < 256; ++i) {
        const VZ_Glyph& glyph = font.m_pxGlyphs[i];
        // Record 0 repeats code 1, because a zero in the list would end it; from record 1 on,
        // number and code agree.
        EXPECT_EQ(glyph.wCharacter, i == 0 ? 1 : i);
        EXPECT_LE(glyph.fRightU * 1024.0f, 1023.5f) << i;
        EXPECT_EQ(glyph.dwHeight, static_cast<DWORD>(font.m_fLineHeight)) << i;
        lowest = std::max(lowest, glyph.fBottomV);
        // Only neighbours on the same texture row are compared. Where a row ends, the next cell
        // starts again further left, and the distance between the two would mean nothing.
        if (i > 0 && glyph.fTopV == font.m_pxGlyphs[i - 1].fTopV) {
            // Two clear texels between cells keep texture filtering at one glyph's edge from
            // picking up the ink of the next.
            EXPECT_GE(glyph.fLeftU, font.m_pxGlyphs[i - 1].fRightU + 2.0f / 1024.0f) << "cells apart";
        }
    }
    EXPECT_LE(lowest, 1.0f);
    // If the cells ended within the upper half, a texture of half the height would have held them:
    // an end at row 250 of 512 gives 0.49 and fails here.
    EXPECT_GT(lowest, 0.5f) << "the smallest power of two";

    EXPECT_EQ(font.FindGlyph(65), &font.m_pxGlyphs[65]);
    // A Cyrillic letter is outside the default list, so the search from record 256 on finds
    // nothing.
    EXPECT_EQ(font.FindGlyph(0x0416), nullptr);
}

TEST_F(GlyphFonts, CellsHoldWhiteGlyphsInTheirAlpha)
{
    VZ_Font2 font;
    Build(font, kFiveFonts[0]);
    const Alpha alpha = ReadAlpha(font.m_pxGlyphTexture);
    ASSERT_FALSE(alpha.values.empty());
    for (WCHAR c : {u'A', u'g', u'0', u'\u00e9', u'\u00ff'})
        EXPECT_GT(InkOf(font, *font.FindGlyph(c), alpha), 3) << static_cast<int>(c);
    // The colour must be white in the empty texels too, since filtering mixes them into glyph
    // edges. ASSERT stops at the first wrong texel instead of reporting each one.
    for (DWORD texel : alpha.texels) ASSERT_EQ(texel & 0x00FFFFFFu, 0x00FFFFFFu);

    // The space: its advance (4 at 14 pixels), no pixels.
    const VZ_Glyph& space = *font.FindGlyph(u' ');
    EXPECT_EQ(space.dwWidth, 4u);
    EXPECT_EQ(InkOf(font, space, alpha), 0);
    // Control characters have no glyph and take no space.
    EXPECT_EQ(font.FindGlyph(1)->dwWidth, 0u);
}

// Every cell is as wide as the font's hinted advance, so that a line drawn with the cells is as
// long as the font sets it: the small fonts read evenly ("Arial Narrow", "Stableford").
TEST_F(GlyphFonts, CellsTakeTheFontsAdvances)
{
    // The text mixes narrow and wide letters, where an error in single advances shows up soonest.
    const std::u16string line = u"Arial Narrow Stableford Wij";
    for (const VZ_FontDescriptor& descriptor : {kFiveFonts[0], kFiveFonts[1], kFiveFonts[4]}) {
        VZ_Font2 font;
        Build(font, descriptor);
        const int height = VZ_Font2::PixelHeight(descriptor.fSize, 768);
        auto gdi = Platform::VZGlyphFont::Create(descriptor.szFace, height, descriptor.iWeight, false);
        ASSERT_NE(gdi, nullptr);
        LONG lineWidth = 0, lineHeight = 0;
        // Measures the line as a whole, to be compared below with the sum of the separate cells.
        gdi->MeasureText(line.c_str(), static_cast<int>(line.size()), lineWidth, lineHeight);
        LONG cells = 0;
        for (WCHAR c : line) {
            Platform::VZGlyphOutlineMetrics metrics;
            // With size 0 and no buffer there is nowhere to put pixels; the call is made for the
            // metrics, of which gmCellIncX is the advance.
            gdi->GetGlyphOutlineGrey(c, metrics, 0, nullptr);
            EXPECT_EQ(font.FindGlyph(c)->dwWidth, static_cast<DWORD>(metrics.gmCellIncX))
                << Platform::ToUtf8(descriptor.szFace) << " " << height << " '" << static_cast<char>(c) << "'";
            cells += static_cast<LONG>(font.FindGlyph(c)->dwWidth);
        }
        EXPECT_EQ(cells, lineWidth) << Platform::ToUtf8(descriptor.szFace) << " " << height;
    }
}

// The outline sits at its left bearing inside the cell: 'i' (narrow ink in a wider advance) has
// no ink in its cell's first column.
TEST_F(GlyphFonts, OutlinesKeepTheirLeftBearing)
{
    VZ_Font2 font;
    Build(font, kFiveFonts[4]);
    const Alpha alpha = ReadAlpha(font.m_pxGlyphTexture);
    const VZ_Glyph& i = *font.FindGlyph(u'i');
    const int left = static_cast<int>(i.fLeftU * 1024.0f + 0.5f);
    const int top = static_cast<int>(i.fTopV / font.m_fTexelHeight + 0.5f);
    int firstColumn = 0;
    for (int y = top; y < top + static_cast<int>(i.dwHeight); ++y) firstColumn += alpha.At(left, y) != 0 ? 1 : 0;
    EXPECT_EQ(firstColumn, 0);
    // Guards the check above: a glyph that was never rasterised would have an empty first column
    // as well.
    EXPECT_GT(InkOf(font, i, alpha), 10);
}

// The gap is a fraction of the back-buffer width and is truncated to whole pixels: 0.01 * 1024 =
// 10.24 adds 10 to each cell, the space included.
TEST_F(GlyphFonts, TheGapWidensEveryCell)
{
    VZ_Font2 plain;
    Build(plain, kFiveFonts[0]);
    VZ_Font2 gapped;
    Build(gapped, Descriptor(u"Arial", 0.019f, 400, 0.01f));  // 10.24 of 1024
    for (WCHAR c : {u'A', u' ', u'i'})
        EXPECT_EQ(gapped.FindGlyph(c)->dwWidth, plain.FindGlyph(c)->dwWidth + 10) << static_cast<int>(c);
    // The right texture coordinate leaves the gap out, so the distance to the next cell is the 10
    // gap pixels plus the 2 that separate cells. The tiny tolerance absorbs float rounding.
    // Records 65 and 66 must lie on the same row for this to hold.
    EXPECT_GE(gapped.m_pxGlyphs[66].fLeftU - gapped.m_pxGlyphs[65].fRightU, 12.0f / 1024.0f - 1e-6f);
}

// Keeps the addresses of the glyph array and the texture, makes the next build fail, and expects
// the same objects afterwards: a failed build must not free or replace anything.
TEST_F(GlyphFonts, AFailedFaceKeepsTheFontAsItWas)
{
    VZ_Font2 font;
    Build(font, kFiveFonts[0]);
    const VZ_Glyph* glyphs = font.m_pxGlyphs.get();
    IDirect3DTexture9* texture = font.m_pxGlyphTexture;
    // 0 * 768 is a character height of 0, for which no face can be created.
    font.m_xDescriptor.fSize = 0.0f;  // no pixels
    EXPECT_EQ(font.CreateFontData(nullptr), 0);
    EXPECT_EQ(font.m_pxGlyphs.get(), glyphs);
    EXPECT_EQ(font.m_pxGlyphTexture, texture);
    EXPECT_EQ(font.m_fLineHeight, 16.0f);
}

TEST_F(GlyphFonts, WithoutADeviceTheRecordsAreStillBuilt)
{
    VZ_Font2 font;
    Build(font, kFiveFonts[0]);
    // Leaves the module without its device objects, so the texture cannot be made while the glyph
    // records, which need only the font, still can.
    VZ_Rendering::InvalidateDeviceObjects();
    ASSERT_EQ(font.CreateFontData(nullptr), 1);
    EXPECT_EQ(font.m_pxGlyphTexture, nullptr);
    EXPECT_EQ(font.m_uGlyphCount, 256u);
    EXPECT_GT(font.FindGlyph(u'A')->dwWidth, 0u);
    // Undoes the invalidation, so that TearDown meets the module in its usual state.
    VZ_Rendering::RestoreAllDeviceObjects();
}

// --- The character list of the language tables ------------------------------------------------

void PutWord(std::vector<BYTE>& out, DWORD value)
{
    // Writes the lowest byte first: 0x40a41481 is stored as 81 14 a4 40.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Wraps one language table in the resource layout: seven words, then the table's bytes. The
// language goes in as the hash of its name, so the spelling passed here has to match the name that
// is looked up.
std::vector<BYTE> Container(const std::u16string& language, const std::vector<BYTE>& table)
{
    std::vector<BYTE> out;
    PutWord(out, 0x40a41481);
    PutWord(out, 1);
    PutWord(out, 0);
    PutWord(out, 16);
    PutWord(out, 0x8a3dda02);
    PutWord(out, HashWideString(language.c_str()));
    // Equals the bytes from the fifth word to the end: three words of 4 bytes and the table. A
    // table of 100 bytes gives 112.
    PutWord(out, static_cast<DWORD>(12 + table.size()));
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

// Russian tables that also hold a character only a fallback font has and one no font has.
class LanguageFonts : public GlyphFonts {
protected:
    // The order matters: the folder, the registry value, the resources and the build stamps must
    // all be in place before LoadLanguageSettings, which comes last.
    void SetUp() override
    {
        GlyphFonts::SetUp();
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-text-language");
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
        Platform::RegistryKey key;
        ASSERT_TRUE(key.Create(Platform::RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010"));
        ASSERT_EQ(key.SetDword(u"Lang", 5), Platform::RegistryResult::Ok);

        const std::u16string russian = u"RUSSIAN";
        m_game = Container(russian,
                           VZ_LanguageTable::Build(1000000, {u"\u0418\u0433\u0440\u0430 \u2654", u"\ue000!"}, 1, 2));
        m_editor = Container(russian, VZ_LanguageTable::Build(0, {u"\u0412\u044b\u0431\u043e\u0440"}, 3, 4));
        // The registration is given a pointer to the vector's bytes. The vectors are members and
        // are not changed afterwards, so the bytes stay put until TearDown unregisters them.
        Platform::RegisterResource(kLanguageResourceType, kGameLanguageResource, m_game.data(),
                                   static_cast<DWORD>(m_game.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_editor.data(),
                                   static_cast<DWORD>(m_editor.size()));
        // The stamps repeat the last two arguments given to Build for each table: 1 and 2 for the
        // game, 3 and 4 for the editor.
        GetLanguage().SetBuildStamp(VZ_Language::kGameTable, 1, 2);
        GetLanguage().SetBuildStamp(VZ_Language::kEditorTable, 3, 4);
        std::vector<int> allowed;
        ASSERT_TRUE(LoadLanguageSettings(allowed));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the tables go before the resources they were loaded from, and
        // the variable is cleared before its folder is removed.
        GetLanguage().FreeTables();
        Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        unsetenv("VZ_CONFIG_DIR");
        m_scratch.reset();
        GlyphFonts::TearDown();
    }

    std::vector<BYTE> m_game, m_editor;
    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
};

TEST_F(LanguageFonts, EveryCharacterOfTheLanguageIsRasterised)
{
    const std::u16string list = GetLanguage().GetCharacterList();
    // Six characters from 256 up come from the game strings and five from the editor's, but U+0440
    // is in both and counts once, which leaves 10. The space and the exclamation mark are already
    // among the first 256.
    ASSERT_EQ(list.size(), 256u + 10u);
    ASSERT_EQ(VZ_Rendering::InitialiseFonts(kFiveFonts, 5, 0, 1), 1);
    for (int f = 0; f < 5; ++f) {
        const VZ_Font2& font = *VZ_Rendering::GetFontTable().GetFont(f);
        ASSERT_EQ(font.m_uGlyphCount, list.size()) << f;
        const Alpha alpha = ReadAlpha(font.m_pxGlyphTexture);
        ASSERT_FALSE(alpha.values.empty()) << f;
        for (size_t i = 256; i < list.size(); ++i) {
            const VZ_Glyph* glyph = font.FindGlyph(list[i]);
            ASSERT_NE(glyph, nullptr) << f << " " << i;
            // FindGlyph returns the first match, so equality with record i shows both that the
            // records keep the list's order and that no character is listed twice.
            EXPECT_EQ(glyph, &font.m_pxGlyphs[i]);
            EXPECT_GT(glyph->dwWidth, 1u) << f << " " << static_cast<int>(list[i]);
            // Cyrillic from the face, the chess king from a fallback face, the private-use
            // character as the default glyph's box.
            EXPECT_GT(InkOf(font, *glyph, alpha), 2) << f << " " << static_cast<int>(list[i]);
        }
        EXPECT_NE(font.FindGlyph(kNowhere), nullptr);
        EXPECT_EQ(font.FindGlyph(0x0436), nullptr) << "not in the tables";
    }
    // Text with the missing character measures and draws without trouble.
    const WCHAR text[] = {0x0418, kNowhere, 0x4E00, 0};
    EXPECT_GT(VZ_Rendering::GetTextWidth(text, 0, 1.0f, 0.0f), 0.0f);
    VZ_Vector2 end;
    VZ_Rendering::DrawText(&end, 10.0f, 10.0f, 0xFFFFFFFF, 0, text, 0, 0xFFFFFFFF, 0, 1.0f, 1.0f);
    // U+0418 and U+E000 have records and queue one quad each; U+4E00 has none and adds no quad.
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount(), 2);
}

}  // namespace
}  // namespace VZR
