// The application's frame: its update, its render, the frame-skip counter and the end of frame.
//
// The order of one frame, as the framework's frame step (platform/framework/VZFramework.h)
// drives it:
//   1. the window's messages: keys, mouse and characters are queued for the input;
//   2. VUpdate: the game clock; the screenshot keys and the overlay toggle (on the key state of
//      the last poll); what other threads posted to this one; the input poll and idle timers; the physics substeps
//      through the play layer; the play camera; the front-end state machine, whose top state runs the rules;
//   3. the frame-skip test (SkipNextRender);
//   4. VRender: begin the frame (clear, scene, camera); the state machine draws the world or
//      its screen; the user interface (UI manager); the end of the frame (overlay, 2D quads and
//      texts, end of scene);
//   5. the framework presents.
// A modal loop of the user interface stops the update after the overlay toggle, so the clock
// and the screenshots go on while the game stands; the loop runs the input and whole frames
// itself (VZ_UI_Manager::RunModal through this application as the interface's host). Outside
// a loop the input runs every frame, and a dialog on the modal stack takes it (the top one
// alone); a top dialog that blocks the game, or the interface's pause flag, stops the update
// after the input, so such a dialog can still be answered.
#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "app/Zorvik2GameApplication.h"
#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_MainThreadPosts.h"
#include "foundation/VZ_SoundManager.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "round/IVZ_RoundRenderer.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "play/camera/VZ_GolfCam.h"
#include "menus/VZ_UI_LoadingScreen.h"
#include "play/hud/VZ_HUD.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingCapture.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneView.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

namespace {

constexpr DWORD kWhite = 0xffffffffu;
constexpr DWORD kRed = 0xffff0000u;
constexpr UINT64 kMegabyte = 1024u * 1024u;
constexpr int kLowMemoryMegabytes = 50;
constexpr int kOverlayTextLayer = 1;

}  // namespace

void Zorvik2GameApplication::VUpdate(double, float)
{
    VZ_GameClock::Tick();
    CountScriptedFrame();
    // Bound action 2 saves a screenshot; action 3 (without the interface) joins here with the
    // round's clean-screenshot render.
    TakeScreenshotOnKey();
    if (IsCtrlDown() && WasKeyReleased(Platform::DIK_M)) m_bDebugOverlay = !m_bDebugOverlay;
    // What the worker threads left for this thread (a system message box), also while a
    // dialog runs its modal loop.
    RunMainThreadPosts();
    // Inside a modal loop the loop runs the input itself and the game stands still. Otherwise
    // the input runs, once a frame: a dialog on the modal stack takes the clicks and keys (and
    // the interface then holds the mouse from the game) while the game runs on under it, unless
    // that dialog blocks the game or the interface pauses it.
    const VZ_UI_Manager& ui = GetUIManager();
    if (ui.IsInModal()) return;
    if (m_bInputReady && UpdateInputIdleTimers()) m_bInputSeen = true;
    if (ui.IsGameBlocked() || ui.IsGamePaused()) return;
    // The physics substeps of a round under way (nothing otherwise), then the play camera moves
    // before the rules run.
    VZ_PlayLayer::UpdatePhysics();
    // The round tells the camera where its golfer, ball and aim are; after the rules the HUD
    // and the figures follow them.
    if (m_pxPlayView) m_pxPlayView->BeginFrame();
    if (m_pxCamera) m_pxCamera->Update();
    m_xStateMachine.Update(VZ_GameClock::GetFrameTime());
    if (m_pxPlayView) m_pxPlayView->EndFrame();
    if (m_pxRound != nullptr && m_pxRound->VIsRoundUnderWay()) UpdateRoundScenery();
}

void Zorvik2GameApplication::UpdateRoundScenery()
{
    const float dt = VZ_GameClock::GetFrameTime();
    UpdateRoundSky(dt);
    // The 3D sounds (the ball's impacts, the cup, the splash) are heard from the play camera.
    if (VZ_SoundManager* sound = TGlobal<VZ_SoundManager>::Get()) {
        const VZ_SceneCamera& camera = GetSceneCamera();
        const D3DXMATRIX& view = camera.xView;
        sound->SetListener(camera.vPosition, camera.vForward, VZ_Vector3(view._12, view._22, view._32));
    }
    // A course loaded, reset or edited in the Sky mode names its picture in the environment.
    m_xPanoramaFollower.Follow(m_xCourseEnvironment);
    // The grass takes the cells round the camera after it moved.
    if (GetGameOptions().m_iGrass != 0)
        if (VZ_Grass* grass = TGlobal<VZ_Grass>::Get()) grass->Update();
    UpdateRoundWeather();
    VZ_ParticleSystemManager::Update(dt);
}

