// The game-mode interface: for each of the round's 32 phases three handlers (begin, update,
// end), slots 3p, 3p+1, 3p+2, then ten rule slots. Every handler here does nothing; the shared
// rules are Zorvik2GameModeBase's and a mode changes a round by overriding handlers.
//
// A mode object lives as long as its owner (a play state) and serves one controller at a time,
// which attaches itself when it makes the mode current. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_Golfer;
class Zorvik2GameModeController;

// The phases, in their fixed order p = 0..31.
// clang-format off
#define VZ_ROUND_PHASES(X)                                                                                   \
    X(FirstPerson) X(InitCourse) X(InitHole) X(CourseFlyBy) X(HoleFlyBy) X(ShowCourseOverhead) X(SelectPlayer) \
    X(ForesightProfileView) X(ForesightGapTestView) X(AddressBall) X(LineUpShot) X(MoveGolfBall)              \
    X(AnimatePlayerTakingShot) X(TakeShot) X(Shot) X(Reaction) X(EstablishBallPos) X(ShotOver) X(BallInCup)  \
    X(PlayerFinished) X(HoleFinished) X(DropBall) X(PracticeShot) X(Gimmie) X(Forfeit) X(Mulligan) X(Rehit)   \
    X(ZoomToFlag) X(SelectNextPlayer) X(GotoNextHole) X(Shutdown) X(LoadGame)
// clang-format on

enum class RoundPhase : INT {
#define VZ_PHASE_ENUM(name) name,
    VZ_ROUND_PHASES(VZ_PHASE_ENUM)
#undef VZ_PHASE_ENUM
        Count
};
constexpr int kRoundPhaseCount = static_cast<int>(RoundPhase::Count);
static_assert(kRoundPhaseCount == 32);

// The phase's name ("AddressBall").
const char* RoundPhaseName(RoundPhase ePhase);

// Where a round is left for (the front end's states that exist so far).
// ViewPlayers: the player list, whose leaving returns to the tournament that asked for a
// default player.
enum class RoundExit : INT { MainMenu, ChallengePage, CourseEditor, RoundEnded, ViewPlayers };

class Zorvik2GameMode {
public:
    virtual ~Zorvik2GameMode() = default;

#define VZ_PHASE_SLOTS(name)                                                                                           \
    virtual void VBegin##name() {}                                                                                     \
    virtual void VUpdate##name() {}                                                                                    \
    virtual void VEnd##name() {}
    VZ_ROUND_PHASES(VZ_PHASE_SLOTS)
#undef VZ_PHASE_SLOTS

    virtual void VResetModeFlag() {}           // 96
    virtual void VReplaceBall() {}             // 97
    virtual void VRestoreBallAfterReplay() {}  // 98
    virtual RoundExit VGetExitState()
    {
        return RoundExit::MainMenu;
    }                                     // 99
    virtual void VComputeStandPoint() {}  // 100
    virtual VZ_Golfer* VGetFirstPlayer()
    {
        return nullptr;
    }  // 101
    virtual VZ_Golfer* VGetPlayerAfterCurrent()
    {
        return nullptr;
    }                                     // 102
    virtual void VComputeDefaultAim() {}  // 103
    virtual VZ_Golfer* VGetNextOrFirstPlayer()
    {
        return nullptr;
    }  // 104
    virtual VZ_Golfer* VFindNextPlayerOnHole(const VZ_Golfer*)
    {
        return nullptr;
    }  // 105

    // The three handlers of a phase, by number.
    void Begin(RoundPhase ePhase);
    void Update(RoundPhase ePhase);
    void End(RoundPhase ePhase);

    void Attach(Zorvik2GameModeController* pxController)
    {
        m_pxController = pxController;
    }
    Zorvik2GameModeController* GetController() const
    {
        return m_pxController;
    }

protected:
    Zorvik2GameModeController* m_pxController = nullptr;  // borrowed while current
};

}  // namespace VZR
