// D3DX texture files and surfaces on the headless device: DDS with each DXT kind drawn to the
// exact pixels, stb formats, conversions, bad files, render-to-surface.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3dx/VZImage.h"

namespace VZR::Platform::Test {
namespace {

// Four single-colour 4 x 4 quadrants of an 8 x 8 image (colours exact in 5:6:5).
DWORD Quadrant(UINT x, UINT y, const DWORD (&colours)[4])
{
    // Integer division picks the quadrant: pixel (5, 2) gives 0 * 2 + 1, colour 1, and (1, 6)
    // gives 1 * 2 + 0, colour 2. x and y must stay below 8, or the index leaves the array.
    return colours[(y / 4) * 2 + x / 4];
}

class D3DXTextureTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use the device
    // without checking it again.
    void SetUp() override
    {
        // The 16-pixel width is also the row length by which tests index the vector that
        // DrawTexture returns.
        device = ResetTestDevice(16, 16);
        ASSERT_NE(device, nullptr);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }

    // A SYSTEMMEM A8R8G8B8 surface with the pixels of the function.
    template <class F> void MakeSurface(UINT width, UINT height, F pixel, Held<IDirect3DSurface9>& surface)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
        // function returning void, which is why the surface goes back through a parameter.
        ASSERT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, surface.Out(),
                                                      nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        // Pitch counts bytes and may exceed width * 4, so each row is found through a byte pointer
        // before the cast to pixels.
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = pixel(x, y);
        surface->UnlockRect();
    }

    // Draws the texture over pixels [4, 12) of the back buffer, one texel a pixel.
    std::vector<DWORD> DrawTexture(IDirect3DTexture9* texture)
    {
        device->SetTexture(0, texture);
        // Selecting the first argument, by Direct3D's default the texture, keeps the vertex colour
        // out of the result. These stage operations stay set after the call; only the texture is
        // unbound.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        // Direct3D 9 has pixel centres at whole coordinates. Starting at 3.5 puts the centre of
        // pixel 4 half a pixel inside the rectangle, which is the centre of texel 0 when 8 texels
        // span the 8 pixels.
        DrawRect(device, 3.5f, 3.5f, 11.5f, 11.5f, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        return ReadBackBuffer(device);
    }

    // Returns a copy of the file, so the bytes outlive the buffer object. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value; a missing buffer gives an
    // empty vector, which the caller's size check catches.
    std::vector<BYTE> SaveToMemory(IDirect3DTexture9* texture, D3DXIMAGE_FILEFORMAT kind)
    {
        Held<ID3DXBuffer> buffer;
        EXPECT_EQ(D3DXSaveTextureToFileInMemory(buffer.Out(), kind, texture, nullptr), D3D_OK);
        if (!buffer) return {};
        const BYTE* bytes = static_cast<const BYTE*>(buffer->GetBufferPointer());
        return std::vector<BYTE>(bytes, bytes + buffer->GetBufferSize());
    }

    // Set afresh by SetUp for each test; the fixture itself never releases it.
    IDirect3DDevice9* device = nullptr;
};

// Each format goes the whole way round: plain pixels are compressed into a texture, saved as DDS,
// loaded from those bytes and drawn. The drawn pixels are compared with the colours the source was
// made from, so an error in any of these steps shows.
TEST_F(D3DXTextureTest, DdsOfEachDxtKindDrawsItsPixels)
{
    struct Case {
        D3DFORMAT format;
        DWORD colours[4];
    };
    // Each quadrant is exactly one 4 x 4 DXT block, so a block holds a single colour and
    // compression need not lose anything. The alphas fit their formats too: DXT3 keeps 4 bits, and
    // 0x88 is the nibble 8 repeated, while DXT5 has 8-bit end points that can hold 0x40 and 0xC0.
    const Case cases[] = {
        {D3DFMT_DXT1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {D3DFMT_DXT3, {0x88FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF}},
        {D3DFMT_DXT5, {0x40FF0000, 0xFF00FF00, 0xC00000FF, 0xFFFFFF00}},
    };
    for (const Case& c : cases) {
        Held<IDirect3DSurface9> source;
        MakeSurface(
            8, 8, [&](UINT x, UINT y) { return Quadrant(x, y, c.colours); }, source);
        Held<IDirect3DTexture9> compressed;
        ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, c.format, D3DPOOL_MANAGED, compressed.Out(), nullptr), D3D_OK);
        Held<IDirect3DSurface9> level;
        compressed->GetSurfaceLevel(0, level.Out());
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(level.Get(), nullptr, nullptr, source.Get(), nullptr, nullptr,
                                             D3DX_FILTER_NONE, 0),
                  D3D_OK);
        const std::vector<BYTE> dds = SaveToMemory(compressed.Get(), D3DXIFF_DDS);
        // 128 bytes are the 4-byte magic and the 124-byte header, so a larger file must hold
        // pixels. For DXT1 the four 8-byte blocks bring it to 160.
        ASSERT_GT(dds.size(), 128u);

