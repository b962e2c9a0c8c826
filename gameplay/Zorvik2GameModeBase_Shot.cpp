// One stroke: address, line-up, moving the ball on the tee, the swing, the strike, the flight
// and the golfer's reaction.
#include <cmath>

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "gameplay/Zorvik2GameModeBase.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "golfphysics/VZ_Clubs.h"
#include "play/camera/VZ_ShotCameras.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {
constexpr float kFlightCameraDelay = 1.0f;  // seconds a click swing's strike is watched
// This factor sets the view's time scale and also multiplies the shot clock in VUpdateShot, so a
// flight watched fast reaches its time limit sooner.
constexpr float kFastForward = 8.0f;
// The reaction phase ends once the view's progress value reaches this figure, so the player need
// not click.
constexpr float kReactionShown = 0.7f;
constexpr float kNearMiss = 1.0f;

// Swing types from 2 upwards count as mouse swings, 0 and 1 as click swings. The answer decides
// whether the swing phase plays the whole swing or just the follow-through, whether the strike
// waits for an animation frame, and how soon the flight camera comes in.
bool IsMouseSwing(const VZ_Golfer& g)
{
    return g.Profile.Personal.SwingType >= 2;
}
}  // namespace

// The sign is dropped and the power capped at 100 percent before it is sorted. Each limit belongs
// to the band above it: -0.15 becomes 15 and gives 20, 0.5 becomes 50 and gives 90, and 1.3 is
// capped at 100 and gives 91. VBeginReaction compares the result with 90.
int Zorvik2GameModeBase::SwingBand(float fPower)
{
    // A power that is not a number leaves fmax as 0 and so falls into the lowest band.
    const float p = std::fmin(std::fmax(std::fabs(fPower) * 100.0f, 0.0f), 100.0f);
    if (p < 10.0f) return 10;
    if (p < 20.0f) return 20;
    if (p < 50.0f) return 50;
    if (p < 90.0f) return 90;
    return 91;
}

VZ_RoundCamera Zorvik2GameModeBase::FlightCamera(int iSetting)
{
    iSetting = VZ_ShotCameras::ResolveId(iSetting);  // "Random": any but the fixed camera
    // The camera setting is the index here, so the order of the entries is part of what a stored
    // setting means; a new entry in the middle would shift the later ones. Settings 0 and 6 both
    // give BallCam.
    static constexpr VZ_RoundCamera kTable[14] = {VZ_RoundCamera::BallCam,
                                                  VZ_RoundCamera::ReverseBall,
                                                  VZ_RoundCamera::ChaseBallCam,
                                                  VZ_RoundCamera::TVStylePin,
                                                  VZ_RoundCamera::TVStyleDest,
                                                  VZ_RoundCamera::Fixed,
                                                  VZ_RoundCamera::BallCam,
                                                  VZ_RoundCamera::SnapToLie,
                                                  VZ_RoundCamera::FollowShot,
                                                  VZ_RoundCamera::FixedToLie,
                                                  VZ_RoundCamera::FixedToLieTracking,
                                                  VZ_RoundCamera::BallCamCloseUp,
                                                  VZ_RoundCamera::ReverseBallCloseUp,
                                                  VZ_RoundCamera::HoleCam};
    // The upper bound must move together with the table's size. A setting outside 0 to 13 falls
    // back to BallCam instead of reading past the table.
    return iSetting >= 0 && iSetting <= 13 ? kTable[iSetting] : VZ_RoundCamera::BallCam;
}

// The lie is read from where the ball is at the moment of the call, so callers must ask while the
// ball lies at the spot the stroke is counted from.
VZ_StrokeLie Zorvik2GameModeBase::StrokeLie(const VZ_Golfer& xGolfer) const
{
    VZ_StrokeLie xLie;
    xLie.Par = World().VGetCurrentHolePar();
    xLie.BallOnGreen = World().VIsInsideGreen(World().VGetBallPosition(xGolfer));
    return xLie;
}

// Par and green come from the current hole, so without one the stroke is counted through the
// overload that takes no lie.
void Zorvik2GameModeBase::CountStroke(VZ_Golfer& xGolfer)
{
    if (World().VHasCurrentHole()) xGolfer.CountStroke(StrokeLie(xGolfer));
    else xGolfer.CountStroke();
}

