/*
 * Implements the phase hooks of the tee-shot challenges on top of Zorvik2GameModeBase. VBeginShot
 * saves the shot's set-up, VComputeDefaultAim puts it back for the next one, and VBeginInitHole
 * drops it. VBeginShotOver asks the subclass's Measure and IsBetter whether the shot replaces the
 * stored result, then picks the next phase through SetPending.
 */
#include "gameplay/modes/Zorvik2GameModeChallenge.h"

#include <cmath>

#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

void Zorvik2GameModeChallenge::VBeginInitCourse()
{
    courseStartPending = 1;
    Zorvik2GameModeBase::VBeginInitCourse();
}

void Zorvik2GameModeChallenge::VBeginInitHole()
{
    m_xSaved.valid = 0;
    Zorvik2GameModeBase::VBeginInitHole();
}

void Zorvik2GameModeChallenge::VBeginLineUpShot()
{
    ShowLineUp(false, false);
    // The first line-up of the course offers the hole choice; a chosen hole restarts play
    // there, and that line-up asks no more.
    if (courseStartPending == 0) return;
    // Lowered before the dialog opens, because a choice made there can restart the hole and lead
    // to another line-up.
    courseStartPending = 0;
    View().VShowSelectHoleDialog();
}

void Zorvik2GameModeChallenge::VBeginShot()
{
    if (VZ_Golfer* pxGolfer = Current()) m_xSaved.Remember(View(), *pxGolfer);
    Zorvik2GameModeBase::VBeginShot();
}

void Zorvik2GameModeChallenge::VComputeDefaultAim()
{
    VZ_Golfer* pxGolfer = Current();
    if (pxGolfer && m_xSaved.valid) m_xSaved.Restore(View(), *pxGolfer);
    else Zorvik2GameModeBase::VComputeDefaultAim();
}

void Zorvik2GameModeChallenge::VBeginShotOver()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    IVZ_RoundWorld& xWorld = World();
    View().VSkipNextRender();
    float fResult = 0.0f;
    // fResult is meaningful only when Measure returns true. Without a result list the shot is not
    // measured at all.
    if (m_pxResults && Measure(*pxGolfer, &fResult)) {
        const int iHole = xWorld.VGetCurrentHoleNumber();
        const VZ_ChallengeResult* pxOld = FindChallengeResult(*m_pxResults, iHole, pxGolfer);
        // Both versions of IsBetter compare strictly, so a tie keeps the older result. The marker
        // is reset only when the entry changes.
        if (!pxOld || IsBetter(fResult, pxOld->Distance)) {
            StoreChallengeResult(VZ_ChallengeResult{iHole, pxGolfer, xWorld.VGetBallPosition(*pxGolfer), fResult},
                                 *m_pxResults);
            if (m_pxMarker) m_pxMarker->Forget();
        }
    }
    xWorld.VDeleteTee(*pxGolfer);
    SetPending(Data().Players.size() == 1 ? RoundPhase::Mulligan : RoundPhase::PlayerFinished);
}

void Zorvik2GameModeChallenge::VBeginHoleFinished()
{
    VZ_BaseGameModeData& xData = Data();
    IVZ_RoundWorld& xWorld = World();
    const int iHole = xWorld.VGetCurrentHoleNumber();
    xData.ScoreHole(iHole, xWorld.VGetCurrentHolePar());
    if (iHole >= 0) xWorld.VSetPinOut(false);
    // Between rivals the standings come up after each round of tee shots; alone there is no one
    // to rank against.
    if (xData.Players.size() != 1) {
        View().VShowCursor(true);
        View().VShowLeaderboard();
    }
    // Leads back through VBeginInitHole, so the first shot of the next round of tee shots gets a
    // computed aim again.
    SetPending(RoundPhase::InitHole);
}

void Zorvik2GameModeChallenge::VBeginGimmie()
{
    ModeRules::ConcedeAndRestartHole(*m_pxController);
}

bool Zorvik2GameModeNearestPin::Measure(const VZ_Golfer& xGolfer, float* pfResult) const
{
    // A ball in the water or out of bounds is lost: it measures nothing, whatever its distance.
    if (World().VIsBallInWater(xGolfer) || World().VIsBallOutOfBounds(xGolfer)) return false;
    *pfResult = World().VIsBallInCup(xGolfer) ? 0.0f : DistanceToPin(xGolfer);
    return true;
}

bool Zorvik2GameModeLongestDrive::Measure(const VZ_Golfer& xGolfer, float* pfResult) const
{
    const IVZ_RoundWorld& xWorld = World();
    const VZ_Vector3 vRest = xWorld.VGetBallPosition(xGolfer);
    // Either surface is enough; a ball resting elsewhere gives no result, however far it went.
    if (!xWorld.VIsInsideGreen(vRest) && !xWorld.VIsBallOnFairway(xGolfer)) return false;
    // A holed ball counts as 0, so any longer drive replaces it.
    if (xWorld.VIsBallInCup(xGolfer)) {
        *pfResult = 0.0f;
        return true;
    }
    // The length is taken on the ground plane from x and z; height is ignored. From the origin to
    // x 12, z 100 it is about 100.7.
    const VZ_Vector3 vStart = xWorld.VGetShotStart(xGolfer);
    *pfResult = std::hypot(vRest.x - vStart.x, vRest.z - vStart.z);
    return true;
}

}  // namespace VZR
