// The cost of a screen full of text per frame: 45 lines of 110 characters in the default
// user-interface font (about 4900 glyph quads) on a 1024 by 768 back buffer, laid out, queued
// and drawn through the quad queue on the headless device; the frame ends when the GPU has
// finished it. Beside it the layout alone (glyph quads handed to a callback), and the rebuild of the five
// fonts of the font table that follows every device reset.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "bench/VZBenchSupport.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;
constexpr int kLines = 45;

VZ_FontDescriptor Descriptor(const WCHAR* face, float size, int weight)
{
    VZ_FontDescriptor descriptor;
    Platform::WideCopy(descriptor.szFace, VZ_FontDescriptor::kFaceLength, face);
    descriptor.fSize = size;
    descriptor.iWeight = weight;
    return descriptor;
}

const VZ_FontDescriptor kFonts[5] = {
    Descriptor(u"Arial", 0.019f, 400), Descriptor(u"Arial Narrow", 0.014f, 400),
    Descriptor(u"Arial", 0.025f, 550), Descriptor(u"Arial Narrow", 0.035f, 800),
    Descriptor(u"Arial", 0.05f, 500),
};

// The rendering module with its fonts on a headless device of its own.
class TextScreen {
public:
    bool Start()
    {
        if (!m_source.Create()) return false;
        VZ_Rendering::SetDeviceSource(&m_source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        if (VZ_Rendering::Initialise(&none) != 1) return false;
        if (VZ_Rendering::InitialiseFonts(kFonts, 5, 0, 1) != 1) return false;
        if (FAILED(m_source.device->CreateQuery(D3DQUERYTYPE_EVENT, &m_finished))) return false;
        const std::u16string sample =
            u"The quick brown fox jumps over the lazy dog; Hole 12, Par 4, 385 yds - 0123456789 ";
        for (int i = 0; i < kLines; ++i) {
            std::u16string line;
            while (line.size() < 110) line += sample.substr(static_cast<size_t>(i) % 7);
            m_lines.push_back(line.substr(0, 110));
        }
        return true;
    }

    // Lays the screen out; each glyph quad goes to the callback when one is given, else to the
    // quad queue.
    void LayOut(VZ_GlyphCallback callback, std::uintptr_t userValue)
    {
        const float step = GetFontLineHeight(0) + 1.0f;
        for (int i = 0; i < kLines; ++i) {
            VZ_TextRecord record;
            record.fX = 4.0f;
            record.fY = 2.0f + step * static_cast<float>(i);
            record.pText = m_lines[static_cast<size_t>(i)].c_str();
            record.pfnGlyphCallback = callback;
            record.uUserValue = userValue;
            VZ_Rendering::DrawTextRecord(nullptr, record);
        }
    }

    // Returns the number of quads drawn.
    int Frame()
    {
        IDirect3DDevice9* device = m_source.device;
        device->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF374B69, 1.0f, 0);
        LayOut(nullptr, 0);
        const int quads = VZ_Rendering::GetQueuedQuadCount();
        VZ_Rendering::FlushQuads();
        device->EndScene();
        m_finished->Issue(D3DISSUE_END);
        while (m_finished->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {}
        return quads;
    }

    ~TextScreen()
    {
        if (m_finished != nullptr) m_finished->Release();
        VZ_Rendering::ReleaseFonts();
        if (m_source.device != nullptr) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            m_source.device->Release();
        }
        VZ_Rendering::SetDeviceSource(nullptr);
        if (m_source.d3d != nullptr) m_source.d3d->Release();
    }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    IDirect3DQuery9* m_finished = nullptr;
    std::vector<std::u16string> m_lines;
};

void BM_TextScreenFrame(benchmark::State& state)
{
    TextScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("no headless device");
        return;
    }
    int quads = 0;
    for (auto _ : state) quads = screen.Frame();
    state.counters["glyphs/frame"] = quads;
}
BENCHMARK(BM_TextScreenFrame)->Unit(benchmark::kMillisecond);

void BM_TextScreenLayoutOnly(benchmark::State& state)
{
    TextScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("no headless device");
        return;
    }
    int glyphs = 0;
    auto count = [](VZ_Quad2D& quad, std::uintptr_t user) {
        benchmark::DoNotOptimize(quad);
        ++*reinterpret_cast<int*>(user);
    };
    for (auto _ : state) {
        glyphs = 0;
        screen.LayOut(count, reinterpret_cast<std::uintptr_t>(&glyphs));
    }
    state.counters["glyphs/frame"] = glyphs;
}
BENCHMARK(BM_TextScreenLayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_RebuildFiveFonts(benchmark::State& state)
{
    TextScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("no headless device");
        return;
    }
    for (auto _ : state) VZ_Rendering::GetFontTable().CreateFonts(nullptr);
}
BENCHMARK(BM_RebuildFiveFonts)->Unit(benchmark::kMillisecond);

}  // namespace
