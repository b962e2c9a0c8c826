// The grass drawn on the headless device: the pool buffers as cells come and go, the blades
// next to the eye, the slice batches round the dynamic buffer, and a frame of rough grass along
// a fairway seen from eye height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/RenderEffect.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/grass/VZ_GrassTestSupport.h"

namespace VZR {
namespace {

using GrassTest::GrassSettings;
using GrassTest::LineTree;
using GrassTest::MakeArea;

// The rough's edge along z: a gentle wave about x = 0.
float EdgeX(float z)
{
    return 0.9f * std::sin(z * 0.11f) + 0.4f * std::sin(z * 0.37f + 1.0f);
}

class GrassDrawTest : public RenderTest::RenderingFixture {
protected:
    // Device, effects, a course with a fairway (x below the edge, no grass) and the rough
    // beyond it, and the grass initialised over it at full detail.
    // With stripes, the rough holds 96 strips of 1 unit, alternately two areas of the same grass:
    // every element lies on a boundary and is drawn a level finer.
    bool Prepare(bool recording, UINT width = 64, UINT height = 64, bool stripes = false)
    {
        SetUpModule(recording, width, height);
        if (real == nullptr) return false;
        RenderEffect::SetShaderModel(2);
        SetShadowMapCount(0);
        if (!RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("grass_draw"))) return false;
        textures = std::make_unique<VZ_TextureManager>();
        course.CreateEmpty();
        GrassSettings off;
        off.iEnabled = 0;
        GrassSettings rough;
        rough.fMinLength = 0.32f;
        rough.fMaxLength = 0.5f;
        rough.fMinDensity = 0.75f;
        rough.fMaxDensity = 1.0f;
        fairway.reset(Outline(-200.0f, false, off));
        roughArea.reset(Outline(200.0f, true, rough));
        std::vector<VZ_Line*> lines{fairway.get(), roughArea.get()};
        for (int i = 0; stripes && i < 96; ++i) {
            strips.emplace_back(MakeArea(nullptr, 2.0f + float(i), -80.0f, 3.0f + float(i), 80.0f, rough));
            lines.push_back(strips.back().get());
        }
        tree = std::make_unique<LineTree>(course.GetTerrain(), lines);
        grass.SetDetail(1.0f);
        grass.Initialise(Platform::ToUtf16(VZ_WEEDS_ARCHIVE).c_str(), tree->Get(), course.GetTerrain());
        return grass.IsInitialised() && grass.HasGrid() && !grass.GetBlades().empty();
    }

    // From the far side (x = far) to the wavy edge, z -300 .. 300.
    VZ_Line* Outline(float far, bool rough, const GrassSettings& settings)
    {
        VZ_Line* line = MakeArea(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, settings);
        line->ClearPoints();
        std::vector<VZ_Vector3> points;
        for (float z = -300.0f; z <= 300.0f; z += 2.0f) points.push_back({EdgeX(z), 0.0f, z});
        if (rough) std::reverse(points.begin(), points.end());
        points.push_back({far, 0.0f, rough ? -300.0f : 300.0f});
        points.push_back({far, 0.0f, rough ? 300.0f : -300.0f});
        for (const VZ_Vector3& p : points) line->AddPoint(p);
        line->Rebuild(0);
        return line;
    }

    void TearDown() override
    {
        grass.Release();
        g_xObjectsEffect.Release();
        if (textures) textures->ReleaseAll();
        textures.reset();
        tree.reset();
        RenderEffect::SetShaderModel(0);
        SetSceneLightDirection({0.0f, -1.0f, 0.0f});
        SetSceneCamera(VZ_SceneCamera());
        RenderTest::RenderingFixture::TearDown();
    }

    void Look(const VZ_Vector3& eye, const VZ_Vector3& target, float aspect = 1.0f)
    {
        SetSceneCamera(VZ_SceneCamera::LookAt(eye, target, 0.9f, aspect, 0.05f, 1500.0f));
    }

    int CellsWithBuffers()
    {
        int n = 0;
        for (int r = 0; r < grass.GetCellsAcross(); ++r)
            for (int c = 0; c < grass.GetCellsAcross(); ++c) n += grass.GetCell(c, r)->m_pxSliceBuffer ? 1 : 0;
        return n;
    }

