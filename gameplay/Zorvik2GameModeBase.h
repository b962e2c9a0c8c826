// Zorvik2GameModeBase: the shared rules of a hole, used by every mode that does not replace
// them. Opening a course and a hole, the views between shots and the order of play
// (Zorvik2GameModeBase_Hole.cpp); the stroke from address to reaction (_Shot.cpp); the ball at
// rest, penalties and relief (_Rest.cpp); a golfer's and a hole's end, loaded games and
// leaving (_End.cpp). The base has no HoleFinished handler: every mode scores a hole itself.
//
// Works on the controller's current golfer, its ball (through IVZ_RoundWorld) and its figure,
// the camera and the HUD (through IVZ_RoundView). Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"
#include "gameplay/IVZ_RoundView.h"
#include "gameplay/Zorvik2GameMode.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerDataStats.h"

namespace VZR {
class IVZ_RoundWorld;
class VZ_BaseGameModeData;

class Zorvik2GameModeBase : public Zorvik2GameMode {
public:
    // Gimme distances by the set-up's Gimmies, metres; a ball's distance counts from the cup's
    // edge (the horizontal distance to the pin less kGimmeAllowance, not below 0).
    static constexpr float kGimmeDistances[6] = {0.0f, 0.0762f, 0.1524f, 0.2286f, 0.3048f, 0.4572f};
    static constexpr float kGimmeAllowance = 0.038665f;
    static constexpr float kMaxDropSlope = 0.34906587f;  // 20 degrees
    static constexpr float kDropLineMin = 0.05f;
    static constexpr float kDropLineMax = 0.95f;
    static constexpr int kComputerStrokeLimit = 10;
    // A flight the physics never settles still ends: the ball rests where it lies.
    static constexpr float kMaxFlightSeconds = 60.0f;
    // Sound-effect table rows of the crowd's applause.
    static constexpr int kSoundApplauseMedium = 60;
    static constexpr int kSoundApplauseLight = 61;

    static bool IsWithinGimme(int iGimmies, float fDistanceToPin);
    // The swing band of a swing power: 10, 20, 50, 90 or 91.
    static int SwingBand(float fPower);
    // The flight camera of a shot-camera setting (6 draws until neither 5 nor 6).
    static VZ_RoundCamera FlightCamera(int iSetting);

    // --- 7.102: course, hole, views, order of play ---
    void VBeginFirstPerson() override;
    void VUpdateFirstPerson() override;
    void VEndFirstPerson() override;
    void VBeginInitCourse() override;
    void VBeginInitHole() override;
    void VBeginCourseFlyBy() override;
    void VUpdateCourseFlyBy() override;
    void VEndCourseFlyBy() override;
    void VBeginHoleFlyBy() override;
    void VUpdateHoleFlyBy() override;
    void VEndHoleFlyBy() override;
    void VBeginShowCourseOverhead() override;
    void VUpdateShowCourseOverhead() override;
    void VEndShowCourseOverhead() override;
    void VBeginForesightProfileView() override { VBeginShowCourseOverhead(); }
    void VUpdateForesightProfileView() override { VUpdateShowCourseOverhead(); }
    void VEndForesightProfileView() override { VEndShowCourseOverhead(); }
    void VBeginForesightGapTestView() override { VBeginShowCourseOverhead(); }
    void VUpdateForesightGapTestView() override { VUpdateShowCourseOverhead(); }
    void VEndForesightGapTestView() override { VEndShowCourseOverhead(); }
    void VBeginSelectPlayer() override;
    VZ_Golfer* VGetFirstPlayer() override;
    VZ_Golfer* VGetPlayerAfterCurrent() override;
    void VComputeDefaultAim() override;
    VZ_Golfer* VGetNextOrFirstPlayer() override;
    VZ_Golfer* VFindNextPlayerOnHole(const VZ_Golfer* pxLeaveOut) override;

    // --- 7.103: the stroke ---
    void VBeginAddressBall() override;
    void VBeginLineUpShot() override;
    void VUpdateLineUpShot() override;
    void VEndLineUpShot() override;
    void VBeginMoveGolfBall() override;
    void VUpdateMoveGolfBall() override;
    void VEndMoveGolfBall() override;
    void VBeginAnimatePlayerTakingShot() override;
    void VUpdateAnimatePlayerTakingShot() override;
    void VBeginTakeShot() override;
    void VBeginShot() override;
    void VUpdateShot() override;
    void VEndShot() override;
    void VBeginReaction() override;
    void VUpdateReaction() override;
    void VEndReaction() override;

