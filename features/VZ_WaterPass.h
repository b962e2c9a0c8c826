// VZ_WaterPass: what the two water surface passes (the water markers' mirrored surfaces and
// the course's water mesh under water lines) set alike in the water effect: the matrix that
// turns clip space into mirror-texture coordinates, and the wind: two ripple scrolls 10 degrees
// apart, the wave strength and mix, and the time, from the environment's wind and the game
// clock. Main thread.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

class VZ_WaterPass {
public:
    // Rows (0.5, 0, 0, 0), (0, -0.5, 0, 0), (0, 0, 1, 0), (0.5, 0.5, 0, 1).
    static D3DXMATRIX TextureSpace();
    // The wind and time parameters of g_xWaterEffect. A calm still scrolls (k = 0.01).
    static void SetWindParameters();
};

}  // namespace VZR
