// What the HUD's large dialogs (leaderboard, scorecard) draw alike: their shaded backdrop with
// the skin frame, and the small texts they put together. Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::HudDialog {

// The dark shading grown around the rectangle (corners truncated to whole pixels) and the
// skin's frame on it.
void DrawBackdrop(float x, float y, float w, float h, int layer);
std::u16string Number(int n);
// The language text of the id.
std::u16string Text(int id);

}  // namespace VZR::HudDialog
