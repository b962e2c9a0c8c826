// The fixed-function pipeline as the game sets it: texture stages and their arguments,
// samplers, transforms, points, flat shading, lighting, depth textures, second render target,
// surface copies and result names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/VZDirectX.h"
#include "platform/d3d9/VZD3D9TestDevice.h"

namespace VZR::Platform::Test {
namespace {

// Opaque black, alpha included, because the reads compare whole A8R8G8B8 words.
constexpr DWORD kBlack = 0xFF000000;

// SetRenderState takes a DWORD, and float states want the bit pattern of the float, not its value:
// 8.0f must arrive as 0x41000000, while a plain cast would pass 8. Copying the bytes avoids
// reading a float through a DWORD pointer, which C++ leaves undefined.
DWORD Bits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Fixture that gives each test a 16 x 16 device cleared to black, so that a test sets just the
// states it is about. Tests draw, then compare single pixels through Pixel.
class FixedFunctionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size is tied to the row length of 16 in Pixel and to the coordinates in the tests;
        // change them together.
        device = ResetTestDevice(16, 16);
        ASSERT_NE(device, nullptr);
        // Direct3D starts with lighting on and counter-clockwise culling. Unlit vertices would
        // then come out black and some windings would vanish, so both are turned off before a test
        // draws.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0);
    }

    // Reads the back buffer anew and picks one pixel from rows of 16, so (8, 8) is element 136. A
    // failed read gives 0, whose alpha differs from kBlack, so it cannot pass for an untouched
    // pixel.
    DWORD Pixel(int x, int y)
    {
        const std::vector<DWORD> pixels = ReadBackBuffer(device);
        return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * 16 + x];
    }

    // A MANAGED A8R8G8B8 texture of one colour (or of a function of the texel).
    template <class F> void MakeTexture(UINT size, F texel, Held<IDirect3DTexture9>& texture, UINT levels = 1)
    {
        // ASSERT_EQ returns without a value, so this helper has to be void and hands the texture
        // back through its parameter.
        ASSERT_EQ(
            device->CreateTexture(size, size, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr),
            D3D_OK);
        for (UINT level = 0; level < levels; ++level) {
            D3DLOCKED_RECT locked;
            ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
            // Each level halves the side: a size of 4 with two levels fills 4 x 4 and then 2 x 2
            // texels.
            const UINT side = size >> level;
            // Rows advance by Pitch, counted in bytes, because a locked row may be longer than
            // side * 4 bytes. Only within a row do the texels lie next to each other as DWORDs.
            for (UINT y = 0; y < side; ++y)
                for (UINT x = 0; x < side; ++x)
                    reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
                        texel(x, y, level);
            texture->UnlockRect(level);
        }
    }

    IDirect3DDevice9* device = nullptr;
};

// Checks that a stage can write to TEMP and the next can read it. Red 255 times the factor 128 /
// 255 leaves 128 in TEMP; adding blue gives (128, 0, 255), and the blend then adds the target.
TEST_F(FixedFunctionTest, TwoStagesCombineTextureFactorAndTemporaryRegister)
{
    Held<IDirect3DTexture9> red, blue;
    MakeTexture(
        4, [](UINT, UINT, UINT) { return 0x80FF0000u; }, red);
    MakeTexture(
        4, [](UINT, UINT, UINT) { return 0xFF0000FFu; }, blue);
    device->SetTexture(0, red.Get());
    device->SetTexture(1, blue.Get());
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF808080);
    // Stage 0: texture * factor into TEMP; stage 1: blue + TEMP, alpha from TEMP.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEMP);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // The complement turns the alpha 0x80 held in TEMP into 0x7F. Neither blend factor reads the
    // source alpha, so the colours checked below do not depend on it.
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEMP | D3DTA_COMPLEMENT);
    // Stage 1 reads coordinate set 1 by default, but the vertices carry one set, so it is pointed
    // at set 0.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);  // no alpha in the target: 1
    // A little blue in the target shows that blending took place without wrapping: 255 + 16 = 271
    // must stop at 255. Red is 0 here, so the 128 comes from the stages alone.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000010, 1.0f, 0);
    DrawRect(device, 0, 0, 16, 16, 0xFFFFFFFF);
    const DWORD pixel = Pixel(8, 8);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 1);  // 255 * 0.5
    EXPECT_EQ(pixel & 0xFF, 0xFFu);                               // 255 + 16, saturated
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
}