void Zorvik2GameApplication::VRender()
{
    const INT64 now = VZ_GameClock::GetCounter();
    m_fRenderInterval = m_iRenderStamp != 0 ? VZ_GameClock::SecondsSince(m_iRenderStamp) : 0.0f;
    m_iRenderStamp = now;
    // A round under way draws its world as the clean screenshot does, the interface over it;
    // what fills render targets (the ground's texture) runs before the scene begins. The loading
    // screen covers the whole screen: its frames draw only it, and the load's one world render
    // is the draw behind it at its end.
    const bool underWay = m_pxRound != nullptr && m_pxRound->VIsRoundUnderWay() && !m_pxLoadingScreen;
    if (underWay) PrepareRoundWorld();
    VZ_Rendering::BeginFrame();
    if (VZ_Camera* camera = VZ_Camera::GetCurrent()) camera->Apply();
    if (underWay) RenderCleanWorld();
    m_xStateMachine.Render();
    GetUIManager().Draw();
    EndFrame();
}

// The graphics driver makes a program for each way the round draws at its first draw: a round
// that has just begun draws under the loading screen the mini map's picture and its world with
// every figure, ball (with its marker column), pin and water surface of the round, a flagstick,
// the aim marker, the shot meter and the line-up's panel pictures, so the frames of the fly-by
// and the first address do not stop for it.
// Nothing of the round moves: only the drawing runs, and the frames presented show the finished
// loading screen. The programs take seconds to make when the driver has none stored: between
// the draw's steps the loading screen shows a frame whenever a tenth of a second has passed.
void Zorvik2GameApplication::DrawRoundBehindLoadingScreen()
{
    IDirect3DDevice9* device = GetDevice();
    if (device == nullptr) return;
    VZ_UI_LoadingScreen* screen = m_pxLoadingScreen.get();
    if (screen)
        screen->SetStillRedrawSeconds(
            std::min(screen->GetStillRedrawSeconds(), VZ_UI_LoadingScreen::kMinRedrawSeconds));
    const auto pause = [screen] {
        if (!screen) return false;
        const int redraws = screen->GetRedrawCount();
        screen->KeepShowing();
        return screen->GetRedrawCount() != redraws;
    };
    VZ_HUD* hud = TGlobal<VZ_HUD>::Get();
    if (hud) hud->RenderMiniMapAhead(pause);
    // The player panel's pictures, made at their first showing otherwise.
    if (const VZ_BaseGameModeData* data = GetRoundController().GetModeData(); data && m_pxPlayView)
        for (const auto& golfer : data->Players) m_pxPlayView->GetGolferPicture(golfer.get());
    pause();
    if (m_pxPlayView) m_pxPlayView->BeginDrawingEverything();
    PrepareRoundWorld();
    pause();
    // No hole, golfer or line-up is under way yet: a throw-away pin and the aim marker's model in
    // front of the camera stand in for the flagstick and the aim, the pin's textures painted
    // before the scene begins.
    const VZ_SceneCamera& view = GetSceneCamera();
    const VZ_Vector3 ahead = view.vPosition + view.vForward * 10.0f;
    std::unique_ptr<VZ_Pin> pin = VZ_Pin::MakeForWarmUp(ahead);
    // Every kind of shadow caster the round may draw casts once: the stand-in pin, the figures
    // and one placed object of each model.
    const std::vector<VZ_Entity*> casters = WarmUpCasters(pin.get());
    m_pxWarmUpCasters = &casters;
    if (m_pxTreeEngine) m_pxTreeEngine->SetShadowStandIns(&ahead);
    const auto begin = [] {
        VZ_Rendering::BeginFrame();
        if (VZ_Camera* camera = VZ_Camera::GetCurrent()) camera->Apply();
    };
    begin();
    RenderCleanWorld(pause);
    m_pxWarmUpCasters = nullptr;
    if (m_pxTreeEngine) m_pxTreeEngine->SetShadowStandIns(nullptr);
    if (pin) pin->DrawForWarmUp();
    if (pause()) begin();
    if (hud) {
        hud->WarmUpAimMarker(ahead);
        hud->GetMeter().DrawForWarmUp();
        hud->QueueWarmUpQuads();
    }
    if (m_pxPlayView) m_pxPlayView->EndDrawingEverything();
    m_xStateMachine.Render();
    GetUIManager().Draw();
    EndFrame();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

std::vector<VZ_Entity*> Zorvik2GameApplication::WarmUpCasters(VZ_Entity* pin)
{
    std::vector<VZ_Entity*> casters;
    if (pin) casters.push_back(pin);
    for (VZ_Entity* entity : m_xEntityRegistry.GetEntities()) casters.push_back(entity);
    VZ_EntityRegistry* placed =
        m_pxCourse ? m_pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false) : nullptr;
    if (!placed) return casters;
    std::unordered_set<const void*> kinds;
    for (VZ_Entity* entity : placed->GetEntities()) {
        auto* object = dynamic_cast<VZ_PlacedEntity*>(entity);
        const void* kind = object && object->GetModel() ? static_cast<const void*>(object->GetModel())
                                                        : static_cast<const void*>(&typeid(*entity));
        if (kinds.insert(kind).second) casters.push_back(entity);
    }
    return casters;
}

