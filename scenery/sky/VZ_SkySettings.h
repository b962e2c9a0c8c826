// VZ_SkySettings: the loaded course's sky values that the application holds and hands to the
// sky: the sun's colour (ARGB; red, green and blue used), the glare's size factor and the sun's
// spherical position (radius, zenith angle from straight up, azimuth; radians), which the sky
// writes every frame. Plain value; main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_SkySettings {
    DWORD dwSunColour = 0xFFFFF4E0u;
    float fGlareSize = 1.0f;
    VZ_Vector3 vSunPosition{1.0f, 0.0f, 0.0f};  // (radius, zenith, azimuth)
};

}  // namespace VZR