// --- AddressBall ---

void Zorvik2GameModeBase::VBeginAddressBall()
{
    // This phase settles where the ball is played from, then the club and the aim, and queues the
    // line-up in the same call. A choice to drop or to take a mulligan leaves early, and nothing
    // below it is done.
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    VZ_Golfer& g = *pxGolfer;
    IVZ_RoundWorld& xWorld = World();
    IVZ_RoundView& xView = View();
    bool bRehit = false;
    if (!m_pxController->IsReplaying() && (xWorld.VIsBallInWater(g) || xWorld.VIsBallInHazard(g))) {
        // A computer golfer is not asked and goes straight on to the rehit.
        if (g.GetType() != VZ_Golfer::kTypeComputer) {
            const int iAnswer = AskDropOrRehit();
            // Answer 0 leads to DropBall and 1 to Mulligan. With other answers the code runs on
            // and plays the ball again from the shot's start.
            if (iAnswer == 0 || iAnswer == 1) {
                SetPending(iAnswer == 0 ? RoundPhase::DropBall : RoundPhase::Mulligan);
                xView.VSkipNextRender();
                return;
            }
        }
        bRehit = true;
    } else if (!m_pxController->IsReplaying() && xWorld.VIsBallOutOfBounds(g)) {
        // Out of bounds leaves no choice: the ball goes back and a stroke is counted.
        bRehit = true;
    }
    if (bRehit) {
        // The ball goes back before the stroke is counted, because StrokeLie looks at the ball's
        // present position. In the other order the penalty would be judged by where the ball ended
        // up, not by where it is played from.
        xWorld.VPlaceBall(g, VZ_BallPlacement::OnGround, xWorld.VGetShotStart(g));
        CountStroke(g);
    }

    if (m_pxController->IsReplaying()) {
        const VZ_ShotHistoryRecord& xRecord = m_pxController->GetReplayShot();
        g.SelectClub(xRecord.Club, true);
        // The aim is the compass direction of the recorded launch, measured from +z towards +x: a
        // velocity of x 0, z 5 gives 0, and x 5, z 0 gives about 1.57 radians. The height part of
        // the velocity plays no role.
        xView.VSetAim(std::atan2(xRecord.LVel.x, xRecord.LVel.z));
        xWorld.VSetPinOut(!xRecord.PinInCup);
        xView.VSkipNextRender();
        // Time stands still for a replay that is being watched, but not for one being recorded.
        // VUpdateShot does not touch the time scale during a replay, so it will not undo this 0.
        if (!m_pxController->IsRecordingMovie()) xView.VSetTimeScale(0.0f);
    } else if (!xWorld.VHasCurrentHole() || xWorld.VGetCurrentHoleNumber() >= 0) {
        // Club and aim are chosen afresh for open play and for holes numbered 0 or more. On a hole
        // with a negative number the golfer keeps the club and aim already set.
        const int iClub = VZ_Clubs::ChooseClub(g.ClubInputs(), xWorld.VGetClubLie(g));
        g.SelectClub(iClub, true);
        VComputeDefaultAim();
    }
    xView.VSetCamera(VZ_RoundCamera::LineUpShot);
    xView.VSetHumanTurn(0);
    xView.VSetHudBits(RoundHud::kModelFollowsAim, RoundHud::kVisible);
    xView.VShowGolfer(g, true);
    xView.VAddressBall(g, xWorld.VGetBallPosition(g), xView.VGetAim());
    SetPending(RoundPhase::LineUpShot);
    xView.VSkipNextRender();
}

// --- LineUpShot ---

void Zorvik2GameModeBase::VBeginLineUpShot()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginLineUpShot\n");
    ShowLineUp(false, true);
    LogMessage(u"<-Zorvik2GameModeBase::VBeginLineUpShot\n");
}

