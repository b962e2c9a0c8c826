// The fixed-function texture stages the scenery's sprites and cloth draw with: stage 0 colour
// and alpha are the texture times the diffuse colour, stage 1 is off. Through the renderer's
// cached states; main thread.
#pragma once

namespace VZR {

void SetTextureTimesDiffuseStages();

}  // namespace VZR
