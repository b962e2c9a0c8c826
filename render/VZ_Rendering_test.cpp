/*
 * Checks that the rendering module's state cache agrees with the device and spares it repeated
 * calls. The fixture tests change state through VZ_Rendering, then look at the device calls
 * recorded in calls, at the cached values, or at the device itself through real. Where a test
 * expects an exact list, it clears calls first, because earlier steps may have added to it. The
 * tests without the fixture cover the generated sphere and cube, the results when there is no
 * device, and the starting values of a render instance.
 */
#include "render/VZ_Rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

#include "foundation/VZ_Vector3.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_RenderingState.h"

namespace VZR {
namespace {

using RenderTest::RecordedCall;

class RenderingCache : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(true); }

    size_t Count(RecordedCall::Kind kind) const
    {
        size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of calls of this kind.
        for (const RecordedCall& call : calls) n += call.kind == kind;
        return n;
    }
};

TEST_F(RenderingCache, SettingTheCachedValueMakesNoDeviceCall)
{
    struct Case {
        DWORD (*setter)(DWORD);
        D3DRENDERSTATETYPE state;
        // Must differ from the value in the cache at the start, or the first change would be
        // filtered out and the count of two calls below would fail.
        DWORD other;
    };
    const Case cases[] = {
        {VZ_Rendering::SetCullMode, D3DRS_CULLMODE, D3DCULL_CW},
        {VZ_Rendering::SetZFunc, D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {VZ_Rendering::SetAlphaRef, D3DRS_ALPHAREF, 77},
        {VZ_Rendering::SetFillMode, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {VZ_Rendering::SetScissorTest, D3DRS_SCISSORTESTENABLE, TRUE},
    };
    for (const Case& c : cases) {
        // The starting value is read rather than assumed, and the last setter call of the pass
        // puts it back.
        const DWORD cached = VZ_Rendering::GetCachedRenderState(c.state);
        calls.clear();
        EXPECT_EQ(c.setter(cached), cached);
        EXPECT_TRUE(calls.empty()) << c.state;
        EXPECT_EQ(c.setter(c.other), cached);  // returns the value before
        EXPECT_EQ(c.setter(cached), c.other);
        ASSERT_EQ(calls.size(), 2u) << c.state;
        EXPECT_EQ(calls[0].a, DWORD(c.state));
        EXPECT_EQ(calls[0].b, c.other);
        EXPECT_EQ(calls[1].b, cached);
    }
    // Float states compare as floats: -0 is 0.
    VZ_Rendering::SetPointSize(0.0f);
    calls.clear();
    // The two zeros differ in their sign bit, so a cache that compared raw bits would let this
    // call through.
    VZ_Rendering::SetPointSize(-0.0f);
    EXPECT_TRUE(calls.empty());

    // Textures, stage states, samplers, the vertex source and transforms are cached too.
    D3DMATRIX view{};
    view.m[0][0] = view.m[1][1] = view.m[2][2] = view.m[3][3] = 2.0f;
    VZ_Rendering::SetTransform(D3DTS_VIEW, &view);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    VZ_Rendering::SetSamplerAddressU(0, D3DTADDRESS_MIRROR);
    VZ_Rendering::SetFVF(D3DFVF_XYZ);
    // The first round put these values in the cache, whatever it held before; from here the same
    // calls must all be filtered out.
    calls.clear();
    VZ_Rendering::SetTransform(D3DTS_VIEW, &view);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    VZ_Rendering::SetSamplerAddressU(0, D3DTADDRESS_MIRROR);
    VZ_Rendering::SetFVF(D3DFVF_XYZ);
    // This is silent only because stage 0 has no texture yet in this test.
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetBlendMode(8);  // no such preset
    // Draws with nothing in them are not a matter of caching, but they too must stop before the
    // device.
    DrawPrims(D3DPT_TRIANGLELIST, 0, 0);
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 0);
    EXPECT_TRUE(calls.empty());
    // Stages beyond the stage count: stage states do nothing, textures always pass.
    VZ_Rendering::SetTextureStageState(VZ_Rendering::GetStageCount(), D3DTSS_COLOROP, D3DTOP_ADD);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RenderingCache, BlendPresetsSetTheTable)
{
    // Direct3D blends as source * src + destination * dest. Preset 1 at alpha 0.25 gives a quarter
    // of the source and three quarters of the destination; preset 3 leaves the destination as it
    // is; preset 7 multiplies it by the source colour. Presets 5 and 6 share their factors, so the
    // factors alone do not tell which was set.
    const struct {
        int preset;
        DWORD src, dest;
    } cases[] = {{1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                 {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                 {3, D3DBLEND_ZERO, D3DBLEND_ONE},
                 {4, D3DBLEND_ZERO, D3DBLEND_ZERO},
                 {5, D3DBLEND_ONE, D3DBLEND_ONE},
                 {6, D3DBLEND_ONE, D3DBLEND_ONE},
                 {7, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
    for (const auto& c : cases) {
        VZ_Rendering::SetBlendMode(c.preset);
        EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
        EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_SRCBLEND), c.src);
        EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_DESTBLEND), c.dest);
    }
    // Must follow the loop: preset 7 left the source factor at zero, which is what the last check
    // finds again.
    VZ_Rendering::SetBlendMode(0);
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_ZERO));  // unchanged by preset 0
}

