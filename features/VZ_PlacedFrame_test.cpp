// A headless frame of the placed features: a lake with an island traced from a sculpted basin,
// a fairway whose edge a blend line softens into the rough, and a placed hut by the water;
// saved as placed_frame.png in the frames folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_SurfaceTextureTestSupport.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
constexpr UINT kWidth = 512, kHeight = 384;

// The basin: ground falling to -4 m at (15, 120), 30 m to the shore at level -1, with an
// island rising to 2 m at (22, 118), 8 m to its shore.
float BasinHeight(float x, float z)
{
    // The factor 1.3 squeezes the basin along z, so the shore lies 30 m from the centre in x but
    // about 23 m in z.
    const float r = std::hypot(x - 15.0f, (z - 120.0f) * 1.3f);
    const float basin = std::min(0.0f, r / 10.0f - 4.0f);
    const float island = 2.0f - 0.375f * std::hypot(x - 22.0f, z - 118.0f);
    // The higher surface wins. At (5, 128) the basin gives about -2.6 and the island about -5.4,
    // so the ground is under water; at (22, 118) the island's 2 m stands above it.
    return std::max(basin, island);
}
// The same ground in the form of the terrain callback; it returns true for every point, so the
// ground has no edge.
bool BasinTerrain(float x, float z, float* h)
{
    *h = BasinHeight(x, z);
    return true;
}

// Builds a closed, filled area on the plane y = 0 and hands it to the caller. The control points
// are created first, then moved into place, and Rebuild comes last because it works from their
// positions.
std::unique_ptr<VZ_Hybrid> Area(std::initializer_list<std::pair<float, float>> xPoints, UINT uSteps = 10)
{
    auto px = std::make_unique<VZ_Hybrid>(nullptr);
    px->m_iClosed = 1;
    px->m_iFilled = 1;
    px->m_uSegmentSteps = uSteps;
    px->AddControlPoints(static_cast<UINT>(xPoints.size()));
    UINT i = 0;
    for (const auto& p : xPoints) px->ControlPointAt(i++)->SetPosition(VZ_Vector3(p.first, 0.0f, p.second));
    px->Rebuild(1);
    return px;
}

// The blend mask: opaque along the source line (v = 0), clear at the band's outer edge.
std::vector<BYTE> BlendMask()
{
    constexpr int kSide = 64;
    // An uncompressed 32-bit TGA header of 18 bytes. Width and height are 16-bit little-endian, so
    // setting the low bytes alone gives 64; 0x28 declares eight alpha bits and a first row at the
    // top, which puts y = 0 at v = 0.
    std::vector<BYTE> out(18, 0);
    out[2] = 2;
    out[12] = out[14] = kSide;
    out[16] = 32;
    out[17] = 0x28;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float t = static_cast<float>(y) / (kSide - 1);
            // A smooth step from 1 at the first row to 0 at the last, flat at both ends. Row 21
            // has t = 1/3, which gives about 0.74, or an alpha near 189 before the noise.
            const float a = 1.0f - t * t * (3 - 2 * t);
            // The noise can push the value past either end of the range, and a float outside 0 to
            // 255 must not be cast to BYTE.
            const BYTE alpha = static_cast<BYTE>(
                std::clamp(a * 255.0f + (SurfaceTextureTest::Hash(x, y, 7) - 0.5f) * 40.0f, 0.0f, 255.0f));
            out.insert(out.end(), {255, 255, 255, alpha});
        }
    return out;
}

class PlacedFrame : public LineTest::DeviceFixture {
protected:
    // Users go before what they use: the blend line before its fairway, the areas before their
    // templates, the templates before the textures. It is done here because the members' own
    // destructors run only after the base TearDown.
    void TearDown() override
    {
        hut.reset();
        blend.reset();
        marker.reset();
        areas.clear();
        for (auto& t : templates) t->ReleaseResources();
        templates.clear();
        models.reset();
        textures.ReleaseAll();
        LineTest::DeviceFixture::TearDown();
    }

