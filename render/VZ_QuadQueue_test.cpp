#include <gtest/gtest.h>

#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {

using RenderTest::RecordedCall;

VZ_Quad2D Quad(float x, float y, float w, float h, DWORD colour, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(x, y, w, h);
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    quad.SetColour(colour);
    quad.iLayer = layer;
    return quad;
}

class QuadQueue : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(true); }

    std::vector<DWORD> Flush()
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        real->BeginScene();
        VZ_Rendering::FlushQuads();
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    }

    std::vector<RecordedCall> Draws() const
    {
        std::vector<RecordedCall> draws;
        for (const RecordedCall& call : calls)
            if (call.kind == RecordedCall::Draw) draws.push_back(call);
        return draws;
    }
};

TEST_F(QuadQueue, LayersHideFromFrontToBack)
{
    VZ_Quad2D back = Quad(8, 8, 40, 40, 0xFF0000FF, 60);
    VZ_Quad2D front = Quad(24, 24, 32, 32, 0xFFFF0000, 2);
    VZ_Quad2D nowhere = Quad(0, 0, 8, 8, 0xFF00FF00, 98);  // not a layer: drawn in layer 0
    VZ_Rendering::AddOpaqueQuad(back, 0);
    VZ_Rendering::AddOpaqueQuad(front, 0);  // queued later, still in front
    VZ_Rendering::AddOpaqueQuad(nowhere, VZ_Quad2D::kNoAlphaTest);
    // Translucent: the back layer first, then the front one blended over it.
    VZ_Quad2D glassBack = Quad(0, 48, 32, 16, 0x800000FF, 40);
    VZ_Quad2D glassFront = Quad(0, 48, 16, 16, 0x80FF0000, 10);
    VZ_Rendering::AddQuad(glassFront, 1);
    VZ_Rendering::AddQuad(glassBack, 1);
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount(), 5);

    const std::vector<DWORD> pixels = Flush();
    ASSERT_EQ(pixels.size(), 64u * 64u);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 64 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(30, 30), 0xFF0000u);  // front covers back
    EXPECT_EQ(at(10, 10), 0x0000FFu);
    EXPECT_EQ(at(4, 4), 0x00FF00u);
    // Blue at half over black, then red at half over that.
    const DWORD mixed = at(8, 56);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 64, 2);
    EXPECT_NEAR(static_cast<int>(at(24, 56) & 0xFF), 128, 2);
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount(), 0);
}

TEST_F(QuadQueue, QuadsOfOneLayerDrawNewestFirst)
{
    VZ_Quad2D first = Quad(0, 0, 64, 64, 0x80FF0000, 5);
    VZ_Quad2D second = Quad(0, 0, 64, 64, 0x800000FF, 5);
    VZ_Rendering::AddQuad(first, 1);
    VZ_Rendering::AddQuad(second, 1);
    const std::vector<DWORD> pixels = Flush();
    // The second went first (blue at half), then the first (red at half over it).
    const DWORD c = pixels[32 * 64 + 32];
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 64, 2);
}

