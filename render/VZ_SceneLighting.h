// The program-wide light of the scene that the rendering engine reads and the scenery writes:
// the ambient colour (ARGB; 0xFF808080 at start and after the sun values are reset) and the
// direction in which the sunlight travels (unit vector, (0, -1, 0) at start). The objects
// effect gives the colour to its shaders as red, green, blue and alpha over 255; model draws
// turn the negated direction into object space. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

constexpr DWORD kDefaultAmbientColour = 0xFF808080u;

DWORD GetSceneAmbientColour();
void SetSceneAmbientColour(DWORD argb);

const VZ_Vector3& GetSceneLightDirection();
void SetSceneLightDirection(const VZ_Vector3& direction);

}  // namespace VZR
