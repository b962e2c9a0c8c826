// The geometry buffer: vertex formats and strides, index widths, draw counts and re-uploads.
#include "render/GeometryBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/VZ_Vector3.h"
#include "render/VZ_RenderTestSupport.h"

namespace VZR {
namespace {

// One vertex layout to try: which parts every vertex gets, and the FVF code and byte stride the
// buffer must derive from them.
struct FormatCase {
    const char* name;
    int positionSize;
    bool normals;
    bool colours;
    std::vector<int> sets;  // sizes of sets 0, 1, ...
    DWORD fvf;
    UINT stride;
};

TEST(GeometryBufferFormat, FvfAndStrideFollowTheFilledArrays)
{
    // Strides are four bytes per float plus four for a packed colour. The tangent mesh gives 12 +
    // 12 + 4 + (2 + 3 + 3) * 4 = 60, the last case 12 + 4 + (1 + 4) * 4 = 36. Sets of two floats
    // carry no size flag because two is the FVF default, whose bits are zero.
    const FormatCase cases[] = {
        {"position normal uv", 3, true, false, {2}, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {"model mesh with tangents",
         3,
         true,
         true,
         {2, 3, 3},
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2),
         60},
        {"position with w", 4, false, false, {}, D3DFVF_XYZW, 16},
        {"one-float and four-float sets",
         3,
         false,
         true,
         {1, 4},
         D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1),
         36},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryBuffer buffer;
        const float position[4] = {1, 2, 3, 1};
        const float values[4] = {0.5f, 0.25f, 0.125f, 1.0f};
        for (int v = 0; v < 3; ++v) {
            // The float count is passed along, so one array serves both position sizes; the fourth
            // value is read only by the case with w.
            buffer.AddVertices(1, static_cast<UINT>(c.positionSize), position);
            if (c.normals) buffer.AddNormal(VZ_Vector3(0, 1, 0));
            if (c.colours) buffer.AddColour(0xFF102030);
            for (size_t k = 0; k < c.sets.size(); ++k) buffer.AddTexCoords(static_cast<int>(k), values, c.sets[k]);
        }
        UINT size = 0;
        const auto block = buffer.BuildVertexData(&size);
        EXPECT_EQ(buffer.GetFVF(), c.fvf);
        EXPECT_EQ(buffer.GetStride(), c.stride);
        EXPECT_EQ(buffer.GetVertexCount(), 3u);
        EXPECT_EQ(size, 3 * c.stride);
        ASSERT_NE(block, nullptr);
        // The last float of the first vertex is the last value of its last part.
        float last;
        // Copied out because the block is plain bytes. With the sets {2, 3, 3} this reads bytes 56
        // to 59, the third float of set 2, so 0.125 is expected.
        std::memcpy(&last, block.get() + c.stride - 4, 4);
        if (!c.sets.empty()) {
            EXPECT_EQ(last, values[c.sets.back() - 1]);
        }
    }
}

TEST(GeometryBufferFormat, IndexWidthsAndEmptyBuffers)
{
    GeometryBuffer buffer;
    UINT size = 0;
    // With nothing added the result is null, and the size is written as zero too.
    EXPECT_EQ(buffer.BuildVertexData(&size), nullptr);
    EXPECT_EQ(size, 0u);
    buffer.AddIndex(0x12345);
    buffer.AddIndex(7);
    // 0x12345 does not fit in 16 bits, so only its low word 0x2345 is kept. Two indices of two
    // bytes make the four bytes checked next.
    auto narrow = buffer.BuildIndexData(GeometryBuffer::kIndex16, &size);
    ASSERT_EQ(size, 4u);
    WORD low;
    std::memcpy(&low, narrow.get(), 2);
    EXPECT_EQ(low, 0x2345);
    // Building leaves the stored indices in place, so the same two can be built again at the other
    // width.
    auto wide = buffer.BuildIndexData(GeometryBuffer::kIndex32, &size);
    EXPECT_EQ(size, 8u);
    // A width argument of 3 is refused with null, and the count of stored indices stays as it was.
    EXPECT_EQ(buffer.BuildIndexData(3, &size), nullptr);
    EXPECT_EQ(buffer.GetIndexCount(), 2u);
}

class GeometryBufferDraw : public RenderTest::RenderingFixture {
protected:
    void SetUp() override { SetUpModule(true); }

