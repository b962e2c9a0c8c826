// What the round engine asks of the presentation: the camera's states, the HUD's flag bits,
// aim and shot meter, the cursor, the golfer figures, the drop-or-rehit dialog and the
// player's input for the frame. The phases only decide; this shows. The play screen answers
// it from the camera, the HUD and the golfer figures; tests answer it from a script (mouse
// clicks, held keys, meter results, dialog answers), so every phase runs headless.
//
// Borrowed by the controller for one round. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Golfer;

// Camera states the phases switch to.
enum class VZ_RoundCamera : INT {
    FlyBy,
    CourseOverhead,
    LineUpShot,
    Fixed,
    EstablishBallPos,
    Reaction,
    DropBall,
    GolfFirstPerson,
    BallCam,
    ReverseBall,
    ChaseBallCam,
    TVStylePin,
    TVStyleDest,
    SnapToLie,
    FollowShot,
    FixedToLie,
    FixedToLieTracking,
    BallCamCloseUp,
    ReverseBallCloseUp,
    HoleCam,
    EditorSurface,
    TeeSlideShow,
};

// HUD flag bits the round sets and clears.
namespace RoundHud {
constexpr DWORD kVisible = 1u << 0;
constexpr DWORD kHumanAiming = 1u << 4;
constexpr DWORD kModelFollowsAim = 1u << 5;
constexpr DWORD kGreenGrids = 1u << 7;
constexpr DWORD kGreenGridToggle = 1u << 8;
constexpr DWORD kMiniMap = 1u << 9;
constexpr DWORD kHoleCaption = 1u << 15;
constexpr DWORD kSwingMeter = 1u << 17;
}  // namespace RoundHud

// Player actions the phases read.
enum class VZ_RoundAction : INT { MoveCameraForwards, MoveCameraBack, CycleShotCamera, SeeThrough, AccelerateTime };

// A shot as the meter (or the computer golfer) gives it.
struct VZ_ShotLaunch {
    VZ_Vector3 vVelocity{};  // m/s
    VZ_Vector3 vSpin{};      // rad/s
    float fPower = 0.0f;     // swing power 0..1 (sign: direction of the meter)
};

class IVZ_RoundView {
public:
    virtual ~IVZ_RoundView() = default;

    // --- Camera ---
    virtual void VSetCamera(VZ_RoundCamera eState) = 0;
    virtual void VPushCamera(VZ_RoundCamera eState) = 0;
    virtual void VPopCamera() = 0;
    virtual bool VIsCameraOn(VZ_RoundCamera eState) const = 0;
    // Seconds the rest camera has shown the ball.
    virtual float VGetRestCameraTime() const = 0;
    // Whole runs of its path the fly-by has flown since it began.
    virtual int VGetFlyByLoops() const { return 0; }

    // --- HUD ---
    virtual void VCreateHUD() = 0;
    virtual void VDestroyHUD() = 0;
    virtual void VSetHudBits(DWORD dwSet, DWORD dwClear) = 0;
    virtual DWORD VGetHudBits() const = 0;
    virtual void VSetHumanTurn(int iTurn) = 0;
    virtual void VRebuildMiniMap() = 0;
    // The line-up camera back behind the golfer at the view's lowest height.
    virtual void VResetLineUpCamera() = 0;
    // The line-up camera back to its view's base point, its height kept.
    virtual void VResetLineUpOffset() {}
    // The aim as a rotation about the vertical: the shot goes along (sin a, 0, cos a).
    virtual void VSetAim(float fAngle) = 0;
    virtual float VGetAim() const = 0;
    // The distance the selected club carries, metres.
    virtual float VGetPredictedClubDistance() const = 0;
    // The meter's swing power for the current golfer (0..1); false while the meter has none.
    virtual bool VGetMeterPower(const VZ_Golfer& xGolfer, float* pfPower) = 0;
    // The meter's shot for the current golfer, launched as struck (its random draws made once
    // per call: call it once per stroke); false while the meter has none.
    virtual bool VGetMeterShot(const VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut) = 0;
    virtual void VShowCursor(bool bShown) = 0;

    // --- Golfer figures ---
    virtual void VShowGolfer(const VZ_Golfer& xGolfer, bool bShown) = 0;
    // The figure stands to the ball at the aim, address animation playing.
    virtual void VAddressBall(const VZ_Golfer& xGolfer, const VZ_Vector3& vBall, float fAim) = 0;
    // Drops the animations the figure has waiting (an idle's queued address loop would otherwise
    // take the swing's place); nothing without a figure.
    virtual void VClearGolferAnimationQueue(const VZ_Golfer& xGolfer) { (void)xGolfer; }
    virtual void VPlaySwing(const VZ_Golfer& xGolfer, float fPower) = 0;
    // A mouse swing struck: the figure, held at the strike by the mouse, swings on through the
    // second part of its swing. Nothing without a figure.
    virtual void VPlaySwingFollowThrough(const VZ_Golfer& xGolfer) { (void)xGolfer; }
    // The figure reached the strike frame of its swing.
    virtual bool VIsStrikeFrame(const VZ_Golfer& xGolfer) const = 0;
    // The figure's animation speed (0 holds it at the strike; 1 plays on); nothing without one.
    virtual void VSetGolferAnimationSpeed(const VZ_Golfer& xGolfer, float fSpeed) { (void)xGolfer, (void)fSpeed; }
    virtual void VPlayReaction(const VZ_Golfer& xGolfer, bool bHoled, bool bGood, bool bNearMiss) = 0;
    // The share of the playing reaction clip already shown; 1 when none plays.
    virtual float VGetReactionProgress(const VZ_Golfer& xGolfer) const = 0;

