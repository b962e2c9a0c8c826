// Drawing models: 300 instances of one textured model (a sphere of 1152 triangles) per frame
// through VZ_Model::Render and the objects effect on the headless device, each with its own
// position and turn, as placed objects draw. The time is the CPU side of the frame (states,
// effect parameters, draw calls); the frame ends with EndScene, not with the GPU's finish.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelWriter.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_StandardEffects.h"

namespace {

using namespace VZR;

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;
constexpr int kInstances = 300;

// A UV sphere of 24 rings and 24 segments.
VZ_MeshSource SphereSource()
{
    VZ_MeshSource mesh;
    constexpr int rings = 24, segments = 24;
    // Both loops run to their end value inclusive, which gives 25 x 25 = 625 vertices. The last
    // column repeats the positions of the first with u = 1 instead of 0, so the texture does not
    // run backwards across the seam.
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            const float a = 3.14159265f * static_cast<float>(i) / rings,
                        b = 6.2831853f * static_cast<float>(j) / segments;
            // n has unit length and serves as the normal; half of it is the position, so the
            // sphere is 1 across. Ring 0 is the pole at y = -0.5 and ring 24 the one at y = 0.5.
            const VZ_Vector3 n(std::sin(a) * std::cos(b), -std::cos(a), std::sin(a) * std::sin(b));
            mesh.vertices.push_back({n * 0.5f, n, static_cast<float>(j) / segments, static_cast<float>(i) / rings});
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a is this vertex and c the one in the same column of the next ring, 25 further on.
            // For i = 0 and j = 0 the faces are (0, 25, 26) and (0, 26, 1). The highest index is
            // 624, well within a WORD.
            const WORD a = static_cast<WORD>(i * (segments + 1) + j), c = static_cast<WORD>(a + segments + 1);
            mesh.faces.push_back({{a, c, static_cast<WORD>(c + 1)}, 0});
            mesh.faces.push_back({{a, static_cast<WORD>(c + 1), static_cast<WORD>(a + 1)}, 0});
        }
    return mesh;
}

class Scene {
public:
    // An early return leaves m_ready false, and the destructor still runs because the constructor
    // itself completed. The effect load reports success as 0.
    Scene()
    {
        if (!Bench::StartRenderingWithSourceEffects(m_source, m_folder)) return;
        if (g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0) != 0) return;
        m_source.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr);
        // The mesh is written to a model image in memory and read back by the manager, so the
        // benchmark draws what the normal loading path produces. The path handed over is only a
        // name here; the bytes come from the image.
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(SphereSource());
        m_model = m_models.LoadFromImage(u"C:\\SPHERE.VQ2", nullptr, image.data(), image.size(), 0);
        m_ready = m_model != nullptr;
    }
    // Models, texture and effect go before the device they were made with. The device source is
    // unset before m_source, a member of this object, disappears. The null checks cover a set-up
    // that stopped half way, and m_model is left to the manager that handed it out.
    ~Scene()
    {
        m_models.ReleaseAll();
        if (m_texture != nullptr) m_texture->Release();
        g_xObjectsEffect.Release();
        VZ_Rendering::ReleaseAll();
        VZ_Rendering::InvalidateDeviceObjects();
        VZ_Rendering::SetDeviceSource(nullptr);
        if (m_source.device != nullptr) m_source.device->Release();
        if (m_source.d3d != nullptr) m_source.d3d->Release();
        std::filesystem::remove_all(m_folder);
    }

    bool Ready() const { return m_ready; }

    void Frame()
    {
        IDirect3DDevice9* device = m_source.device;
        device->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8DB6E2, 1.0f, 0);
        for (int i = 0; i < kInstances; ++i) {
            VZ_RenderInstance instance;
            // Instances stand in rows of 20, and i / 20 is an integer division that picks the row.
            // Instance 0 is at x = -10, z = 3; instance 299 is at x = 9, z = 14 * 1.5 + 3 = 24.
            instance.xPosition =
                VZ_Vector3(static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 1.5f + 3.0f);
            instance.xAngles = VZ_Vector3(0.0f, static_cast<float>(i) * 0.37f, 0.0f);
            instance.pxTextureOverride = m_texture;
            instance.dwFlags = kInstanceTextureOverride;
            m_model->Render(instance);
        }
        device->EndScene();
    }

private:
    Bench::HeadlessSource m_source{kWidth, kHeight};
    // The process id keeps two runs at the same time from sharing a folder, which the destructor
    // deletes with all its contents.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("vz_bench_models_" + std::to_string(::getpid()));
    VZ_ModelManager m_models;
    VZ_Model* m_model = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
    bool m_ready = false;
};

void BM_DrawModelInstances(benchmark::State& state)
{
    // Built before the timed loop, so device, effect and model loading stay out of the figure.
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device or objects effect");
        return;
    }
    for (auto _ : state) scene.Frame();
    // Counts instances, not frames, so the reported rate is model draws per second.
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_DrawModelInstances)->Unit(benchmark::kMillisecond);

}  // namespace
