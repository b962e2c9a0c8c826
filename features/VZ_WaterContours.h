// Contours of the ground at a water level: where a height field crosses the horizontal plane
// at the level, traced over a regular grid laid on a box and joined into closed rings.
// Outside the box the ground counts as dry, so water that reaches the box's edge is closed one
// grid step beyond it.
//
// The grid keeps the joining local: each crossing lies on one grid edge, shared by exactly two
// cells, so following a segment to the one that starts on its end edge never searches.
// Thread: any (no shared state).
#pragma once

#include <functional>
#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_WaterContours {
public:
    // Largest number of grid cells along either side of the box.
    static constexpr int kMaxCellsPerSide = 512;
    // Grid step for a box: its longer side over kMaxCellsPerSide, at least fMinStep.
    static float StepFor(const VZ_AABB& xBox, float fMinStep);

    // Closed rings (metres, y = level) of the ground height at the level inside the box, wet
    // (height below the level) on one side consistently. Empty for an empty box, a step of 0
    // or less, or ground that nowhere crosses the level.
    static std::vector<std::vector<VZ_Vector3>> Trace(const std::function<float(float, float)>& fnHeight,
                                                      const VZ_AABB& xBox, float fLevel, float fStep);
};
}  // namespace VZR
