// Test helpers of the play frames: the headless device with the objects effect, texture and
// model managers over the game folder the build lays out, the shared cup and flagstick models,
// the game's sky (dome, clouds and the scenery ring at the horizon), its water, a green to stand
// things on, and the back buffer saved into the frames folder.
#pragma once

#include <cstring>
#include <string>

#include "course/VZ_Cup.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkyDesc.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/water/VZ_NormalMappedWater.h"

namespace VZR::PlayTest {
// The game's sky from Sky.QXV at a time of day: dome, sun and clouds, and the scenery picture
// on its ring of hills at the far plane, where the course's ground ends.
class FrameSky {
public:
    // Needs the effects archive of the frame fixture; false when the sky does not start. The
    // clouds are one of the archive's cloud layers.
    bool Initialise(VZ_TextureManager& xTextures, VZ_ModelManager& xModels, float fHour,
                    const char16_t* pszClouds = u"Clouds_Cloudy01.png")
    {
        g_xSkyEffect.LoadFromArchive(u"Sky.FX", 0);
        if (g_xSkyEffect.Technique(VZ_SkyEffect::kRenderSky).IsEmpty() || !VZ_PointSpriteManager::Initialise())
            return false;
        m_bStarted = true;
        m_xDesc.SetDefaults();
        const std::u16string sSky = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Sky.QXV");
        std::char_traits<char16_t>::copy(m_xDesc.szArchivePath, sSky.c_str(), sSky.size() + 1);
        m_xSky.SetSettings(&m_xSettings);
        if (!m_xSky.Initialise(m_xDesc)) return false;
        VZ_CloudLayer::LoadTexture(m_xDesc.szArchivePath, pszClouds);
        // The ring spans the whole horizon: shrunk to the manager's size limit its few degrees
        // on the screen would smear into a band.
        m_xScenery.pxTexture =
            xTextures.GetFromArchive(m_xDesc.szArchivePath, u"SCENERY.PNG", VZ_TextureManager::kDeviceLimit);
        m_xScenery.fHeightOffset = -25.0f;
        m_xScenery.fHeightFactor = 0.12f;
        m_xPanorama.SetSettings(&m_xScenery);
        const std::u16string sObjects = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Objs.QXV");
        m_xPanorama.SetModel(xModels.GetFromArchive(sObjects.c_str(), u"panorama.vq2", VZ_ModelManager::kNoCollision));
        m_xSky.SetTimeOfDay(fHour);
        m_xSky.Update(0.0f);
        return true;
    }

    // Dome, clouds and the scenery ring, then a cleared depth buffer: the sky lies behind
    // everything. bReflected draws them for the water's mirror.
    void Render(bool bReflected = false)
    {
        m_xSky.RenderSkyDome();
        m_xSky.RenderClouds();
        m_xPanorama.RenderAtFarPlane(bReflected);
        VZ_Rendering::FlushQuads();
        ClearDevice(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    }

    void Release()
    {
        if (!m_bStarted) return;
        VZ_CloudLayer::ReleaseTexture();
        ReleaseTextureRef(m_xScenery.pxTexture);
        m_xScenery.pxTexture = nullptr;
        m_xPanorama.ReleaseModel();
        m_xSky.Release();
        g_xSkyEffect.Release();
        VZ_PointSpriteManager::Shutdown();
        m_bStarted = false;
    }

    // Clears the frame to the sky's colour, draws the sky, then turns the depth test and writes
    // on for what follows.
    void Draw()
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        Render();
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    }

    // The sky, then the play layer's terrain with both faces drawn, as the round begins a frame.
    void DrawWithGround()
    {
        Draw();
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        VZ_PlayLayer::RenderTerrain(1, 0, 0.0f);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
    }

    // The sky and the play layer's terrain (both faces) from the scene camera, the depth test
    // on: the ground of a frame above water (bReflected for the water's mirror).
    void DrawWithGround(bool bReflected)
    {
        const VZ_SceneCamera& xCamera = GetSceneCamera();
        VZ_Rendering::SetTransform(D3DTS_VIEW, &xCamera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xCamera.xProjection);
        Render(bReflected);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        VZ_PlayLayer::RenderTerrain(1, 0, 0.0f);
        VZ_Rendering::SetCullMode(D3DCULL_CCW);
    }

