// Processor skinning of a 30-bone character (above the smallest bone palette, 26, so it takes
// the CPU path): a tube of 30 rings of 100 vertices (3000 vertices, each shared by two bones)
// bent by a chain of 30 bones; one update recomputes the bone matrices, blends every vertex and
// refills the dynamic vertex buffer on the headless device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/VZBenchSupport.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelWriter.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"

namespace {

using namespace VZR;

// Also the number of rings: ring r sits just above bone r. The 30 * 100 = 3000 vertices fit the
// WORD face indices.
constexpr int kBones = 30;
constexpr int kRingVertices = 100;

VZ_MeshSource Character()
{
    VZ_MeshSource mesh;
    for (int b = 0; b < kBones; ++b) {
        VZ_BoneRecord bone{};
        // The root gets parent -1; every other bone hangs from the one before it, which makes a
        // single chain.
        bone.sParent = static_cast<SHORT>(b - 1);
        const std::string name = "Bone" + std::to_string(b);
        // copy adds no terminator. The record was zeroed and the last byte is left alone, so the
        // name still ends in a null.
        name.copy(bone.szName, sizeof(bone.szName) - 1);
        // The offset is one step from the parent, while the bind position below is the total from
        // the root: bone 3 has 0.06 here and 0.18 there.
        bone.vOffset = VZ_Vector3(0.0f, b > 0 ? 0.06f : 0.0f, 0.0f);
        bone.qBindRotation = VZ_Quaternion::Identity();
        bone.vBindPosition = VZ_Vector3(0.0f, 0.06f * static_cast<float>(b), 0.0f);
        mesh.bones.push_back(bone);
    }
    for (int r = 0; r < kBones; ++r)
        for (int j = 0; j < kRingVertices; ++j) {
            const float a = 6.2831853f * static_cast<float>(j) / kRingVertices;
            const VZ_Vector3 n(std::cos(a), 0.0f, std::sin(a));
            // Ring r lies 0.03 above bone r, halfway to the next bone, which suits the equal
            // weights below.
            const VZ_Vector3 p = n * 0.1f + VZ_Vector3(0.0f, 0.06f * static_cast<float>(r) + 0.03f, 0.0f);
            mesh.vertices.push_back({p, n, static_cast<float>(j) / kRingVertices, static_cast<float>(r) / kBones});
            VZ_SkinRecord skin{};
            skin.iInfluences = 2;
            skin.auBones[0] = static_cast<BYTE>(r);
            // The last ring has no bone above it, so both influences name bone 29 and the weights
            // still add up to 1.
            skin.auBones[1] = static_cast<BYTE>(r + 1 < kBones ? r + 1 : r);
            skin.afWeights[0] = 0.5f;
            skin.afWeights[1] = 0.5f;
            skin.vPosition = p;
            skin.vNormal = n;
            // One skin record goes in per vertex, in the same order, so index i means the same
            // vertex in both lists.
            mesh.skin.push_back(skin);
        }
    for (int r = 0; r + 1 < kBones; ++r)
        for (int j = 0; j < kRingVertices; ++j) {
            const WORD a = static_cast<WORD>(r * kRingVertices + j);
            // The modulo closes the tube: for r = 0 and j = 99, a is 99 and b is 0, giving faces
            // (99, 199, 100) and (99, 100, 0).
            const WORD b = static_cast<WORD>(r * kRingVertices + (j + 1) % kRingVertices);
            mesh.faces.push_back({{a, static_cast<WORD>(a + kRingVertices), static_cast<WORD>(b + kRingVertices)}, 0});
            mesh.faces.push_back({{a, static_cast<WORD>(b + kRingVertices), b}, 0});
        }
    return mesh;
}

void BM_CpuSkinning30Bones(benchmark::State& state)
{
    Bench::HeadlessSource source{256, 256};
    // Without a device the rendering set-up and the matching tear-down are skipped, and the
    // benchmark carries on.
    const bool device = source.Create();
    if (device) {
        VZ_Rendering::SetDeviceSource(&source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        VZ_Rendering::Initialise(&none);
    }
    {
        // This inner scope makes the character and the models go away before the device is
        // released below.
        VZ_ModelManager models;
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(Character());
        VZ_Model* model = models.LoadFromImage(u"C:\\CHARACTER.VQ2", nullptr, image.data(), image.size(), 0);
        VZ_Hierarchy character(nullptr, VZ_Vector3(0, 0, 0), model);
        // A character on the hardware path would not measure the processor blend, so it is
        // reported as an error.
        if (model == nullptr || character.IsHardware()) {
            state.SkipWithError("the character did not load for the processor path");
        } else {
            float t = 0.0f;
            for (auto _ : state) {
                // Time moves on each iteration, so every update gets a new pose.
                t += 0.016f;
                for (int b = 0; b < kBones; ++b) {
                    const float angle = 0.05f * std::sin(t + 0.2f * static_cast<float>(b));
                    // A unit quaternion for a turn about x, built from half the angle; the angle
                    // stays within 0.05 radians.
                    character.GetBoneRotations()[b] =
                        VZ_Quaternion(std::sin(angle * 0.5f), 0.0f, 0.0f, std::cos(angle * 0.5f));
                }
                character.Update();
                benchmark::DoNotOptimize(character.GetVertexCopy().data());
            }
            state.SetItemsProcessed(state.iterations() * kBones * kRingVertices);
        }
        models.ReleaseAll();
    }
    if (device) {
        VZ_Rendering::ReleaseAll();
        VZ_Rendering::InvalidateDeviceObjects();
        VZ_Rendering::SetDeviceSource(nullptr);
        source.device->Release();
        source.d3d->Release();
    }
}
BENCHMARK(BM_CpuSkinning30Bones)->Unit(benchmark::kMicrosecond);

}  // namespace
