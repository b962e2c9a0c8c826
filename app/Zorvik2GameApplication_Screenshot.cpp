// The clean screenshot (bound action 3): one frame drawn outside the frame loop without the
// HUD, then presented and saved like the plain screenshot. The world is drawn only while a
// round is under way, through the same scenery calls as the round's own render.
#include <cstring>
#include <functional>
#include <optional>

#include "app/Zorvik2GameApplication.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include <algorithm>
#include "render/VZ_PostProcessing.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_SceneView.h"
#include "play/camera/VZ_GolfCam.h"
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
    VZ_Rendering::SetRenderState(D3DRS_FOGENABLE, TRUE);
    VZ_Rendering::SetRenderState(D3DRS_FOGCOLOR, weather->GetFogColourWord());
    VZ_Rendering::SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    VZ_Rendering::SetRenderStateFloat(D3DRS_FOGDENSITY, weather->GetFogDensity());
}

// The scene camera's transforms and culling view.
void UseSceneCamera(const VZ_SceneCamera& camera)
{
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Matrix viewProjection;
    std::memcpy(&viewProjection, &camera.xViewProjection, sizeof(viewProjection));
    SetSceneView(viewProjection, camera.vPosition);
}

constexpr float kReflectionClipRaise = 0.1f;  // m: the banks' feet stay out of the mirror
constexpr int kReflectionTreeList = 4;

}  // namespace

