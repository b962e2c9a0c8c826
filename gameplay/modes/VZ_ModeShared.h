// What practice, the challenges and the editor's play mode share beyond the base rules: the
// remembered shot (the next one starts with the same aim, stance, shot type and club) and the
// conceded putt that sends every golfer back to the tee.
// Main thread.
#pragma once

#include "gameplay/Zorvik2GameModeController.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

struct VZ_RememberedShot {
    int valid = 0;  // set when a shot is struck
    float aimAngle = 0.0f;
    float stance[2] = {};  // the HUD stance control's pair
    int shotType = 0;
    int club = VZ_Golfer::kNoClub;

    // The shot the golfer is striking now, as the HUD holds it.
    void Remember(const IVZ_RoundView& xView, const VZ_Golfer& xGolfer);
    // The HUD and the golfer set back to the remembered shot.
    void Restore(IVZ_RoundView& xView, VZ_Golfer& xGolfer) const;
};

namespace ModeRules {
// The conceded putt counts, the golfer ends the hole on it, the ball is hidden and every golfer
// goes back to the tee.
void ConcedeAndRestartHole(Zorvik2GameModeController& xController);
}  // namespace ModeRules

}  // namespace VZR
