// Reads fuzzed bytes as a DXF drawing, then uses it as the import dialog does: every entity's
// points for the line conversion, every layer's face mesh built at another scale, and height
// queries through the face meshes' quadtrees.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("dxf", ".DXF");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

    VZ_DXF_Document document;
    if (!document.Import(ScratchPath().c_str())) return 0;
    // The buffers are kept small: the counts are what is fuzzed, not the time to fill millions.
    for (const auto& entity : document.m_xEntities) {
        VZ_DXF_PointBuffer points(std::min<size_t>(entity->VGetSecondVertexCount(), 4096));
        entity->VEmitSecondVertices(&points, VZ_DXF_Placement({1, 2, 3}, {2, 2, 2}, 0.5f));
    }
    document.m_fScale = 1.5f;
    int meshes = 0;
    for (int i = 0; i < document.GetLayerCount() && meshes < 2; ++i) {
        const VZ_DXF_Layer& layer = *document.GetLayer(i);
        if (!layer.m_bHeightLayer) continue;
        ++meshes;
        std::unique_ptr<VZ_DXF_FaceMesh> mesh = document.BuildFaceMesh(layer);
        if (!mesh) continue;
        mesh->BuildQuadTree();
        const VZ_AABB& box = mesh->GetBox();
        for (int k = 0; k <= 4; ++k) {
            const float t = k * 0.25f;
            mesh->GetHeight(box.m_vMin.x + (box.m_vMax.x - box.m_vMin.x) * t,
                            box.m_vMin.z + (box.m_vMax.z - box.m_vMin.z) * (1.0f - t));
        }
        mesh->FreeQuadTree();
    }
    return 0;
}