    VZ_Course2 course;
    std::unique_ptr<VZ_Line> fairway, roughArea;
    std::vector<std::unique_ptr<VZ_Line>> strips;
    std::unique_ptr<LineTree> tree;
    std::unique_ptr<VZ_TextureManager> textures;
    VZ_Grass grass;
};

// A round's set-up makes the grass under its loading screen: between the long parts of the
// making (the blades and their mesh, the textures, the effect, the grid, the pool) the caller is given a
// turn outside any scene, so that a loading frame can be drawn, and the grass still comes out whole.
TEST_F(GrassDrawTest, InitialisingLetsALoadingFrameDrawBetweenItsLongParts)
{
    if (!Prepare(false)) {
        if (real != nullptr) FAIL() << "grass did not initialise";
        return;
    }
    const size_t cells = static_cast<size_t>(grass.GetCellsAcross());
    grass.Release();
    int turns = 0, sceneFree = 0;
    grass.Initialise(Platform::ToUtf16(VZ_WEEDS_ARCHIVE).c_str(), tree->Get(), course.GetTerrain(), [&] {
        ++turns;
        if (SUCCEEDED(real->BeginScene())) {
            ++sceneFree;
            real->EndScene();
        }
    });
    EXPECT_GE(turns, 5);
    EXPECT_EQ(sceneFree, turns);
    EXPECT_TRUE(grass.IsInitialised());
    EXPECT_TRUE(grass.HasGrid());
    EXPECT_EQ(static_cast<size_t>(grass.GetCellsAcross()), cells);
}

TEST_F(GrassDrawTest, PoolBuffersFollowTheWindowAndCellsDecodeAgainOnReturn)
{
    if (!Prepare(false)) {
        if (real != nullptr) FAIL() << "grass did not initialise";
        return;
    }
    // Looking along the edge: the rough's cells in the window take buffers.
    Look({-1.0f, 1.7f, -20.0f}, {3.0f, 0.0f, 10.0f});
    grass.Update();
    const int taken = CellsWithBuffers();
    EXPECT_GT(taken, 3);
    EXPECT_EQ(grass.GetFreeBufferCount(), VZ_Grass::kPoolBuffers - taken);
    VZ_GrassCell* near = nullptr;
    for (VZ_GrassCell* cell : grass.GetVisibleCells())
        if (cell->m_pxSliceBuffer != nullptr) near = cell;
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->m_uElementCount, 256u);
    const std::vector<float> sway(near->m_pxSliceBuffer[40].m_afSway, near->m_pxSliceBuffer[40].m_afSway + 16);

    // A camera outside the grid sees no cell; every buffer comes back in that frame.
    Look({-5000.0f, 1.7f, 0.0f}, {-4990.0f, 0.0f, 0.0f});
    grass.Update();
    EXPECT_TRUE(grass.GetVisibleCells().empty());
    EXPECT_EQ(CellsWithBuffers(), 0);
    EXPECT_EQ(grass.GetFreeBufferCount(), VZ_Grass::kPoolBuffers);
    EXPECT_EQ(near->m_uElementCount, 0u);

    // Back again: decoded anew, with new sway offsets.
    Look({-1.0f, 1.7f, -20.0f}, {3.0f, 0.0f, 10.0f});
    grass.Update();
    ASSERT_NE(near->m_pxSliceBuffer, nullptr);
    const std::vector<float> again(near->m_pxSliceBuffer[40].m_afSway, near->m_pxSliceBuffer[40].m_afSway + 16);
    EXPECT_NE(sway, again);
    for (float s : again) {
        EXPECT_GE(s, -0.25f);
        EXPECT_LE(s, 0.25f);
    }

    // Turning away keeps the window but not the view: cells out of the frustum give theirs up.
    Look({-1.0f, 1.7f, -20.0f}, {-10.0f, 0.0f, -20.0f});
    grass.Update();
    EXPECT_LT(CellsWithBuffers(), taken);
}

TEST_F(GrassDrawTest, BladesComeOnlyFromSamplesNextToTheEye)
{
    if (!Prepare(false)) return;
    // Standing in the rough, on the corner of four cells.
    const float x = grass.GetGridMinX() + 32.0f * std::ceil((20.0f - grass.GetGridMinX()) / 32.0f);
    const float z = grass.GetGridMinZ() + 32.0f * std::ceil((0.0f - grass.GetGridMinZ()) / 32.0f);
    Look({x + 0.2f, 1.7f, z - 0.3f}, {x + 0.2f, 0.0f, z + 6.0f});
    grass.Update();
    const auto& blades = grass.GetBladeInstances();
    ASSERT_FALSE(blades.empty());
    std::set<std::pair<float, float>> squares;
    for (const VZ_GrassBladeInstance& b : blades) {
        EXPECT_LT(b.m_afPosition[0], x + 0.2f + 1.5f);
        EXPECT_GT(b.m_afPosition[0] + 0.5f, x + 0.2f - 1.5f);
        EXPECT_LT(b.m_afPosition[2], z - 0.3f + 1.5f);
        EXPECT_GT(b.m_afPosition[2] + 0.5f, z - 0.3f - 1.5f);
        squares.insert({b.m_afPosition[0], b.m_afPosition[2]});
    }
    EXPECT_EQ(squares.size(), blades.size());  // each sample once
    EXPECT_LE(blades.size(), 49u);             // a 3 x 3 box touches at most 7 x 7 squares
    // Four cells meet here, and each gives its share.
    std::set<std::pair<bool, bool>> quarters;
    for (const VZ_GrassBladeInstance& b : blades) quarters.insert({b.m_afPosition[0] < x, b.m_afPosition[2] < z});
    EXPECT_EQ(quarters.size(), 4u);
    // A camera on the fairway, far from the rough, has none.
    Look({-100.0f, 1.7f, 0.0f}, {-100.0f, 0.0f, 10.0f});
    grass.Update();
    EXPECT_TRUE(grass.GetBladeInstances().empty());
}

