#include "golfphysics/VZ_BallTrail.h"

namespace VZR {

VZ_BallTrail::VZ_BallTrail()
{
    // White at the first ring vertex, pale sky blue at the other two.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float blue[4] = {175.0f / 255.0f, 209.0f / 255.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        afColourA[i] = white[i];
        afColourB[i] = blue[i];
        afColourC[i] = blue[i];
    }
    fAlpha = 1.0f;
}

void AppendCapped1500(VZ_BallTrail& trail, const float point[3])
{
    if (trail.iCount < 0 || trail.iCount > VZ_BallTrailRecord::kMaxPoints - 1) return;
    float* slot = trail.afPoints[trail.iCount];
    slot[0] = point[0];
    slot[1] = point[1];
    slot[2] = point[2];
    ++trail.iCount;
}

}  // namespace VZR