// The constant green of stage 0 must survive stage 1. The diffuse colour is blue on purpose: a
// missing texture taken as white would give blue, and one taken as black would give black, so
// neither mistake can look like 0xFF00C000.
TEST_F(FixedFunctionTest, StageWithoutItsTexturePassesTheColourThrough)
{
    // Stage 1 modulates by a texture that is not set: Direct3D skips such a stage.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00C000);
    DrawRect(device, 0, 0, 16, 16, 0xFF0000FF);
    EXPECT_EQ(Pixel(4, 4), 0xFF00C000u);
}

// Checks the border colour outside 0..1 and then the choice of mip level. Level 0 is white and
// level 1 green, so the colour tells which level was read.
TEST_F(FixedFunctionTest, BorderAddressingAndMipLevels)
{
    Held<IDirect3DTexture9> texture;
    MakeTexture(
        4, [](UINT, UINT, UINT level) { return level == 0 ? 0xFFFFFFFFu : 0xFF00FF00u; }, texture, 2);
    device->SetTexture(0, texture.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
    device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0xFFFF0000);
    // u and v run from -1 to 2 over the quad: the middle third is the texture.
    const RhwVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, -1, -1},
                               {11.5f, -0.5f, 0, 1, 0xFFFFFFFF, 2, -1},
                               {-0.5f, 11.5f, 0, 1, 0xFFFFFFFF, -1, 2},
                               {11.5f, 11.5f, 0, 1, 0xFFFFFFFF, 2, 2}};
    device->SetFVF(kRhwFvf);
    // The quad is 12 pixels wide for 3 units of u, or 0.25 a pixel. Pixel 1 lies 1.5 pixels from
    // the left edge, so u = -1 + 0.375 = -0.625, in the border; pixel 5 has u = 0.375, inside the
    // texture.
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex)), D3D_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
    // Minified 2:1 with a mip filter, the second level (green) is read.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    // The default mip filter is D3DTEXF_NONE, which reads level 0 whatever the scale, so the draw
    // above could not show green.
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    // Edges at -0.5 and 1.5 cover two whole pixels for four texels. That ratio of 2 gives level
    // log2(2) = 1.
    DrawRect(device, -0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    device->SetTexture(0, nullptr);
}

TEST_F(FixedFunctionTest, TransformsAreRowVectorLeftHanded)
{
    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    D3DXMATRIX world, view, projection;
    D3DXMatrixTranslation(&world, 2.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    // Looking along +z from -10, the square at z 0 has a view depth of 10, between the near plane
    // at 1 and the far plane at 100.
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 16.0f, 16.0f, 1.0f, 100.0f);  // one unit a pixel
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // A 2 x 2 square at the origin moved 2 right spans screen x 9..11 and y 7..9 (y up in
    // the world, down on the screen): the pixels whose centres 9, 10 and 7, 8 lie inside.
    const Vertex square[4] = {
        {-1, 1, 0, 0xFF00FFFF}, {1, 1, 0, 0xFF00FFFF}, {-1, -1, 0, 0xFF00FFFF}, {1, -1, 0, 0xFF00FFFF}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(9, 7), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(10, 8), 0xFF00FFFFu);
    // These four pixels border the square on its left, right, top and bottom. The edges run
    // exactly through pixel centres, so the top-left rule decides: centres on the left and top
    // edges are drawn, those on the right and bottom edges are not.
    EXPECT_EQ(Pixel(8, 8), kBlack);
    EXPECT_EQ(Pixel(11, 8), kBlack);
    EXPECT_EQ(Pixel(9, 6), kBlack);
    EXPECT_EQ(Pixel(9, 9), kBlack);
}