    // --- The walker on foot (no presentation: none) ---
    // Made at the round's start when there is none, standing at the course's test start (the
    // origin without one); deleted at the round's end.
    virtual void VCreateWalker() {}
    virtual void VDeleteWalker() {}
    // The walker collides with the world only while the first-person phase runs.
    virtual void VSetWalking(bool bWalking) { (void)bWalking; }
    // The first-person phase's frame: the player's mouse and keys steer the walker.
    virtual void VSteerWalker() {}

    // --- Computer golfer ---
    // Runs the computer golfer's turn for a frame; true once its shot is ready in pxOut.
    virtual bool VRunComputerTurn(VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut) = 0;

    // --- Dialogs and input ---
    // 0 Drop, 1 Mulligan, 2 Re-Hit (run modally).
    virtual int VAskDropOrRehit(const VZ_Golfer& xGolfer, bool bWater, bool bMulliganOffered) = 0;
    // The round's end panels (leaderboard, then scorecard), each run until the player closes it.
    virtual void VShowRoundEndPanels() {}
    // The leaderboard, run until the player closes it.
    virtual void VShowLeaderboard() {}
    // A left click (release) outside the interface this frame.
    virtual bool VLeftClicked() const = 0;
    // A left or right press outside the interface this frame.
    virtual bool VButtonPressed() const = 0;
    // Either button held, and the interface does not hold the mouse.
    virtual bool VButtonHeld() const = 0;
    // The picking ray through the mouse pointer (unit direction); false without a camera.
    virtual bool VGetMouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const { return false; }
    // The picking ray through where this frame's left press (or release) was made, else through
    // the pointer: a slow frame can take the moves after a press.
    virtual bool VGetPressRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const
    {
        return VGetMouseRay(pvOrigin, pvDirection);
    }
    virtual bool VIsActionHeld(VZ_RoundAction eAction) const = 0;
    virtual void VSetTimeScale(float fScale) = 0;
    virtual void VSkipNextRender() = 0;
    // Stops the movie being recorded and closes its file; nothing when none is recorded.
    virtual void VStopMovie() {}
    // The see-through-character toggle of the line-up phase (the application's line-up view
    // flag, which the golfer model reads while the round lines up).
    virtual void VClearLineUpView() = 0;
    virtual void VToggleLineUpView() = 0;
    // The HUD's line-up camera to its next view (behind, close behind, from beyond the ball),
    // and the line-up camera state with it.
    virtual void VCycleLineUpView() = 0;
    // A row of the sound-effect table at full level.
    virtual void VPlaySound(int iEffect) = 0;
    // The front end plays practice (the crowd keeps quiet then).
    virtual bool VIsPracticePlay() const { return false; }
    // The HUD's score name index of the current golfer on the hole (0 hole in one, 1 two under
    // par, 2 one under, 3 par, more over par); -1 without a HUD.
    virtual int VGetScoreNameIndex() const { return -1; }

    // --- A shot's set-up that practice and the challenges repeat (no HUD: nothing) ---
    virtual int VGetShotType() const { return 0; }
    virtual void VSetShotType(int) {}
    // The HUD chooses the shot type for the lie.
    virtual void VChooseShotType() {}
    // The stance control's pair (0, 0 without one).
    virtual void VGetStance(float* pfX, float* pfY) const { *pfX = *pfY = 0.0f; }
    virtual void VSetStance(float, float) {}
    // The figure stands to the ball at the present aim.
    virtual void VPlaceGolferAtBall() {}
    // The HUD's practice type (-1 outside practice): what its practice items show.
    virtual void VSetPracticeType(int) {}
    virtual void VSetTeeToggle(bool) {}
    // The HUD's status line shows the text of the id (0: none).
    virtual void VShowStatusText(int iTextId) { (void)iTextId; }
    // The drop's message lines: how the drop point is moved and the drop taken (shown), or
    // none (hidden).
    virtual void VShowDropHelp(bool bShown) { (void)bShown; }
    // The HUD's hole choice, run modally; on OK play restarts at the chosen hole (true).
    virtual bool VShowSelectHoleDialog() { return false; }
    // A key (DirectInput numbering: 1 Escape) is held this frame.
    virtual bool VIsKeyDown(int iKey) const
    {
        (void)iKey;
        return false;
    }
};

}  // namespace VZR
