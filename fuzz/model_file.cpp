// Reads fuzzed bytes as a model file image of either format through the model manager, then
// draws nothing but touches every part a user of the model reads (meshes, batches, skin and
// bones through a skinned hierarchy's skeleton and processor skinning, named points, clips);
// and copies the same bytes as a model file into another stream, as a course save does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"

using namespace VZR;

namespace {

void CopyAsFile(VZ_ModelManager& manager, const uint8_t* data, size_t size)
{
    static const std::u16string input = FuzzSupport::ScratchPathFor("model", ".in");
    static const std::u16string output = FuzzSupport::ScratchPathFor("model", ".out");
    if (!FuzzSupport::WriteScratch(input, data, size)) return;
    VZ_FileStream out;
    if (!out.OpenWrite(output.c_str())) return;
    manager.CopyModelFile(input.c_str(), &out);
    out.Discard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VZ_ModelManager manager;
    VZ_Model* model = manager.LoadFromImage(u"C:\\FUZZ.VQ2", nullptr, data, size, size % 3);
    if (model != nullptr) {
        model->FindNamedRecord("EndPoint");
        if (VZ_Animation* clip = model->GetAnimation(0)) {
            VZ_Animation::SampleRequest request;
            request.fTime = clip->GetLength() * 0.5f;
            clip->Sample(request);
        }
        if (model->IsSkinned()) {
            VZ_Hierarchy hierarchy(nullptr, VZ_Vector3(0, 0, 0), model);
            if (hierarchy.GetBoneCount() > 0) hierarchy.GetBoneRotations()[0] = VZ_Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
            hierarchy.UpdateBoneMatrices();
            hierarchy.Update();
        }
    }
    manager.ReleaseAll();
    CopyAsFile(manager, data, size);
    return 0;
}
