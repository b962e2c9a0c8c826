// The Direct3D object's answers and the device's less travelled paths: adapter, modes,
// formats, multisampling, buffer lock ranges, the skinned vertex layout, depth range and bias.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/VZDirectX.h"
#include "platform/d3d9/VZD3D9TestDevice.h"

namespace VZR::Platform::Test {
namespace {

constexpr DWORD kBlack = 0xFF000000;

// Gives each test a reset 16x16 device, cleared to black at the farthest depth, and the Direct3D
// object behind it. Lighting and culling are off, so vertex colours arrive unchanged and the
// winding of a quad does not matter.
class Direct3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = ResetTestDevice(16, 16);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->GetDirect3D(d3d.Out()), D3D_OK);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    }

    // Reads the whole back buffer for one pixel. The row length 16 must match the width given to
    // ResetTestDevice: Pixel(8, 8) is element 136.
    DWORD Pixel(int x, int y) { return ReadBackBuffer(device)[static_cast<size_t>(y) * 16 + x]; }

    IDirect3DDevice9* device = nullptr;
    Held<IDirect3D9> d3d;
};

TEST_F(Direct3DTest, OneAdapterWithModesFormatsAndCaps)
{
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 identifier;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_GT(std::strlen(identifier.Description), 0u);
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
    const UINT modes = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
    ASSERT_GT(modes, 0u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // Valid indices run from 0 to the count less one, so the count itself is the first one
    // refused.
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, modes, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);

    // Each row is a usage, a resource type and a format with the answer wanted. D24S8 appears
    // twice, with and without the depth usage, to pin down that usage and format must agree.
    const struct {
        DWORD usage;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT expected;
    } formats[] = {
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D24S8, D3D_OK},  // hardware shadow maps
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_L8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},  // depth needs the depth usage
    };
    for (const auto& f : formats)
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, f.usage, f.type, f.format), f.expected)
            << f.format;

    D3DCAPS9 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.MaxVertexShaderConst, 256u);
    EXPECT_EQ(caps.VertexShaderVersion, static_cast<DWORD>(D3DVS_VERSION(3, 0)));
    EXPECT_NE(caps.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER, 0u);
    EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_FOGTABLE, 0u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    Held<IDirect3DQuery9> query;
    // A null output pointer turns CreateQuery into a question: it reports whether the type is
    // supported and makes nothing.
    EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3D_OK);
    EXPECT_EQ(device->CreateQuery(static_cast<D3DQUERYTYPE>(4), query.Out()), D3DERR_NOTAVAILABLE);
}

TEST_F(Direct3DTest, MultisampledTargetIsResolvedWhenCopied)
{
    DWORD qualities = 0;
    EXPECT_EQ(
        d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_NONE, &qualities),
        D3D_OK);
    // Three samples are refused on every driver because the count is not a power of two. The null
    // pointer also shows that the quality levels are optional.
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                              static_cast<D3DMULTISAMPLE_TYPE>(3), nullptr),
              D3DERR_NOTAVAILABLE);
    // Four samples depend on the driver's maximum, so a refusal here skips the test instead of
    // failing it.
    if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_4_SAMPLES,
                                        &qualities) != D3D_OK)
        GTEST_SKIP() << "no 4x multisampling here";
    EXPECT_EQ(qualities, 1u);
    Held<IDirect3DSurface9> multisampled, resolved, back;
    ASSERT_EQ(device->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0, FALSE,
                                         multisampled.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(
        device->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, resolved.Out(), nullptr),
        D3D_OK);
    device->GetRenderTarget(0, back.Out());
    device->SetRenderTarget(0, multisampled.Get());
    // Direct3D wants the depth surface to have the same sample type as the target, so none is
    // bound while the 4x target is drawn to.
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    DrawRect(device, 0, 0, 8, 16, 0xFFFF0000);
    device->SetRenderTarget(0, back.Get());
    // Copying a multisampled surface to a plain one of the same size is what resolves it; the
    // samples of each pixel are merged into one colour.
    ASSERT_EQ(device->StretchRect(multisampled.Get(), nullptr, resolved.Get(), nullptr, D3DTEXF_NONE), D3D_OK);
    const std::vector<DWORD> p = ReadSurface(device, resolved.Get());
    // Row 8 is read at columns 3 and 12, well away from the edge at column 8, where samples of
    // both colours could mix. Left of it is the red rectangle, right of it the green clear.
    EXPECT_EQ(p[8 * 16 + 3], 0xFFFF0000u);
    EXPECT_EQ(p[8 * 16 + 12], 0xFF00FF00u);
}