// With bPracticeRules the pin rule below also applies on holes with a negative number;
// bChooseShotType asks the view to choose the shot type. VBeginLineUpShot passes false and true.
void Zorvik2GameModeBase::ShowLineUp(bool bPracticeRules, bool bChooseShotType)
{
    VZ_Golfer* pxGolfer = Current();
    IVZ_RoundView& xView = View();
    IVZ_RoundWorld& xWorld = World();
    xView.VShowCursor(true);
    xView.VSetCamera(VZ_RoundCamera::LineUpShot);
    xView.VSetHumanTurn(0);
    if (bChooseShotType) xView.VChooseShotType();
    // The last shot's result lines go: the golfer now at the ball plays afresh.
    xView.VSetHudBits(RoundHud::kMiniMap | RoundHud::kSwingMeter, RoundHud::kHumanAiming | RoundHud::kVisible |
                                                                      RoundHud::kModelFollowsAim |
                                                                      RoundHud::kHoleCaption);
    if (pxGolfer) {
        VZ_Golfer& g = *pxGolfer;
        xView.VShowGolfer(g, false);
        if (g.GetType() == VZ_Golfer::kTypeHuman) {
            // The HUD was hidden a few lines above and comes back just for a human golfer, so
            // computer and network golfers line up without the aiming display.
            xView.VSetHudBits(RoundHud::kVisible | RoundHud::kHumanAiming, 0);
            xView.VSetHumanTurn(1);
            if (g.GetSelectedClubType() == VZ_Golfer::kClubPutter) xView.VSetHudBits(RoundHud::kGreenGrids, 0);
        }
        xView.VSetHudBits(RoundHud::kModelFollowsAim, 0);
        xView.VShowGolfer(g, true);
        // The pin comes out while the ball lies on the green and goes back in off it (on a
        // practice range too under the practice rules).
        const bool bPinPlays = xWorld.VHasCurrentHole() && (bPracticeRules || xWorld.VGetCurrentHoleNumber() >= 0);
        if (bPinPlays && xWorld.VHasPin()) xWorld.VSetPinOut(xWorld.VIsInsideGreen(xWorld.VGetBallPosition(g)));
        xView.VSetTeeToggle(xWorld.VIsBallTeed(g));
        ShowHoleCaptionAtFirstLineUp(g);
        // The camera is reset on the first visit alone, so coming back to the line-up keeps the
        // view the player had. The count starts again at 0 in VEndShot for a computer golfer and
        // in RestartHole for everyone.
        if (g.VisitsLineUp == 0) xView.VResetLineUpCamera();
        ++g.VisitsLineUp;
    }
    if (m_pxController->IsReplaying()) {
        // A replay needs no aiming, so the swing is queued as soon as the line-up has been set
        // out.
        SetPending(RoundPhase::AnimatePlayerTakingShot);
        xView.VSkipNextRender();
    }
    xView.VClearLineUpView();
    // Both held states are read anew on entry. A true left from an earlier visit would look like a
    // release in the first update and switch the view without a key having been touched.
    m_bSeeThroughHeld = xView.VIsActionHeld(VZ_RoundAction::SeeThrough);
    m_bCycleCameraHeld = xView.VIsActionHeld(VZ_RoundAction::CycleShotCamera);
}

void Zorvik2GameModeBase::VUpdateLineUpShot()
{
    AgeHoleCaption();
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    // The computer's turn is run once per frame until it reports a finished shot. That shot stays
    // in m_xShot, from which the swing phase takes the power and VBeginTakeShot the velocity and
    // spin.
    if (pxGolfer->GetType() == VZ_Golfer::kTypeComputer && View().VRunComputerTurn(*pxGolfer, &m_xShot))
        SetPending(RoundPhase::AnimatePlayerTakingShot);
    // A golfer still to tee off may press on the ball and move it about the tee box.
    if (Data().Genre <= VZ_BaseGameModeData::kGenrePar3 && pxGolfer->GetType() == VZ_Golfer::kTypeHuman &&
        pxGolfer->ShotsTaken == 0 && View().VButtonPressed()) {
        VZ_Vector3 vTee, vOrigin, vDirection;
        // Where the press was made: the pointer may have moved on within the frame.
        if (World().VGetTeeCentre(*pxGolfer, &vTee) && View().VGetPressRay(&vOrigin, &vDirection) &&
            World().VRayHitsBall(*pxGolfer, vOrigin, vDirection)) {
            // The move is pushed on top of the line-up instead of replacing it, so that popping it
            // leads back here. The return keeps this same press from also being handled by the
            // camera code below.
            m_pxController->PushPhase(RoundPhase::MoveGolfBall);
            return;
        }
    }
    // A release anywhere else brings the line-up camera back over the ball.
    if (View().VLeftClicked()) View().VResetLineUpOffset();
    // The line-up view cycles when its action is released, unless the round forbids it (the
    // same flag as time acceleration).
    const bool bCycleHeld = View().VIsActionHeld(VZ_RoundAction::CycleShotCamera);
    // The view changes on the one frame where the action was held last time and is not held now.
    // Holding the key down therefore does not run through the views.
    if (m_bCycleCameraHeld && !bCycleHeld && fastForwardAllowed) View().VCycleLineUpView();
    m_bCycleCameraHeld = bCycleHeld;
    // The see-through toggle flips when its action is released.
    const bool bSeeThroughHeld = View().VIsActionHeld(VZ_RoundAction::SeeThrough);
    if (m_bSeeThroughHeld && !bSeeThroughHeld) View().VToggleLineUpView();
    m_bSeeThroughHeld = bSeeThroughHeld;
}

