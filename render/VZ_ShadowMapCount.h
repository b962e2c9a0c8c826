// The program-wide shadow-map values the effects read: how many shadow maps (cascades) play
// uses, 0 to 3, set when the graphics options are applied, and the fixed size of every map.
// The shadow-map manager owns their meaning; the effect classes compile and look up handles by
// them. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

constexpr UINT kShadowMapSize = 1024;

int GetShadowMapCount();
// Values outside 0..3 are limited to it.
void SetShadowMapCount(int count);

}  // namespace VZR
