// The second half of the toolkit on the headless device at 1280 x 1024 in the game's skin: a
// frame of a list box of 2,000 rows scrolled half way (draw and flush of the quad queue), the
// file requester listing a folder of 2,000 files and 50 folders, and the texture preview
// loading a 1024 x 1024 picture (header check, decode, fit to 512 and the release).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Font2.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1280;
constexpr UINT kHeight = 1024;

// The rendering module, the fonts, the game skin and a texture manager.
class Scene {
public:
    // Pushes nothing to the UI manager; the benchmarks call their widgets directly. The pointer at
    // 10, 10 lies outside the list box, which starts at 100, 100.
    Scene()
    {
        if (!Bench::StartInterfaceScreen(m_source)) return;
        SetUISkinHooks(&m_skin);
        GetMouse().ResetState();
        OnMouseMove(10, 10);
        m_ready = true;
    }

    // Textures are released while the device still exists, and the hooks are cleared before m_skin
    // goes. This also runs after a failed start.
    ~Scene()
    {
        m_textures.ReleaseAll();
        SetUISkinHooks(nullptr);
        Bench::StopInterfaceScreen(m_source);
    }

    bool Ready() const { return m_ready; }
    IDirect3DDevice9* Device() const { return m_source.device; }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    VZ_UI_GameSkin m_skin;
    VZ_TextureManager m_textures;
    bool m_ready = false;
};

void ListFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    // Declared after the scene, so it is destroyed before the skin and the device. The same order
    // holds for the widgets in the other benchmarks.
    VZ_UI_ListBox list(100.0f, 100.0f, 600.0f, 700.0f, nullptr, 0, nullptr);
    for (int i = 0; i < 2000; ++i) {
        const std::u16string text = u"Course " + Platform::ToUtf16(std::to_string(i)) + u" - Links and Heath";
        list.AddRow(text.c_str());
    }
    // Row 1000 of 2000 is selected and scrolled to before the loop, so the frame shows rows from
    // the middle and neither step is timed.
    list.SelectOnly(list.GetRow(1000));
    list.ScrollToRow(list.GetRow(1000));
    IDirect3DDevice9* device = scene.Device();
    int quads = 0;
    for (auto _ : state) {
        device->BeginScene();
        list.VDraw(1, 10);
        quads = VZ_Rendering::GetQueuedQuadCount();
        VZ_Rendering::FlushQuads();
        device->EndScene();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(ListFrame)->Unit(benchmark::kMillisecond);

void FileRequesterListing(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    TestSupport::ScopedTempFolder folder("vz-bench-files");
    for (int i = 0; i < 50; ++i) std::filesystem::create_directories(folder.Join("Folder " + std::to_string(i)));
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the requester looks at the folder. One byte is enough, as the benchmark is about listing and
    // not reading.
    for (int i = 0; i < 2000; ++i) std::ofstream(folder.Join("Course " + std::to_string(i) + ".VJP")) << "x";
    VZ_UI_FileRequester requester(FileList(u"*.VJP", folder.WidePath().c_str()));
    for (auto _ : state) {
        requester.Refresh();
        benchmark::DoNotOptimize(requester.GetList()->GetRowCount());
    }
    // Read after the timed loop, so it shows what the last Refresh left in the list.
    state.counters["rows"] = static_cast<double>(requester.GetList()->GetRowCount());
}
BENCHMARK(FileRequesterListing)->Unit(benchmark::kMillisecond);

void TexturePreviewLoad(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    TestSupport::ScopedTempFolder folder("vz-bench-preview");
    IDirect3DTexture9* texture = nullptr;
    scene.Device()->CreateTexture(1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    // The pointer starts as null, so a failed CreateTexture is caught here without looking at its
    // result, and the lock is tried only on a real texture.
    if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        state.SkipWithError("no texture");
        return;
    }
    // Rows are stepped by Pitch, since the driver may pad them beyond 1024 * 4 bytes. The pattern
    // varies from pixel to pixel, so the PNG isn't one flat colour: x = 1, y = 2 gives 0x010101 ^
    // 0x000200 = 0x010301, stored as 0xFF010301. For large x the product runs into the top byte,
    // but the OR with 0xFF000000 keeps alpha at 255.
    for (UINT y = 0; y < 1024; ++y)
        for (UINT x = 0; x < 1024; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
                0xFF000000u | ((x * 0x10101u) ^ (y << 8));
    texture->UnlockRect(0);
    const std::u16string picture = Platform::ToUtf16(folder.Join("Picture.png"));
    D3DXSaveTextureToFileW(picture.c_str(), D3DXIFF_PNG, texture, nullptr);
    // The loop needs only the saved file, so the source texture is let go before timing starts.
    texture->Release();
    VZ_UI_TexturePreview preview(FileList(u"*.png", folder.WidePath().c_str()), nullptr);
    // Loading and releasing are both inside the loop, so each pass starts without the picture of
    // the pass before.
    for (auto _ : state) {
        preview.VLoadPreview(picture.c_str());
        benchmark::DoNotOptimize(preview.GetPreview());
        preview.VReleasePreview();
    }
}
BENCHMARK(TexturePreviewLoad)->Unit(benchmark::kMillisecond);

}  // namespace
