// Rain drawn on the headless device over a rainy sky, from the game's generated Rain.QXV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/VZ_Geometry.h"
#include "render/VZ_Model.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_SkyTestSupport.h"
#include "scenery/weather/VZ_Rain.h"

namespace VZR {
namespace {

std::u16string RainArchive()
{
    return Platform::ToUtf16(VZ_RAIN_ARCHIVE);
}

// The surface textures the build paints beside the data root.
std::u16string GroundTexture()
{
    const std::string sky = VZ_SKY_ARCHIVE;
    return Platform::ToUtf16(sky.substr(0, sky.size() - 11) + "Textures/Rough.png");
}

class RainDrawing : public SkyTest::SkyDeviceFixture {
protected:
    // Wet rough grass to the horizon, fading into the grey of the rain with distance from the
    // eye (each vertex carries the haze colour and, in its alpha, how much grass shows).
    void DrawGround(VZ_Texture* grass, const VZ_Vector3& eye)
    {
        struct Vertex {
            float x, y, z;
            DWORD colour;
            float u, v;
        };
        const float half = 1500.0f, tile = 6.0f, haze0 = 6.0f, haze1 = 160.0f;
        const int cells = 60;
        auto vertex = [&](int i, int j) {
            const float x = -half + 2.0f * half * i / cells, z = -half + 2.0f * half * j / cells;
            const float d = std::sqrt((x - eye.x) * (x - eye.x) + (z - eye.z) * (z - eye.z));
            const float shown = std::clamp((haze1 - d) / (haze1 - haze0), 0.0f, 1.0f);
            const DWORD alpha = static_cast<DWORD>(shown * 255.0f + 0.5f);
            return Vertex{x, 0.0f, z, alpha << 24 | 0x7F8388u, x / tile, z / tile};
        };
        std::vector<Vertex> strip;
        // Straight to the device: the effects drawn before leave states the cache does not know.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->SetTexture(0, grass != nullptr ? grass->GetTexture() : nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        for (DWORD state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
            device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(state), D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        for (int j = 0; j < cells; ++j) {
            strip.clear();
            for (int i = 0; i <= cells; ++i) {
                strip.push_back(vertex(i, j));
                strip.push_back(vertex(i, j + 1));
            }
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2 * cells, strip.data(), sizeof(Vertex));
        }
        device->SetTexture(0, nullptr);
        VZ_Rendering::ApplyStateCache();  // the cache's states again for what follows
    }
};

TEST_F(RainDrawing, TheArchiveHoldsTheConesAndBothTextures)
{
    StartSky(64, 64);
    if (real == nullptr) return;
    VZ_Rain rain;
    ASSERT_EQ(VZ_Rain::Get(), &rain);
    ASSERT_TRUE(rain.Initialise(RainArchive().c_str()));
    EXPECT_GT(rain.GetModel()->m_apxMeshes[0]->GetIndexCount(), 0u);
    rain.Release();
    EXPECT_FALSE(rain.IsReady());
    EXPECT_EQ(rain.GetModel(), nullptr);
    // An archive that is not there (nothing of it cached) leaves the rain drawing nothing.
    textures->PurgeUnreferenced();
    models->PurgeUnreferenced();
    EXPECT_FALSE(rain.Initialise(u"/nowhere/Rain.QXV"));
    rain.Render(1.0f, {}, GetSceneCamera(), 0.02f, 0.0f);
}

// A shower over the course: a grey sky, the distant hills and tree line, and streaks of rain
// leaning a little with the wind, with mist in front of the hills.
TEST_F(RainDrawing, AShowerOverTheHills)
{
    StartSky(960, 540);
    if (real == nullptr) return;
    g_xRainEffect.LoadFromArchive(u"Rain.FX", 0);
    ASSERT_FALSE(g_xRainEffect.Technique(VZ_RainEffect::kRenderRain).IsEmpty());

    VZ_SkySettings settings;
    VZ_Sky sky;
    sky.SetSettings(&settings);
    const VZ_SkyDesc desc = SkyTest::GameSkyDesc();
    ASSERT_TRUE(sky.Initialise(desc));
    VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Rain01.png");
    VZ_PanoramaSettings scenery;
    VZ_Panorama panorama;
    LoadScenery(scenery, panorama, 0.24f);

    VZ_Texture* grass = textures->Get(GroundTexture().c_str(), 0);
    ASSERT_NE(grass, nullptr);
    VZ_Rain rain;
    ASSERT_TRUE(rain.Initialise(RainArchive().c_str()));
    const float intensity = 0.8f;
    g_xSkyEffect.Parameter(VZ_SkyEffect::kGreySky).SetFloat(0.4f * intensity);
    sky.SetTimeOfDay(11.0f);
    sky.Update(0.0f);

    const VZ_Vector3 eye{0.0f, 1.8f, 0.0f};
    const VZ_SceneCamera camera =
        VZ_SceneCamera::LookAt(eye, eye + VZ_Vector3{0.3f, 0.08f, 1.0f}, 1.0471976f, 960.0f / 540.0f, 0.3f, 3000.0f);
    SetSceneCamera(camera);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Rain::ResetHistory();
    const VZ_Vector3 wind{0.25f, 0.0f, 0.05f};
    std::vector<DWORD> dry;
    for (int frame = 0; frame < 30; ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        sky.RenderSkyDome();
        sky.RenderClouds();
        panorama.RenderAtFarPlane(false);
        DrawGround(grass, eye);
        if (frame == 29) dry = RenderTest::ReadBackBuffer(device);
        rain.Render(intensity, wind, camera, 1.0f / 30.0f, frame / 30.0f);
        if (frame < 29) device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    SaveFrame("rain_shower.png");
    const std::vector<DWORD> wet = RenderTest::ReadBackBuffer(device);
    ASSERT_EQ(dry.size(), wet.size());
    // The rain changes a good part of the picture, but only by streaks and veils, not a wash.
    size_t changed = 0;
    for (size_t i = 0; i < wet.size(); ++i) {
        const int d = std::abs(static_cast<int>(wet[i] & 0xFF) - static_cast<int>(dry[i] & 0xFF));
        if (d > 6) ++changed;
    }
    EXPECT_GT(changed, wet.size() / 20);
    EXPECT_LT(changed, wet.size() * 9 / 10);

    rain.Release();
    ReleaseTextureRef(grass);
    VZ_CloudLayer::ReleaseTexture();
    ReleaseTextureRef(scenery.pxTexture);
    panorama.ReleaseModel();
    sky.Release();
}

}  // namespace
}  // namespace VZR