TEST_F(Direct3DTest, BufferLocksHonourRangesAndFlags)
{
    Held<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(RhwVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kRhwFvf,
                                         D3DPOOL_DEFAULT, buffer.Out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(8 * sizeof(RhwVertex), 1, &data, 0), D3DERR_INVALIDCALL);  // past the end
    RhwVertex* v = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    ASSERT_EQ(buffer->Lock(0, 0, reinterpret_cast<void**>(&v), D3DLOCK_DISCARD), D3D_OK);
    // i % 2 picks the side and i / 2 % 2 the row, so vertices 0 to 3 are (0,0), (16,0), (0,16),
    // (16,16), the order of a strip. Vertices 4 to 7 repeat the same quad, which leaves colour as
    // the only way to tell the two apart.
    for (int i = 0; i < 8; ++i)
        v[i] = {static_cast<float>(i % 2) * 16.0f, static_cast<float>(i / 2 % 2) * 16.0f, 0, 1, 0xFFFF0000, 0, 0};
    buffer->Unlock();
    // Recolour the second quad only, through a partial lock that promises not to overwrite.
    ASSERT_EQ(
        buffer->Lock(4 * sizeof(RhwVertex), 4 * sizeof(RhwVertex), reinterpret_cast<void**>(&v), D3DLOCK_NOOVERWRITE),
        D3D_OK);
    for (int i = 0; i < 4; ++i) v[i].colour = 0xFF0000FF;
    buffer->Unlock();
    // A read-only lock uploads nothing, whatever is written through it.
    ASSERT_EQ(buffer->Lock(0, 4 * sizeof(RhwVertex), reinterpret_cast<void**>(&v), D3DLOCK_READONLY), D3D_OK);
    v[0].colour = 0xFFFFFFFF;
    buffer->Unlock();
    device->SetFVF(kRhwFvf);
    device->SetStreamSource(0, buffer.Get(), 0, sizeof(RhwVertex));
    // Starts at vertex 4, so blue here shows that the partial lock's data arrived at its own
    // offset. The draw from vertex 0 that follows must still give red: the first quad was not
    // touched by that lock.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFF0000FFu);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    device->SetStreamSource(0, nullptr, 0, 0);
}

