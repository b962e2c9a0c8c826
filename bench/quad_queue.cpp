// The 2D quad queue: a full queue (8192 quads) flushed per frame on the headless device, with
// all quads of one texture (four full vertex blocks, few draws) and with the state changing on
// every quad (a draw per quad). Each counts what the process asks of the kernel per frame.
#include <benchmark/benchmark.h>

#include "bench/VZBenchSupport.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;
constexpr int kQuads = 8192;

// The rendering module on a headless device for one benchmark run.
class Module {
public:
    Module()
    {
        if (!m_source.Create()) return;
        VZ_Rendering::SetDeviceSource(&m_source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        m_ready = VZ_Rendering::Initialise(&none) == 1;
        m_source.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_textures[0], nullptr);
        m_source.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_textures[1], nullptr);
    }

    ~Module()
    {
        for (IDirect3DTexture9* texture : m_textures)
            if (texture != nullptr) texture->Release();
        VZ_Rendering::ReleaseAll();
        VZ_Rendering::InvalidateDeviceObjects();
        VZ_Rendering::SetDeviceSource(nullptr);
        if (m_source.device != nullptr) m_source.device->Release();
        if (m_source.d3d != nullptr) m_source.d3d->Release();
    }

    bool Ready() const { return m_ready; }
    IDirect3DDevice9* Device() const { return m_source.device; }
    IDirect3DTexture9* Texture(int i) const { return m_textures[i]; }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    IDirect3DTexture9* m_textures[2] = {};
    bool m_ready = false;
};

// A full queue of 16 x 16 quads over the screen; textures alternate when asked.
void QueueFull(const Module& module, bool alternate)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < kQuads; ++i) {
        quad.SetRect(static_cast<float>((i * 16) % kWidth), static_cast<float>(((i * 16) / kWidth * 16) % kHeight),
                     16.0f, 16.0f);
        quad.SetColour(0xFF000000u | static_cast<DWORD>(i * 2654435761u >> 8));
        quad.pxTexture = module.Texture(alternate ? i & 1 : 0);
        quad.iLayer = i % 98;
        if (i % 2 == 0) VZ_Rendering::AddOpaqueQuad(quad, 0);
        else VZ_Rendering::AddQuad(quad, 1);
    }
}

void FlushFrame(benchmark::State& state, bool alternate)
{
    Module module;
    if (!module.Ready()) {
        state.SkipWithError("no headless device");
        return;
    }
    const VZR::Bench::ProcessCost cost;
    for (auto _ : state) {
        QueueFull(module, alternate);
        VZ_Rendering::BeginFrame();
        VZ_Rendering::FlushQuads();
        module.Device()->EndScene();
        module.Device()->Present(nullptr, nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    cost.Report(state);
}

void BM_FlushFullQueueOneTexture(benchmark::State& state)
{
    FlushFrame(state, false);
}
BENCHMARK(BM_FlushFullQueueOneTexture)->Unit(benchmark::kMillisecond);

void BM_FlushFullQueueTextureEveryQuad(benchmark::State& state)
{
    FlushFrame(state, true);
}
BENCHMARK(BM_FlushFullQueueTextureEveryQuad)->Unit(benchmark::kMillisecond);

}  // namespace
