// The device choice, and the device-lost and reset sequences over every owner of device
// objects. The framework calls OnDeviceLost and OnDeviceReset; the rendering module releases
// and makes again its own objects and calls the owners above it through this client, in its
// order, ending in the application's own list.
#include <iterator>

#include "app/Zorvik2GameApplication.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "frontend/VZ_DeviceSettingsStore.h"
#include "play/hud/VZ_HUD2010.h"
#include "scenery/weather/VZ_Weather.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_PostProcessing.h"
#include "render/VZ_Render2DObjects.h"
#include "render/VZ_RenderBallTrail.h"
#include "features/VZ_InteractiveLine.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformRegistry.h"
#include "foundation/VZ_Language.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "render/VZ_RenderingText.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {

void Zorvik2GameApplication::ReadDeviceSettings(Platform::VZDeviceSettings& settings) const
{
    if (ReadD3DDeviceSettings(settings)) {
        settings.pp.hDeviceWindow = GetWindow();
        LogD3DDeviceSettings(settings);
        return;
    }
    settings = Platform::VZDeviceSettings{};
    settings.AdapterOrdinal = 0;
    settings.DeviceType = D3DDEVTYPE_HAL;
    settings.AdapterFormat = D3DFMT_X8R8G8B8;
    settings.BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    D3DPRESENT_PARAMETERS& pp = settings.pp;
    pp = D3DPRESENT_PARAMETERS{};
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.MultiSampleQuality = 0;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = GetWindow();
    pp.Windowed = FALSE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.Flags = 0;
    pp.FullScreen_RefreshRateInHz = 0;
    pp.PresentationInterval = 0;
}

// --- Framework callbacks --------------------------------------------------------------------

void Zorvik2GameApplication::OnDeviceLost()
{
    if (m_bRendererReady) VZ_Rendering::InvalidateDeviceObjects();
}

// The device's first reset comes with its creation, before the renderer exists; the renderer's
// initialisation does that work then.
HRESULT Zorvik2GameApplication::OnDeviceReset(IDirect3DDevice9*, const D3DSURFACE_DESC&)
{
    if (m_bRendererReady) VZ_Rendering::RestoreAllDeviceObjects();
    return S_OK;
}

// --- The owners ------------------------------------------------------------------------------

void Zorvik2GameApplication::TraceOwner(const WCHAR* name, bool exists)
{
    if (m_pxDeviceTrace == nullptr) return;
    std::u16string entry = name;
    if (!exists) entry += u" (not built yet)";
    m_pxDeviceTrace->push_back(std::move(entry));
}

void Zorvik2GameApplication::RunDeviceOwners(const DeviceOwner* owners, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (owners[i].run != nullptr) (this->*owners[i].run)();
        TraceOwner(owners[i].name, owners[i].run != nullptr);
    }
}

// The owners whose subsystem does not exist yet are listed with no operation: each joins here
// with its subsystem.
void Zorvik2GameApplication::InvalidateDeviceObjects()
{
    static constexpr DeviceOwner kOwners[] = {
        {u"2D render objects", &Zorvik2GameApplication::InvalidateRender2DObjects},
        {u"HUD", &Zorvik2GameApplication::InvalidateHUD},
        {u"interactive lines", &Zorvik2GameApplication::InvalidateInteractiveLines},
        {u"tree engine", &Zorvik2GameApplication::InvalidateTreeEngine},
        {u"height layer", &Zorvik2GameApplication::InvalidateHeightLayer},
        {u"terrain texture", &Zorvik2GameApplication::InvalidateTerrainTexture},
        {u"shadow maps", &Zorvik2GameApplication::InvalidateShadowMaps},
        {u"triangle-mesh renderer", &Zorvik2GameApplication::InvalidateMeshRenderer},
        {u"post-processing render targets", &Zorvik2GameApplication::InvalidatePostProcessing},
        {u"ball trail", &Zorvik2GameApplication::InvalidateBallTrail},
    };
    RunDeviceOwners(kOwners, std::size(kOwners));
}