    // --- 7.104: at rest ---
    void VBeginEstablishBallPos() override;
    void VUpdateEstablishBallPos() override;
    void VEndEstablishBallPos() override;
    void VBeginShotOver() override;
    void VBeginBallInCup() override;
    void VBeginGimmie() override;
    void VBeginForfeit() override;
    void VBeginMulligan() override;
    void VBeginDropBall() override;
    void VUpdateDropBall() override;
    void VEndDropBall() override;
    void VComputeStandPoint() override;
    // 0 Drop, 1 Mulligan, 2 Re-Hit.
    int AskDropOrRehit();

    // --- 7.105: ends ---
    void VBeginPlayerFinished() override;
    void VBeginLoadGame() override;
    void VReplaceBall() override;
    void VRestoreBallAfterReplay() override;

    // --- The shot meter and the computer golfer report here ---
    // A click swing reached its impact: TakeShot.
    void OnClickSwingImpact();
    // A mouse swing finished, the figure posed at impact.
    void OnMouseSwingFinished();

    // --- Shared fields ---
    VZ_Vector3 standPoint{};
    VZ_Vector3 dropPoint{};
    float dropLineStart[2] = {};
    float dropLineEnd[2] = {};
    int clickArmed = 0;
    int fastForwardAllowed = 1;
    VZ_RoundCamera flightCamera = VZ_RoundCamera::BallCam;
    float flightTimer = 0.0f;
    int courseStartPending = 0;

protected:
    // How far the pointer's ray reaches over the ground when the ball is moved on the tee.
    static constexpr float kMoveBallReach = 100.0f;
    IVZ_RoundWorld& World() const;
    IVZ_RoundView& View() const;
    VZ_BaseGameModeData& Data() const;
    VZ_Golfer* Current() const;
    // The controller's switch of turn (Zorvik2GameModeController::MakeCurrent).
    void MakeCurrent(VZ_Golfer* pxGolfer);
    void SetPending(RoundPhase ePhase);
    // The click of the views that wait for one: a press arms, the release fires.
    bool ViewClicked();
    // What CountStroke needs of the current hole for a golfer.
    VZ_StrokeLie StrokeLie(const VZ_Golfer& xGolfer) const;
    // Horizontal distance from the ball to the pin (the origin without one).
    float DistanceToPin(const VZ_Golfer& xGolfer) const;
    VZ_StatsHole StatsHole() const;
    void CountStroke(VZ_Golfer& xGolfer);
    // A new hole's start without choosing who plays: the hole set up, every golfer's hole
    // counters cleared and his ball on the tee, hidden.
    void PrepareHole();
    bool DropPointValid(const VZ_Vector3& vPoint) const;
    // The unit direction (x, z) from the pin to the point; (1, 0) when they nearly meet.
    static void UnitAwayFrom(const VZ_Vector3& vPin, const VZ_Vector3& vPoint, float* pdx, float* pdz);
    // The nearest valid drop lie around the point that lies no nearer the pin; false when none
    // lies within reach.
    bool NearestRelief(const VZ_Vector3& vEntry, const VZ_Vector3& vPin, VZ_Vector3* pvOut) const;
    // The line-up's view without its log lines: cursor, camera, HUD bits for the golfer's
    // turn, the tee toggle, the flagstick, the visit counted. The practice rules also take the
    // flagstick out on a practice range and pass the ball's tee-up flag to the HUD. Modes that
    // repeat the last shot's set-up keep the shot type; the others let the HUD choose it for the lie.
    void ShowLineUp(bool bPracticeRules, bool bChooseShotType);
    // The applause for a ball come to rest on the green (when the crowd sounds are on).
    void ApplaudOnTheGreen(VZ_Golfer& xGolfer);
    // A golfer's hole begins at his first line-up on it: the hole's caption (number, par and
    // length) stands over it for a few seconds.
    void ShowHoleCaptionAtFirstLineUp(const VZ_Golfer& xGolfer);
    void AgeHoleCaption();

    VZ_ShotLaunch m_xShot;            // the launch of the stroke under way
    bool m_bSeeThroughHeld = false;   // the see-through action at the last line-up frame
    bool m_bCycleCameraHeld = false;  // the cycle-shot-camera action at the last line-up frame
    float m_fSwingPower = 0.0f;
    int m_iSwingBand = 91;
    float m_fShotTime = 0.0f;         // game seconds of the flight under way
    float m_fHoleCaptionAge = -1.0f;  // game seconds the hole's caption has stood, -1 without one
};

}  // namespace VZR
