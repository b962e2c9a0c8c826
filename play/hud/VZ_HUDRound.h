// VZ_HUDRound: what the HUD reads of the round, the cameras and the screen, and what it asks
// them to do. The round controller implements it (gameplay/) and hands it to the HUD when it
// has the application create one; every operation has a harmless default, so a round fills in
// what it has and a test only what it checks.
//
// Phases are the round's phase machine states the HUD tells apart (Phase); everything else is
// kPhaseOther. Main thread only; borrowed by the HUD.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_Golfer;
class VZ_SwingFigure;
class VZ_Texture;
class VZ_SwingInput;

class VZ_HUDRound {
public:
    enum Phase : int {
        kPhaseOther = 0,
        kPhaseAddressBall,
        kPhaseLineUpShot,
        kPhaseMoveGolfBall,
        kPhaseFirstPerson,
        kPhaseAnimateTakingShot,
        kPhaseTakeShot,
        kPhaseCourseFlyBy,
        kPhaseHoleFlyBy,
    };

    virtual ~VZ_HUDRound() = default;

    // --- The phase machine.
    virtual int GetPhase() const { return kPhaseOther; }
    // Sets the phase pending (kPhaseTakeShot, kPhaseAnimateTakingShot, kPhaseLineUpShot,
    // kPhaseFirstPerson).
    virtual void SetPendingPhase(int phase) {}
    // Pushes the course overview over the current phase (F11).
    virtual void PushCourseOverhead() {}

    // --- The golfers (the ball is the golfer's own).
    virtual VZ_Golfer* GetCurrentGolfer() const { return nullptr; }
    virtual VZ_SwingFigure* GetFigure(const VZ_Golfer* golfer) const { return nullptr; }

    // --- Round state.
    virtual bool IsReplayPlaying() const { return false; }
    virtual bool IsRecordingReplay() const { return false; }
    virtual void EndShotReplay() {}
    virtual bool IsRecordingMovie() const { return false; }
    virtual bool IsPracticePlay() const { return false; }
    // The mode data's Flags (0x4 mini map, 0x40.. widgets left out).
    virtual DWORD GetModeFlags() const { return 0; }
    virtual void ConfirmQuit() {}
    // Takes the current hole's flagstick out of the cup, or puts it back (action 13).
    virtual void ToggleFlagstick() {}
    // The course's logo the controller holds for the fly-bys; null when none.
    virtual VZ_Texture* GetCourseLogo() const { return nullptr; }

    // --- Network play.
    virtual bool IsNetworkPlay() const { return false; }
    virtual bool IsLocalPlayer(const VZ_Golfer* golfer) const { return true; }
    virtual void SendAim(int networkId, float aimAngle, bool final) {}
    virtual void SendClub(int club) {}

    // --- The camera.
    // A world point to back-buffer pixels; false behind the camera.
    virtual bool Project(const VZ_Vector3& world, float* x, float* y) const { return false; }
    // The ray from the camera through the mouse cursor (direction of unit length).
    virtual bool MouseRay(VZ_Vector3* origin, VZ_Vector3* direction) const { return false; }
    // The golf camera's view angles (pitch, yaw, roll), the debug free-fly.
    virtual VZ_Vector3 GetViewAngles() const { return VZ_Vector3(0.0f, 0.0f, 0.0f); }
    virtual bool IsFreeFlyActive() const { return false; }
    virtual void SetFreeFlyAllowed(bool allowed) {}

    // --- The first-person walker; false without one.
    virtual bool HasWalker() const { return false; }
    virtual void PlaceWalker(const VZ_Vector3& point, const VZ_Vector3& angles) {}
    virtual bool GetWalkerView(VZ_Vector3* position, VZ_Vector3* angles) const { return false; }
    // The golfer's record keeps the walker's last position and view angles.
    virtual void StoreFirstPersonView(VZ_Golfer* golfer, const VZ_Vector3& position, const VZ_Vector3& angles) {}

    // --- The screen and the mouse.
    virtual void CaptureMouse(bool on) {}
    virtual void SetTerrainRefresh(bool on) {}
    // The swing's timed input: the input recorder.
    virtual VZ_SwingInput* GetSwingInput() { return nullptr; }
    virtual float GetPuttingSensitivity() const { return 1.0f; }
    virtual bool IsMiniMapOptionOn() const { return false; }

    // --- What the messages and panels read.
    // The front end's kind of play (its top state).
    enum PlayKind : int { kPlayRound = 0, kPlayPractice, kPlayNearestPin, kPlayLongestDrive };
    virtual int GetPlayKind() const { return IsPracticePlay() ? kPlayPractice : kPlayRound; }
    // The round's set-up (scoring, tee, skin value, course name); null when none.
    virtual const VZ_BaseGameModeData* GetModeData() const { return nullptr; }
    // The golfer's challenge record on this course (metres; 0 a hole out); false when none.
    virtual bool GetChallengeRecord(const VZ_Golfer* golfer, float* distance) const { return false; }
    // The two message lines the controller keeps for the shot being replayed; false when none.
    virtual bool GetReplayMessages(const WCHAR** line1, const WCHAR** line2) const { return false; }
    // The golfer's picture for the player panel; null when none.
    virtual VZ_Texture* GetGolferPicture(const VZ_Golfer* golfer) const { return nullptr; }
};

}  // namespace VZR
