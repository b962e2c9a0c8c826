/*
 * Carries a shot's settings over to a later one, and ends the hole on a conceded putt. Restore
 * does not test valid: before any Remember it would write the defaults.
 */
#include "gameplay/modes/VZ_ModeShared.h"

#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

void VZ_RememberedShot::Remember(const IVZ_RoundView& xView, const VZ_Golfer& xGolfer)
{
    aimAngle = xView.VGetAim();
    xView.VGetStance(&stance[0], &stance[1]);
    shotType = xView.VGetShotType();
    const int iClub = xGolfer.GetSelectedClubType();
    // An index outside the clubs is stored as kNoClub, and Restore then leaves the golfer's
    // selection alone.
    club = iClub >= 0 && iClub < VZ_Golfer::kNoClub ? iClub : VZ_Golfer::kNoClub;
    valid = 1;
}

void VZ_RememberedShot::Restore(IVZ_RoundView& xView, VZ_Golfer& xGolfer) const
{
    xView.VSetAim(aimAngle);
    xView.VPlaceGolferAtBall();
    xView.VSetStance(stance[0], stance[1]);
    xView.VSetShotType(shotType);
    if (club != VZ_Golfer::kNoClub) xGolfer.SelectClub(club, true);
}

namespace ModeRules {

void ConcedeAndRestartHole(Zorvik2GameModeController& xController)
{
    // With no current golfer no stroke is counted, but the hole still restarts.
    if (VZ_Golfer* pxGolfer = xController.GetCurrentGolfer()) {
        pxGolfer->CountStroke();
        pxGolfer->EndedOnGimmie = 1;
        pxGolfer->HoleFinished = 1;
        xController.World().VShowBall(*pxGolfer, false);
    }
    xController.View().VShowCursor(true);
    xController.RestartHole();
}

}  // namespace ModeRules
}  // namespace VZR
