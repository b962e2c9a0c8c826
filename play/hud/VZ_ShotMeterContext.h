// VZ_ShotMeterContext: what the shot meter reads of the HUD, the round and the screen, and the
// few things it asks them to do. The HUD implements it for its embedded meter; the meter's
// tests give their own. Borrowed by the meter; main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_SwingFigure;
class VZ_SwingInput;

// The current golfer's settings the meter reads (the profile's swing meter values).
struct VZ_MeterGolfer {
    int Club = 19;      // club id of the selected bag slot, 19 none
    int SwingType = 0;  // 0 two-click, 1 three-click, 2 horizontal mouse, 3 vertical mouse
    bool LeftHanded = false;
    float Strength = 0.5f;  // power/accuracy p, 0..1
    float MeterSize = 1.0f;
    float MeterAcross = 0.0f;
    float MeterUp = 0.0f;
    float MeterOpacity = 1.0f;
    bool PowerGuide = true;
    bool BallInBunker = false;
};

class VZ_ShotMeterContext {
public:
    enum Phase : int { kPhaseTakeShot = 0, kPhaseAnimateTakingShot = 1 };

    virtual ~VZ_ShotMeterContext() = default;

    // False without a current golfer; the meter then does nothing.
    virtual bool VGetGolfer(VZ_MeterGolfer* out) const = 0;
    // The current golfer's figure; null when it has none.
    virtual VZ_SwingFigure* VGetFigure() const = 0;
    virtual VZ_SwingInput& VGetInput() = 0;

    // The HUD's shot values.
    virtual float VGetPowerScale() const = 0;
    virtual int VGetShotType() const = 0;
    virtual float VGetSuggestedPower() const = 0;
    // (0, 0, 1) and (1, 0, 0) turned by the aim.
    virtual VZ_Vector3 VGetAimSide() const = 0;
    // The current golfer's ball (metres).
    virtual VZ_Vector3 VGetBallPosition() const = 0;
    // Back-buffer size in pixels and the frame time (seconds, the game clock's).
    virtual float VGetScreenWidth() const { return 1024.0f; }
    virtual float VGetScreenHeight() const { return 768.0f; }
    virtual float VGetFrameTime() const { return 0.0f; }

    // The swing button (key binding 17) this frame, and its binding.
    virtual bool VSwingButtonPressed() const = 0;
    virtual bool VSwingButtonReleased() const = 0;
    virtual void VGetSwingBinding(bool* isMouse, int* code) const = 0;

    // Captured mode: the cursor hidden and the mouse held at the centre; false shows it again
    // and resets the mouse state.
    virtual void VCaptureMouse(bool on) = 0;
    // The play layer's terrain refresh (off while a timed swing runs).
    virtual void VSetTerrainRefresh(bool on) = 0;
    // The HUD puts the character at the ball; the line-up camera back to its view's base.
    virtual void VPlaceCharacterAtBall() = 0;
    virtual void VResetLineUpCamera() = 0;
    // Sets the round's phase machine pending.
    virtual void VSetPendingPhase(int phase) = 0;

    // Screen: a world point projected to back-buffer pixels; false behind the camera.
    virtual bool VProject(const VZ_Vector3& world, float* x, float* y) const = 0;
    virtual bool VGetBallScreen(float* x, float* y) const = 0;
    virtual float VGetPuttingSensitivity() const { return 1.0f; }
    virtual bool VIsPractice() const { return false; }
};

}  // namespace VZR