    // The device with the objects and lines effects, packed from the data folder.
    void StartWithEffects()
    {
        source.width = kWidth;
        source.height = kHeight;
        source.device = Platform::Test::ResetHeadlessDevice(kWidth, kHeight);
        // A skip or a failed ASSERT leaves only this helper, not the test that called it.
        if (!source.device) GTEST_SKIP() << "no headless device";
        VZ_PellweaveFile archive;
        const std::filesystem::path effects = std::filesystem::path(VZ_SOURCE_ROOT) / "data" / "effects";
        // Each file is stored under its bare name, without the folder it came from.
        for (const auto& entry : std::filesystem::directory_iterator(effects))
            ASSERT_TRUE(archive.AddFile(Platform::ToUtf16(entry.path().string()).c_str(),
                                        Platform::ToUtf16(entry.path().filename().string()).c_str()));
        const std::u16string output = Platform::ToUtf16(folder.Join("Effects.QXV"));
        archive.SetOutputPath(output.c_str());
        ASSERT_TRUE(archive.Write());
        // The archive has to be written and the data root moved to the temporary folder before
        // rendering is initialised.
        SetDataRootFolder(Platform::ToUtf16(folder.Path()).c_str());
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles files;
        for (int i = 0; i < VZ_StandardEffectFiles::kCount; ++i)
            files.axEntries[i].bEnabled = i == VZ_StandardEffectFiles::kObjects || i == VZ_StandardEffectFiles::kLines;
        ASSERT_EQ(VZ_Rendering::Initialise(&files), 1);
        // Reached only when nothing above skipped or failed; the test body checks it before going
        // on.
        started = true;
    }

    // A template with one of the game's surface textures (built by the vz_content target).
    VZ_BaseTemplate* Template(const WCHAR* name)
    {
        VZ_Texture* texture = textures.Get(name, 0);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(texture && texture->GetTexture()) << Platform::ToUtf8(name);
        templates.push_back(std::make_unique<LineTest::PlainTemplate>());
        templates.back()->SetTexture(texture);
        // The fixture keeps ownership. The pointer survives later additions, since the vector
        // moves only the unique_ptrs.
        return templates.back().get();
    }

    TestSupport::ScopedTempFolder folder{"vz-placed-frame"};
    VZ_ScopedHook services{PlacedServices()};
    VZ_TextureManager textures;
    std::unique_ptr<VZ_ModelManager> models;
    std::vector<std::unique_ptr<LineTest::PlainTemplate>> templates;
    std::vector<std::unique_ptr<VZ_Hybrid>> areas;
    std::unique_ptr<VZ_WaterMarker> marker;
    std::unique_ptr<VZ_BlendLine> blend;
    std::unique_ptr<VZ_Obj3D> hut;
};