void Zorvik2GameModeBase::VEndLineUpShot()
{
    View().VSetHudBits(0, RoundHud::kVisible | RoundHud::kMiniMap);
    View().VSetHumanTurn(0);
}

// VEndMoveGolfBall undoes both settings, so a change to one of these two methods needs its
// counterpart in the other.
void Zorvik2GameModeBase::VBeginMoveGolfBall()
{
    View().VSetHudBits(0, RoundHud::kVisible);
    View().VSetCamera(VZ_RoundCamera::Fixed);
}

// The ball follows the pointer over the golfer's tee box: the pointer's ray meets the ground
// within 100 m inside the tee box, and the ball goes there when nothing but the ground (and
// the ball itself) lies round the spot.
void Zorvik2GameModeBase::VUpdateMoveGolfBall()
{
    // Letting go of the button ends the move, and the ball stays at the last spot that was
    // accepted.
    if (!View().VButtonHeld()) {
        m_pxController->PopPhase();
        return;
    }
    VZ_Golfer* pxGolfer = Current();
    VZ_Vector3 vOrigin, vDirection, vSpot;
    if (!pxGolfer || !View().VGetMouseRay(&vOrigin, &vDirection)) return;
    IVZ_RoundWorld& xWorld = World();
    // The pick must come first, since it fills vSpot for the two tests after it. If one of the
    // three fails, the ball stays where it is and the move goes on.
    if (!xWorld.VPickGround(vOrigin, vDirection, kMoveBallReach, &vSpot) || !xWorld.VIsInsideTeeBox(*pxGolfer, vSpot) ||
        !xWorld.VIsBallSpotClear(*pxGolfer, vSpot))
        return;
    // A ball that stood on a tee stays teed at the new spot, and one on the ground stays on the
    // ground.
    xWorld.VPlaceBall(*pxGolfer, xWorld.VIsBallTeed(*pxGolfer) ? VZ_BallPlacement::OnTee : VZ_BallPlacement::OnGround,
                      vSpot);
}

void Zorvik2GameModeBase::VEndMoveGolfBall()
{
    View().VSetHudBits(RoundHud::kVisible, 0);
    View().VSetCamera(VZ_RoundCamera::LineUpShot);
}

// A click swing goes directly to the strike and passes over AnimatePlayerTakingShot. This is why
// VBeginTakeShot has to read the power itself.
void Zorvik2GameModeBase::OnClickSwingImpact()
{
    SetPending(RoundPhase::TakeShot);
}

// A mouse swing goes through the swing phase, which plays just the follow-through and strikes on
// its first update.
void Zorvik2GameModeBase::OnMouseSwingFinished()
{
    SetPending(RoundPhase::AnimatePlayerTakingShot);
}

// --- The swing and the strike ---

