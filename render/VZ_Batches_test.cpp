// The batching facilities: 3D lines 128 to a draw through the line ring, 2D objects 128 quads
// to an indexed draw with technique and texture breaks, and poly lines.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_PolyLine.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingLines.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {
namespace {

using RenderTest::RecordedCall;

// Each test clears the recorded calls just before the step it measures, so what DrawsOf returns
// belongs to that step alone. The tests leave early when there is no real device.
class Batches : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(true, 64, 64); }

    std::vector<RecordedCall> DrawsOf(RecordedCall::Kind kind) const
    {
        // The result is a copy in recording order: draws[0] is the earliest draw, and clearing the
        // recorded calls later does not change it.
        std::vector<RecordedCall> out;
        for (const RecordedCall& call : calls)
            if (call.kind == kind) out.push_back(call);
        return out;
    }
};

// 200 lines do not fit one draw of 128, so the flush must make two: 128 lines, then the remaining
// 72.
TEST_F(Batches, TwoHundredLinesDrawAsListsOf128And72)
{
    if (real == nullptr) return;
    VZ_LineRecord line;
    line.SetColour(0xFFFF0000u);
    EXPECT_EQ(line.dwStartColour, line.dwEndColour);
    for (int i = 0; i < 200; ++i) {
        line.vStart = VZ_Vector3(static_cast<float>(i), 0.0f, 0.0f);
        line.vEnd = VZ_Vector3(static_cast<float>(i), 1.0f, 0.0f);
        VZ_Rendering::AddLine(line);
    }
    EXPECT_EQ(VZ_Rendering::GetQueuedLineCount(), 200);
    // Drops whatever was recorded while queueing, so that only the flush is counted.
    calls.clear();
    real->BeginScene();
    VZ_Rendering::FlushLines();
    real->EndScene();
    const std::vector<RecordedCall> draws = DrawsOf(RecordedCall::Draw);
    ASSERT_EQ(draws.size(), 2u);
    // For a Draw record, a is the primitive type, b the start vertex and c the primitive count. A
    // line takes two vertices, so the first 128 lines fill vertices 0 to 255 and the second draw
    // starts at 256.
    EXPECT_EQ(draws[0].a, static_cast<DWORD>(D3DPT_LINELIST));
    EXPECT_EQ(draws[0].b, 0u);
    EXPECT_EQ(draws[0].c, 128u);
    EXPECT_EQ(draws[1].b, 256u);  // the next batch of the ring
    EXPECT_EQ(draws[1].c, 72u);
    EXPECT_EQ(VZ_Rendering::GetQueuedLineCount(), 0);
    // Depth writes and the depth function are back.
    EXPECT_EQ(VZ_Rendering::GetCachedRenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
    EXPECT_NE(VZ_Rendering::GetCachedRenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
}

// The queue holds 512 lines. Adding one more must first draw the full queue, 512 / 128 = 4 draws,
// and then store the new line, which leaves a count of 1.
TEST_F(Batches, The513thLineFlushesTheFirst512)
{
    if (real == nullptr) return;
    VZ_LineRecord line;
    // The scene is opened before the lines are added because AddLine itself draws when the queue
    // is full.
    real->BeginScene();
    for (int i = 0; i < 512; ++i) VZ_Rendering::AddLine(line);
    calls.clear();
    VZ_Rendering::AddLine(line);
    real->EndScene();
    EXPECT_EQ(DrawsOf(RecordedCall::Draw).size(), 4u);
    EXPECT_EQ(VZ_Rendering::GetQueuedLineCount(), 1);
    // The 513th line is still queued; the queue does not belong to this test, so it is emptied
    // here.
    VZ_Rendering::EmptyLines();
}

// A unit quad in strip order: bit 0 of i gives x and bit 1 gives y, so the corners are (0,0),
// (1,0), (0,1) and (1,1). Technique and texture are what the batching compares between
// neighbouring records.
VZ_Render2DRecord Quad(RenderEffectTechnique* technique, IDirect3DBaseTexture9* texture)
{
    VZ_Render2DRecord record;
    for (int i = 0; i < 4; ++i)
        record.axVertices[i] = {
            static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f, 0, 0, -1, 0xFFFFFFFFu, 0, 0};
    record.pxTechnique = technique;
    record.pxTexture = texture;
    return record;
}

TEST_F(Batches, TwoDObjectsBatchBy128AndBreakOnTexture)
{
    if (real == nullptr) return;
    // The batcher is a global object, so its device objects are made here and given up at the end
    // of the test, while the device still exists.
    g_xRender2DObjects.RestoreDeviceObjects();
    Platform::Test::Held<IDirect3DTexture9> a, b;
    ASSERT_EQ(real->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, a.Out(), nullptr), D3D_OK);
    ASSERT_EQ(real->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, b.Out(), nullptr), D3D_OK);
    real->BeginScene();
    // The 129th record draws the first 128 before it is stored.
    for (int i = 0; i < 128; ++i) g_xRender2DObjects.AddSecond(Quad(nullptr, a.Get()));
    calls.clear();
    g_xRender2DObjects.AddSecond(Quad(nullptr, a.Get()));
    std::vector<RecordedCall> draws = DrawsOf(RecordedCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 1u);
    // For an indexed draw, c is the vertex count and d the triangle count: 128 quads give 128 * 4
    // = 512 vertices and 128 * 2 = 256 triangles.
    EXPECT_EQ(draws[0].c, 512u);
    EXPECT_EQ(draws[0].d, 256u);
    EXPECT_EQ(g_xRender2DObjects.GetSecondCount(), 1);
    // Two more with another texture: the change breaks the batch.
    g_xRender2DObjects.AddSecond(Quad(nullptr, b.Get()));
    g_xRender2DObjects.AddSecond(Quad(nullptr, b.Get()));
    calls.clear();
    g_xRender2DObjects.RenderShadows();
    draws = DrawsOf(RecordedCall::DrawIndexed);
    // Three records are queued: one with texture a, then two with texture b. They draw as one quad
    // (2 triangles) and two quads (4 triangles), in the order they were added.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].d, 2u);
    EXPECT_EQ(draws[1].d, 4u);
    EXPECT_EQ(g_xRender2DObjects.GetSecondCount(), 0);
    real->EndScene();
    g_xRender2DObjects.InvalidateDeviceObjects();
}