TEST_F(PlacedFrame, LakeWithIslandBlendedFairwayAndHut)
{
    StartWithEffects();
    if (!started) return;
    textures.Initialise(Platform::ToUtf16(VZ_GAME_TEXTURES).c_str());
    models = std::make_unique<VZ_ModelManager>();

    VZ_BaseTemplate* rough = Template(u"Rough.png");
    VZ_BaseTemplate* fairway = Template(u"Fairway.png");
    VZ_BaseTemplate* water = Template(u"Water.png");
    const std::vector<BYTE> mask = BlendMask();
    // The mask exists only in memory, so it is registered under a name here, before the blend line
    // is made.
    ASSERT_NE(textures.CreateFromMemory(u"Default Blend.tga", mask.data(), static_cast<UINT>(mask.size()), 0), nullptr);

    // The rough comes first because the areas are drawn in list order without a depth test; the
    // fairway added next paints over it.
    areas.push_back(Area({{-600, -400}, {600, -400}, {600, 900}, {-600, 900}}, 0));
    areas.back()->SetTemplate(rough);
    areas.back()->m_fTextureScale = 32.0f;
    areas.push_back(Area({{-60, 40}, {-36, 36}, {-26, 90}, {-30, 150}, {-44, 190}, {-64, 186}, {-58, 140}, {-62, 90}}));
    areas.back()->SetTemplate(fairway);
    areas.back()->m_fTextureScale = 24.0f;
    VZ_Hybrid& xFairway = *areas.back();
    blend = std::make_unique<VZ_BlendLine>(nullptr, &xFairway, 4.0f);
    // A blend line without points would leave the frame without its soft edge.
    ASSERT_GT(blend->GetPointCount(), 0u);

    // The lake, traced from the basin at -1 m around a marker in the water.
    PlacedServices().m_xCourseBox = VZ_AABB(VZ_Vector3(-100, -10, 0), VZ_Vector3(100, 10, 240));
    // Set before the marker traces its shore. The box above leaves room for the whole lake, which
    // spans about x -15 to 45 and z 97 to 143.
    PlacedServices().m_pfnTerrainHeight = &BasinTerrain;
    marker = std::make_unique<VZ_WaterMarker>(nullptr, VZ_Vector3(0, 0, 120));
    marker->m_fLevel = -1.0f;
    ASSERT_TRUE(marker->RebuildAgainstTerrain());
    // The island must be a hole in the water: its top at 2 m is above the level of -1 m.
    ASSERT_FALSE(marker->ContainsPoint(VZ_Vector3(22, 0, 118)));
    // The outlines exist only after the trace, so their template and scale are set now and each is
    // rebuilt with them.
    for (VZ_Line* pxOutline : marker->GetOutlines()) {
        pxOutline->SetTemplate(water);
        pxOutline->m_fTextureScale = 16.0f;
        pxOutline->Rebuild(1);
    }

    // The greenkeeper's hut (tools/vzmodel) on the shore.
    VZ_Model* model = models->Get(Platform::ToUtf16(std::string(VZ_GAME_OBJECTS) + "/Hut.VQ2").c_str(), 0);
    ASSERT_NE(model, nullptr) << "built by the vz_content target";
    // The hut stands on flat ground: (-12, 96) is about 41 m from the basin's centre in the
    // squeezed measure, and the basin reaches height 0 at 40 m.
    hut = std::make_unique<VZ_Obj3D>(nullptr, VZ_Vector3(-12, 0, 96), model, u"Hut.VQ2");
    hut->SetRotation(VZ_Vector3(0, 2.6f, 0));

    // From the tee side, looking over the fairway to the lake.
    const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(VZ_Vector3(-30, 8, 70), VZ_Vector3(4, -1, 118), 0.9f,
                                                         static_cast<float>(kWidth) / kHeight, 1.0f, 2000.0f);
    SetSceneCamera(camera);
    // The line services hold a view-projection of their own, so they get the same matrix as the
    // scene camera.
    std::memcpy(&LineServices().m_xViewProjection, &camera.xViewProjection, sizeof(VZ_Matrix));

    IDirect3DDevice9* device = source.device;
    device->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9CC4E8, 1.0f, 0);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetZEnable(FALSE);  // the ground areas lie on one plane: later ones paint over
    // The magnification, minification and mip filters have consecutive values, so the loop sets
    // all three on both samplers.
    for (DWORD s = D3DSAMP_MAGFILTER; s <= D3DSAMP_MIPFILTER; ++s) {
        device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(s), D3DTEXF_LINEAR);
        device->SetSamplerState(1, static_cast<D3DSAMPLERSTATETYPE>(s), D3DTEXF_LINEAR);
    }
    VZ_Rendering::SetWorldIdentity();
    for (const auto& a : areas) a->RenderArea(LINE_DRAW_FILL, 0);
    blend->RenderArea(LINE_DRAW_FILL, 0);
    // Reset once more so that the water does not depend on the world transform the blend line
    // leaves behind.
    VZ_Rendering::SetWorldIdentity();
    for (VZ_Line* pxOutline : marker->GetOutlines()) pxOutline->RenderArea(LINE_DRAW_FILL, 0);
    // The hut is a solid model, so it needs the depth test and back-face culling that the flat
    // areas did without.
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
    hut->Render(0);
    device->EndScene();

    const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/placed_frame.png");
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // EXPECT lets the test run on to the Release below, which gives back the reference
    // GetBackBuffer added.
    EXPECT_EQ(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
    back->Release();

    // Water in the lake, ground on the island, the fairway's colour fading across the band.
    const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(device);
    // Finds the pixel that shows a point at water level. Projected coordinates run from -1 to 1
    // with y upwards, while rows count downwards, so (0, 0) lands on pixel (256, 192).
    auto At = [&](float x, float z) {
        D3DXVECTOR3 p, w(x, -1.0f, z);  // the water outlines lie at the level
        D3DXVec3TransformCoord(&p, &w, &camera.xViewProjection);
        const int px = static_cast<int>((p.x * 0.5f + 0.5f) * kWidth),
                  py = static_cast<int>((0.5f - p.y * 0.5f) * kHeight);
        EXPECT_TRUE(px >= 0 && py >= 0 && px < static_cast<int>(kWidth) && py < static_cast<int>(kHeight))
            << x << " " << z;
        // A point outside the frame has already failed the check above; the clamp keeps the index
        // inside the pixel array.
        return pixels[static_cast<size_t>(std::clamp(py, 0, int(kHeight) - 1)) * kWidth +
                      std::clamp(px, 0, int(kWidth) - 1)];
    };
    // The pixels are ARGB values, with blue in the lowest byte and green in the next.
    auto B = [](DWORD c) { return static_cast<int>(c & 0xff); };
    auto G = [](DWORD c) { return static_cast<int>((c >> 8) & 0xff); };
    // Over water, blue may fall short of green by at most 9: with green 100, blue must be at least
    // 91.
    EXPECT_GT(B(At(5, 128)), G(At(5, 128)) - 10) << std::hex << At(5, 128);
    // On the island, green must lead blue by more than 30: with blue 80, green must be at least
    // 111.
    EXPECT_GT(G(At(22, 118)), B(At(22, 118)) + 30) << std::hex << At(22, 118);
}
}  // namespace
}  // namespace VZR