void Zorvik2GameModeBase::VBeginAnimatePlayerTakingShot()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginAnimatePlayerTakingShot\n");
    VZ_Golfer* pxGolfer = Current();
    if (pxGolfer) {
        VZ_Golfer& g = *pxGolfer;
        const bool bReplaying = m_pxController->IsReplaying();
        View().VClearGolferAnimationQueue(g);
        // The network test comes before the replay test, so a network golfer has power 0 and band
        // 10 in both cases; the swing shown for one is played at 0.5 instead.
        if (g.GetType() == VZ_Golfer::kTypeNetwork) m_fSwingPower = 0.0f;
        else if (bReplaying) m_fSwingPower = m_pxController->GetReplayShot().ShotPower;
        else if (g.GetType() == VZ_Golfer::kTypeComputer) m_fSwingPower = m_xShot.fPower;
        else View().VGetMeterPower(g, &m_fSwingPower);  // the launch waits for the strike
        m_iSwingBand = SwingBand(m_fSwingPower);
        // The whole swing is played for replays, computer and network golfers, and click swings
        // that arrive here. A live mouse swing has already been made by the player, so just its
        // end remains to be shown.
        if (bReplaying || g.GetType() != VZ_Golfer::kTypeHuman || !IsMouseSwing(g))
            View().VPlaySwing(g, g.GetType() == VZ_Golfer::kTypeNetwork ? 0.5f : m_fSwingPower);
        else View().VPlaySwingFollowThrough(g);
    }
    LogMessage(u"<-Zorvik2GameModeBase::VBeginAnimatePlayerTakingShot\n");
}

void Zorvik2GameModeBase::VUpdateAnimatePlayerTakingShot()
{
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    const bool bAtOnce =
        pxGolfer->GetType() == VZ_Golfer::kTypeHuman && !m_pxController->IsReplaying() && IsMouseSwing(*pxGolfer);
    if (bAtOnce || View().VIsStrikeFrame(*pxGolfer)) {
        SetPending(RoundPhase::TakeShot);
        // The pending change is carried out at once, so that the ball leaves on the very frame of
        // the strike and not an update later.
        m_pxController->UpdateNow();
    }
}

void Zorvik2GameModeBase::VBeginTakeShot()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginTakeShot\n");
    VZ_Golfer* pxGolfer = Current();
    if (pxGolfer) {
        VZ_Golfer& g = *pxGolfer;
        IVZ_RoundWorld& xWorld = World();
        // The figure holds the strike until the flight begins.
        View().VSetGolferAnimationSpeed(g, 0.0f);
        g.BallDrop = 0;
        const bool bReplaying = m_pxController->IsReplaying();
        if (bReplaying) {
            const VZ_ShotHistoryRecord& xRecord = m_pxController->GetReplayShot();
            // The moving objects return to their recorded state before the ball is struck, so that
            // the repeated flight meets them where the first one did.
            xWorld.VRestoreMovingObjects(xRecord.MovingObjects);
            m_xShot.vVelocity = xRecord.LVel;
            m_xShot.vSpin = xRecord.AVel;
        } else if (g.GetType() == VZ_Golfer::kTypeHuman) {
            View().VSetHudBits(0, RoundHud::kHumanAiming | RoundHud::kGreenGrids);
            // The one launch of the swing; a click swing passes the swing phase over, so its
            // power is the meter's from here too.
            if (View().VGetMeterShot(g, &m_xShot)) {
                // The launch just taken from the meter replaces the power noted in the swing
                // phase, and the band must follow it, since the reaction is chosen by the band.
                m_fSwingPower = m_xShot.fPower;
                m_iSwingBand = SwingBand(m_fSwingPower);
            }
        }
        // A replay neither counts a stroke nor writes to the history, so watching a shot again
        // leaves the score and the stored shots as they were.
        if (!bReplaying) {
            VZ_ShotStart xStart;
            xStart.Club = g.GetSelectedClubType();
            xStart.OnTee = xWorld.VIsBallTeed(g);
            xStart.BallPos = xWorld.VGetBallPosition(g);
            xStart.BallLinearVelocity = m_xShot.vVelocity;
            xStart.BallAngularVelocity = m_xShot.vSpin;
            xStart.ShotPower = m_fSwingPower;
            xStart.HasHole = xWorld.VHasCurrentHole();
            xStart.HoleNumber = xStart.HasHole ? xWorld.VGetCurrentHoleNumber() : 0;
            xStart.HoleHasPin = xWorld.VHasPin();
            // The pin is recorded as shown when the hole has one and it has not been taken out. A
            // hole without a pin gives false.
            xStart.HolePinShown = xStart.HoleHasPin && !xWorld.VIsPinOut();
            xWorld.VCollectMovingObjects(xStart.MovingObjects);
            // The stroke is counted while the ball still lies where it is played from, as
            // StrokeLie requires, and before RecordShot, so that the history receives the counts
            // with this stroke included.
            CountStroke(g);
            g.ShotHistory.RecordShot(xStart, g.ShotsTaken, g.TotalShotsTaken);
        }
        xWorld.VStrikeBall(g, m_xShot.vVelocity, m_xShot.vSpin);
    }
    SetPending(RoundPhase::Shot);
    m_pxController->UpdateNow();
    LogMessage(u"<-Zorvik2GameModeBase::VBeginTakeShot\n");
}