        D3DXIMAGE_INFO info;
        Held<IDirect3DTexture9> loaded;
        // D3DX_DEFAULT leaves the size at 8 x 8, already a power of two, so nothing is rescaled.
        // D3DFMT_UNKNOWN asks for the file's own format, which the description below confirms was
        // not unpacked into a plain one.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, dds.data(), static_cast<UINT>(dds.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, &info, nullptr, loaded.Out()),
                  D3D_OK);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
        D3DSURFACE_DESC desc;
        loaded->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.format);
        // Blended over black so that alpha shows in the colour.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // Source alpha over inverse source alpha on a black target leaves colour * alpha. A
        // wrongly decoded alpha therefore changes the colour channels, the only ones compared
        // below.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        const std::vector<DWORD> p = DrawTexture(loaded.Get());
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        for (UINT y = 0; y < 8; ++y) {
            for (UINT x = 0; x < 8; ++x) {
                const DWORD texel = Quadrant(x, y, c.colours);
                const DWORD alpha = texel >> 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    // Adding 127 before dividing by 255 rounds to nearest. For the DXT3 red
                    // quadrant, 255 * 0x88 = 34680, and 34807 / 255 gives 136.
                    const int expected = static_cast<int>((((texel >> shift) & 0xFF) * alpha + 127) / 255);
                    // The offsets of 4 undo the position at which DrawTexture puts the texture,
                    // and 16 is the back buffer's row length. A difference of 1 leaves room for
                    // rounding in the blend.
                    EXPECT_NEAR(static_cast<int>((p[(y + 4) * 16 + x + 4] >> shift) & 0xFF), expected, 1)
                        << "format " << c.format << " at " << x << "," << y;
                }
            }
        }
    }
}

// Saves one surface in four file kinds and loads each back as A8R8G8B8, so the same comparison
// serves them all with only the tolerance changing.
TEST_F(D3DXTextureTest, PngAndBmpRoundTripExactlyAndJpegClosely)
{
    Held<IDirect3DSurface9> source;
    // The factors keep each channel within a byte, at most 200, while red follows x and green
    // follows y. A swapped axis or channel therefore shows; pixel (2, 1) is 0xFF64647F.
    MakeSurface(
        5, 3, [](UINT x, UINT y) { return 0xFF000000u | (x * 50) << 16 | (y * 100) << 8 | 0x7F; }, source);
    // JPEG is lossy and may differ by 24 in a channel; the others must match exactly. The source
    // is opaque, so JPEG's lack of an alpha channel does not matter to the comparison.
    const struct {
        D3DXIMAGE_FILEFORMAT kind;
        int tolerance;
    } kinds[] = {{D3DXIFF_PNG, 0}, {D3DXIFF_BMP, 0}, {D3DXIFF_JPG, 24}, {D3DXIFF_DDS, 0}};
    for (const auto& k : kinds) {
        Held<ID3DXBuffer> file;
        ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(file.Out(), k.kind, source.Get(), nullptr, nullptr), D3D_OK);
        D3DXIMAGE_INFO info;
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file->GetBufferPointer(), file->GetBufferSize(), &info), D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, k.kind);
        EXPECT_EQ(info.Width, 5u);
        EXPECT_EQ(info.Height, 3u);
        Held<IDirect3DTexture9> texture;
        // D3DX_DEFAULT_NONPOW2 keeps the size at 5 x 3. Plain D3DX_DEFAULT would round it up to 8
        // x 4, and the pixels could no longer be compared one to one.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file->GetBufferPointer(), file->GetBufferSize(),
                                                      D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
                                                      nullptr, texture.Out()),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (UINT y = 0; y < 3; ++y) {
            for (UINT x = 0; x < 5; ++x) {
                const DWORD got =
                    reinterpret_cast<const DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x];
                const DWORD want = 0xFF000000u | (x * 50) << 16 | (y * 100) << 8 | 0x7F;
                // Going up to bit 32 includes alpha, so a loader that leaves it at zero fails
                // here.
                for (int shift = 0; shift < 32; shift += 8)
                    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                                k.tolerance)
                        << "kind " << k.kind << " at " << x << "," << y;
            }
        }
        texture->UnlockRect(0);
    }
}

