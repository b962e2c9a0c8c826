// "ChallengeMarker.png" in the interface archive: the picture that stands where a golfer's best
// challenge ball lies, a camera-facing quad whose bottom edge touches the ground. 128 x 128: a
// white pole with a dark rim rising from the bottom centre, a bright orange pennant with a white
// border at its top and a yellow ball at its foot; transparent around them so that sky and grass
// show through. Read from the tee it is a small bright flag; close up, a pole beside the ball.
// Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {
Canvas DrawChallengeMarker();
}  // namespace VZR::SkinArt