// --- The flight ---

void Zorvik2GameModeBase::VBeginShot()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginShot\n");
    VZ_Golfer* pxGolfer = Current();
    if (!m_pxController->IsReplaying()) View().VShowCursor(false);
    int iSetting = 0;
    if (m_pxController->IsReplaying())
        iSetting = GetGameOptions().m_iBallCamera;  // the replay camera of the shot-cameras dialog
    else if (pxGolfer)
        iSetting =
            pxGolfer->GetSelectedClubType() == VZ_Golfer::kClubPutter ? pxGolfer->PuttShotCam : pxGolfer->NormalShotCam;
    LogMessage(u"BallCam=%d\n", iSetting);
    // The setting is resolved once per flight. Resolving it again each frame could make the
    // "Random" setting jump between cameras while the ball is in the air.
    flightCamera = FlightCamera(iSetting);
    // The flight opens on the fixed camera, and VUpdateShot moves on to the chosen one when its
    // time has come.
    View().VSetCamera(VZ_RoundCamera::Fixed);
    flightTimer = 0.0f;
    m_fShotTime = 0.0f;
    LogMessage(u"<-Zorvik2GameModeBase::VBeginShot\n");
}

void Zorvik2GameModeBase::VUpdateShot()
{
    IVZ_RoundView& xView = View();
    const bool bReplaying = m_pxController->IsReplaying();
    float fScale = 1.0f;
    if (fastForwardAllowed && !bReplaying && xView.VIsActionHeld(VZ_RoundAction::AccelerateTime)) fScale = kFastForward;
    if (!bReplaying) xView.VSetTimeScale(fScale);
    if (!bReplaying) xView.VShowCursor(false);
    VZ_Golfer* pxGolfer = Current();
    if (!pxGolfer) return;
    // The swing plays on through its follow-through (an impact hold set since is let go).
    xView.VSetGolferAnimationSpeed(*pxGolfer, 1.0f);
    const float dt = m_pxController->GetFrameTime();
    if (!xView.VIsCameraOn(flightCamera)) {
        // This timer runs on plain frame time, without the fast-forward factor. For a click swing
        // the test is strict: with frames of 0.5 s the timer reads 0.5, then 1.0, and the camera
        // changes at 1.5.
        flightTimer += dt;
        if (bReplaying || IsMouseSwing(*pxGolfer)) {
            xView.VSetCamera(flightCamera);
        } else if (flightTimer > kFlightCameraDelay) {
            xView.VSetCamera(flightCamera);
            xView.VSetHudBits(0, RoundHud::kSwingMeter);
        }
    }
    // The shot clock does count fast-forward: a frame of 0.02 s adds 0.16 s at the eightfold rate.
    m_fShotTime += dt * fScale;
    if (World().VIsBallAsleep(*pxGolfer)) {
        ApplaudOnTheGreen(*pxGolfer);
        SetPending(RoundPhase::EstablishBallPos);
    } else if (m_fShotTime > kMaxFlightSeconds) {
        // A ball that will not settle is ended by the clock, so the round cannot hang in this
        // phase. This way out brings no applause.
        SetPending(RoundPhase::EstablishBallPos);
    }
}