TEST_F(QuadQueue, ClipRectangleCutsQuadsAndTheirUVs)
{
    VZ_Rendering::SetClipRect(10.0f, 10.0f, 20.0f, 20.0f);  // 10..30
    VZ_Quad2D inside = Quad(10, 10, 20, 20, 0xFFFFFFFF, 0);
    EXPECT_TRUE(VZ_Rendering::ClipQuad(inside));
    EXPECT_EQ(inside.axCorners[0].x, 10.0f);
    EXPECT_EQ(inside.axUVs[2].x, 1.0f);

    VZ_Quad2D left = Quad(0, 12, 20, 10, 0xFFFFFFFF, 0);  // crosses the left edge by half
    EXPECT_TRUE(VZ_Rendering::ClipQuad(left));
    EXPECT_EQ(left.axCorners[0].x, 10.0f);
    EXPECT_EQ(left.axCorners[3].x, 10.0f);
    EXPECT_FLOAT_EQ(left.axUVs[0].x, 0.5f);
    EXPECT_FLOAT_EQ(left.axUVs[3].x, 0.5f);
    EXPECT_EQ(left.axUVs[1].x, 1.0f);

    VZ_Quad2D corner = Quad(20, 20, 20, 20, 0xFFFFFFFF, 0);  // beyond the right and bottom edges
    EXPECT_TRUE(VZ_Rendering::ClipQuad(corner));
    EXPECT_EQ(corner.axCorners[2].x, 30.0f);
    EXPECT_EQ(corner.axCorners[2].y, 30.0f);
    EXPECT_FLOAT_EQ(corner.axUVs[2].x, 0.5f);
    EXPECT_FLOAT_EQ(corner.axUVs[2].y, 0.5f);

    VZ_Quad2D outside = Quad(40, 40, 5, 5, 0xFFFFFFFF, 0);
    EXPECT_FALSE(VZ_Rendering::ClipQuad(outside));

    // Queued quads are clipped (the caller's record too) and the rejected ones dropped.
    VZ_Quad2D big = Quad(0, 0, 64, 64, 0xFFFFFFFF, 0);
    VZ_Rendering::AddOpaqueQuad(big, 0);
    VZ_Rendering::AddOpaqueQuad(outside, 0);
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount(), 1);
    EXPECT_EQ(big.axCorners[1].x, 30.0f);
    VZ_Rendering::ClearClip();
    const std::vector<DWORD> pixels = Flush();
    EXPECT_EQ(pixels[20 * 64 + 20] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels[5 * 64 + 5] & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels[20 * 64 + 31] & 0xFFFFFF, 0u);
}

TEST_F(QuadQueue, FullBlocksRollOverAndTheQueueHoldsAtMost8192)
{
    // One block holds 12288 vertices: 2048 quads. One more quad than that opens the next block.
    for (int i = 0; i < 2049; ++i) {
        VZ_Quad2D quad = Quad(static_cast<float>(i % 64), 0, 1, 1, 0xFFFFFFFF, 3);
        VZ_Rendering::AddOpaqueQuad(quad, 0);
    }
    calls.clear();
    Flush();
    std::vector<RecordedCall> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].b, 0u);     // start vertex
    EXPECT_EQ(draws[0].c, 4096u);  // triangles
    EXPECT_EQ(draws[1].b, 12288u);
    EXPECT_EQ(draws[1].c, 2u);

    // Four blocks in turn: a texture change per batch walks through them and back to 0.
    for (int i = 0; i < 8193; ++i) {
        VZ_Quad2D quad = Quad(0, 0, 1, 1, 0xFFFFFFFF, 0);
        quad.dwFlags = 0;
        VZ_Rendering::AddOpaqueQuad(quad, i % 2 == 0 ? 0u : DWORD(VZ_Quad2D::kNoAlphaTest));
    }
    EXPECT_EQ(VZ_Rendering::GetQueuedQuadCount(), 8192);  // the 8193rd is dropped
    calls.clear();
    Flush();
    draws = Draws();
    // The newest quad comes first and changes the alpha test: block 0 stays empty.
    ASSERT_GE(draws.size(), 5u);
    EXPECT_EQ(draws[0].b, 12288u);
    EXPECT_EQ(draws[1].b, 24576u);
    EXPECT_EQ(draws[2].b, 36864u);
    EXPECT_EQ(draws[3].b, 0u);
    EXPECT_EQ(draws[4].b, 12288u);
}

