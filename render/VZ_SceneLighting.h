// The program-wide light of the scene that the rendering engine reads and the scenery writes:
// the ambient colour (ARGB; 0xFF808080 at start and after the sun values are reset). The
// objects effect gives it to its shaders as red, green, blue and alpha over 255. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

constexpr DWORD kDefaultAmbientColour = 0xFF808080u;

DWORD GetSceneAmbientColour();
void SetSceneAmbientColour(DWORD argb);

}  // namespace VZR
