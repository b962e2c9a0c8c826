// The ball trail: index buffers, rings, fades, draw counts, and a frame of three shots' trails
// over the shadow test scene saved as ball_trail.png.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/VZ_GameOptions.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowTestScene.h"
#include "foundation/VZ_HookRecords.h"

namespace VZR {
namespace {

using Vertex = VZ_RenderBallTrail::Vertex;

// Feeds the trail renderer hand-made shots and checks the rings, index buffers, draw calls and
// pixels that come out. Ball owns the trail records, and the tests edit them in place. A changed
// record reaches the vertex buffers only through SetOwner, AppendPoint or BuildVertices, so each
// edit is followed by one of these before drawing or reading back. One fixture records draw calls
// on a small target; the other draws over a real scene and reads the back buffer. Both initialise
// the renderer after the rendering module and release it before the module goes.
class Ball final : public VZ_BallTrailOwner {
public:
    // The records sit on the heap, as each has room for 1500 points. The trailing parentheses
    // value-initialise them, so plain fields are not left indeterminate.
    Ball() : trails(new VZ_BallTrailRecord[kTrailCount]())
    {
        for (int t = 0; t < kTrailCount; ++t) {
            VZ_BallTrailRecord& r = trails[t];
            const float a[4] = {1.0f, 0.95f, 0.3f, 1.0f}, b[4] = {1.0f, 0.55f, 0.1f, 1.0f},
                        c[4] = {0.9f, 0.3f, 0.05f, 1.0f};
            for (int k = 0; k < 4; ++k) {
                r.afColourA[k] = a[k];
                r.afColourB[k] = b[k];
                r.afColourC[k] = c[k];
            }
            // Each trail gets its own opacity: stored trail 0 has 0.1, trail 6 has 0.7 and the
            // current trail 0.8.
            r.fAlpha = 0.1f + 0.1f * static_cast<float>(t == kCurrentTrail ? 7 : t);
        }
    }
    // Returns a reference into the array, so later edits show through it. The index is not checked
    // and must lie below kTrailCount.
    const VZ_BallTrailRecord& GetTrail(int index) const override { return trails[index]; }

    // A shot's flight from the start, along a heading, under gravity, one point per 1/30 s.
    void Fly(int index, float x, float z, float heading, float speed, float launch, int points)
    {
        VZ_BallTrailRecord& r = trails[index];
        r.iCount = 0;
        // Heading 0 flies along +z, and a positive heading turns towards +x.
        const float vx = speed * std::cos(launch) * std::sin(heading),
                    vz = speed * std::cos(launch) * std::cos(heading);
        const float vy = speed * std::sin(launch);
        for (int i = 0; i < points && i < VZ_BallTrailRecord::kMaxPoints; ++i) {
            const float t = static_cast<float>(i) / 30.0f;
            const float y = vy * t - 4.905f * t * t;
            // The flight stops at the first point below its starting height, so fewer points than
            // asked for may be stored. Speed 16 at launch 0.55 lands after about 1.7 s and keeps
            // 52 of 200 points. The count is raised only after a point is written, so it covers
            // just the points of this flight.
            if (y < 0.0f && i > 0) break;
            r.afPoints[i][0] = x + vx * t;
            r.afPoints[i][1] = 0.05f + y;
            r.afPoints[i][2] = z + vz * t;
            r.iCount = i + 1;
        }
    }