TEST_F(D3DXTextureTest, DefaultSizeRoundsUpToPowersOfTwoAndBoxFiltersTheMipLevels)
{
    Held<IDirect3DSurface9> source;
    // In a checkerboard every aligned 2 x 2 group has two white and two black pixels. A box filter
    // therefore gives 127.5 for each texel of level 1, while point sampling would give 0 or 255.
    MakeSurface(
        4, 4, [](UINT x, UINT y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }, source);
    Held<ID3DXBuffer> png;
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(png.Out(), D3DXIFF_PNG, source.Get(), nullptr, nullptr), D3D_OK);
    Held<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device, png->GetBufferPointer(), png->GetBufferSize(), texture.Out()),
              D3D_OK);
    // The short loader asks for the full chain: 4 x 4, 2 x 2 and 1 x 1.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const DWORD grey = *static_cast<const DWORD*>(locked.pBits);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 1);  // half white, half black
    texture->UnlockRect(1);

    // Each side is rounded up by itself: 5 becomes 8 and 3 becomes 4, so the texture is neither
    // square nor in the picture's proportions.
    Held<IDirect3DSurface9> odd;
    MakeSurface(
        5, 3, [](UINT, UINT) { return 0xFF00FF00u; }, odd);
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(png.Out(), D3DXIFF_PNG, odd.Get(), nullptr, nullptr), D3D_OK);
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device, png->GetBufferPointer(), png->GetBufferSize(), texture.Out()),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
}

// A picture loaded at its own size (the splash screens) keeps every channel of every pixel,
// whichever filter is asked for.
TEST(D3DXImageTest, ResamplingToTheSameSizeKeepsEveryPixel)
{
    // Works on images directly, without the device, and uses unequal odd sides so that mixing up
    // width and height would show.
    VZImage source;
    ASSERT_TRUE(source.Allocate(7, 5));
    // The three terms fill separate bytes and never carry: alpha is i * 37 modulo 256, red and
    // blue are 0xFF for odd i, and green is i. Pixel 7 becomes 0x03FF07FF, a strong colour under a
    // tiny alpha, which would suffer if a filter weighted colours by alpha and rounded.
    for (UINT i = 0; i < 35; ++i) source.pixels[i] = 0x01000000u * (i * 37 % 256) + 0x00FF00FFu * (i % 2) + i * 0x0100u;
    // The first two pixels hold the extremes, every channel full and every channel zero, where an
    // offset or a missing clamp would show.
    source.pixels[0] = 0xFFFFFFFFu;
    source.pixels[1] = 0u;
    for (const VZFilter filter : {VZFilter::None, VZFilter::Point, VZFilter::Linear, VZFilter::Box}) {
        VZImage target;
        ASSERT_TRUE(ResampleImage(source, 7, 5, filter, target));
        EXPECT_EQ(target.width, 7u);
        EXPECT_EQ(target.height, 5u);
        EXPECT_EQ(target.pixels, source.pixels) << "filter " << static_cast<int>(filter);
    }
}

