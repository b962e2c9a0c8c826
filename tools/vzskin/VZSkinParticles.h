// The particles' pictures in the interface archive, drawn white so that each system tints them:
// "ALPHAPTCL.PNG", a soft round dot (32 x 32, opaque at its middle and fading to nothing at its
// rim) for the spray of a ball into water and the sand of a bunker shot; and "RAIN SPLASH.PNG",
// the ring a ball leaves on water (64 x 64, a soft band at three quarters of the radius round a
// faint middle, clear at the corners, so the growing particle reads as a ripple, not a square).
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {
Canvas DrawParticleDot();
Canvas DrawWaterRing();
}  // namespace VZR::SkinArt