    std::unique_ptr<VZ_BallTrailRecord[]> trails;
};

bool InPractice()
{
    return true;
}

// The trail asks the round whether it may draw: always, for the scope.
VZ_ScopedHook TrailAlwaysShown()
{
    // A null hook means nothing is drawn, so this must be in place before a test counts draws or
    // looks at pixels.
    return VZ_ScopedHook::Setter([](VZ_RenderBallTrail::StateHook h) { g_xRenderBallTrail.SetStateHook(h); },
                                 &InPractice, nullptr);
}

std::vector<Vertex> ReadVertices(IDirect3DVertexBuffer9* buffer, UINT first, UINT count)
{
    std::vector<Vertex> out(count);
    void* locked = nullptr;
    // Lock works in bytes, so both vertex numbers are scaled by the 16-byte vertex. A failed lock
    // yields an empty vector.
    if (FAILED(buffer->Lock(first * sizeof(Vertex), count * sizeof(Vertex), &locked, D3DLOCK_READONLY))) return {};
    std::memcpy(out.data(), locked, count * sizeof(Vertex));
    buffer->Unlock();
    return out;
}

// BuildRing is static and works on plain memory, so this test needs no device or fixture.
TEST(BallTrailRing, ColoursClampAndAVerticalPathCollapses)
{
    Ball ball;
    VZ_BallTrailRecord& r = ball.trails[7];
    r.afColourA[0] = 2.0f;   // clamped to 1
    r.afColourA[1] = -1.0f;  // clamped to 0
    r.fAlpha = 0.5f;
    const float p[3] = {1.0f, 2.0f, 3.0f};
    Vertex ring[3];
    const float up[3] = {0.0f, 1.0f, 0.0f};
    VZ_RenderBallTrail::BuildRing(p, up, r, r.fAlpha, ring);
    // Along a vertical path the ring has no width: all three vertices must land exactly on the
    // point.
    for (const Vertex& v : ring) {
        EXPECT_FLOAT_EQ(v.x, 1.0f);
        EXPECT_FLOAT_EQ(v.y, 2.0f);
        EXPECT_FLOAT_EQ(v.z, 3.0f);
    }
    EXPECT_EQ(ring[0].colour >> 24, 128u);  // 255 x 0.5 + 0.5
    EXPECT_EQ((ring[0].colour >> 16) & 0xFF, 255u);
    EXPECT_EQ((ring[0].colour >> 8) & 0xFF, 0u);
    // Level flight along +x: vertex 0 above, 1 and 2 to the sides, 1.25 ball radii out.
    const float east[3] = {1.0f, 0.0f, 0.0f};
    VZ_RenderBallTrail::BuildRing(p, east, r, 1.0f, ring);
    EXPECT_NEAR(ring[0].y - 2.0f, VZ_RenderBallTrail::kRadius, 1e-6f);
    // In the left-handed world, flight along +x has -z on its right, so vertex 1 is the right side
    // and vertex 2 the left.
    EXPECT_NEAR(ring[1].z - 3.0f, -VZ_RenderBallTrail::kRadius, 1e-6f);
    EXPECT_NEAR(ring[2].z - 3.0f, VZ_RenderBallTrail::kRadius, 1e-6f);
}

class BallTrailDevice : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(true, 64, 64);
        // Returning from SetUp does not stop the test body, so each test repeats this check before
        // it touches the renderer.
        if (real == nullptr) return;
        GetGameOptions().m_iBallTrail = 1;
        g_xRenderBallTrail.Initialise();
    }
    void TearDown() override
    {
        // The trail's buffers must go while the device is still there, hence before the base
        // fixture's TearDown.
        if (real != nullptr) g_xRenderBallTrail.Release();
        RenderTest::RenderingFixture::TearDown();
    }

    // The indexed draws of one Render: (type, base vertex, primitives).
    std::vector<RenderTest::RecordedCall> Draws()
    {
        // The list also holds calls from set-up and earlier frames; emptying it leaves only those
        // of this Render.
        calls.clear();
        real->BeginScene();
        g_xRenderBallTrail.Render();
        real->EndScene();
        std::vector<RenderTest::RecordedCall> draws;
        for (const auto& call : calls)
            if (call.kind == RenderTest::RecordedCall::DrawIndexed) draws.push_back(call);
        return draws;
    }

    Ball ball;
    // As a member, the hook is set before SetUp runs and outlives TearDown.
    VZ_ScopedHook trailShown = TrailAlwaysShown();
};

TEST_F(BallTrailDevice, TheIndexBuffersHoldSixTrianglesASegmentAndTheTopLine)
{
    if (real == nullptr) return;
    std::vector<WORD> tube(VZ_RenderBallTrail::kTubeIndices), line(VZ_RenderBallTrail::kLineIndices);
    void* locked = nullptr;
    ASSERT_EQ(g_xRenderBallTrail.GetTubeIndices()->Lock(0, 0, &locked, D3DLOCK_READONLY), D3D_OK);
    std::memcpy(tube.data(), locked, tube.size() * sizeof(WORD));
    g_xRenderBallTrail.GetTubeIndices()->Unlock();
    ASSERT_EQ(g_xRenderBallTrail.GetLineIndices()->Lock(0, 0, &locked, D3DLOCK_READONLY), D3D_OK);
    std::memcpy(line.data(), locked, line.size() * sizeof(WORD));
    g_xRenderBallTrail.GetLineIndices()->Unlock();
    EXPECT_EQ(tube.size(), 26982u);
    EXPECT_EQ(line.size(), 1500u);
    // Vertices 0 to 2 are one ring and 3 to 5 the next. Each pair of triangles closes one side of
    // the tube: 0-1, then 1-2, then 2-0.
    const WORD first[18] = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 3, 0, 2, 3, 2, 5};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(tube[i], first[i]) << i;
    // 1500 points make 1499 segments, so the last is number 1498. It starts at vertex 4494 and
    // ends at 4499, the last vertex of a full trail.
    EXPECT_EQ(tube[18 * 1498], 3 * 1498);
    EXPECT_EQ(tube.back(), 3 * 1498 + 5);
    EXPECT_EQ(line[0], 0);
    EXPECT_EQ(line[1499], 3 * 1499);
}

