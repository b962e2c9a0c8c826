// The flag numerals: "FLAGSTUFF.PNG" of the interface archive, the ten digits 0 to 9 side by
// side from the left edge, each 25 texels wide and 156 high, white with the stroke's coverage as
// alpha on a 256 x 256 texture. The flagstick paints the hole number onto its flag from it.
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {
Canvas DrawFlagDigits();
}  // namespace VZR::SkinArt