TEST_F(GrassDrawTest, SliceBatchesMoveRoundTheBufferAndWrap)
{
    if (!Prepare(false)) return;
    Look({-1.0f, 1.7f, -20.0f}, {3.0f, 0.0f, 10.0f});
    grass.Update();
    // Each pass (x, then z) fills less than a batch here: one draw each, every batch behind the
    // last, round the four and back to the start.
    std::vector<int> positions;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(real->BeginScene(), D3D_OK);
        grass.Render();
        real->EndScene();
        EXPECT_GT(grass.GetSliceQuadCount(), 1000);
        EXPECT_LT(grass.GetSliceQuadCount(), 2 * VZ_Grass::kBatchVertices / 4);
        EXPECT_EQ(grass.GetSliceDrawCount(), 2);
        positions.push_back(grass.GetWritePosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{65536, 0, 65536}));
}

TEST_F(GrassDrawTest, ManyQuadsInOneFrameSpillIntoFurtherBatches)
{
    if (!Prepare(false, 64, 64, true)) return;
    // Looking along the strips: more than a batch of quads in each pass.
    Look({50.0f, 1.7f, -40.0f}, {50.0f, 0.0f, -10.0f}, 2.5f);
    grass.Update();
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    grass.Render();
    real->EndScene();
    const int quadsPerBatch = VZ_Grass::kBatchVertices / 4;
    ASSERT_GT(grass.GetSliceQuadCount(), 2 * quadsPerBatch);
    // Every batch but the last of each pass is full; a pass ends in a partial batch (or none).
    EXPECT_GE(grass.GetSliceDrawCount(), (grass.GetSliceQuadCount() + quadsPerBatch - 1) / quadsPerBatch);
    EXPECT_LE(grass.GetSliceDrawCount(), grass.GetSliceQuadCount() / quadsPerBatch + 2);
    EXPECT_EQ(grass.GetWritePosition(),
              (grass.GetSliceDrawCount() * VZ_Grass::kBatchVertices) % (4 * VZ_Grass::kBatchVertices));
}