TEST_F(QuadQueue, EveryStateChangeOpensTheNextBlock)
{
    // A change of state draws what is pending and opens the next block, even with nothing
    // pending; so does the end of the opaque pass.
    Platform::Test::Held<IDirect3DTexture9> texture;
    ASSERT_EQ(real->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr), D3D_OK);
    VZ_Quad2D opaque = Quad(0, 0, 4, 4, 0xFFFFFFFF, 3);
    opaque.pxTexture = texture.Get();
    VZ_Rendering::AddOpaqueQuad(opaque, 0);
    VZ_Quad2D other = Quad(0, 0, 4, 4, 0xFFFFFFFF, 3);  // untextured: a second change
    VZ_Rendering::AddQuad(other, 1);
    calls.clear();
    Flush();
    const std::vector<RecordedCall> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].b, 12288u);  // block 0 left empty by the texture change
    EXPECT_EQ(draws[1].b, 36864u);  // block 2 opened by the end of the opaque pass, left by the change
}

TEST_F(QuadQueue, BucketsBatchByTextureAndFlushTheFullestWhenFull)
{
    std::vector<Platform::Test::Held<IDirect3DTexture9>> textures(17);
    for (auto& texture : textures)
        ASSERT_EQ(real->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr), D3D_OK);
    auto add = [&](int texture, int count) {
        for (int i = 0; i < count; ++i) {
            VZ_BucketQuad quad{};
            SetQuadCorners(quad, 0, 0, 4, 4);
            quad.pxTexture = textures[static_cast<size_t>(texture)].Get();
            VZ_Rendering::AddQuadToBucket(quad);
        }
    };
    for (int t = 0; t < 16; ++t) add(t, t == 5 ? 3 : 1);  // bucket 5 the fullest
    calls.clear();
    add(16, 1);
    std::vector<RecordedCall> draws = Draws();
    ASSERT_EQ(draws.size(), 3u);  // the three quads of bucket 5, as fans
    EXPECT_EQ(draws[0].a, DWORD(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(draws[1].b, 4u);
    bool streamAtBucket5 = false;
    for (const RecordedCall& call : calls)
        streamAtBucket5 |= call.kind == RecordedCall::Stream && call.b == 5 * 1024 * 32;
    EXPECT_TRUE(streamAtBucket5);

    // 256 quads fill a bucket, which then draws itself.
    calls.clear();
    add(0, 255);
    EXPECT_EQ(Draws().size(), 256u);
    calls.clear();
    VZ_Rendering::ResetRenderStates();
    EXPECT_EQ(Draws().size(), 15u);  // the sixteen one-quad buckets less bucket 0, now empty
}

TEST(Quad2D, SettersKeepTheCornerOrder)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(10, 20, 30, 40);
    quad.SetUVValues(0, 0, 1, 0, 1, 1, 0, 1);
    quad.RotateUVs();  // each corner takes the uv of the corner before it
    EXPECT_EQ(quad.axUVs[0], VZ_Vector2(0, 1));
    EXPECT_EQ(quad.axUVs[1], VZ_Vector2(0, 0));
    quad.RotateUVsBack();
    EXPECT_EQ(quad.axUVs[0], VZ_Vector2(0, 0));
    quad.FlipUVsVertically();
    EXPECT_EQ(quad.axUVs[0], VZ_Vector2(0, 1));
    EXPECT_EQ(quad.axUVs[2], VZ_Vector2(1, 0));
    quad.Grow(1, 2);
    EXPECT_EQ(quad.axCorners[0], VZ_Vector2(9, 18));
    EXPECT_EQ(quad.axCorners[2], VZ_Vector2(41, 62));
    quad.SetColour(0xFF102030);
    quad.SetAlpha(0.5f);
    EXPECT_EQ(quad.adwColours[1], 0x7F102030u);
    quad.ScaleColours(0.5f);
    EXPECT_EQ(quad.adwColours[3] >> 24, 64u);  // 127 x 0.5 = 63.5, rounded
    quad.SetCorners(0, 0, 2, 2);
    quad.RotateAboutCentre(3.14159265f);
    EXPECT_NEAR(quad.axCorners[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(quad.axCorners[0].y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace VZR
