// Reads fuzzed bytes as an animation block and samples it the way a controller does: every
// frame accessor, a forward and a backward sample, a looped sample past the end, and a
// controller playing it with a fade.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/VZ_Animation.h"
#include "render/VZ_AnimationController.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VZ_Animation clip;
    if (!clip.Parse(data, size)) return 0;
    std::vector<VZ_Quaternion> rotations(static_cast<size_t>(clip.GetBoneCount()) + 1);
    VZ_Animation::SampleRequest request;
    request.pxRotations = rotations.data();
    request.iRotationCount = static_cast<int>(rotations.size());
    for (float t : {0.0f, clip.GetLength() * 0.37f, clip.GetLength(), clip.GetLength() * 3.5f + 0.01f, -1.0f}) {
        request.fPreviousTime = request.fTime;
        request.fTime = t;
        request.bLoop = t > clip.GetLength();
        clip.Sample(request);
    }
    for (int f = -2; f <= clip.GetFrameCount() + 1; ++f) {
        clip.GetFrameRootPosition(f, true);
        clip.GetFrameEvents(f, false);
        clip.GetFrameRotations(f, f % 2 == 0);
    }
    if (const VZ_Animation::Track* track = clip.GetTrack(0)) clip.SampleTrack(*track, 0.5f, true);

    VZ_AnimationController controller(clip.GetBoneCount());
    controller.Start(&clip, VZ_Vector3(0, 0, 0), 1.0f, true);
    controller.Advance(0.3f);
    controller.Start(&clip, VZ_Vector3(1, 0, 1), 7.0f, false);
    VZ_RootMotion motion;
    motion.pxRotations = rotations.data();
    motion.iRotationCount = static_cast<int>(rotations.size());
    for (int i = 0; i < 4; ++i) {
        controller.Advance(0.2f);
        controller.GetRootMotion(motion);
    }
    return 0;
}