// Rough grass along a fairway edge, seen by a golfer standing on the fairway.
TEST_F(GrassDrawTest, FairwayEdgeAtEyeHeight)
{
    constexpr UINT kWidth = 800, kHeight = 500;
    if (!Prepare(false, kWidth, kHeight)) return;
    const std::string textures = std::string(VZ_GAME_TEXTURES) + "/";
    VZ_Texture* fairwayTexture = this->textures->GetInFolder(u"Fairway.png", Platform::ToUtf16(textures).c_str(), 0);
    VZ_Texture* roughTexture = this->textures->GetInFolder(u"Rough.png", Platform::ToUtf16(textures).c_str(), 0);
    ASSERT_NE(fairwayTexture, nullptr);
    ASSERT_NE(roughTexture, nullptr);

    // The ground: the rough everywhere, the fairway's mown strip laid over it up to the edge.
    GeometryBuffer rough, fairway;
    auto vertex = [](GeometryBuffer& mesh, float x, float y, float z, float repeat) {
        mesh.AddPosition(VZ_Vector3(x, y, z));
        mesh.AddNormal(VZ_Vector3(0.0f, 1.0f, 0.0f));
        const float uv[2] = {x / repeat, z / repeat};
        mesh.AddTexCoords(0, uv, 2);
    };
    // Fine cells near the eye: the effects fog per vertex.
    const std::vector<float> steps = [] {
        std::vector<float> v;
        for (float x = -400.0f; x <= 400.0f; x += std::fabs(x) < 60.0f ? 2.0f : 10.0f) v.push_back(x);
        return v;
    }();
    const DWORD across = static_cast<DWORD>(steps.size());
    rough.InitialiseArrays(across * across);
    for (float z : steps)
        for (float x : steps) vertex(rough, x, 0.0f, z, 6.0f);
    for (DWORD j = 0; j + 1 < across; ++j)
        for (DWORD i = 0; i + 1 < across; ++i) {
            const DWORD a0 = j * across + i, a1 = a0 + 1, b0 = a0 + across, b1 = b0 + 1;
            for (DWORD k : {a0, a1, b1, a0, b1, b0}) rough.AddIndex(k);
        }
    // The fairway: columns at set distances short of the edge, rows every 2 units.
    const float shortOfEdge[] = {200.0f, 120.0f, 70.0f, 40.0f, 24.0f, 14.0f, 8.0f, 5.0f, 3.0f, 2.0f, 1.0f, 0.0f};
    const DWORD columns = sizeof(shortOfEdge) / sizeof(shortOfEdge[0]);
    fairway.InitialiseArrays(301 * columns);
    DWORD row = 0;
    for (float z = -300.0f; z <= 300.0f; z += 2.0f, ++row) {
        for (float d : shortOfEdge) vertex(fairway, EdgeX(z) - d, 0.004f, z, 12.0f);
        if (row == 0) continue;
        for (DWORD i = 0; i + 1 < columns; ++i) {
            const DWORD a0 = (row - 1) * columns + i, a1 = a0 + 1, b0 = a0 + columns, b1 = b0 + 1;
            for (DWORD k : {a0, a1, b1, a0, b1, b0}) fairway.AddIndex(k);
        }
    }
    for (GeometryBuffer* mesh : {&rough, &fairway}) {
        mesh->FinishVertices();
        mesh->FinishIndices(GeometryBuffer::kIndex32);
    }

    VZ_Vector3 toSun(-0.45f, 0.7f, -0.55f);
    toSun.Normalise();
    SetSceneLightDirection(-toSun);
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    const float haze[3] = {0.72f, 0.8f, 0.88f};
    RenderEffect::SetFogAll(0.006f, haze);
    RenderEffectTechnique& technique = g_xObjectsEffect.Technique(VZ_ObjectsEffect::kRenderObj);
    ASSERT_FALSE(technique.IsEmpty());

    // One frame from the eye to the target, saved for eyes under the name.
    auto frame = [&](const VZ_Vector3& eye, const VZ_Vector3& target, const char* name) {
        Look(eye, target, float(kWidth) / float(kHeight));
        grass.Update();
        ASSERT_EQ(real->BeginScene(), D3D_OK);
        real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9DBFDF, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        g_xObjectsEffect.SetFrameParameters();
        const VZ_SceneCamera& camera = GetSceneCamera();
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&camera.xViewProjection);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(toSun.x, toSun.y, toSun.z);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDiffuse).SetVector(0.95f, 0.92f, 0.85f, 1.0f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightAmbient).SetVector(0.5f, 0.52f, 0.55f, 1.0f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kMaterialAmbientColor).SetVector(1.0f, 1.0f, 1.0f, 1.0f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kMaterialDiffuseColor).SetVector(1.0f, 1.0f, 1.0f, 1.0f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(1.0f);
        for (auto [mesh, texture] : {std::pair{&rough, roughTexture}, std::pair{&fairway, fairwayTexture}}) {
            g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTextureOf(texture);
            g_xObjectsEffect.CommitChanges();
            ASSERT_TRUE(technique.Begin(0));
            mesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
            technique.End();
        }
        grass.Render();
        real->EndScene();
        const std::string path = TestSupport::FramesFolder() + "/" + name;
        Platform::Test::Held<IDirect3DSurface9> back;
        ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        EXPECT_EQ(D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr),
                  D3D_OK);
    };

    // Looking down at a ball in the rough from the fairway: the blades at one's feet.
    frame({-1.4f, 1.7f, -14.0f}, {0.9f, 0.0f, -12.2f}, "grass_blades_at_feet.png");
    EXPECT_FALSE(grass.GetBladeInstances().empty());
    // Along the edge to the horizon.
    frame({-0.9f, 1.7f, -14.0f}, {1.6f, 0.0f, -3.0f}, "grass_fairway_edge.png");
    EXPECT_GT(grass.GetSliceQuadCount(), 5000);

    // The right of the frame (the rough) is covered in varied greens, not the flat ground.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    int green = 0, samples = 0;
    std::set<DWORD> shades;
    for (UINT y = kHeight / 2; y < kHeight; y += 3)
        for (UINT x = kWidth * 2 / 3; x < kWidth; x += 3) {
            const DWORD c = px[size_t(y) * kWidth + x];
            const int r = int((c >> 16) & 0xff), g = int((c >> 8) & 0xff), b = int(c & 0xff);
            green += (g > r && g > b) ? 1 : 0;
            shades.insert(c & 0xF0F0F0);
            ++samples;
        }
    EXPECT_GT(green, samples * 8 / 10);
    EXPECT_GT(shades.size(), 12u);
}

}  // namespace
}  // namespace VZR