// Builds broken files, most of them by damaging good ones, and sends each through the full texture
// loader. Each must give the same error code and leave the output pointer null.
TEST_F(D3DXTextureTest, CorruptOrTruncatedFilesAreInvalidData)
{
    Held<IDirect3DSurface9> source;
    // x fills the high nibble of green and y that of blue, so no two of the 256 pixels are alike.
    MakeSurface(
        16, 16, [](UINT x, UINT y) { return 0xFF000000u | x << 12 | y << 4; }, source);
    Held<ID3DXBuffer> png, dds;
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(png.Out(), D3DXIFF_PNG, source.Get(), nullptr, nullptr), D3D_OK);
    ASSERT_EQ(D3DXSaveSurfaceToFileInMemory(dds.Out(), D3DXIFF_DDS, source.Get(), nullptr, nullptr), D3D_OK);
    // These pointers are good only while the two buffers are held; the vectors below take copies,
    // so damaging one case leaves the others untouched.
    const BYTE* pngBytes = static_cast<const BYTE*>(png->GetBufferPointer());
    const BYTE* ddsBytes = static_cast<const BYTE*>(dds->GetBufferPointer());
    std::vector<std::vector<BYTE>> bad;
    bad.push_back({0x00, 0x01, 0x02, 0x03});
    bad.push_back(std::vector<BYTE>(pngBytes, pngBytes + png->GetBufferSize() / 2));  // PNG cut in half
    // The 16 x 16 picture needs 1024 bytes of 32-bit pixels and only 100 follow the header, so the
    // header is sound and just the level's size check can refuse it.
    bad.push_back(std::vector<BYTE>(ddsBytes, ddsBytes + 128 + 100));                 // DDS pixels cut short
    bad.push_back(std::vector<BYTE>(ddsBytes, ddsBytes + 60));                        // DDS header cut short
    std::vector<BYTE> huge(ddsBytes, ddsBytes + dds->GetBufferSize());
    // Offsets are written as 4 for the magic plus the position in the header. 65535 is above the
    // 16384 limit in ParseDDS, which refuses it before working out any level size.
    huge[4 + 8] = 0xFF, huge[4 + 9] = 0xFF;  // height 65535
    bad.push_back(huge);
    std::vector<BYTE> cube(ddsBytes, ddsBytes + dds->GetBufferSize());
    // The second byte of caps2 holds bits 8 to 15, so 0x02 there is 0x200, the cube map flag.
    cube[4 + 108 + 1] = 0x02;  // caps2 cube map
    bad.push_back(cube);
    std::vector<BYTE> unknown(ddsBytes, ddsBytes + dds->GetBufferSize());
    // Flag 0x04 makes the reader use the four-character code instead of the masks. Only its first
    // byte is set here; with the zeros WriteDDS leaves for plain formats it reads 0x5A, which
    // matches no known code.
    unknown[4 + 72 + 4] = 0x04, unknown[4 + 72 + 8] = 'Z';  // four-character code ZZZZ?
    bad.push_back(unknown);
    std::vector<BYTE> tga(40, 0);
    // Type 2 is uncompressed true colour. The header promises 32767 * 32767 * 4 = 4294705156
    // bytes, just under 2^32, while only 22 bytes follow its 18.
    tga[2] = 2, tga[12] = 0xFF, tga[13] = 0x7F, tga[14] = 0xFF, tga[15] = 0x7F, tga[16] = 32;  // 32767^2, no pixels
    bad.push_back(tga);
    for (size_t i = 0; i < bad.size(); ++i) {
        D3DXIMAGE_INFO info;
        Held<IDirect3DTexture9> texture;
        const std::vector<BYTE>& file = bad[i];
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, texture.Out()),
                  D3DXERR_INVALIDDATA)
            << "bad file " << i;
        EXPECT_EQ(texture.Get(), nullptr);
    }
}

TEST_F(D3DXTextureTest, TextureRequirementsFallBackToWhatTheDeviceTakes)
{
    // The default width becomes 256 while the height of 6 stays, since this call does not round to
    // powers of two. The longer side sets the chain: 256 down to 1 is 9 levels.
    UINT width = D3DX_DEFAULT, height = 6, levels = 0;
    D3DFORMAT format = D3DFMT_R8G8B8;
    ASSERT_EQ(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 6u);
    EXPECT_EQ(levels, 9u);
    EXPECT_EQ(format, D3DFMT_X8R8G8B8);
    // DXT sizes go up to whole blocks of 4, so 6 becomes 8 and 10 becomes 12.
    width = 6, height = 10, levels = 1, format = D3DFMT_DXT5;
    ASSERT_EQ(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 12u);
    EXPECT_EQ(format, D3DFMT_DXT5);
}

// Converts two pixels into each format and back to A8R8G8B8, so the expected values contain the
// loss of the narrower format as well as the widening on return.
TEST_F(D3DXTextureTest, SurfacesConvertBetweenFormats)
{
    Held<IDirect3DSurface9> source;
    MakeSurface(
        2, 1, [](UINT x, UINT) { return x == 0 ? 0xFFFF8040u : 0x80808080u; }, source);
    // Channels are rounded to nearest and widened by repeating their high bits. In 5:6:5, green
    // 0x80 becomes 32 of 63 and returns as 0x82, and blue 0x40 becomes 8 of 31 and returns as
    // 0x42. Formats without alpha read back opaque. The L8 value 0x96 (150) fits weights of
    // 0.2125, 0.7154 and 0.0721 for red, green and blue.
    const struct {
        D3DFORMAT format;
        DWORD first, second;  // read back as A8R8G8B8
    } cases[] = {{D3DFMT_R5G6B5, 0xFFFF8242, 0xFF848284},
                 {D3DFMT_A4R4G4B4, 0xFFFF8844, 0x88888888},
                 {D3DFMT_L8, 0xFF969696, 0xFF808080},
                 {D3DFMT_X8R8G8B8, 0xFFFF8040, 0xFF808080}};
    for (const auto& c : cases) {
        Held<IDirect3DSurface9> middle, back;
        // SCRATCH surfaces are not limited to formats the device can use for textures, so the
        // conversion is tested apart from device support.
        ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, c.format, D3DPOOL_SCRATCH, middle.Out(), nullptr), D3D_OK);
        ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, back.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(middle.Get(), nullptr, nullptr, source.Get(), nullptr, nullptr,
                                             D3DX_FILTER_NONE, 0),
                  D3D_OK);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(back.Get(), nullptr, nullptr, middle.Get(), nullptr, nullptr,
                                             D3DX_FILTER_NONE, 0),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        const DWORD* p = static_cast<const DWORD*>(locked.pBits);
        EXPECT_EQ(p[0], c.first) << c.format;
        EXPECT_EQ(p[1], c.second) << c.format;
        back->UnlockRect();
    }
}

