// VZ_BallTrail: one recorded flight path of the golf ball, as the trail renderer draws it: up to
// 1500 points in metres from the strike point to the first landing, three ring colours, an
// alpha (older trails fainter) and the ribbon width. The renderer's record plus the ball's own
// fields. A plain value; main thread.
#pragma once

#include "render/VZ_BallTrailRecord.h"

namespace VZR {

struct VZ_BallTrail : VZ_BallTrailRecord {
    static constexpr float kDefaultWidth = 0.02666875f;  // m, 1.25 ball radii

    float Width = kDefaultWidth;
    int Reserved = 0;

    VZ_BallTrail();
    // Count back to 0; colours, alpha and width stay.
    void Clear() { iCount = 0; }
};

// Stores the point at index count and increases count, unless the trail is full (then the
// point is dropped).
void AppendCapped1500(VZ_BallTrail& trail, const float point[3]);

}  // namespace VZR
