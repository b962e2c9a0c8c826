/*
 * Overrides a few phase hooks of the shared round base: the walk goes from course initialisation
 * straight to first person and watches for a key release there, while play picks another hole when
 * one finishes and loops back into InitHole.
 */
#include "gameplay/modes/Zorvik2GameModeCreate.h"

#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/modes/VZ_ModeShared.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

// --- Test: the walk ---

void Zorvik2GameModeCreateTest::VUpdateFirstPerson()
{
    const bool bDown = View().VIsKeyDown(kEscapeKey);
    // A release is down last frame and up now, so holding the key does nothing.
    const bool bReleased = m_bEscapeWasDown && !bDown;
    m_bEscapeWasDown = bDown;
    if (bReleased) m_pxController->RequestExit(RoundExit::CourseEditor);
    else Zorvik2GameModeBase::VUpdateFirstPerson();
}

void Zorvik2GameModeCreateTest::VBeginInitCourse()
{
    // A true left from an earlier walk would read as a release on the first frame.
    m_bEscapeWasDown = false;
    SetPending(RoundPhase::FirstPerson);
}

void Zorvik2GameModeCreateTest::VBeginHoleFinished()
{
    Data().ScoreHole(World().VGetCurrentHoleNumber(), World().VGetCurrentHolePar());
}

// --- Play: hole after hole ---

int Zorvik2GameModeCreatePlay::NextHole(int n, const std::function<bool(int)>& xHasHole)
{
    int iCandidate = n;
    // 27 steps end on n itself, so a lone hole follows itself; from 4 the order is 5 to 27, then 1
    // to 4.
    for (int i = 0; i < kLastHoleNumber; ++i) {
        iCandidate = iCandidate >= kLastHoleNumber || iCandidate < 0 ? 1 : iCandidate + 1;
        if (xHasHole(iCandidate)) return iCandidate;
    }
    return -1;
}

void Zorvik2GameModeCreatePlay::VBeginHoleFinished()
{
    IVZ_RoundWorld& xWorld = World();
    if (xWorld.VHasCurrentHole()) {
        const int iHole = xWorld.VGetCurrentHoleNumber();
        if (iHole >= 0) xWorld.VSetPinOut(false);
        const int iNext = NextHole(iHole, [&xWorld](int n) { return xWorld.VHasHole(n); });
        xWorld.VSetCurrentHole(iNext);
        xWorld.VSetUpHole();
        View().VSkipNextRender();
    }
    SetPending(RoundPhase::InitHole);
}

void Zorvik2GameModeCreatePlay::VBeginGimmie()
{
    ModeRules::ConcedeAndRestartHole(*m_pxController);
}

}  // namespace VZR
