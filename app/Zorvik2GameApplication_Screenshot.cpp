// The clean screenshot (bound action 3): one frame drawn outside the frame loop without the
// HUD, then presented and saved like the plain screenshot. The world is drawn only while a
// round is under way, through the same scenery calls as the round's own render.
#include <cstring>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "render/VZ_PostProcessing.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "round/IVZ_RoundRenderer.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "scenery/weather/VZ_Weather.h"
#include "ui/core/IVZ_HUDView.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

namespace {

// Opaque world draws: depth tested and written, back faces culled.
void SetWorldDepthStates(DWORD cull)
{
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    VZ_Rendering::SetCullMode(cull);
}

// The fixed-function fog of the round's weather (the effects take theirs from the weather).
void SetFogStates(const VZ_Weather* weather, bool on)
{
    if (!on || weather == nullptr) {
        VZ_Rendering::SetRenderState(D3DRS_FOGENABLE, FALSE);
        return;
    }
    const float* colour = weather->GetFogColour();
    const auto channel = [](float c) { return static_cast<DWORD>(c < 0.0f ? 0.0f : c > 1.0f ? 255.0f : c * 255.0f); };
    VZ_Rendering::SetRenderState(D3DRS_FOGENABLE, TRUE);
    VZ_Rendering::SetRenderState(D3DRS_FOGCOLOR,
                                 0xFF000000u | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]));
    VZ_Rendering::SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    VZ_Rendering::SetRenderStateFloat(D3DRS_FOGDENSITY, weather->GetFogDensity());
}

} // namespace

HRESULT Zorvik2GameApplication::RenderCleanScreenshot()
{
    IDirect3DDevice9* device = GetDevice();
    if (device == nullptr) return E_FAIL;
    // 1. The HUD leaves the picture.
    const bool hudShown = m_pxHUD != nullptr && m_pxHUD->VIsShown();
    if (hudShown) m_pxHUD->VSetShown(false);
    const bool underWay = m_pxRound != nullptr && m_pxRound->VIsRoundUnderWay();

    // 2. Every tree at full detail for the camera where it stands; the course's entities set.
    const VZ_SceneCamera& camera = GetSceneCamera();
    if (m_pxTreeEngine) {
        const float eye[3] = {camera.vPosition.x, camera.vPosition.y, camera.vPosition.z};
        m_pxTreeEngine->Update(0.0f, eye);
        m_pxTreeEngine->SetAllInstancesLod(1.0f);
    }
    if (m_pxCourse) m_pxCourse->GetRegistry()->UpdateAll();
    // The terrain's texture and drawing tree for this camera (render targets: outside the scene).
    if (underWay) VZ_PlayLayer::RenderScene(nullptr);

    // 3. The frame, with the shadow maps drawn for this camera.
    VZ_Rendering::BeginFrame();
    if (VZ_ShadowMapManager* shadows = VZ_PlayLayer::GetShadowMaps()) {
        ShadowRenderRequest request;
        request.pxQuadTree = VZ_PlayLayer::GetDrawingTree();
        request.pxApplicationRegistry = &m_xEntityRegistry;
        request.pxCourseRegistry = m_pxCourse ? m_pxCourse->GetRegistry() : nullptr;
        request.pxTrees = m_pxTreeEngine.get();
        shadows->Render(request);
        shadows->SetEffectTextures();
    }

    // 4. The round's overlay, then the world while a round is under way.
    if (m_pxRound != nullptr) m_pxRound->VRenderRoundOverlay();
    if (underWay) RenderCleanWorld();

    // 5. The interface (without the HUD) and the round picture; presented, then saved.
    GetUIManager().Draw();
    if (m_pxHUD != nullptr) m_pxHUD->VDrawRoundPicture();
    EndFrame();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // The screen's copy carries the mouse cursor where no system cursor draws it: a clean
    // picture leaves it out too.
    const BOOL cursorShown = device->ShowCursor(FALSE);
    const HRESULT saved = VZ_Rendering::SaveScreenshot();
    device->ShowCursor(cursorShown);
    if (FAILED(saved)) LogMessage(u"   Clean screenshot could not be saved\n");

    // 6. The HUD comes back; the trees return to the hole's focus after their full-detail pass.
    if (hudShown) m_pxHUD->VSetShown(true);
    if (underWay) VZ_PlayLayer::UpdateVegetationFocus();
    return saved;
}

void Zorvik2GameApplication::RenderCleanWorld()
{
    const VZ_SceneCamera& camera = GetSceneCamera();
    m_xSky.RenderSkyDome();
    m_xSky.RenderSun(false);
    m_xSky.RenderClouds();
    VZ_Rendering::FlushQuads();
    // The sky lies behind everything.
    if (IDirect3DDevice9* device = GetDevice())
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    SetFogStates(m_pxWeather, true);

    SetWorldDepthStates(D3DCULL_NONE);
    VZ_PlayLayer::RenderTerrain(1, 0, 0.0f);
    SetWorldDepthStates(D3DCULL_CCW);
    if (GetGameOptions().m_iGrass != 0)
        if (VZ_Grass* grass = TGlobal<VZ_Grass>::Get()) grass->Render();
    m_pxRound->VRenderRoundObjects();
    m_pxRound->VRenderMarkers();
    // The course's trees: the lists the round's tree query fills round the camera.
    if (m_pxTreeEngine) {
        m_pxTreeEngine->RenderInstanceListPlain(3);
        m_pxTreeEngine->RenderInstanceListPlain(5);
    }
    SetWorldDepthStates(D3DCULL_CCW);
    m_pxRound->VRenderGolfBalls();
    m_xWaterManager.DrawWaterSurfaces();
    m_xSky.RenderLensFlares(false);
    VZ_ParticleSystemManager::Render();
    if (m_pxHUD != nullptr) {
        if (m_pxHUD->VIsAimMarkerOnScreen()) m_pxHUD->VDrawAimMarker();
        m_pxHUD->VDrawGreenGrids();
    }
    SetFogStates(m_pxWeather, false);

    const VZ_GameOptions& options = GetGameOptions();
    if (options.m_iBloom != 0 && g_xPostProcessing.IsInitialised()) {
        g_xPostProcessing.Render();
        g_xPostProcessing.AdjustBrightnessContrast(options.m_fContrast, options.m_fBrightness);
    }
    m_pxRound->VRenderSpeedTrees();
    m_xPanorama.RenderAtFarPlane(false);
    if (m_pxWeather != nullptr) {
        VZ_Vector3 wind;
        const float time = VZ_GameClock::GetTotalTime();
        m_pxWeather->UpdateRain(time, wind);
        m_xRain.Render(m_pxWeather->GetIntensity(), wind, camera, 0.0f, time);
    }
}

} // namespace VZR