// The end of a frame: the end-frame hook (the overlay), the queued 2D quads, the end of the
// scene and, while a movie is recorded, the grab of the frame.
void Zorvik2GameApplication::EndFrame()
{
    VZ_Rendering::GrabMovieFrame();
}

void Zorvik2GameApplication::SkipNextRender()
{
    if (m_iFrameSkip == 0) m_iFrameSkip = 1;
}

bool Zorvik2GameApplication::TestFrameSkip()
{
    if (m_iFrameSkip == 0) return false;
    --m_iFrameSkip;
    return true;
}

void Zorvik2GameApplication::DebugOverlayHook()
{
    if (Zorvik2GameApplication* app = Get()) app->DrawDebugOverlay();
}

// The renderer's end-frame hook; it draws only while the font table exists. The replay and
// main-menu indicator sprites join here with the interface's sprites.
void Zorvik2GameApplication::DrawDebugOverlay()
{
    if (!VZ_Rendering::GetFontTable().IsBuilt()) return;
    const float screenWidth = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
    const int font = VZ_Rendering::GetDefaultFont();
    if (m_bReviewVersion)
        VZ_Rendering::DrawText(nullptr, screenWidth * 0.5f, 2.0f, kWhite,
                               VZ_TextRecord::kCentred | VZ_TextRecord::kShadow,
                               u"<<< 90% Complete - Not for release >>>", 0, kWhite, font, 1.0f, 1.0f);
    DrawStatusBadge();
    if (!m_bDebugOverlay) return;

    Platform::MemoryInfo memory;
    Platform::GetMemoryInfo(memory);
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    const int freeVram = device != nullptr ? static_cast<int>(device->GetAvailableTextureMem() / kMegabyte) : 0;
    const int usedRam = static_cast<int>(memory.processWorkingSet / kMegabyte);
    const int freeRam = static_cast<int>(memory.availablePhysical / kMegabyte);
    const struct {
        const WCHAR* format;
        int megabytes;
        bool warnWhenLow;
    } lines[] = {{u"Approx. Free VRAM = %d MB", freeVram, true},
                 {u"Curr RAM Usage = %d MB", usedRam, false},
                 {u"Free RAM = %d MB", freeRam, true}};
    const float x = screenWidth - 2.0f;
    float y = 2.0f;
    for (const auto& line : lines) {
        WCHAR text[64];
        Platform::FormatWideBuffer(text, 64, line.format, line.megabytes);
        const DWORD colour = line.warnWhenLow && line.megabytes <= kLowMemoryMegabytes ? kRed : kWhite;
        VZ_Rendering::DrawText(nullptr, x, y, colour, VZ_TextRecord::kRightAligned | VZ_TextRecord::kShadow, text,
                               kOverlayTextLayer, colour, font, 1.0f, 1.0f);
        y += GetFontLineHeight(font) + 2.0f;
    }
}

}  // namespace VZR
