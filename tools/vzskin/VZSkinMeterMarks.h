// The shot meter's marks in the interface archive: "Disc.PNG", the round disc laid over the
// band where a click fell (64 x 64, white with a soft rim, the meter tints it), and
// "Marker.png", the power guide's pointer just outside the band (64 x 64, a white arrowhead
// with a dark rim; its tip at the left edge's middle, where the texture's u = 0 meets the band).
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {
Canvas DrawClickDisc();
Canvas DrawPowerGuideMarker();
}  // namespace VZR::SkinArt