void Zorvik2GameApplication::RestoreDeviceObjects()
{
    static constexpr DeviceOwner kOwners[] = {
        {u"2D render objects", &Zorvik2GameApplication::RestoreRender2DObjects},
        {u"tree engine", &Zorvik2GameApplication::RestoreTreeEngine},
        {u"height layer", &Zorvik2GameApplication::RestoreHeightLayer},
        {u"terrain texture", &Zorvik2GameApplication::RestoreTerrainTexture},
        {u"shadow maps", &Zorvik2GameApplication::RestoreShadowMaps},
        {u"triangle-mesh renderer", &Zorvik2GameApplication::RestoreMeshRenderer},
        {u"HUD", &Zorvik2GameApplication::RestoreHUD},
        {u"interactive lines", &Zorvik2GameApplication::RestoreInteractiveLines},
        {u"post-processing render targets", &Zorvik2GameApplication::RestorePostProcessing},
        {u"ball trail", &Zorvik2GameApplication::RestoreBallTrail},
    };
    RunDeviceOwners(kOwners, std::size(kOwners));
}

// The editor's height layer, while the height mode holds its terrain texture.
void Zorvik2GameApplication::InvalidateHeightLayer()
{
    if (VZ_HeightLayer* layer = VZ_HeightLayer::GetGlobal()) layer->InvalidateDeviceObjects();
}

void Zorvik2GameApplication::RestoreHeightLayer()
{
    if (VZ_HeightLayer* layer = VZ_HeightLayer::GetGlobal()) layer->RestoreDeviceObjects();
}

void Zorvik2GameApplication::InvalidateHUD()
{
    if (VZ_HUD* hud = TGlobal<VZ_HUD>::Get()) hud->InvalidateDeviceObjects();
}

void Zorvik2GameApplication::RestoreHUD()
{
    if (VZ_HUD* hud = TGlobal<VZ_HUD>::Get()) hud->RestoreDeviceObjects();
}

std::unique_ptr<VZ_HUD2010> Zorvik2GameApplication::CreateHUD(VZ_HUDRound& round)
{
    auto hud = std::make_unique<VZ_HUD2010>(round);
    hud->RebuildMenus();
    SetHUD(hud.get());
    return hud;
}

void Zorvik2GameApplication::InvalidateInteractiveLines()
{
    ReleaseInteractiveLineStatics();
}

void Zorvik2GameApplication::RestoreInteractiveLines()
{
    VZ_InteractiveLine::RestoreStaticDeviceObjects();
}

// The glyph textures follow the back-buffer size and the language's characters.
void Zorvik2GameApplication::RebuildFonts()
{
    VZ_FontTable& fonts = VZ_Rendering::GetFontTable();
    if (fonts.IsBuilt()) fonts.CreateFonts(GetLanguage().GetCharacterList());
    TraceOwner(u"font glyphs", true);
}

// --- VZ_RenderingClient ------------------------------------------------------------------------

void Zorvik2GameApplication::InvalidatePointSprites()
{
    VZ_PointSpriteManager::InvalidateDeviceObjects();
    TraceOwner(u"point sprites", true);
}
void Zorvik2GameApplication::InvalidateMovieRecorder()
{
    g_xMovieRecorder.InvalidateDeviceObjects();
    TraceOwner(u"movie recorder", true);
}
void Zorvik2GameApplication::InvalidateParticleSystems()
{
    VZ_ParticleSystemManager::InvalidateDeviceObjects();
    TraceOwner(u"particle systems", true);
}
// The game draws all text from the glyph fonts (the second, D3DX, text path is off): the
// fonts hold no device objects that a loss would take.
void Zorvik2GameApplication::InvalidateFonts()
{
    TraceOwner(u"fonts", true);
}
void Zorvik2GameApplication::InvalidateGrass()
{
    if (VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get()) pxGrass->InvalidateDeviceObjects();
    TraceOwner(u"grass", true);
}

void Zorvik2GameApplication::InvalidateApplication()
{
    TraceOwner(u"application", true);
    InvalidateDeviceObjects();
}

