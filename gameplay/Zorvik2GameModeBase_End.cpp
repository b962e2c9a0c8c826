// A golfer's end of the hole, a loaded game's resumption and the replay's ball placements.
#include "foundation/VZ_Log.h"
#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

void Zorvik2GameModeBase::VBeginPlayerFinished()
{
    if (VZ_Golfer* pxGolfer = Current()) pxGolfer->HoleFinished = 1;
    bool bSomeoneLeft = false;
    for (const auto& pxGolfer : Data().Players) bSomeoneLeft |= pxGolfer->Active && !pxGolfer->HoleFinished;
    SetPending(bSomeoneLeft ? RoundPhase::SelectPlayer : RoundPhase::HoleFinished);
}

void Zorvik2GameModeBase::VBeginLoadGame()
{
    IVZ_RoundWorld& xWorld = World();
    if (xWorld.VHasCurrentHole()) LogMessage(u"LoadGame - Begin Hole # %d\n", xWorld.VGetCurrentHoleNumber());
    // The round's start cleared the play layer's hole; a new round sets it up when the hole
    // begins. Without it the resumed hole has no flagstick drawn and no physics round it.
    xWorld.VSetUpHole();
    View().VRebuildMiniMap();
    for (const auto& pxGolfer : Data().Players) {
        const int iType = pxGolfer->GetType();
        if (iType < VZ_Golfer::kTypeHuman || iType > VZ_Golfer::kTypeNetwork) continue;
        // The file keeps where a ball lies but not its tee peg: a ball not yet struck on the
        // hole stands teed again where it was, and is played as the tee shot it is.
        if (pxGolfer->ShotsTaken == 0 && !pxGolfer->HoleFinished)
            xWorld.VPlaceBall(*pxGolfer, VZ_BallPlacement::TeedAtHeight, xWorld.VGetBallPosition(*pxGolfer));
        xWorld.VShowBall(*pxGolfer, false);
        View().VShowGolfer(*pxGolfer, false);
    }
    m_pxController->ClearReplay();
    View().VSetHudBits(0, RoundHud::kGreenGridToggle);
    SetPending(RoundPhase::SelectPlayer);
    View().VSkipNextRender();
}

void Zorvik2GameModeBase::VReplaceBall()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    const VZ_ShotHistoryRecord& xRecord = m_pxController->GetReplayShot();
    World().VPlaceBall(*pxGolfer, xRecord.BallOnTee ? VZ_BallPlacement::TeedAtHeight : VZ_BallPlacement::AtHeight,
                       xRecord.StartPos);
    SetPending(RoundPhase::AddressBall);
    View().VSkipNextRender();
}

void Zorvik2GameModeBase::VRestoreBallAfterReplay()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    const VZ_ShotHistoryRecord& xPresent = m_pxController->GetPresentShot();
    if (xPresent.HasHole && xPresent.HoleNum >= 0) World().VSetPinOut(!xPresent.PinInCup);
    World().VDeleteTee(*pxGolfer);
    World().VPlaceBall(*pxGolfer, xPresent.BallOnTee ? VZ_BallPlacement::TeedAtHeight : VZ_BallPlacement::AtHeight,
                       xPresent.StartPos);
    SetPending(RoundPhase::AddressBall);
}

}  // namespace VZR