// With lighting on and no light, the colour is the global ambient times the material's ambient.
// The default material has ambient 0, so 0x80 grey times 0 gives black, and the white vertex
// colour must not show through.
TEST_F(FixedFunctionTest, LightingWithoutLightsLeavesTheAmbientOfTheDefaultMaterial)
{
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        DWORD colour;
    };
    // No transform is set, so the default identity matrices pass positions on as clip space, and
    // corners at -1 and 1 cover the whole target.
    const Vertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xC0FFFFFF},
                            {1, 1, 0.5f, 0, 0, -1, 0xC0FFFFFF},
                            {-1, -1, 0.5f, 0, 0, -1, 0xC0FFFFFF},
                            {1, -1, 0.5f, 0, 0, -1, 0xC0FFFFFF}};
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Clearing to white makes sure that the black read at the end was drawn by the quad and is not
    // left from SetUp.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(8, 8), kBlack);
}

// One point of size 8 at (8, 8) covers 4 to 12 both ways, and each texel of the 2 x 2 texture
// fills a 4-pixel square of it. Row 0 is red and row 1 blue, and column 1 adds green, so the four
// texels differ and a flipped axis shows.
TEST_F(FixedFunctionTest, PointSpritesScaleAndTakeTheirTextureCorners)
{
    Held<IDirect3DTexture9> texture;
    MakeTexture(
        2, [](UINT x, UINT y, UINT) { return (y == 0 ? 0xFFFF0000u : 0xFF0000FFu) | (x ? 0x0000FF00u : 0); }, texture);
    device->SetTexture(0, texture.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, Bits(8.0f));
    // The vertex has the same coordinates (0, 0) for the whole point; the different corner colours
    // can come only from the coordinates that sprites generate.
    const RhwVertex point = {8.0f, 8.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0};
    device->SetFVF(kRhwFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(RhwVertex)), D3D_OK);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);   // top left of the sprite: texel (0, 0)
    EXPECT_EQ(Pixel(10, 5), 0xFFFFFF00u);  // top right: texel (1, 0)
    EXPECT_EQ(Pixel(5, 10), 0xFF0000FFu);  // bottom left: texel (0, 1)
    EXPECT_EQ(Pixel(2, 2), kBlack);        // outside the 8-pixel sprite
}

// Each corner has its own colour, and the whole triangle must be the red of the first. Smooth
// shading would mix them, and OpenGL's default of taking the last vertex would give blue.
TEST_F(FixedFunctionTest, FlatShadingTakesTheFirstVertexColour)
{
    const RhwVertex triangle[3] = {
        {0, 0, 0, 1, 0xFFFF0000, 0, 0}, {16, 0, 0, 1, 0xFF00FF00, 0, 0}, {0, 16, 0, 1, 0xFF0000FF, 0, 0}};
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(kRhwFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(RhwVertex)), D3D_OK);
    EXPECT_EQ(Pixel(6, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 8), 0xFFFF0000u);
}