HRESULT Zorvik2GameApplication::RenderCleanScreenshot()
{
    IDirect3DDevice9* device = GetDevice();
    if (device == nullptr) return E_FAIL;
    // 1. The HUD leaves the picture.
    const bool hudShown = m_pxHUD != nullptr && m_pxHUD->VIsShown();
    if (hudShown) m_pxHUD->VSetShown(false);
    const bool underWay = m_pxRound != nullptr && m_pxRound->VIsRoundUnderWay();

    // 2. The world's passes outside the scene, then every tree at full detail for the camera
    //    where it stands; the course's entities set.
    if (underWay) PrepareRoundWorld();
    const VZ_SceneCamera& camera = GetSceneCamera();
    if (m_pxTreeEngine) {
        const float eye[3] = {camera.vPosition.x, camera.vPosition.y, camera.vPosition.z};
        m_pxTreeEngine->Update(0.0f, eye);
        m_pxTreeEngine->SetAllInstancesLod(1.0f);
    }
    if (m_pxCourse) m_pxCourse->GetRegistry()->UpdateAll();

    // 3. and 4. The frame: the round's overlay, then the world while a round is under way.
    VZ_Rendering::BeginFrame();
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

// Render targets are filled outside the scene: the terrain's texture and drawing tree follow
// the camera, and the round finds what the camera sees.
void Zorvik2GameApplication::PrepareRoundWorld()
{
    if (m_pxCamera) m_pxCamera->Apply();
    VZ_PlayLayer::RenderScene(nullptr);
    m_pxRound->VUpdateVisibleSets();
}

void Zorvik2GameApplication::RenderShadowMaps()
{
    VZ_ShadowMapManager* shadows = VZ_PlayLayer::GetShadowMaps();
    if (shadows == nullptr) return;
    ShadowRenderRequest request;
    request.pxQuadTree = VZ_PlayLayer::GetDrawingTree();
    request.pxApplicationRegistry = &m_xEntityRegistry;
    request.pxCourseRegistry = m_pxCourse ? m_pxCourse->GetRegistry() : nullptr;
    request.pxTrees = m_pxTreeEngine.get();
    request.pxAlwaysCast = m_pxWarmUpCasters;
    shadows->Render(request);
    shadows->SetEffectTextures();
}

// The round's world in its one order, for the round's frames and the clean screenshot alike:
// the sun's shadow maps; the water's mirrors; the sky; the ground, the far hills and the grass;
// the round's objects and markers, the trees, the balls with their shadows, the water; the
// effects and the HUD's marks in the fog; the post-processing; what fades in front of the ball;
// the rain. Between two steps a pause (when given) may show another frame: the steps after it
// start again from the camera, the fog and the culling they had.
void Zorvik2GameApplication::RenderCleanWorld(const std::function<bool()>& pause)
{
    const VZ_SceneCamera& camera = GetSceneCamera();
    // The fog and culling last set (none before the first: the steps find what the frame left).
    std::optional<bool> fog;
    std::optional<DWORD> cull;
    const auto fogStates = [&](bool on) {
        fog = on;
        SetFogStates(m_pxWeather, on);
    };
    const auto depthStates = [&](DWORD mode) {
        cull = mode;
        SetWorldDepthStates(mode);
    };
    const auto between = [&] {
        if (!pause || !pause()) return;
        VZ_Rendering::BeginFrame();
        if (m_pxCamera) m_pxCamera->Apply();
        if (fog) SetFogStates(m_pxWeather, *fog);
        if (cull) SetWorldDepthStates(*cull);
    };
    RenderShadowMaps();
    between();
    m_pxRound->VRenderWaterReflections();
    if (m_pxCamera) m_pxCamera->Apply();
    between();

    m_xSky.RenderBackdrop(true);
    between();
    // No option switches the fog off in this game: the weather's fog is always drawn.
    fogStates(true);

    depthStates(D3DCULL_NONE);
    VZ_PlayLayer::RenderTerrain(1, 1, 0.0f);
    m_xPanorama.RenderAtFarPlane(false);
    between();
    depthStates(D3DCULL_CCW);
    if (GetGameOptions().m_iGrass != 0)
        if (VZ_Grass* grass = TGlobal<VZ_Grass>::Get()) grass->Render();
    between();
    m_pxRound->VRenderRoundObjects();
    between();
    m_pxRound->VRenderMarkers();
    // The course's trees: the lists the round's visibility pass fills round the camera.
    if (m_pxTreeEngine) {
        m_pxTreeEngine->GetEffect().SelectTechniqueSet(1);
        m_pxTreeEngine->m_pxViewProjection = &camera.xViewProjection;
        depthStates(D3DCULL_NONE);
        m_pxTreeEngine->RenderInstanceListPlain(3);
        m_pxTreeEngine->RenderInstanceListPlain(5);
    }
    between();
    depthStates(D3DCULL_CCW);
    m_pxRound->VRenderBallShadows();
    m_pxRound->VRenderGolfBalls();
    between();
    m_xWaterManager.DrawWaterSurfaces();
    between();

    fogStates(true);
    m_xSky.RenderLensFlares(true);
    VZ_ParticleSystemManager::Render();
    between();
    if (m_pxHUD != nullptr) {
        if (m_pxHUD->VIsAimMarkerOnScreen()) m_pxHUD->VDrawAimMarker();
        m_pxHUD->VDrawGreenGrids();
    }
    fogStates(false);
    between();

    // The bloom when the option asks for it; the options' brightness and contrast always.
    const VZ_GameOptions& options = GetGameOptions();
    if (g_xPostProcessing.IsInitialised()) {
        if (options.m_iBloom != 0) g_xPostProcessing.Render();
        between();
        g_xPostProcessing.AdjustBrightnessContrast(options.m_fContrast, options.m_fBrightness);
        between();
    }
    m_pxRound->VRenderSpeedTrees();
    between();
    RenderRoundRain();
}

void Zorvik2GameApplication::ReflectedWorldHook(VZ_NormalMappedWater&, const D3DXMATRIX& reflection, float height,
                                                const D3DXPLANE& plane)
{
    if (Zorvik2GameApplication* app = Get()) app->RenderReflection(reflection, height, plane);
}

// The world seen in the water: the camera mirrored through the water's level, what lies below
// the level clipped away; then the sky and, by the reflection detail option, the ground (2), the
// far hills (1) and the trees out to the reflection's draw distance (4). Only what a rippled
// mirror can show is drawn: the ground coarser and nearer than in the main view, the trees as
// billboards, no grass.
void Zorvik2GameApplication::RenderReflection(const D3DXMATRIX& reflection, float height, const D3DXPLANE& plane)
{
    const VZ_SceneCamera main = GetSceneCamera();
    const VZ_SceneCamera mirrored = VZ_NormalMappedWater::MirroredCamera(main, reflection, height);
    SetSceneCamera(mirrored);
    D3DXPLANE raised = plane;
    raised.d -= kReflectionClipRaise * plane.b;
    VZ_NormalMappedWater::UpdateReflectionMatrices(mirrored.xView, main.xProjection, raised);
    UseSceneCamera(GetSceneCamera());

    m_xSky.RenderSkyDome();
    VZ_Rendering::FlushQuads();
    const int detail = GetGameOptions().m_iReflections;
    if (detail & 1) m_xPanorama.RenderAtFarPlane(true);
    ClearDevice(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (detail & 2) {
        SetWorldDepthStates(D3DCULL_CW);
        VZ_PlayLayer::RenderReflectedTerrain();
    }
    if (detail & 4) {
        // The objects and the trees the mirror shows, gathered and drawn with the reflection's
        // draw distance as the objects' draw distance.
        const VZ_SceneCamera& eye = GetSceneCamera();
        VZ_PlacedServices& placed = PlacedServices();
        const float drawDistance = placed.GetObjectDrawDistance();
        placed.SetObjectDrawDistance(m_fReflectionDrawDistance);
        if (m_pxTreeEngine) m_pxTreeEngine->ClearInstanceList(kReflectionTreeList);
        VZ_PlayLayer::GatherReflected(eye, m_fReflectionDrawDistance, &m_xReflectionFound);
        SetWorldDepthStates(D3DCULL_CW);
        for (VZ_Entity* entity : m_xReflectionFound) entity->Render(0);
        if (m_pxTreeEngine) {
            // Drawn as billboards: the levels the main view computed stay as they are.
            const float position[3] = {eye.vPosition.x, eye.vPosition.y, eye.vPosition.z};
            const float direction[3] = {eye.vForward.x, eye.vForward.y, eye.vForward.z};
            m_pxTreeEngine->GetEffect().SelectTechniqueSet(1);
            SetWorldDepthStates(D3DCULL_NONE);
            m_pxTreeEngine->RenderSunDimmed(eye.xViewProjection, position, direction);
        }
        placed.SetObjectDrawDistance(drawDistance);
    }
    SetWorldDepthStates(D3DCULL_CCW);
    SetSceneCamera(main);
    UseSceneCamera(main);
}

}  // namespace VZR