TEST_F(BallTrailDevice, DrawCountsFollowThePointCounts)
{
    if (real == nullptr) return;
    ball.Fly(7, 0, 0, 0, 40, 0.3f, 1);
    g_xRenderBallTrail.SetOwner(&ball);
    EXPECT_TRUE(Draws().empty()) << "one point draws nothing";

    // Only the count matters here. Two points make one segment: six triangles for the tube and one
    // line for its top.
    ball.trails[7].iCount = 2;
    g_xRenderBallTrail.AppendPoint();
    std::vector<RenderTest::RecordedCall> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].a, static_cast<DWORD>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draws[0].d, 6u);
    EXPECT_EQ(draws[1].a, static_cast<DWORD>(D3DPT_LINESTRIP));
    EXPECT_EQ(draws[1].d, 1u);

    // A full stored trail: 8994 triangles from vertex 4500 x i.
    for (int i = 0; i < VZ_BallTrailRecord::kMaxPoints; ++i) {
        ball.trails[3].afPoints[i][0] = 0.1f * static_cast<float>(i);
        ball.trails[3].afPoints[i][1] = 1.0f;
        ball.trails[3].afPoints[i][2] = 0.0f;
    }
    ball.trails[3].iCount = VZ_BallTrailRecord::kMaxPoints;
    // Setting the same owner again is what brings the edited trail 3 into the stored buffer.
    g_xRenderBallTrail.SetOwner(&ball);
    draws = Draws();
    // Tubes come before lines: draw 0 is the stored tube and draw 2 its line, with the current
    // trail's two points adding the other pair. Empty stored trails add no draws. Trail 3 starts
    // at vertex 13500, and its 1499 segments give 8994 triangles.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].b, 4500u * 3);
    EXPECT_EQ(draws[0].d, 8994u);
    EXPECT_EQ(draws[2].d, 1499u);
    // The strip's 1499 lines read 1500 indices: all inside the line index buffer.
    D3DINDEXBUFFER_DESC lineDesc{};
    ASSERT_EQ(g_xRenderBallTrail.GetLineIndices()->GetDesc(&lineDesc), D3D_OK);
    EXPECT_GE(lineDesc.Size / sizeof(WORD), draws[2].d + 1);

    // Nothing outside practice play or with the option off.
    GetGameOptions().m_iBallTrail = 0;
    EXPECT_TRUE(Draws().empty());
    GetGameOptions().m_iBallTrail = 1;
}

TEST_F(BallTrailDevice, AppendingToAnEmptyTrailWritesTwoRingsAndThenOneAPoint)
{
    if (real == nullptr) return;
    ball.Fly(7, 0, 0, 0.2f, 40, 0.3f, 5);
    const int full = ball.trails[7].iCount;
    // Lowering the count hides the points but leaves them in the array, so raising it later plays
    // them back as if newly recorded.
    ball.trails[7].iCount = 0;
    g_xRenderBallTrail.SetOwner(&ball);
    EXPECT_EQ(g_xRenderBallTrail.GetRingsBuilt(), 0);
    ball.trails[7].iCount = 2;
    // A lone point has no direction, so the first append takes two points and must write both
    // rings.
    g_xRenderBallTrail.AppendPoint();
    EXPECT_EQ(g_xRenderBallTrail.GetRingsBuilt(), 2);
    ball.trails[7].iCount = full;  // three points at once: none is left out
    g_xRenderBallTrail.AppendPoint();
    EXPECT_EQ(g_xRenderBallTrail.GetRingsBuilt(), full);
    const std::vector<Vertex> appended = ReadVertices(g_xRenderBallTrail.GetCurrentBuffer(), 0, 3 * full);
    // Rebuilds the whole buffer from the same points, as the reference for the rings appended step
    // by step.
    g_xRenderBallTrail.BuildVertices();
    const std::vector<Vertex> rebuilt = ReadVertices(g_xRenderBallTrail.GetCurrentBuffer(), 0, 3 * full);
    ASSERT_EQ(appended.size(), rebuilt.size());
    // Rings of the inner points match a rebuild up to the direction estimate.
    for (size_t i = 3; i < appended.size(); ++i) {
        EXPECT_NEAR(appended[i].x, rebuilt[i].x, 0.02f);
        EXPECT_NEAR(appended[i].y, rebuilt[i].y, 0.02f);
        EXPECT_EQ(appended[i].colour, rebuilt[i].colour);
    }
}

