/*
 * Runs the rules at the end of a shot, a hole and a round. A finished shot may end a hole early
 * under Stableford or match play, and its statistics are recorded before the base class takes
 * over. A finished hole is scored, then either the next hole is set up through a pending phase or
 * the round ends with an exit request that the play state picks up.
 */
#include "gameplay/Zorvik2GameModeTarvenn.h"

#include <algorithm>

#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

VZ_Golfer* Zorvik2GameModeTarvenn::MatchOpponent(const VZ_BaseGameModeData& xData, const VZ_Golfer* pxGolfer)
{
    if (xData.Players.empty()) return nullptr;
    VZ_Golfer* pxFirst = xData.Players.front().get();
    return pxGolfer == pxFirst ? xData.Players.back().get() : pxFirst;
}

// With a par of 4, a Stableford golfer plays on after 5 strokes and picks up after 6 if the ball
// is still out.
bool Zorvik2GameModeTarvenn::PickUp(VZ_Golfer& g)
{
    VZ_BaseGameModeData& xData = Data();
    const bool bHoled = World().VIsBallInCup(g);
    switch (xData.Scoring) {
    case VZ_BaseGameModeData::kScoringStableford:
    case VZ_BaseGameModeData::kScoringModifiedStableford:
        // Beyond par + 1 the hole can no longer score.
        return !bHoled && g.ShotsTaken - World().VGetCurrentHolePar() > 1;
    case VZ_BaseGameModeData::kScoringMatch: {
        VZ_Golfer* pxOpponent = MatchOpponent(xData, &g);
        // With a single player, front and back are the same golfer, so he comes back as his own
        // opponent.
        if (!pxOpponent || pxOpponent == &g) return false;
        // If the golfer holes in 4, an opponent already on 5 is given a sixth stroke and finished;
        // one on 4 plays on.
        if (bHoled && !pxOpponent->HoleFinished && pxOpponent->ShotsTaken > g.ShotsTaken) {
            // The opponent can at best halve no more: his hole ends a stroke further on.
            pxOpponent->CountStroke();
            pxOpponent->EndedOnGimmie = 1;
            pxOpponent->HoleFinished = 1;
            World().VSetBallInCup(*pxOpponent);
            World().VShowBall(*pxOpponent, false);
            return false;
        }
        return !bHoled && pxOpponent->HoleFinished && pxOpponent->ShotsTaken < g.ShotsTaken;
    }
    default:
        return false;
    }
}

void Zorvik2GameModeTarvenn::VBeginShotOver()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    const bool bPickUp = PickUp(*pxGolfer);
    if (VKeepsStatisticsFor(*pxGolfer)) {
        VZ_StatsShot xShot;
        xShot.Holed = World().VIsBallInCup(*pxGolfer);
        xShot.OnGreen = World().VIsInsideGreen(World().VGetBallPosition(*pxGolfer));
        xShot.Carry = World().VGetShotCarry(*pxGolfer);
        xShot.DistanceFromLastHit = World().VGetDistanceFromLastHit(*pxGolfer);
        pxGolfer->Profile.Stats.ShotStats(pxGolfer, StatsHole(), xShot);
    }
    Zorvik2GameModeBase::VBeginShotOver();
    // Set after the base call, so this is the last phase requested here.
    if (bPickUp) SetPending(RoundPhase::Gimmie);
}

void Zorvik2GameModeTarvenn::VEndRound()
{
    Data().EndRound(m_pxController->IsNetworkRound());
    View().VShowCursor(true);
    // The players see the final standings and their cards before the round is left.
    if (!m_pxController->IsNetworkRound()) View().VShowRoundEndPanels();
    // This only leaves a request; the play state's VUpdate takes it after updating the controller.
    m_pxController->RequestExit(RoundExit::MainMenu);
}

void Zorvik2GameModeTarvenn::VBeginHoleFinished()
{
    VZ_BaseGameModeData& xData = Data();
    IVZ_RoundWorld& xWorld = World();
    const int iHole = xWorld.VGetCurrentHoleNumber();
    xData.ScoreHole(iHole, xWorld.VGetCurrentHolePar());
    xWorld.VSetPinOut(false);

    int iNext = xData.NextSelectedHole(iHole);
    if (xData.Scoring == VZ_BaseGameModeData::kScoringSkins) {
        if (iNext == 0) {
            // Skins still open after the last hole lead to a play-off instead of the end.
            if (xData.HoleSkinValue <= 1 && !xData.SkinsUnresolved) {
                VEndRound();
                return;
            }
            // Play-off: those with the most strokes drop out unless everybody tied.
            int iMost = -1, iFewest = -1;
            for (const auto& g : xData.Players) {
                if (!g->Active) continue;
                // Minus one means no active golfer counted yet. Strokes of 4, 4 and 6 drop the
                // third golfer; 5 and 5 drop nobody.
                iMost = iMost < 0 ? g->ShotsTaken : std::max(iMost, g->ShotsTaken);
                iFewest = iFewest < 0 ? g->ShotsTaken : std::min(iFewest, g->ShotsTaken);
            }
            if (iMost != iFewest) {
                for (const auto& g : xData.Players) {
                    if (!g->Active || g->ShotsTaken != iMost) continue;
                    xData.RemoveFromOrderOfPlay(g.get());
                    xData.DeactivateGolfer(g.get());
                }
            }
            // The play-off repeats the hole just played.
            iNext = iHole;
        }
    } else if (xData.IsMatchDecided(iHole) || iNext == 0) {
        VEndRound();
        return;
    }
    xWorld.VSetCurrentHole(iNext);
    View().VSkipNextRender();
    SetPending(RoundPhase::InitHole);
}

void Zorvik2GameModeTarvenn::VBeginShutdown()
{
    // The play state's VExit reads ProfilesUnsaved after the controller's shutdown.
    Data().SaveProfiles();
}

}  // namespace VZR