TEST_F(RenderingCache, AResetPushesTheWholeCacheInOrder)
{
    // These three values differ from Direct3D's defaults, so after the reset the device and the
    // cache disagree until the restore has pushed them.
    VZ_Rendering::SetZFunc(D3DCMP_GREATEREQUAL);
    VZ_Rendering::SetTextureFactor(0x12345678);
    VZ_Rendering::SetRenderStateFloat(D3DRS_FOGEND, 250.0f);
    Platform::Test::Held<IDirect3DTexture9> texture;
    // A managed texture survives a device reset, so the same pointer can be bound again further
    // down.
    ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr), D3D_OK);
    VZ_Rendering::SetTexture(0, texture.Get());

    // The order is fixed: Direct3D refuses a reset while default-pool resources are still held,
    // and the restore needs the device that comes out of it.
    VZ_Rendering::InvalidateDeviceObjects();
    ASSERT_NE(RenderTest::ResetHeadlessDevice(64, 64), nullptr);  // every state back to Direct3D's default
    calls.clear();
    VZ_Rendering::RestoreAllDeviceObjects();

    // Takes just the first kCachedRenderStateCount render-state calls, so states set later in the
    // restore do not disturb the comparison with the table.
    std::vector<DWORD> order;
    for (const RecordedCall& call : calls)
        if (call.kind == RecordedCall::RenderState && order.size() < static_cast<size_t>(kCachedRenderStateCount))
            order.push_back(call.a);
    ASSERT_EQ(order.size(), static_cast<size_t>(kCachedRenderStateCount));
    for (int i = 0; i < kCachedRenderStateCount; ++i) EXPECT_EQ(order[i], DWORD(kCachedRenderStates[i])) << i;
    // Every stage got its stage states and samplers before any render state.
    size_t stageCalls = 0;
    for (const RecordedCall& call : calls) {
        if (call.kind == RecordedCall::RenderState) break;
        stageCalls += call.kind == RecordedCall::StageState || call.kind == RecordedCall::SamplerState;
    }
    // Each stage accounts for 18 stage states and 7 sampler states, 25 calls; a device with 8
    // stages would give 200.
    EXPECT_EQ(stageCalls, VZ_Rendering::GetStageCount() * (18u + 7u));
    // The device now holds what the cache believes.
    for (D3DRENDERSTATETYPE state : kCachedRenderStates) {
        DWORD value = 0;
        real->GetRenderState(state, &value);
        EXPECT_EQ(value, VZ_Rendering::GetCachedRenderState(state)) << state;
    }
    // The first texture of a stage after a reset reaches the device, even the same one.
    calls.clear();
    // This pointer was already set before the reset. Were it still taken as bound, the call would
    // be filtered out and the stage would stay empty.
    VZ_Rendering::SetTexture(0, texture.Get());
    EXPECT_EQ(Count(RecordedCall::Texture), 1u);
    // Unbinds the texture before its holder goes out of scope.
    VZ_Rendering::SetTexture(0, nullptr);
}