TEST_F(BallTrailDevice, AStoredTrailFadesInOverItsFirstThirtyPercent)
{
    if (real == nullptr) return;
    // Ten points make the fade three rings long: ring i has i/3 of the full alpha until ring 3
    // reaches it. With alpha 0.9, ring 1 comes to about 77 of 255 and ring 3 to about 230. The
    // tolerance of 1 absorbs float rounding.
    ball.Fly(0, 0, 0, 0, 20, 0.6f, 10);
    ASSERT_EQ(ball.trails[0].iCount, 10);
    ball.trails[0].fAlpha = 0.9f;
    g_xRenderBallTrail.SetOwner(&ball);
    const std::vector<Vertex> stored = ReadVertices(g_xRenderBallTrail.GetStoredBuffer(), 0, 30);
    const float expected[6] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        const DWORD alpha = static_cast<DWORD>(255.0f * 0.9f * expected[i] + 0.5f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(static_cast<int>(stored[3 * i + k].colour >> 24), static_cast<int>(alpha), 1) << i;
    }
}

class BallTrailFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        // Draws straight to the headless device, since this fixture judges pixels rather than
        // calls.
        SetUpModule(false, 320, 240);
        if (real == nullptr) return;
        ASSERT_TRUE(scene.SetUp(real, 320, 240));
        GetGameOptions().m_iBallTrail = 1;
        g_xRenderBallTrail.Initialise();
    }
    void TearDown() override
    {
        if (real != nullptr) g_xRenderBallTrail.Release();
        scene.TearDown();
        RenderTest::RenderingFixture::TearDown();
    }

    RenderTest::ShadowTestScene scene;
    Ball ball;
    VZ_ScopedHook trailShown = TrailAlwaysShown();
};

TEST_F(BallTrailFrame, ThreeShotsOverTheScene)
{
    if (real == nullptr) return;
    ASSERT_TRUE(scene.RenderFrame(real));
    // Two earlier shots and the current one, played from in front of the camera away from it.
    ball.Fly(5, -3.0f, -6.0f, 0.25f, 16.0f, 0.55f, 200);
    ball.Fly(6, -2.0f, -6.0f, 0.05f, 17.0f, 0.6f, 200);
    ball.Fly(7, -1.0f, -6.0f, -0.12f, 18.0f, 0.5f, 200);
    g_xRenderBallTrail.SetOwner(&ball);
    const VZ_SceneCamera& camera = GetSceneCamera();
    real->BeginScene();
    // The view and projection go through the module, because setting them on the device directly
    // would leave its state cache wrong.
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Rendering::SetZEnable(TRUE);
    // The trail's vertices carry a colour but no normal, so lighting must be off for that colour
    // to show as it is.
    VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
    g_xRenderBallTrail.Render();
    real->EndScene();
    scene.SaveFrame(real, "ball_trail.png");
    // The top of the current flight shows the trail's warm colour over the sky.
    const VZ_BallTrailRecord& current = ball.trails[7];
    int top = 0;
    for (int i = 0; i < current.iCount; ++i)
        if (current.afPoints[i][1] > current.afPoints[top][1]) top = i;
    // The lift of 0.01 moves the sample towards the tube's top edge while staying inside its
    // radius of about 0.027.
    const VZ_Vector3 apex(current.afPoints[top][0], current.afPoints[top][1] + 0.01f, current.afPoints[top][2]);
    D3DXVECTOR3 p(apex.x, apex.y, apex.z), screen;
    D3DXVec3TransformCoord(&screen, &p, &camera.xViewProjection);
    // Maps -1..1 to pixels, with y flipped because rows run downwards: (0, 0) becomes (160, 120).
    const int x = static_cast<int>((screen.x * 0.5f + 0.5f) * 320.0f),
              y = static_cast<int>((0.5f - screen.y * 0.5f) * 240.0f);
    ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240);
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    int warm = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // The tube is thin on screen, so a 5 by 5 block around the apex is searched. Clamping
            // keeps the index inside the image.
            const DWORD c = pixels[static_cast<size_t>(std::clamp(y + dy, 0, 239)) * 320 + std::clamp(x + dx, 0, 319)];
            // Warm means red exceeds blue by more than 30, which tells the yellow-orange trail
            // from a blue or grey background. One such pixel is enough.
            warm += ((c >> 16) & 0xFF) > (c & 0xFF) + 30;
        }
    EXPECT_GT(warm, 0);
}

}  // namespace
}  // namespace VZR