    // A strip of triangles: n + 2 vertices, n triangles as a list.
    void Fill(GeometryBuffer& buffer, UINT triangles)
    {
        // x grows by one while y alternates between 0 and 1, so three consecutive vertices never
        // lie on one line.
        for (UINT v = 0; v < triangles + 2; ++v)
            buffer.AddPosition(VZ_Vector3(static_cast<float>(v), static_cast<float>(v % 2), 0));
        // Triangle t uses vertices t to t + 2, so the last one ends at vertex triangles + 1, the
        // last vertex added.
        for (UINT t = 0; t < triangles; ++t) {
            buffer.AddIndex(t);
            buffer.AddIndex(t + 1);
            buffer.AddIndex(t + 2);
        }
        // Finishing closes a round of data: a later Fill on the same buffer starts a new set of
        // vertices instead of extending this one.
        buffer.FinishVertices();
        buffer.FinishIndices(GeometryBuffer::kIndex32);
    }

    std::vector<DWORD> DrawnTriangleCounts()
    {
        std::vector<DWORD> counts;
        for (const auto& call : calls)
            if (call.kind == RenderTest::RecordedCall::DrawIndexed) counts.push_back(call.d);
        // Emptied so that the next expectation sees only the draws made after this one.
        calls.clear();
        return counts;
    }
};

TEST_F(GeometryBufferDraw, CountsOfIndexedDraws)
{
    if (real == nullptr) GTEST_SKIP() << "no headless device";
    GeometryBuffer buffer;
    Fill(buffer, 100);
    ASSERT_NE(buffer.GetVertexBuffer(), nullptr);
    ASSERT_EQ(buffer.GetIndexCount(), 300u);
    calls.clear();
    // A count of -1 draws all the indices: 300 / 3 = 100 triangles.
    buffer.Draw(GeometryBuffer::kTriangles, 0, -1, true);
    EXPECT_EQ(DrawnTriangleCounts(), std::vector<DWORD>{100});
    // Neither a count of zero nor a line draw may reach the device as an indexed draw. Both are
    // made before the one check, so a recorded call from either fails it.
    buffer.Draw(GeometryBuffer::kTriangles, 0, 0, true);
    buffer.Draw(GeometryBuffer::kLines, 0, 6, true);
    EXPECT_TRUE(DrawnTriangleCounts().empty());
    // In a strip each index after the first two adds a triangle: 10 - 2 = 8.
    buffer.Draw(GeometryBuffer::kStrip, 0, 10, true);
    EXPECT_EQ(DrawnTriangleCounts(), std::vector<DWORD>{8});
}

TEST_F(GeometryBufferDraw, MoreDataOnASecondFinishMakesALargerBuffer)
{
    if (real == nullptr) GTEST_SKIP() << "no headless device";
    GeometryBuffer buffer;
    Fill(buffer, 2);
    D3DVERTEXBUFFER_DESC before{};
    buffer.GetVertexBuffer()->GetDesc(&before);
    Fill(buffer, 50);
    D3DVERTEXBUFFER_DESC after{};
    buffer.GetVertexBuffer()->GetDesc(&after);
    // Only positions were added, so the stride is 12 bytes: 4 vertices take 48 bytes and 52 take
    // 624.
    EXPECT_EQ(before.Size, 4u * 12u);
    EXPECT_EQ(after.Size, 52u * 12u);
    // 52 rather than 56 shows that the second round replaced the first four vertices.
    EXPECT_EQ(buffer.GetVertexCount(), 52u);
    calls.clear();
    buffer.Draw(GeometryBuffer::kTriangles, 0, -1, true);
    EXPECT_EQ(DrawnTriangleCounts(), std::vector<DWORD>{50});
}

}  // namespace
}  // namespace VZR