// Draws queued before a buffer's contents are thrown away (a DISCARD lock, the user-pointer
// stream starting over) keep the vertices they were given: one frame, no read-back in between,
// each draw a 2-pixel column of its own colour.
TEST_F(Direct3DTest, QueuedDrawsKeepTheirVerticesWhenTheBufferIsDiscarded)
{
    // Eight columns of two pixels fill the 16-pixel width exactly.
    constexpr int kColumns = 8;
    // The multiples stay within 24 bits, so they never reach the alpha byte: column 0 is
    // 0xFF1F3F5F and column 7 is 0xFFF9FAF8. Each column's colour is different, so a draw that
    // used another's vertices shows.
    const auto colour = [](int column) { return 0xFF000000u | (0x1F3F5Fu * static_cast<DWORD>(column + 1)); };
    const auto column = [&](int i, RhwVertex* v) {
        // Direct3D 9 has pixel centres at whole coordinates, hence the half-pixel shift. Column 3
        // runs from 5.5 to 7.5 and covers the centres 6 and 7, with no centre on an edge.
        const float left = static_cast<float>(2 * i) - 0.5f, right = left + 2.0f;
        v[0] = {left, -0.5f, 0, 1, colour(i), 0, 0};
        v[1] = {right, -0.5f, 0, 1, colour(i), 0, 0};
        v[2] = {left, 15.5f, 0, 1, colour(i), 0, 0};
        v[3] = {right, 15.5f, 0, 1, colour(i), 0, 0};
    };
    device->SetFVF(kRhwFvf);
    const auto expectColumns = [&](const char* path) {
        const std::vector<DWORD> pixels = ReadBackBuffer(device);
        for (int i = 0; i < kColumns; ++i)
            for (const int x : {2 * i, 2 * i + 1})
                EXPECT_EQ(pixels[static_cast<size_t>(8) * 16 + x], colour(i)) << path << ", column " << i;
        // Back to black after the check, so that columns left by one path cannot satisfy the check
        // of the next.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    };

    // A dynamic vertex buffer, written whole with DISCARD before every draw.
    Held<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(RhwVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kRhwFvf,
                                         D3DPOOL_DEFAULT, vertices.Out(), nullptr),
              D3D_OK);
    device->SetStreamSource(0, vertices.Get(), 0, sizeof(RhwVertex));
    // The buffer holds a single quad, so each lock replaces what the previous draw reads. If the
    // storage were reused too early, earlier columns would show a later column's place and colour,
    // or stay black.
    for (int i = 0; i < kColumns; ++i) {
        RhwVertex* v = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, reinterpret_cast<void**>(&v), D3DLOCK_DISCARD), D3D_OK);
        column(i, v);
        vertices->Unlock();
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    }
    expectColumns("vertex buffer");

    // A static vertex buffer with every column, chosen by a dynamic index buffer under DISCARD.
    Held<IDirect3DVertexBuffer9> all;
    ASSERT_EQ(device->CreateVertexBuffer(4 * kColumns * sizeof(RhwVertex), D3DUSAGE_WRITEONLY, kRhwFvf, D3DPOOL_MANAGED,
                                         all.Out(), nullptr),
              D3D_OK);
    RhwVertex* v = nullptr;
    ASSERT_EQ(all->Lock(0, 0, reinterpret_cast<void**>(&v), 0), D3D_OK);
    for (int i = 0; i < kColumns; ++i) column(i, v + 4 * i);
    all->Unlock();
    Held<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(device->CreateIndexBuffer(6 * sizeof(WORD), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                        D3DPOOL_DEFAULT, indices.Out(), nullptr),
              D3D_OK);
    device->SetStreamSource(0, all.Get(), 0, sizeof(RhwVertex));
    device->SetIndices(indices.Get());
    for (int i = 0; i < kColumns; ++i) {
        WORD* index = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&index), D3DLOCK_DISCARD), D3D_OK);
        // Column 2 starts at vertex 8 and gets the indices 8, 9, 10 and 10, 9, 11: the strip's two
        // triangles written as a list.
        const WORD first = static_cast<WORD>(4 * i);
        const WORD quad[6] = {first,
                              static_cast<WORD>(first + 1),
                              static_cast<WORD>(first + 2),
                              static_cast<WORD>(first + 2),
                              static_cast<WORD>(first + 1),
                              static_cast<WORD>(first + 3)};
        std::memcpy(index, quad, sizeof(quad));
        indices->Unlock();
        // The base vertex stays 0 and the range names all 32 vertices, so the index contents alone
        // choose the column.
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * kColumns, 0, 2), D3D_OK);
    }
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    expectColumns("index buffer");

    // Vertices from memory, 1 MB a draw: the device's stream buffer runs out and starts over
    // several times in the frame. The column's two triangles come first, the rest are empty.
    std::vector<RhwVertex> list(37449);
    for (int i = 0; i < kColumns; ++i) {
        RhwVertex quad[4];
        column(i, quad);
        const RhwVertex triangles[6] = {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]};
        std::copy(std::begin(triangles), std::end(triangles), list.begin());
        // Triangles with all three corners at one point have no area: they use up stream space
        // without touching a pixel.
        std::fill(list.begin() + 6, list.end(), quad[0]);
        // The same list is rewritten on the next pass, so the device must have taken its own copy
        // of the vertices by the time the call returns.
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), list.data(),
                                          sizeof(RhwVertex)),
                  D3D_OK);
    }
    expectColumns("user pointer");
}

