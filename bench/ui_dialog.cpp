// A frame of a dialog with 100 widgets in the game's skin (40 buttons, 30 tick boxes, 29 texts
// and a scroll bar) on the headless device at 1280 x 1024: the UI manager's draw with the flush
// of the quad queue, and the UI manager's per-frame mouse update alone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "render/VZ_Font2.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_Dialog.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ScrollBar.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1280;
constexpr UINT kHeight = 1024;

// The rendering module, the fonts, the game skin and a pushed dialog of 100 widgets.
class Scene {
public:
    // If the screen can't start, m_dialog stays null and m_ready false, and the destructor skips
    // the dialog.
    Scene()
    {
        if (!Bench::StartInterfaceScreen(m_source)) return;
        SetUISkinHooks(&m_skin);
        m_dialog = new VZ_UI_Dialog(0.0f, 0.0f, 1100.0f, 900.0f, u"Hundred Widgets", 0x5);
        // Three columns 340 apart and rows 26 apart. The last widget, i = 98, is in column 2 and
        // row 32, so it ends 1000 across and 876 down, inside the 1100 by 900 dialog.
        for (int i = 0; i < 99; ++i) {
            const float x = m_dialog->x + 20.0f + static_cast<float>(i % 3) * 340.0f;
            const float y = m_dialog->y + 20.0f + static_cast<float>(i / 3) * 26.0f;
            const std::u16string text = u"Widget " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            // Each ten widgets give 4 buttons, 3 tick boxes and 3 texts. The loop stops before i =
            // 99, which would be a text, hence 29 of those; the scroll bar makes the hundredth
            // child.
            if (i % 10 < 4)
                m_dialog->AddChild(new VZ_UI_Button(x, y, 300.0f, 24.0f, text.c_str(), nullptr, 0, nullptr, 0));
            else if (i % 10 < 7)
                m_dialog->AddChild(new VZ_UI_TickItem(x, y, 300.0f, 24.0f, text.c_str(), &m_ticks[i], 0));
            else m_dialog->AddChild(new VZ_UI_StaticText(x, y, 300.0f, 24.0f, text.c_str(), 0xFF000000u, 0));
        }
        // A total of five pages, so the scroll bar has a range to show.
        m_model.total = 4000;
        m_model.page = 800;
        m_dialog->AddChild(new VZ_UI_ScrollBar(m_dialog->x + 1060.0f, m_dialog->y + 20.0f, 0.0f, 860.0f, &m_model, 2));
        GetUIManager().Push(m_dialog);
        GetMouse().ResetState();
        // Puts the pointer at a point covered by a dialog at 0, 0, so the update has widgets near
        // the mouse to deal with.
        OnMouseMove(400, 400);
        m_ready = true;
    }

    // The dialog leaves the manager before it is deleted, so the manager holds no dangling
    // pointer. The hooks are cleared before m_skin, which they point to, is destroyed.
    ~Scene()
    {
        if (m_dialog != nullptr) {
            GetUIManager().Remove(m_dialog);
            delete m_dialog;
        }
        SetUISkinHooks(nullptr);
        Bench::StopInterfaceScreen(m_source);
    }

    bool Ready() const { return m_ready; }
    IDirect3DDevice9* Device() const { return m_source.device; }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    VZ_UI_GameSkin m_skin;
    VZ_UI_Dialog* m_dialog = nullptr;
    VZ_UI_ScrollModel m_model;
    // Indexed by widget number, so only the slots of tick boxes are used. The boxes hold these
    // addresses, so the array must live as long as the dialog.
    int m_ticks[100] = {};
    bool m_ready = false;
};

void DialogFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    IDirect3DDevice9* device = scene.Device();
    int quads = 0;
    for (auto _ : state) {
        device->BeginScene();
        GetUIManager().Draw();
        // Read before the flush, while the quads are still queued. The counter reports the last
        // frame's number.
        quads = VZ_Rendering::GetQueuedQuadCount();
        VZ_Rendering::FlushQuads();
        device->EndScene();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(DialogFrame)->Unit(benchmark::kMillisecond);

void DialogUpdate(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    // No input arrives between passes, so the mouse stays where the constructor put it.
    for (auto _ : state) benchmark::DoNotOptimize(GetUIManager().Update());
}
BENCHMARK(DialogUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
