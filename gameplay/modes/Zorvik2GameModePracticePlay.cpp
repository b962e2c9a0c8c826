/*
 * Runs practice as a loop of round phases on top of the base mode. Starting a hole or resetting
 * the mode forgets the remembered shot and places the balls again for the stored practice type.
 * Starting a shot records its set-up, the end of the shot requests a mulligan, and addressing the
 * ball restores that set-up while it is valid. Finishing a hole either requests the next selected
 * one or leaves for the main menu.
 */
#include "gameplay/modes/Zorvik2GameModePracticePlay.h"

#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/VZ_PracticeSpots.h"
#include "golfphysics/VZ_Clubs.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {

VZ_PracticePlayData* Zorvik2GameModePracticePlay::PracticeData() const
{
    return dynamic_cast<VZ_PracticePlayData*>(&Data());
}

int Zorvik2GameModePracticePlay::GetPracticeType() const
{
    const VZ_PracticePlayData* pxData = PracticeData();
    // Round data of another type fails the cast, so the mode then reports the tee type.
    return pxData ? pxData->PracticeType : kAnyShot;
}

void Zorvik2GameModePracticePlay::SetPracticeType(int iType)
{
    VZ_PracticePlayData* pxData = PracticeData();
    if (!pxData || pxData->PracticeType == iType) return;
    pxData->PracticeType = iType;
    // The balls must move before the club is chosen, because the choice reads the lie of the
    // golfer's ball.
    PlaceBalls(iType);
    if (VZ_Golfer* pxGolfer = Current()) {
        pxGolfer->SelectClub(VZ_Clubs::ChooseClub(pxGolfer->ClubInputs(), World().VGetClubLie(*pxGolfer)), true);
        View().VChooseShotType();
    }
}

void Zorvik2GameModePracticePlay::PlaceAgain()
{
    VZ_PracticePlayData* pxData = PracticeData();
    if (!pxData) return;
    const int iType = pxData->PracticeType;
    // With type 2 stored, 3 is written first, so SetPracticeType(2) sees a difference, stores 2
    // again and places the balls instead of returning early.
    pxData->PracticeType = kPlaceAgain;
    SetPracticeType(iType);
}

void Zorvik2GameModePracticePlay::PlaceBalls(int iType)
{
    IVZ_RoundWorld& xWorld = World();
    VZ_Vector3 vPin{};
    xWorld.VGetPinPosition(&vPin);
    // Any value but 1 or 2 is played from the tee: 3 or 7 gives 0 here, while the stored type
    // stays as it is.
    const int iHudType = iType == kChipping || iType == kPutting ? iType : kAnyShot;
    View().VSetPracticeType(iHudType);
    // The pin's body stops chips at the flagstick; putts play with it out.
    xWorld.VSetPinOut(iHudType == kPutting);
    for (const auto& pxGolfer : Data().Players) {
        VZ_Golfer& g = *pxGolfer;
        if (iHudType == kChipping) {
            xWorld.VPlaceBall(g, VZ_BallPlacement::OnGround, PracticeSpots::ChipPosition(xWorld, vPin));
        } else if (iHudType == kPutting) {
            xWorld.VPlaceBall(g, VZ_BallPlacement::OnGround, PracticeSpots::PuttPosition(xWorld, vPin));
        } else {
            VZ_Vector3 vTee{};
            xWorld.VGetTeeCentre(g, &vTee);
            // On the tee box every ball sits on a peg, as the mini map's placement puts it there.
            xWorld.VPlaceBall(g, VZ_BallPlacement::OnTee, vTee);
        }
    }
}

void Zorvik2GameModePracticePlay::VBeginInitHole()
{
    // A shot left valid would give the new hole the aim of the previous one.
    m_xLastShot.valid = 0;
    Zorvik2GameModeBase::VBeginInitHole();
    PlaceAgain();
}

void Zorvik2GameModePracticePlay::VResetModeFlag()
{
    m_xLastShot.valid = 0;
    PlaceAgain();
}

void Zorvik2GameModePracticePlay::VBeginAddressBall()
{
    Zorvik2GameModeBase::VBeginAddressBall();
    VComputeDefaultAim();
}

void Zorvik2GameModePracticePlay::VComputeDefaultAim()
{
    VZ_Golfer* pxGolfer = Current();
    if (pxGolfer && m_xLastShot.valid) m_xLastShot.Restore(View(), *pxGolfer);
    else Zorvik2GameModeBase::VComputeDefaultAim();
}

void Zorvik2GameModePracticePlay::VBeginLineUpShot()
{
    ShowLineUp(true, false);
}

void Zorvik2GameModePracticePlay::VBeginShot()
{
    // Taken before the base begins the shot, so it holds the view as the golfer set it.
    if (VZ_Golfer* pxGolfer = Current()) m_xLastShot.Remember(View(), *pxGolfer);
    Zorvik2GameModeBase::VBeginShot();
}

void Zorvik2GameModePracticePlay::VBeginShotOver()
{
    View().VSkipNextRender();
    SetPending(RoundPhase::Mulligan);
    if (VZ_Golfer* pxGolfer = Current()) World().VDeleteTee(*pxGolfer);
}

void Zorvik2GameModePracticePlay::VBeginGimmie()
{
    ModeRules::ConcedeAndRestartHole(*m_pxController);
}

void Zorvik2GameModePracticePlay::VBeginHoleFinished()
{
    VZ_BaseGameModeData& xData = Data();
    IVZ_RoundWorld& xWorld = World();
    const int iHole = xWorld.VGetCurrentHoleNumber();
    xData.ScoreHole(iHole, xWorld.VGetCurrentHolePar());
    if (iHole >= 0) xWorld.VSetPinOut(false);
    const int iNext = xData.NextSelectedHole(iHole);
    // The round goes on only if there is a next hole, it differs from this one and the world
    // accepts it. With a single hole selected, getting 0 or the same number back ends in the exit
    // below.
    if (iNext != 0 && iNext != iHole && xWorld.VSetCurrentHole(iNext)) {
        xWorld.VSetUpHole();
        View().VSkipNextRender();
        SetPending(RoundPhase::InitHole);
        return;
    }
    View().VShowCursor(true);
    m_pxController->RequestExit(RoundExit::MainMenu);
}

}  // namespace VZR
