// The player screens' pictures the build draws: the default player picture (a neutral golfer
// silhouette; tools/vzportrait draws the portraits with the golfer itself), extra ball logos, and the equipment page's
// two spin buttons in the skin atlas. Tool code; any thread.
#pragma once

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

// 160 x 200: a grey head-and-shoulders silhouette in a cap.
Canvas DrawDefaultPlayer();
// Ball logos on transparent ground, 0 .. kExtraLogoCount - 1, and their file names.
constexpr int kExtraLogoCount = 3;
Canvas DrawBallLogo(int n);
const char* BallLogoName(int n);
// The spin buttons in their atlas rectangles (the tumble button, then the turn button).
void DrawSpinButtons(Canvas& atlas);

}  // namespace VZR::SkinArt
