/*
 * Checks the size rule on its own with a table, then runs a real picture through the encoder and
 * the shrinker. The fixture writes a PNG into a scratch folder, and the second test reads that one
 * file twice. The order matters there, because ShrinkTextureToDDS overwrites the picture that
 * EncodeTextureForPacking has to read first.
 */
#include "render/VZ_TexturePacking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_RenderTestSupport.h"

namespace VZR {
namespace {

// In the 4096 x 1 row the height would scale by 1/128 and round down to 0, so the expected side is
// held at 1.
TEST(PackedTextureSize, LimitsEachSideAndKeepsTheShapeInPlayByMail)
{
    const struct {
        UINT w, h, largest;
        bool playMail, neverShrink;
        UINT outW, outH;
    } kCases[] = {
        {1024, 256, 512, false, false, 512, 256},  // each side on its own
        {1024, 256, 32, true, false, 32, 8},       // play-by-mail keeps 4:1
        {256, 1024, 32, true, false, 8, 32},
        {1024, 256, 512, false, true, 1024, 256},  // never shrunk when published
        {1024, 256, 32, true, true, 32, 8},        // but always in play-by-mail
        {256, 256, 512, false, false, 256, 256},   // small enough already
        {4096, 1, 32, true, false, 32, 1},         // never 0 pixels
    };
    for (const auto& c : kCases) {
        const PackedTextureSize s = DecidePackedTextureSize(c.w, c.h, c.largest, c.playMail, c.neverShrink);
        EXPECT_EQ(s.uWidth, c.outW) << c.w << "x" << c.h << " at " << c.largest;
        EXPECT_EQ(s.uHeight, c.outH) << c.w << "x" << c.h << " at " << c.largest;
    }
}

class TexturePacking : public RenderTest::RenderingFixture {
protected:
    // A 1024 x 256 picture as a PNG file in the scratch folder.
    std::u16string WritePicture()
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTexture(real, 1024, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        D3DLOCKED_RECT rect{};
        texture->LockRect(0, &rect, nullptr, 0);
        // Opaque pixels with x / 4 in green and y in blue: both run from 0 to 255 (x = 1023 gives
        // 255), so neither spills into the next channel. Pitch is in bytes, hence the division by
        // 4 for DWORD steps.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 1024; ++x)
                static_cast<DWORD*>(rect.pBits)[y * rect.Pitch / 4 + x] = 0xFF000000u | (x / 4) << 8 | y;
        texture->UnlockRect(0);
        const std::u16string path = Platform::ToUtf16(folder.Join("wide.png"));
        EXPECT_EQ(D3DXSaveTextureToFileW(path.c_str(), D3DXIFF_PNG, texture, nullptr), D3D_OK);
        texture->Release();
        return path;
    }
    static void DdsSize(const std::vector<BYTE>& dds, UINT* width, UINT* height)
    {
        // A DDS file starts with 4 magic bytes and a 124-byte header, 128 in all; height sits at
        // offset 12 and width at 16. A failed ASSERT leaves only this helper, so callers set both
        // outputs beforehand.
        ASSERT_GE(dds.size(), 128u);
        EXPECT_EQ(std::memcmp(dds.data(), "DDS ", 4), 0);
        std::memcpy(height, dds.data() + 12, 4);
        std::memcpy(width, dds.data() + 16, 4);
    }
    TestSupport::ScopedTempFolder folder{"vz-texture-packing"};
};

TEST_F(TexturePacking, PublishedAndShrunkFilesAreDDSOfTheLimitedSize)
{
    SetUpModule(false);
    // A skip inside SetUpModule returns from that function only, so the test has to look at the
    // device itself.
    if (!real) GTEST_SKIP() << "no headless device";
    const std::u16string path = WritePicture();
    std::vector<BYTE> dds;
    PackedTextureSize size;
    ASSERT_EQ(EncodeTextureForPacking(path.c_str(), nullptr, 32, true, false, dds, &size), PackedTexture::Encoded);
    UINT w = 0, h = 0;
    DdsSize(dds, &w, &h);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 8u);

    EXPECT_EQ(
        EncodeTextureForPacking(Platform::ToUtf16(folder.Join("missing.png")).c_str(), nullptr, 32, false, false, dds),
        PackedTexture::NotLoaded);

    // The path still ends in .png afterwards; the format below is read from the file's content.
    ShrinkTextureToDDS(path.c_str(), 128);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileW(path.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_EQ(info.Width, 128u);  // each side clamped on its own
    EXPECT_EQ(info.Height, 128u);
}

}  // namespace
}  // namespace VZR