TEST_F(RenderingCache, PointSizeRangeIsLimitedByTheDevice)
{
    const float maximum = VZ_Rendering::GetMaxPointSize();
    // Twice the maximum plus 10 exceeds the limit even if that is 0; a maximum of 64 would ask for
    // 138 and get 64.
    VZ_Rendering::SetPointSizeRange(1.0f, maximum * 2.0f + 10.0f);
    float cached;
    const DWORD bits = VZ_Rendering::GetCachedRenderState(D3DRS_POINTSIZE_MAX);
    // Float states are cached as the bits of the float in a DWORD, so they are copied back bit for
    // bit; a cast would convert the integer value instead.
    std::memcpy(&cached, &bits, sizeof(cached));
    EXPECT_EQ(cached, maximum);
}

TEST_F(RenderingCache, IndexBuffersLargerThanTheDeviceTakesAreRefused)
{
    const DWORD maximum = VZ_Rendering::GetMaxVertexIndex();
    ASSERT_GT(maximum, 0u);
    // Sizes are in bytes and a 16-bit index takes two, so this asks for one index more than the
    // maximum: with 65535 it would be 131072 bytes, or 65536 indices.
    EXPECT_EQ(VZ_Rendering::CreateIndexBuffer((maximum + 1) * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(VZ_Rendering::CreateIndexBuffer(0, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(VZ_Rendering::CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, u"test"), nullptr);
    IDirect3DIndexBuffer9* ok = VZ_Rendering::CreateIndexBuffer(600, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED);
    ASSERT_NE(ok, nullptr);
    // The release takes the pointer by reference and clears it, as the next check shows.
    VZ_Rendering::ReleaseIndexBuffer(ok);
    EXPECT_EQ(ok, nullptr);
}

TEST_F(RenderingCache, ViewportIsClampedToTheBackBuffer)
{
    // The back buffer is 64 by 64. Cutting the 10 units left of the screen leaves 30 - 10 = 20 of
    // the width, and the bottom edge at 140 is pulled up to 64, leaving 64 - 40 = 24 of the
    // height.
    EXPECT_EQ(VZ_Rendering::SetViewport(-10.0f, 40.0f, 30.0f, 100.0f, true), 1);
    D3DVIEWPORT9 viewport{};
    real->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Y, 40u);
    EXPECT_EQ(viewport.Width, 20u);
    EXPECT_EQ(viewport.Height, 24u);
    // Wholly off screen: no width is left (the device may refuse it).
    if (VZ_Rendering::SetViewport(100.0f, 10.0f, 10.0f, 10.0f, true) == 1) {
        real->GetViewport(&viewport);
        EXPECT_EQ(viewport.Width, 0u);
    }
    VZ_Rendering::ResetViewport();
    real->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.Height, 64u);
}

TEST_F(RenderingCache, BuiltInPrimitivesHaveTheirCounts)
{
    D3DVERTEXBUFFER_DESC vb{};
    D3DINDEXBUFFER_DESC ib{};
    VZ_Rendering::GetSphereVertexBuffer()->GetDesc(&vb);
    VZ_Rendering::GetSphereIndexBuffer()->GetDesc(&ib);
    // A vertex takes 36 bytes: 86 * 36 = 3096 for the sphere and 24 * 36 = 864 for the cube.
    // Indices take two bytes, so 1008 bytes are 504 indices or 168 triangles, and 72 bytes are 36
    // indices or 12 triangles.
    EXPECT_EQ(vb.Size, 3096u);
    EXPECT_EQ(ib.Size, 1008u);
    VZ_Rendering::GetCubeVertexBuffer()->GetDesc(&vb);
    VZ_Rendering::GetCubeIndexBuffer()->GetDesc(&ib);
    EXPECT_EQ(vb.Size, 864u);
    EXPECT_EQ(ib.Size, 72u);

    VZ_Rendering::DrawSphere();
    VZ_Rendering::DrawPrimitive2();
    std::vector<RecordedCall> draws;
    // The draws also set state, so only the indexed draw calls are picked out; the first is the
    // sphere and the second has the cube's counts.
    for (const RecordedCall& call : calls)
        if (call.kind == RecordedCall::DrawIndexed) draws.push_back(call);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].c, 86u);   // vertices
    EXPECT_EQ(draws[0].d, 168u);  // triangles
    EXPECT_EQ(draws[1].c, 24u);
    EXPECT_EQ(draws[1].d, 12u);
}

