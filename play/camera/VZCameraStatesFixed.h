// Fixed and lie states: Fixed keeps the view the shot was played from (the first second of
// every shot and the move-ball phase); SnapToLie jumps to a spot behind the predicted rest
// point; FixedToLie and its tracking form keep the view until the ball is well under way and
// then cut to that spot; HoleCam cuts to a low spot just beyond the pin. Spots are computed on
// entry from the ball's predicted rest point. Main thread only.
#pragma once

#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class VZCameraStateFixed : public VZCameraStateBase {
public:
    static VZCameraStateFixed& Instance();
    void VEnter() override {}
    void VUpdate(float fDt) override;
};

// The lie spot behind the rest point R of a ball at vBall: 7 beyond R, at eye height (1.8288);
// above water 1 over the level and 2 further out; for a ball predicted in the cup (and a
// current hole), just beyond the pin: k beyond, h above the ground, 0.05 to the golfer's side.
VZ_Vector3 ComputeLieSpot(const VZ_CameraPlayInput& xInput, const VZ_Vector3& vBall, const VZ_Vector3& R,
                          bool bPredictedHoled, float fCupBeyond, float fCupHeight);
// The same for the input's ball and its prediction.
VZ_Vector3 ComputeLieSpot(const VZ_CameraPlayInput& xInput, float fCupBeyond, float fCupHeight);
// Facing angles (pitch 0, yaw, roll 0) of a view along a horizontal direction.
float FacingYaw(const VZ_Vector3& vDirection);

class VZCameraStateSnapToLie : public VZCameraStateBase {
public:
    static VZCameraStateSnapToLie& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
};

class VZ_GolfBall;

// The cut shared by the fixed-to-lie and hole cameras.
class VZCameraStateCutBase : public VZCameraStateBase {
public:
    // After the cut the fixed view every frame; before it the cut test.
    void VUpdate(float fDt) override;
    bool HasCut() const { return m_bCut != 0; }
    float GetTriggerDistance() const { return m_fTrigger; }
    const VZ_Vector3& GetFixedPosition() const { return m_vFixedPosition; }

protected:
    // Cut when a ball not hit from the green descends or is the trigger distance from H.
    bool CutTest() const;
    void HoldFixedView();
    // Cut flag 0 and the options' lens; with a ball, the trigger at that fraction of the
    // predicted length. The ball, or null.
    const VZ_GolfBall* BeginCut(float fFraction);

    DWORD m_bCut = 0;
    float m_fTrigger = 0.0f;
    VZ_Vector3 m_vFixedPosition{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vFixedAngles{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
};

class VZCameraStateFixedToLie : public VZCameraStateCutBase {
public:
    static VZCameraStateFixedToLie& Instance();
    void VEnter() override;
};

class VZCameraStateFixedToLieTracking : public VZCameraStateCutBase {
public:
    static VZCameraStateFixedToLieTracking& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;

private:
    VZ_Vector3 m_vLookOffset{0.0f, 0.0f, 1.0f};
    float m_fBlend = 0.0f;
};

class VZCameraStateHoleCam : public VZCameraStateCutBase {
public:
    static VZCameraStateHoleCam& Instance();
    void VEnter() override;
};

}  // namespace VZR