// A ball that came to rest on the green from off it, with a putt left for a score under par,
// earns the crowd's applause.
void Zorvik2GameModeBase::ApplaudOnTheGreen(VZ_Golfer& xGolfer)
{
    IVZ_RoundWorld& xWorld = World();
    if (GetGameOptions().m_iCrowdSounds == 0 || View().VIsPracticePlay() || !xWorld.VHasCurrentHole()) return;
    // The ball must lie on the green now and must not have been there when the shot began, which
    // rules out putts from the green.
    if (!xWorld.VIsInsideGreen(xWorld.VGetBallPosition(xGolfer)) ||
        xWorld.VIsInsideGreen(xWorld.VGetShotStart(xGolfer)))
        return;
    // The shot just played is already in the count, because VBeginTakeShot adds it before the
    // strike. On a par 4, a count of 3 goes on to the applause and a count of 4 does not.
    if (xGolfer.ShotsTaken >= xWorld.VGetCurrentHolePar()) return;
    // The choice of applause leaves the game's random sequence as it was: what the crowd
    // sounds like must not change how the round plays on.
    const VZ_RandomSequenceKeeper xKeep;
    // The draw has to happen while xKeep is alive, so the keeper must stay a named local declared
    // above this line.
    View().VPlaySound(RandomInt(kSoundApplauseMedium, kSoundApplauseLight));
}

void Zorvik2GameModeBase::VEndShot()
{
    // Normal speed returns here even if the fast-forward key is still down when the flight ends.
    View().VSetTimeScale(1.0f);
    View().VSetHudBits(0, RoundHud::kSwingMeter);
    VZ_Golfer* pxGolfer = Current();
    // Nothing below runs for a replay, so a repeated shot does not change what the computer golfer
    // remembers and sets off no water check.
    if (!pxGolfer || m_pxController->IsReplaying()) return;
    if (pxGolfer->GetType() == VZ_Golfer::kTypeComputer) {
        pxGolfer->VisitsLineUp = 0;
        // The flag passed on is true for a ball out of bounds or in water; a ball in a hazard
        // alone does not set it. It is read before VCheckWater is called.
        VZ_ComputerGolfer::RememberShot(*pxGolfer,
                                        World().VIsBallOutOfBounds(*pxGolfer) || World().VIsBallInWater(*pxGolfer));
    }
    World().VCheckWater(*pxGolfer);
}

// --- The reaction ---

void Zorvik2GameModeBase::VBeginReaction()
{
    LogMessage(u"->Zorvik2GameModeBase::VBeginReaction\n");
    View().VSetCamera(VZ_RoundCamera::Reaction);
    if (VZ_Golfer* pxGolfer = Current()) {
        IVZ_RoundWorld& xWorld = World();
        const bool bHoled = xWorld.VIsBallInCup(*pxGolfer);
        const VZ_Vector3 vBall = xWorld.VGetBallPosition(*pxGolfer);
        // A swing below half power counts as good wherever the ball lies: 0.4 gives band 50 and
        // passes, while 0.6 gives band 90 and needs the cup, the green or the fairway.
        const bool bGood =
            bHoled || m_iSwingBand < 90 || xWorld.VIsInsideGreen(vBall) || xWorld.VIsBallOnFairway(*pxGolfer);
        // The limit itself still counts, so a ball exactly 1.0 from the pin is a near miss unless
        // it was holed.
        const bool bNearMiss = !bHoled && DistanceToPin(*pxGolfer) <= kNearMiss;
        View().VPlayReaction(*pxGolfer, bHoled, bGood, bNearMiss);
    }
    LogMessage(u"<-Zorvik2GameModeBase::VBeginReaction\n");
}

void Zorvik2GameModeBase::VUpdateReaction()
{
    if (!m_pxController->IsReplaying()) View().VShowCursor(false);
    VZ_Golfer* pxGolfer = Current();
    // The test for a missing golfer must stand before the progress query, which dereferences the
    // pointer. Without a golfer the phase ends at once.
    if (View().VLeftClicked() || !pxGolfer || View().VGetReactionProgress(*pxGolfer) >= kReactionShown)
        SetPending(RoundPhase::ShotOver);
}

// The cursor has been hidden since VBeginShot, and on each update of the flight and the reaction
// outside replays, so it is given back here.
void Zorvik2GameModeBase::VEndReaction()
{
    View().VShowCursor(true);
}

}  // namespace VZR