// Renders depth into a texture, then samples it as a shadow map: the result is a comparison with
// the third coordinate, not the stored depth.
TEST_F(FixedFunctionTest, DepthTextureSamplesWithComparison)
{
    Held<IDirect3DTexture9> shadow;
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT, shadow.Out(), nullptr),
        D3D_OK);
    Held<IDirect3DSurface9> depth, oldDepth;
    shadow->GetSurfaceLevel(0, depth.Out());
    device->GetDepthStencilSurface(oldDepth.Out());
    ASSERT_EQ(device->SetDepthStencilSurface(depth.Get()), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // The back buffer is still the render target, so colour writes are off while the white
    // rectangle lays down depth; otherwise the left half would be white before the comparison is
    // drawn.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    DrawRect(device, 0, 0, 8, 16, 0xFFFFFFFF, 0.25f);  // depth 0.25 on the left half
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // The texture has to leave the depth slot before it is sampled, since reading a surface that
    // is also being written to has no defined result.
    device->SetDepthStencilSurface(oldDepth.Get());
    // Compare a reference depth of 0.5 (texture coordinate r) with the stored depth.
    struct Vertex {
        float x, y, z, rhw;
        float u, v, r;
    };
    // TEXCOORDSIZE3(0) gives set 0 a third float, the reference depth. The stride is then 4 * 4 +
    // 3 * 4 = 28 bytes and must match Vertex.
    const DWORD fvf = D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0, 0.5f},
                            {15.5f, -0.5f, 0, 1, 1, 0, 0.5f},
                            {-0.5f, 15.5f, 0, 1, 0, 1, 0.5f},
                            {15.5f, 15.5f, 0, 1, 1, 1, 0.5f}};
    device->SetTexture(0, shadow.Get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetFVF(fvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(Pixel(3, 8), kBlack);        // 0.5 behind the stored 0.25: in shadow
    EXPECT_EQ(Pixel(12, 8), 0xFFFFFFFFu);  // 0.5 before the cleared 1.0: lit
}

// Covers clearing two targets at once, a scaled copy from part of a surface, and the refusal to
// copy a surface onto itself.
TEST_F(FixedFunctionTest, SecondRenderTargetAndStretchRect)
{
    Held<IDirect3DSurface9> second, scaled;
    ASSERT_EQ(device->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, second.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, scaled.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(1, second.Get()), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0);  // clears both targets
    // Takes the second target off again, so that it is read while detached and the rectangle below
    // goes to the back buffer alone.
    device->SetRenderTarget(1, nullptr);
    // Element 17 is row 1, column 1 of a 16-pixel row.
    EXPECT_EQ(ReadSurface(device, second.Get())[17], 0xFF405060u);
    Held<IDirect3DSurface9> back;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out());
    DrawRect(device, 0, 0, 8, 16, 0xFFFFFFFF);
    const RECT left = {0, 0, 8, 16};
    ASSERT_EQ(device->StretchRect(back.Get(), &left, scaled.Get(), nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<DWORD> p = ReadSurface(device, scaled.Get());
    EXPECT_EQ(p[0], 0xFFFFFFFFu);
    // The last pixel proves that the source rectangle counts: scaling the whole back buffer would
    // bring 0xFF405060 from its right half here.
    EXPECT_EQ(p[15], 0xFFFFFFFFu);
    EXPECT_EQ(device->StretchRect(back.Get(), nullptr, back.Get(), nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
}

// Vertex 0 is red, sits outside the square and is not named by an index, so a draw that ignored
// the indices would use it. Triangles 1-2-3 and 3-2-4 fill the square from 2 to 14 in green, which
// leaves column 1 black.
TEST_F(FixedFunctionTest, IndexedDrawFromMemoryUsesTheIndices)
{
    const RhwVertex vertices[5] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0},
                                   {2, 2, 0, 1, 0xFF00FF00, 0, 0},
                                   {14, 2, 0, 1, 0xFF00FF00, 0, 0},
                                   {2, 14, 0, 1, 0xFF00FF00, 0, 0},
                                   {14, 14, 0, 1, 0xFF00FF00, 0, 0}};
    const DWORD indices[6] = {1, 2, 3, 3, 2, 4};
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(kRhwFvf);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 5, 2, indices, D3DFMT_INDEX32, vertices,
                                             sizeof(RhwVertex)),
              D3D_OK);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 8), kBlack);
}

// Needs no device, hence TEST without the fixture. A code without a known name must still give a
// printable string.
TEST(DirectXResult, NamesCodesAndReportsFailures)
{
    EXPECT_STREQ(GetDirectXErrorName(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(GetDirectXErrorName(D3DXERR_INVALIDDATA), "D3DXERR_INVALIDDATA");
    EXPECT_STREQ(GetDirectXErrorName(static_cast<HRESULT>(0x80001234)), "Unknown");
    ::testing::internal::CaptureStderr();
    CheckDirectXResult(D3D_OK);
    CheckDirectXResult(D3DERR_NOTAVAILABLE);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The expected text fixes a place in VZDirectX.h, so an edit that shifts that place has to be
    // matched here.
    EXPECT_NE(printed.find("VZDirectX.h, line 39\n"), std::string::npos);
    EXPECT_NE(printed.find("DirectX error code: [D3DERR_NOTAVAILABLE]\n"), std::string::npos);
}

}  // namespace
}  // namespace VZR::Platform::Test
