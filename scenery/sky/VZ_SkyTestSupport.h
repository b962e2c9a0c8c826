// Helpers of the sky's tests (built into the test binary only): the headless device with the
// standard sky effect loaded from the data folder's effects, the model and texture managers, the point sprites' buffer
// and the game's generated Sky.QXV.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_SkyDesc.h"

namespace VZR::SkyTest {

inline std::u16string SkyArchive()
{
    return Platform::ToUtf16(VZ_SKY_ARCHIVE);
}
// The objects archive beside it (the panorama band).
inline std::u16string ObjectsArchive()
{
    std::string path = VZ_SKY_ARCHIVE;
    return Platform::ToUtf16(path.substr(0, path.size() - 7) + "Objs.QXV");
}

// The default sky read from the game's Sky.QXV.
inline VZ_SkyDesc GameSkyDesc()
{
    VZ_SkyDesc desc;
    desc.SetDefaults();
    std::char_traits<char16_t>::copy(desc.szArchivePath, SkyArchive().c_str(), SkyArchive().size() + 1);
    return desc;
}

class SkyDeviceFixture : public RenderTest::RenderingFixture {
protected:
    void StartSky(UINT width, UINT height)
    {
        SetUpModule(false, width, height);
        if (real == nullptr) return;
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(Platform::ToUtf16(scratch.Path())));
        g_xSkyEffect.LoadFromArchive(u"Sky.FX", 0);
        ASSERT_FALSE(g_xSkyEffect.Technique(VZ_SkyEffect::kRenderSky).IsEmpty());
        textures = std::make_unique<VZ_TextureManager>();
        models = std::make_unique<VZ_ModelManager>();
        ASSERT_TRUE(VZ_PointSpriteManager::Initialise());
    }
    void TearDown() override
    {
        models.reset();
        textures.reset();
        if (real != nullptr) g_xSkyEffect.Release();
        VZ_PointSpriteManager::Shutdown();
        RenderingFixture::TearDown();
    }

    // The course's distant hills on the panorama band, heightFactor of the band's height.
    void LoadScenery(VZ_PanoramaSettings& scenery, VZ_Panorama& panorama, float heightFactor)
    {
        scenery.pxTexture = textures->GetFromArchive(SkyArchive().c_str(), u"SCENERY.PNG", 0);
        scenery.fHeightOffset = -25.0f;
        scenery.fHeightFactor = heightFactor;
        panorama.SetSettings(&scenery);
        panorama.SetModel(
            models->GetFromArchive(ObjectsArchive().c_str(), u"panorama.vq2", VZ_ModelManager::kNoCollision));
    }

    // The back buffer as a PNG in the frames folder.
    void SaveFrame(const char* name)
    {
        IDirect3DSurface9* back = nullptr;
        ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        const std::string path = TestSupport::FramesFolder() + "/" + name;
        EXPECT_EQ(D3DXSaveSurfaceToFileW(Platform::ToUtf16(path).c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
        back->Release();
    }

    TestSupport::ScopedTempFolder scratch{"vz-sky"};
    std::unique_ptr<VZ_TextureManager> textures;
    std::unique_ptr<VZ_ModelManager> models;
};

}  // namespace VZR::SkyTest
