/*
 * Scores the finished hole, then starts the next selected hole or closes the round. At the end the
 * order matters: the round is closed first, then the owner's callback runs, and only then is the
 * main menu requested.
 */
#include "gameplay/modes/Zorvik2GameModeTournamentPlay.h"

#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

void Zorvik2GameModeTournamentPlay::VBeginHoleFinished()
{
    VZ_BaseGameModeData& xData = Data();
    IVZ_RoundWorld& xWorld = World();
    const int iHole = xWorld.VGetCurrentHoleNumber();
    xData.ScoreHole(iHole, xWorld.VGetCurrentHolePar());
    xWorld.VSetPinOut(false);
    const int iNext = xData.NextSelectedHole(iHole);
    if (!xData.IsMatchDecided(iHole) && iNext != 0 && iNext != iHole && xWorld.VSetCurrentHole(iNext)) {
        View().VSkipNextRender();
        SetPending(RoundPhase::InitHole);
        return;
    }
    xData.EndRound(false);
    View().VShowCursor(true);
    if (m_fnEnded) m_fnEnded();
    m_pxController->RequestExit(RoundExit::MainMenu);
}

}  // namespace VZR