void Zorvik2GameApplication::RebuildFontGlyphs()
{
    RebuildFonts();
}
void Zorvik2GameApplication::ResetMouseCursor()
{
    TraceOwner(u"mouse cursor", true);
    RestoreCursorImage();
}
void Zorvik2GameApplication::RestorePointSprites()
{
    VZ_PointSpriteManager::RestoreDeviceObjects();
    TraceOwner(u"point sprites", true);
}
void Zorvik2GameApplication::RestoreMovieRecorder()
{
    g_xMovieRecorder.RestoreDeviceObjects();
    TraceOwner(u"movie recorder", true);
}

void Zorvik2GameApplication::WaitForMovieFrame()
{
    g_xMovieRecorder.WaitForNextFrame();
}

// The frame-end capture services' device objects (each does nothing while its round part is
// not initialised).
void Zorvik2GameApplication::InvalidateTreeEngine()
{
    if (m_pxTreeEngine) m_pxTreeEngine->InvalidateDeviceObjects();
}

void Zorvik2GameApplication::RestoreTreeEngine()
{
    if (m_pxTreeEngine) m_pxTreeEngine->RestoreDeviceObjects();
}

// The play layer's own device objects (each only while a course is played).
void Zorvik2GameApplication::InvalidateTerrainTexture()
{
    VZ_PlayLayer::InvalidateTerrainTexture();
}
void Zorvik2GameApplication::RestoreTerrainTexture()
{
    VZ_PlayLayer::RestoreTerrainTexture();
}
void Zorvik2GameApplication::InvalidateShadowMaps()
{
    VZ_PlayLayer::InvalidateShadowMaps();
}
void Zorvik2GameApplication::RestoreShadowMaps()
{
    VZ_PlayLayer::RestoreShadowMaps();
}
void Zorvik2GameApplication::InvalidateMeshRenderer()
{
    VZ_PlayLayer::InvalidateMeshRenderer();
}
void Zorvik2GameApplication::RestoreMeshRenderer()
{
    VZ_PlayLayer::RestoreMeshRenderer();
}

void Zorvik2GameApplication::InvalidateRender2DObjects()
{
    g_xRender2DObjects.InvalidateDeviceObjects();
}
void Zorvik2GameApplication::RestoreRender2DObjects()
{
    g_xRender2DObjects.RestoreDeviceObjects();
}
void Zorvik2GameApplication::InvalidatePostProcessing()
{
    g_xPostProcessing.InvalidateDeviceObjects();
}
void Zorvik2GameApplication::RestorePostProcessing()
{
    g_xPostProcessing.RestoreDeviceObjects();
}
void Zorvik2GameApplication::InvalidateBallTrail()
{
    g_xRenderBallTrail.InvalidateDeviceObjects();
}
void Zorvik2GameApplication::RestoreBallTrail()
{
    g_xRenderBallTrail.RestoreDeviceObjects();
}
void Zorvik2GameApplication::RestoreParticleSystems()
{
    VZ_ParticleSystemManager::RestoreDeviceObjects();
    TraceOwner(u"particle systems", true);
}
void Zorvik2GameApplication::RestoreFonts()
{
    TraceOwner(u"fonts", true);
}
void Zorvik2GameApplication::RestoreGrass()
{
    if (VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get()) pxGrass->RestoreDeviceObjects();
    TraceOwner(u"grass", true);
}

void Zorvik2GameApplication::RestoreApplication()
{
    TraceOwner(u"application", true);
    RestoreDeviceObjects();
    RebuildFonts();
}

// After a reset the course ambience and the weather's loops keep playing and take their
// volumes again, forced, rather than being cut short; the terrain texture's own restore has
// already marked it for a full update.
void Zorvik2GameApplication::RestoreApplicationTail()
{
    RefreshSceneryVolumes();
    TraceOwner(u"course ambience", true);
    TraceOwner(u"weather sounds", true);
    TraceOwner(u"terrain texture update", true);
}

}  // namespace VZR