TEST_F(Direct3DTest, SkinnedVertexLayoutDrawsItsPositions)
{
    // The skinned hierarchy's 72-byte vertex: position, three weights, four byte indices,
    // normal, then texture sets of 2, 3 and 3 floats.
    const DWORD fvf = D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) |
                      D3DFVF_TEXCOORDSIZE3(2);
    // The sum of the flags: 0x00C for XYZB4, 0x010 for the normal, 0x300 for three texture sets,
    // 0x1000 for byte indices in the last beta, and 0x40000 and 0x100000 for the three-float sets
    // 1 and 2. Set 0 keeps the default of two floats, which adds no bits.
    ASSERT_EQ(fvf, 0x14131Cu);
    struct Skinned {
        float position[3];
        float weights[3];
        BYTE indices[4];
        float normal[3];
        float uv[2];
        float tangent[3];
        float binormal[3];
    };
    // The bytes add up as 12 + 12 + 4 + 12 + 8 + 12 + 12. Padding would shift the fields away from
    // what the FVF describes.
    static_assert(sizeof(Skinned) == 72);
    Skinned quad[4] = {};
    const float corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].position[0] = corners[i][0];
        quad[i].position[1] = corners[i][1];
        quad[i].position[2] = 0.5f;
        // The whole weight goes to the first index; the indices themselves stay 0 from the
        // initialiser.
        quad[i].weights[0] = 1.0f;
    }
    // The vertex has no diffuse colour, so the output is taken from the texture factor. The pixels
    // then depend only on where the positions land.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF804020);
    device->SetFVF(fvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Skinned)), D3D_OK);
    // With identity transforms, -0.5 to 0.5 covers pixels 4 to 12 of 16: (8, 8) is inside the
    // quad, and (2, 2) must keep the clear colour.
    EXPECT_EQ(Pixel(8, 8), 0xFF804020u);
    EXPECT_EQ(Pixel(2, 2), kBlack);
}

TEST_F(Direct3DTest, ViewportDepthRangeAndDepthBiasMoveTheDepth)
{
    // The viewport squeezes depth 0..1 into 0.5..1: a quad at z 0 lands at 0.5 and loses
    // against a surface drawn at 0.4 with the full range.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    DrawRect(device, 0, 0, 16, 16, 0xFF0000FF, 0.4f);
    // Depth becomes 0.5 + z * (1 - 0.5), so z 0 gives 0.5.
    const D3DVIEWPORT9 back = {0, 0, 16, 16, 0.5f, 1.0f};
    device->SetViewport(&back);
    struct Vertex {
        float x, y, z;
        DWORD colour;
    };
    const Vertex quad[4] = {
        {-1, 1, 0, 0xFFFF0000}, {1, 1, 0, 0xFFFF0000}, {-1, -1, 0, 0xFFFF0000}, {1, -1, 0, 0xFFFF0000}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    EXPECT_EQ(Pixel(8, 8), 0xFF0000FFu);
    // A depth bias of -0.2 brings it to 0.3, in front.
    float bias = -0.2f;
    // SetRenderState takes a DWORD, and the bias is read back from it as a float. The bits are
    // therefore copied; a cast would turn -0.2 into an integer.
    DWORD bits;
    std::memcpy(&bits, &bias, 4);
    device->SetRenderState(D3DRS_DEPTHBIAS, bits);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
}

TEST_F(Direct3DTest, CursorTakesAThirtyTwoPixelImage)
{
    Held<IDirect3DSurface9> cursor, wrong;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, cursor.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, wrong.Out(), nullptr),
              D3D_OK);
    EXPECT_EQ(device->SetCursorProperties(3, 4, cursor.Get()), D3D_OK);
    // Same format and hot spot as the accepted call, so the 16x16 size is the reason for the
    // refusal.
    EXPECT_EQ(device->SetCursorProperties(3, 4, wrong.Get()), D3DERR_INVALIDCALL);
    // ShowCursor returns the previous visibility. This first result is ignored because it depends
    // on the state before the test; the next two calls then report hidden and shown.
    device->ShowCursor(FALSE);
    EXPECT_FALSE(device->ShowCursor(TRUE));
    EXPECT_TRUE(device->ShowCursor(FALSE));
}

}  // namespace
}  // namespace VZR::Platform::Test
