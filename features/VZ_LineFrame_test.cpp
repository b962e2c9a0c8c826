// A headless frame of painted areas: rough, a fairway, a green and a bunker drawn from hybrid
// splines over the ground, each filled with its template's texture, saved as lines_frame.png
// in the frames folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "features/VZ_Hybrid.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_SurfaceTextureTestSupport.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
using SurfaceTextureTest::Palette;
using SurfaceTextureTest::SurfaceTexture;
constexpr UINT kWidth = 512, kHeight = 384;

std::unique_ptr<VZ_Hybrid> Area(std::initializer_list<std::pair<float, float>> xPoints, UINT uSteps = 10)
{
    auto px = std::make_unique<VZ_Hybrid>(nullptr);
    px->m_iClosed = 1;
    px->m_iFilled = 1;
    px->m_uSegmentSteps = uSteps;
    px->AddControlPoints(static_cast<UINT>(xPoints.size()));
    UINT i = 0;
    // The control points are filled in list order, which becomes the order of the outline; all lie
    // on the plane y = 0.
    for (const auto& p : xPoints) px->ControlPointAt(i++)->SetPosition(VZ_Vector3(p.first, 0.0f, p.second));
    px->Rebuild(1);
    return px;
}

class LineFrame : public LineTest::DeviceFixture {
protected:
    void TearDown() override
    {
        // Released from user to used: the areas point at templates, the templates at textures, and
        // the textures need the device that the base TearDown ends.
        areas.clear();
        for (auto& t : templates) t->ReleaseResources();
        templates.clear();
        textures.ReleaseAll();
        LineTest::DeviceFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    VZ_BaseTemplate* Template(const Palette& palette, int seed, const WCHAR* name)
    {
        const std::vector<BYTE> tga = SurfaceTexture(palette, seed);
        VZ_Texture* texture = textures.CreateFromMemory(name, tga.data(), static_cast<UINT>(tga.size()), 0);
        // An EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(texture, nullptr);
        templates.push_back(std::make_unique<LineTest::PlainTemplate>());
        templates.back()->SetTexture(texture);
        // The template itself is held by its unique_ptr, so this pointer stays valid when the
        // vector grows, until TearDown clears it.
        return templates.back().get();
    }

    std::filesystem::path folder;
    VZ_TextureManager textures;
    std::vector<std::unique_ptr<LineTest::PlainTemplate>> templates;
    std::vector<std::unique_ptr<VZ_Hybrid>> areas;
};

TEST_F(LineFrame, FairwayGreenAndBunkerOverRough)
{
    StartDevice(kWidth, kHeight);
    // Without a device the test ends here, and nothing below may touch the device or the textures.
    if (!started) return;
    folder = FileTest::ScratchPath("vzlineframe");
    std::filesystem::create_directories(folder);
    textures.Initialise(Platform::ToUtf16(folder.string()).c_str());

    VZ_BaseTemplate* rough = Template({50, 84, 32, 0.60f, 0.0f, 0.08f}, 11, u"Rough.tga");
    VZ_BaseTemplate* fairway = Template({80, 140, 52, 0.30f, 0.14f, 0.05f}, 23, u"Fairway.tga");
    VZ_BaseTemplate* green = Template({66, 156, 60, 0.18f, 0.20f, 0.04f}, 37, u"Green.tga");
    VZ_BaseTemplate* sand = Template({222, 198, 148, 0.25f, 0.0f, 0.10f}, 41, u"Sand.tga");

    // The rough comes first because the areas are drawn in list order and it lies under all the
    // others.
    areas.push_back(Area({{-600, -400}, {600, -400}, {600, 900}, {-600, 900}}, 0));
    areas.back()->SetTemplate(rough);
    areas.back()->m_fTextureScale = 32.0f;
    areas.push_back(Area({{-8, 0}, {22, -4}, {34, 40}, {40, 95}, {62, 135}, {48, 150}, {24, 128}, {8, 80}, {-12, 40}}));
    areas.back()->SetTemplate(fairway);
    areas.back()->m_fTextureScale = 24.0f;
    areas.back()->m_fTextureRotation = 0.35f;
    areas.push_back(Area({{52, 148}, {72, 146}, {82, 160}, {72, 176}, {52, 178}, {42, 162}}));
    areas.back()->SetTemplate(green);
    areas.back()->m_fTextureScale = 12.0f;
    areas.push_back(Area({{80, 140}, {92, 142}, {94, 152}, {88, 150}, {82, 156}, {76, 150}}, 8));
    areas.back()->SetTemplate(sand);
    areas.back()->m_fTextureScale = 5.0f;
    for (const auto& a : areas) {
        a->Rebuild(1);  // the texture mapping is written into the vertices
        // An area without triangles would draw nothing and only show up later as a puzzling
        // colour.
        ASSERT_GT(a->GetTriangleCount(), 0u);
    }

    // From the fairway, looking at the green.
    const D3DXVECTOR3 eye(18.0f, 16.0f, 58.0f), at(60.0f, 0.0f, 158.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.9f, static_cast<float>(kWidth) / kHeight, 1.0f, 2000.0f);
    // View comes before projection, as Direct3D multiplies row vectors from the left. The product
    // is kept so that world points can be found in the saved picture later.
    D3DXMatrixMultiply(&viewProjection, &view, &projection);

    IDirect3DDevice9* device = source.device;
    device->BeginScene();
    // Pixels no area covers keep this colour, red 156, green 196, blue 232. It cannot pass for
    // sand, since 156 is not above 232 + 30, nor for the green, since 196 is not above 156 + 40.
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9CC4E8, 1.0f, 0);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &view);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &projection);
    VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
    // With culling off, an area shows whichever way round its triangles run.
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetZEnable(FALSE);  // areas lie on one plane: later ones paint over earlier ones
    // The magnification, minification and mip filter states have consecutive values, so one loop
    // sets all three.
    for (DWORD s = D3DSAMP_MAGFILTER; s <= D3DSAMP_MIPFILTER; ++s)
        device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(s), D3DTEXF_LINEAR);
    VZ_Rendering::SetWorldIdentity();
    for (const auto& a : areas) a->RenderArea(LINE_DRAW_FILL, 0);
    device->EndScene();

    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference, which the Release below gives back. The save between them is
    // checked with EXPECT so that a failure still reaches that Release.
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const std::u16string frame = Platform::ToUtf16(TestSupport::FramesFolder() + "/lines_frame.png");
    EXPECT_EQ(D3DXSaveSurfaceToFileW(frame.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
    back->Release();

    // Each area shows its own surface at its middle.
    const std::vector<DWORD> pixels = Platform::Test::ReadBackBufferPixels(device);
    // Must hold before At indexes the pixels by row and column.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    auto At = [&](float x, float z) {
        D3DXVECTOR3 p, w(x, 0.0f, z);
        // Projects the point and divides by w, giving -1 to 1 across the picture. The y axis is
        // flipped because rows count downwards: (0.5, 0.5) becomes column 0.75 * 512 = 384 and row
        // 0.25 * 384 = 96.
        D3DXVec3TransformCoord(&p, &w, &viewProjection);
        const int px = static_cast<int>((p.x * 0.5f + 0.5f) * kWidth),
                  py = static_cast<int>((0.5f - p.y * 0.5f) * kHeight);
        EXPECT_TRUE(px >= 0 && py >= 0 && px < static_cast<int>(kWidth) && py < static_cast<int>(kHeight));
        return pixels[static_cast<size_t>(py) * kWidth + px];
    };
    // The pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in the lowest
    // eight.
    auto R = [](DWORD c) { return static_cast<int>((c >> 16) & 0xff); };
    auto G = [](DWORD c) { return static_cast<int>((c >> 8) & 0xff); };
    auto B = [](DWORD c) { return static_cast<int>(c & 0xff); };
    // World x and z inside each outline; the rough's point at (75, 110) lies to the right of the
    // fairway and short of the green and bunker.
    const DWORD bunker = At(85, 147), greenPixel = At(62, 162), fairwayPixel = At(32, 105), roughPixel = At(75, 110);
    // The checks compare channels with a margin instead of exact colours, because texture
    // filtering blends neighbouring texels.
    EXPECT_GT(R(bunker), G(greenPixel) - 20) << std::hex << bunker;
    EXPECT_GT(R(bunker), B(bunker) + 30) << std::hex << bunker;
    EXPECT_GT(G(greenPixel), R(greenPixel) + 40) << std::hex << greenPixel;
    EXPECT_GT(G(fairwayPixel), G(roughPixel) + 20) << std::hex << fairwayPixel << " " << roughPixel;
}
}  // namespace
}  // namespace VZR