// Reads the saved file byte by byte instead of loading it back, since a matching error in saver
// and loader would cancel out in a round trip.
TEST_F(D3DXTextureTest, SavedBitmapHasThirtyTwoBitPixelsBottomUp)
{
    Held<IDirect3DSurface9> source;
    MakeSurface(
        3, 2, [](UINT x, UINT y) { return y == 0 ? 0xFF112233u : 0xFF445566u; }, source);
    const TestSupport::ScopedTempFolder scratch("vz-d3dx-save");
    ASSERT_TRUE(scratch.IsMade());
    const std::filesystem::path path = scratch.Join("save.bmp");
    const std::u16string widePath = ToUtf16(path.string());
    ASSERT_EQ(D3DXSaveSurfaceToFileW(widePath.c_str(), D3DXIFF_BMP, source.Get(), nullptr, nullptr), D3D_OK);
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // 54 bytes are the 14-byte file header and the 40-byte information header; 24 are 3 * 2 pixels
    // of 4 bytes. Rows of 32-bit pixels need no padding.
    BYTE bytes[54 + 24];
    ASSERT_EQ(std::fread(bytes, 1, sizeof(bytes), file), sizeof(bytes));
    std::fclose(file);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 32);  // bits per pixel
    EXPECT_EQ(bytes[30], 0);   // no compression
    DWORD first;
    // Copied because offset 54 is not a multiple of 4. The bytes lie blue, green, red, alpha,
    // which a little-endian DWORD reads as ARGB.
    std::memcpy(&first, bytes + 54, 4);
    EXPECT_EQ(first, 0xFF445566u);  // the bottom row comes first
}

TEST_F(D3DXTextureTest, RenderToSurfaceDrawsIntoTargetsAndPlainTextures)
{
    Held<ID3DXRenderToSurface> helper;
    ASSERT_EQ(D3DXCreateRenderToSurface(device, 8, 8, D3DFMT_A8R8G8B8, TRUE, D3DFMT_D24S8, helper.Out()), D3D_OK);
    Held<IDirect3DTexture9> target, plain;
    ASSERT_EQ(
        device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target.Out(), nullptr),
        D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, plain.Out(), nullptr), D3D_OK);
    // Both textures must end up with the same picture. The plain one lacks the render-target
    // usage, so the device cannot draw into it directly, and the helper has to have the pixels
    // there once EndScene returns.
    for (IDirect3DTexture9* texture : {target.Get(), plain.Get()}) {
        Held<IDirect3DSurface9> level;
        texture->GetSurfaceLevel(0, level.Out());
        ASSERT_EQ(helper->BeginScene(level.Get(), nullptr), D3D_OK);
        // Clearing the depth buffer needs one to be bound, so this also relies on the depth
        // surface requested when the helper was created.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        DrawRect(device, 0, 0, 4, 8, 0xFFE0C0A0);
        ASSERT_EQ(helper->EndScene(D3DX_FILTER_NONE), D3D_OK);
        Held<IDirect3DSurface9> back, current;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out());
        device->GetRenderTarget(0, current.Out());
        EXPECT_EQ(current.Get(), back.Get());  // the device's target is back
        Held<IDirect3DSurface9> copy;
        // A render target in the DEFAULT pool cannot simply be locked, so both kinds of texture
        // are read through a system-memory copy.
        device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, copy.Out(), nullptr);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(copy.Get(), nullptr, nullptr, level.Get(), nullptr, nullptr,
                                             D3DX_FILTER_NONE, 0),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        // Row 5 is away from the edges. Column 1 lies well inside the rectangle over columns 0 to
        // 3, and column 6 well outside it, so edge rules do not affect the result.
        const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(locked.pBits) + 5 * locked.Pitch);
        EXPECT_EQ(row[1], 0xFFE0C0A0u);
        EXPECT_EQ(row[6], 0xFF203040u);
        copy->UnlockRect();
    }
    helper->OnLostDevice();  // its depth surface is a DEFAULT-pool object
}

}  // namespace
}  // namespace VZR::Platform::Test