TEST(RenderingPrimitives, SphereAndCubeGeometry)
{
    VZ_PrimitiveVertex sphere[86];
    WORD sphereIndices[504];
    BuildSphereGeometry(sphere, sphereIndices);
    // The poles are the first and the last vertex.
    EXPECT_EQ(sphere[0].y, 1.0f);
    EXPECT_EQ(sphere[85].y, -1.0f);
    for (const VZ_PrimitiveVertex& v : sphere) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f, 1e-5f);
        // On a unit sphere around the origin the normal equals the position.
        EXPECT_NEAR(v.nx, v.x, 1e-5f);
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }
    for (WORD index : sphereIndices) EXPECT_LT(index, 86);
    // The first triangle runs 0, 2, 1 from the top pole, which pins down its winding.
    EXPECT_EQ(sphereIndices[0], 0);
    EXPECT_EQ(sphereIndices[1], 2);
    EXPECT_EQ(sphereIndices[2], 1);
    EXPECT_EQ(sphereIndices[503], 73);

    VZ_PrimitiveVertex cube[24];
    WORD cubeIndices[36];
    BuildCubeGeometry(cube, cubeIndices);
    // Faces share no vertices: face f owns the four from 4 * f, so face 2 starts at index 8 and
    // ends at 11.
    for (int f = 0; f < 6; ++f) {
        const WORD* t = cubeIndices + 6 * f;
        EXPECT_EQ(t[0], 4 * f);
        EXPECT_EQ(t[5], 4 * f + 3);
        const VZ_PrimitiveVertex &a = cube[t[0]], &b = cube[t[1]], &c = cube[t[2]];
        const VZ_Vector3 e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(c.x - a.x, c.y - a.y, c.z - a.z);
        const VZ_Vector3 cross(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        // The cross product of two edges must point the same way as the face normal. In
        // left-handed coordinates the triangle is then clockwise seen from outside, and culling
        // counter-clockwise faces keeps it.
        EXPECT_GT(cross.x * a.nx + cross.y * a.ny + cross.z * a.nz, 0.0f) << "face " << f;
        EXPECT_EQ(a.colour, 0x80FFFFFFu);
        EXPECT_EQ(cube[4 * f + 2].u, 1.0f);
        EXPECT_EQ(cube[4 * f + 2].v, 1.0f);
    }
}

TEST(RenderingWithoutDevice, EverythingIsANoOp)
{
    // The other checks mean something only while no device exists, hence no fixture here.
    ASSERT_EQ(VZ_Rendering::GetDevice(), nullptr);
    EXPECT_EQ(VZ_Rendering::SetCullMode(D3DCULL_CW), DWORD(D3DCULL_CW));
    EXPECT_EQ(VZ_Rendering::CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, u"none"), nullptr);
    EXPECT_EQ(VZ_Rendering::SetViewport(0, 0, 10, 10, false), 0);
    // Nothing to compare for these two; they only have to return without a device.
    VZ_Rendering::DrawSphere();
    VZ_Rendering::FlushQuads();
    const VZ_Vector3 point(10.0f, 20.0f, 3.0f);
    VZ_Vector3 out;
    VZ_Rendering::ScreenToUnit(point, out);
    EXPECT_EQ(out.x, 10.0f);
}

// Built over stale memory, as an entity's draw builds it on the stack: every field the draws
// read starts defined, the turn and the matrices included.
TEST(RenderInstance, StartsUnturnedOverStaleMemory)
{
    // Placement new needs storage aligned for the type, which a plain byte array does not promise.
    alignas(VZ_RenderInstance) unsigned char storage[sizeof(VZ_RenderInstance)];
    // Four bytes of 0x7f read as a float of about 3.4e38, so a field the constructor skips cannot
    // pass for 0 or 1.
    std::memset(storage, 0x7f, sizeof(storage));
    const VZ_RenderInstance* instance = new (storage) VZ_RenderInstance();
    EXPECT_EQ(instance->xAngles.x, 0.0f);
    EXPECT_EQ(instance->xAngles.y, 0.0f);
    EXPECT_EQ(instance->xAngles.z, 0.0f);
    EXPECT_TRUE(instance->xRotation.IsIdentity());
    EXPECT_TRUE(instance->xWorld.IsIdentity());
    EXPECT_EQ(instance->xScale.y, 1.0f);
    EXPECT_EQ(instance->dwCullMode, DWORD(D3DCULL_CCW));
    EXPECT_EQ(instance->iRotationDirty, 1);
}

}  // namespace
}  // namespace VZR
