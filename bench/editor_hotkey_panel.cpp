// A frame of the editor's hot-key panel at 1024 x 768 on the headless device: ten panes, five
// with the game's hut and five with the shipped trees, each turning under its own camera, the
// panel's frame, labels and the three shared quad flushes. The time is the CPU side of the
// frame (it ends with EndScene, not with the GPU's finish).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/VZBenchSupport.h"
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyAssignments.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_GameClock.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/RenderEffect.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1024, kHeight = 768;

// The rendering module with the source tree's effects and the interface fonts, the model,
// texture and tree managers over the game's content, a camera, and the panel with its keys.
class Scene {
public:
    // Each failed step reports through the state and returns with m_ready still false. The
    // constructor has then finished normally, so the destructor runs on a partly built scene too.
    explicit Scene(benchmark::State& state)
    {
        // Two files stand for the whole content here; a missing one among the others is caught by
        // the preview check at the end.
        const std::filesystem::path game = Bench::GameDataRoot().parent_path();
        if (!std::filesystem::exists(game / "Objects" / "Hut.VQ2") ||
            !std::filesystem::exists(game / "Sys" / "Objects" / "Trees" / "OAK.VZM")) {
            state.SkipWithError("build the game's content first (build/game/Objects, build/game/Sys/Objects/Trees)");
            return;
        }
        m_folder = std::filesystem::temp_directory_path() / ("vz_bench_hotkeys_" + std::to_string(::getpid()));
        if (!Bench::StartRenderingWithSourceEffects(m_source, m_folder)) {
            state.SkipWithError("no headless device");
            return;
        }
        Bench::InitialiseInterfaceFonts();
        // The hooks point at a member, so the destructor has to clear them before m_skin goes.
        SetUISkinHooks(&m_skin);
        RenderEffect::SetShaderModel(2);
        g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
        SetSceneAmbientColour(0xFF707880);

        // The objects folder is shared by the whole process, so the old value is kept for the
        // destructor to put back.
        m_sOldObjects = PlacedServices().m_sObjectsFolder;
        PlacedServices().m_sObjectsFolder = Platform::ToUtf16((game / "Objects").string());
        m_textures.Initialise(Platform::ToUtf16((game / "Textures").string()).c_str());
        m_models.Initialise(PlacedServices().m_sObjectsFolder.c_str(), nullptr, nullptr);
        m_trees.m_strObjectsFolder = Platform::ToUtf16((game / "Sys" / "Objects").string());
        SpeedTreeEngineParams params;
        params.pxVertexStream = &m_stream;
        if (m_trees.Initialise(params) != 1) {
            state.SkipWithError("the tree engine did not start");
            return;
        }
        // SetCurrent is given a plain pointer; m_camera keeps the ownership.
        m_camera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0.0f, 600.0f, 0.0f));
        VZ_Camera::SetCurrent(m_camera.get());

        const char16_t* trees[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BIRCH.VZM", u"Trees\\PALM.VZM",
                                   u"Trees\\BUSH.VZM"};
        m_keys.SetTable(&m_table);
        // Even keys get the hut and odd keys a tree, with i / 2 picking the tree: key 1 takes OAK,
        // key 3 PINE and key 9 BUSH. Five trees cover ten keys, so raising kKeys needs a longer
        // list.
        for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) m_keys.SetObjectFile(i, i % 2 ? trees[i / 2] : u"Hut.VQ2");
        m_panel = std::make_unique<VZ_UI_HotKeyAssignments>(m_keys);
        // Every key must have either a model or a tree preview; otherwise the benchmark would time
        // empty panes.
        for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i)
            if (!m_panel->GetPreview(i) && !m_panel->GetPreviewTree(i)) {
                state.SkipWithError("a key's object did not load");
                return;
            }
        m_ready = true;
    }

    ~Scene()
    {
        // Teardown runs against the order of setup: the panel goes before the managers whose
        // objects it shows, the current camera is cleared before it is deleted, and the device is
        // stopped after the resources are released.
        m_panel.reset();
        VZ_Camera::SetCurrent(nullptr);
        m_camera.reset();
        m_trees.Shutdown();
        m_models.ReleaseAll();
        m_textures.ReleaseAll();
        PlacedServices().m_sObjectsFolder = m_sOldObjects;
        g_xObjectsEffect.Release();
        SetUISkinHooks(nullptr);
        if (m_source.device != nullptr) {
            VZ_Rendering::ReleaseFonts();
            Bench::StopRendering(m_source);
        }
        // The error_code form reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    bool Ready() const { return m_ready; }

    void Frame()
    {
        IDirect3DDevice9* device = m_source.device;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2E5A3Cu, 1.0f, 0);
        if (FAILED(device->BeginScene())) return;
        m_panel->VDraw(1, VZ_UI_HotKeyAssignments::kLayer);
        // The panel's quads are queued in shared batches, so they have to be flushed before
        // EndScene to be drawn within this frame's scene.
        VZ_Rendering::FlushQuads();
        device->EndScene();
    }

private:
    // Declared first, so destroyed last, after the members that were set up on its device.
    Bench::HeadlessSource m_source{kWidth, kHeight};
    std::filesystem::path m_folder;
    VZ_UI_GameSkin m_skin;
    std::u16string m_sOldObjects;
    VZ_TextureManager m_textures;
    VZ_ModelManager m_models;
    // The engine is given a pointer to this stream, so it stands before m_trees and is destroyed
    // after it.
    SpeedTreeVertexStreamV1 m_stream;
    Zorvik2SpeedTreeEngine m_trees;
    std::unique_ptr<VZ_GolfCam> m_camera;
    VZ_HotKeyTable m_table;
    VZ_HotKeyContext m_keys;
    std::unique_ptr<VZ_UI_HotKeyAssignments> m_panel;
    bool m_ready = false;
};

void BM_HotKeyPanelFrame(benchmark::State& state)
{
    // Loading happens once, outside the timed loop. A failed Scene has already reported its
    // reason, so the return below adds no message.
    Scene scene(state);
    if (!scene.Ready()) return;
    for (auto _ : state) {
        // A fixed step of a sixtieth of a second turns the previews by the same game time each
        // frame, however long the frame really takes.
        VZ_GameClock::Advance(1.0f / 60.0f);
        scene.Frame();
    }
    state.counters["panes"] = VZ_HotKeyTable::kKeys;
}
BENCHMARK(BM_HotKeyPanelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
