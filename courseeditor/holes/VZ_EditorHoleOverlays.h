// What the editor draws over the course for every hole while "Hole Numbers" is ticked: the
// hole's label (its number, or the practice range's abbreviation) at the label position, and
// its guide line from the tees through the shot markers to the pins. Holes without a tee or an
// end have no guide line; holes with neither green, pins nor tees have no label either.
//
// Main thread only; everything is borrowed.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Camera;
class VZ_Course2;
class VZ_Hole;
class VZ_Hybrid;

struct VZ_HoleOverlay {
    const VZ_Hole* pxHole = nullptr;
    std::u16string sLabel;
    bool bHasLabel = false;
    VZ_Vector3 vLabel{0.0f, 0.0f, 0.0f};
    const VZ_Hybrid* pxGuideLine = nullptr;  // owned by the hole
};

// The guide line's colour (translucent orange).
constexpr DWORD kHoleGuideLineColour = 0xA0FF7030;

// One entry per hole of the course, in the course's order.
std::vector<VZ_HoleOverlay> CollectHoleOverlays(const VZ_Course2& xCourse);
// Labels in front of the camera and guide lines, hole by hole, over everything.
void RenderHoleOverlays(const VZ_Course2& xCourse, const VZ_Camera& xCamera);
}  // namespace VZR
