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

void QuietLineUp(Zorvik2GameModeController& xController)
{
    IVZ_RoundView& xView = xController.View();
    IVZ_RoundWorld& xWorld = xController.World();
    xView.VShowCursor(true);
    xView.VSetCamera(VZ_RoundCamera::LineUpShot);
    xView.VSetHumanTurn(0);
    xView.VSetHudBits(RoundHud::kMiniMap | RoundHud::kSwingMeter,
                      RoundHud::kHumanAiming | RoundHud::kVisible | RoundHud::kModelFollowsAim);
    if (VZ_Golfer* pxGolfer = xController.GetCurrentGolfer()) {
        VZ_Golfer& g = *pxGolfer;
        xView.VShowGolfer(g, false);
        if (g.GetType() == VZ_Golfer::kTypeHuman) {
            xView.VSetHudBits(RoundHud::kVisible | RoundHud::kHumanAiming, 0);
            xView.VSetHumanTurn(1);
            if (g.GetSelectedClubType() == VZ_Golfer::kClubPutter) xView.VSetHudBits(RoundHud::kGreenGrids, 0);
        }
        xView.VSetHudBits(RoundHud::kModelFollowsAim, 0);
        xView.VShowGolfer(g, true);
        if (xWorld.VHasPin()) xWorld.VSetPinOut(xWorld.VIsInsideGreen(xWorld.VGetBallPosition(g)));
        xView.VSetTeeToggle(xWorld.VIsBallTeed(g));
        ++g.VisitsLineUp;
    }
    if (xController.IsReplaying()) {
        xController.SetPending(RoundPhase::AnimatePlayerTakingShot);
        xView.VSkipNextRender();
    }
}

void ConcedeAndRestartHole(Zorvik2GameModeController& xController)
{
    if (VZ_Golfer* pxGolfer = xController.GetCurrentGolfer()) {
        pxGolfer->CountStroke();
        pxGolfer->EndedOnGimmie = 1;
        pxGolfer->HoleFinished = 1;
        xController.World().VShowBall(*pxGolfer, false);
    }
    xController.View().VShowCursor(true);
    xController.RestartHole();
}

} // namespace ModeRules
} // namespace VZR