    VZ_Sky& Sky() { return m_xSky; }
    VZ_Panorama& Panorama() { return m_xPanorama; }

private:
    VZ_SkyDesc m_xDesc;
    VZ_SkySettings m_xSettings;
    VZ_Sky m_xSky;
    VZ_PanoramaSettings m_xScenery;
    VZ_Panorama m_xPanorama;
    bool m_bStarted = false;
};

// The water's mirror in a frame: the world drawn again through the scene camera mirrored at
// the water's level, by the frame's own function (with its context). One mirror at a time.
class FrameMirror {
public:
    static void Install(const VZ_SceneCamera& xMain, void (*pfnDrawReflected)(void*), void* pContext)
    {
        s_xMain = xMain;
        s_pfnDraw = pfnDrawReflected;
        s_pContext = pContext;
        VZ_NormalMappedWater::SetReflectedWorldRender(
            [](VZ_NormalMappedWater&, const D3DXMATRIX& xReflection, float fHeight, const D3DXPLANE& xPlane) {
                const VZ_SceneCamera xMirrored = VZ_NormalMappedWater::MirroredCamera(s_xMain, xReflection, fHeight);
                SetSceneCamera(xMirrored);
                VZ_NormalMappedWater::UpdateReflectionMatrices(xMirrored.xView, s_xMain.xProjection, xPlane);
                s_pfnDraw(s_pContext);
                SetSceneCamera(s_xMain);
            });
    }
    static void Remove() { VZ_NormalMappedWater::SetReflectedWorldRender(nullptr); }

private:
    static inline VZ_SceneCamera s_xMain;
    static inline void (*s_pfnDraw)(void*) = nullptr;
    static inline void* s_pContext = nullptr;
};

class FrameFixture : public RenderTest::RenderingFixture {
protected:
    // The device at the size, the effects archive in a scratch folder of the name, the game's
    // textures and models; false (the test skips) without a headless device.
    bool SetUpFrames(UINT uWidth, UINT uHeight, const char* pszName)
    {
        SetUpModule(false, uWidth, uHeight);
        if (real == nullptr) return false;
        m_uWidth = uWidth;
        m_uHeight = uHeight;
        m_sFolder = RenderTest::MakeTestFolder(pszName);
        EXPECT_TRUE(RenderTest::BuildEffectsArchive(m_sFolder));
        EXPECT_EQ(g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0), 0);
        const std::string sGame = VZ_GAME_DIR;
        m_xTextures.Initialise(Platform::ToUtf16(sGame + "/Textures").c_str());
        m_xModels.Initialise(Platform::ToUtf16(sGame).c_str(), nullptr, nullptr);
        m_sObjects = Platform::ToUtf16(sGame + "/Sys/Objs.QXV");
        VZ_Pin::SetInterfaceArchive(Platform::ToUtf16(sGame + "/Sys/UI.QXV").c_str());
        return true;
    }
    void TearDown() override
    {
        if (real != nullptr) {
            VZ_Cup::SetSharedModel(nullptr);
            VZ_Pin::SetSharedModel(nullptr);
            VZ_Pin::SetInterfaceArchive(nullptr);
            m_xModels.ReleaseAll();
            m_xTextures.ReleaseAll();
            g_xObjectsEffect.Release();
        }
        RenderTest::RenderingFixture::TearDown();
    }

    VZ_Model* Object(const char16_t* pszName) { return m_xModels.GetFromArchive(m_sObjects.c_str(), pszName, 0); }

    // The round's shared cup and flagstick models (the fixture's tear-down lets them go).
    void UseCupAndPinModels()
    {
        VZ_Cup::SetSharedModel(Object(u"UnitCup.VQ2"));
        VZ_Pin::SetSharedModel(Object(u"PIN.VQ2"));
    }

    // The game's water: its effect, the normal-map textures and the hooks the course's water
    // areas draw through (the caller releases the textures and the effect).
    void SetUpWater()
    {
        g_xWaterEffect.LoadFromArchive(u"Water.FX", 0);
        ASSERT_NE(
            VZ_NormalMappedWater::LoadTextures(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Sys/Water.QXV").c_str()),
            nullptr);
        VZ_NormalMappedWater::InstallHooks();
    }

    // The camera for the scene's draws and culling.
    static void UseCamera(const VZ_SceneCamera& xCamera)
    {
        SetSceneCamera(xCamera);
        VZ_Matrix xViewProjection;
        std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(xViewProjection));
        SetSceneView(xViewProjection, xCamera.vPosition);
    }

    // The back buffer as a PNG in the frames folder.
    void SaveFrame(const std::string& sName)
    {
        Platform::Test::Held<IDirect3DSurface9> xBack;
        ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, xBack.Out()), D3D_OK);
        const std::u16string sPath = Platform::ToUtf16(TestSupport::FramesFolder() + "/" + sName);
        EXPECT_EQ(D3DXSaveSurfaceToFileW(sPath.c_str(), D3DXIFF_PNG, xBack.Get(), nullptr, nullptr), D3D_OK);
    }

    // A green square of that half size at height 0 (a thin slab), lit from above.
    void DrawGreen(const VZ_Matrix& xViewProjection, float fHalf)
    {
        VZ_Texture* pxGrass = m_xTextures.Get(u"Green.png", 0);
        ASSERT_NE(pxGrass, nullptr);
        VZ_Matrix xScale, xMove;
        // A slab whose top is the ground the ball rests on (height 0).
        VZ_Matrix::Scaling(xScale, fHalf, 0.02f, fHalf);
        VZ_Matrix::Translation(xMove, 0.0f, -0.02f, 0.0f);
        const VZ_Matrix xWvp = xScale * xMove * xViewProjection;
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kWorldViewProjection)
            .SetMatrix(reinterpret_cast<const D3DMATRIX*>(&xWvp));
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(0.35f, 0.8f, -0.45f);
        g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTextureOf(pxGrass);
        RenderEffectTechnique& xTechnique = g_xObjectsEffect.GetObjectTechnique(0);
        ASSERT_TRUE(xTechnique.Begin(0));
        VZ_Rendering::DrawPrimitive2();
        xTechnique.End();
        ReleaseTextureRef(pxGrass);
    }

    float Aspect() const { return static_cast<float>(m_uWidth) / static_cast<float>(m_uHeight); }

    UINT m_uWidth = 0, m_uHeight = 0;
    std::u16string m_sFolder, m_sObjects;
    VZ_TextureManager m_xTextures;
    VZ_ModelManager m_xModels;
};
}  // namespace VZR::PlayTest