// A strip of n points has n - 1 segments, so a capacity of 5 draws 4 segments and a capacity of 1
// draws nothing. With capacity 0 there is no buffer at all, and Lock, AddPoint, Unlock and Draw
// must still be callable.
TEST_F(Batches, PolyLinesDrawCapacityLessOneSegments)
{
    if (real == nullptr) return;
    const struct {
        bool screen;
        int capacity;
        size_t draws;
        DWORD segments;
    } cases[] = {{true, 1, 0, 0}, {true, 5, 1, 4}, {false, 5, 1, 4}, {false, 0, 0, 0}};
    for (const auto& c : cases) {
        VZ_PolyLine line(c.screen);
        line.CreateVB(c.capacity);
        EXPECT_EQ(line.HasBuffer(), c.capacity > 0);
        line.Lock();
        // Offers two points more than fit, so even the zero-capacity line is asked to take points.
        for (int i = 0; i < c.capacity + 2; ++i)
            line.AddPoint(VZ_Vector3(static_cast<float>(i), 2.0f, 0.0f), 0xFF00FF00u);
        EXPECT_EQ(line.GetCount(), c.capacity);  // points beyond the capacity are dropped
        line.Unlock();
        calls.clear();
        real->BeginScene();
        line.Draw();
        real->EndScene();
        const std::vector<RecordedCall> draws = DrawsOf(RecordedCall::Draw);
        ASSERT_EQ(draws.size(), c.draws);
        if (c.draws == 1) {
            EXPECT_EQ(draws[0].a, static_cast<DWORD>(D3DPT_LINESTRIP));
            EXPECT_EQ(draws[0].c, c.segments);
        }
        line.InvalidateDeviceObjects();
        // Holds for the zero-capacity line too, which never had a buffer.
        EXPECT_TRUE(line.IsLost());
        EXPECT_FALSE(line.HasBuffer());
    }
}

}  // namespace
}  // namespace VZR
