// Follow-the-ball states: FollowShot stays put and turns after the ball; the tension phase
// (drift a little, watch the ball leave) shared with the TV cameras; ChaseBallCam, which after
// the tension runs after the ball to a point 3 behind and 1 above the look point.
// Entered one second into the shot, from the view the fixed camera left. Main thread only.
#pragma once

#include "play/camera/GolfCamBase.h"

namespace VZR {

class VZCameraStateFollowShot : public VZCameraStateBase {
public:
    static VZCameraStateFollowShot& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;

private:
    VZ_Vector3 m_vLookOffset{0.0f, 0.0f, 1.0f};
    float m_fBlend = 0.0f;
};

class VZCameraStateBaseTension : public GolfCamBase {
public:
    void BeginTension();
    void UpdateTension(float fDt);
    bool HasSwitched() const { return m_bSwitched != 0; }

protected:
    // The switch test: a descending ball not struck from the green, or the ball beyond the
    // given distance from where it was hit.
    static bool ShotPassed(const VZ_CameraPlayInput& xInput, float fDistance);

    DWORD m_bSwitched = 0;
    VZ_Vector3 m_vDriftPoint{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLookOffset{0.0f, 0.0f, 1.0f};
    float m_fSwitchDistance = 0.0f;
};

class VZCameraStateChaseBallCam : public VZCameraStateBaseTension {
public:
    static constexpr float kMaxAcceleration = 50.0f;
    static VZCameraStateChaseBallCam& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
    const VZ_Vector3& GetChaseVelocity() const { return m_vChaseVelocity; }
    bool IsChasing() const { return m_bChasing != 0; }

private:
    VZ_Vector3 m_vChaseVelocity{0.0f, 0.0f, 0.0f};
    DWORD m_bChasing = 0;
    VZ_Vector3 m_vChaseLookOffset{0.0f, 0.0f, 1.0f};
    VZ_Vector3 m_vChaseDirection{0.0f, 0.0f, 1.0f};
    float m_fLookBlend = 0.0f;
};

}  // namespace VZR
