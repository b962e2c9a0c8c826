// The ball cameras: behind the ball along the aim line (BallCam, with a 0.75 s eased entry
// from wherever the camera was) and in front of it looking back (ReverseBall), each with a
// close-up form that differs only in height, distance and clearance above the ground.
// Main thread only.
#pragma once

#include "play/camera/GolfCamBase.h"

namespace VZR {

class VZCameraStateBallCam : public GolfCamBase {
public:
    static constexpr float kEntryBlendTime = 0.75f;
    static VZCameraStateBallCam& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
    virtual float VGetHeight() const { return 1.0f; }
    virtual float VGetDistance() const { return 3.0f; }
    virtual float VGetClearance() const { return 0.5f; }

protected:
    float m_fEntryBlend = 0.0f;
    VZ_Vector3 m_vStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vStartForward{0.0f, 0.0f, 1.0f};
};

class VZCameraStateBallCamCloseUp : public VZCameraStateBallCam {
public:
    static VZCameraStateBallCamCloseUp& Instance();
    float VGetHeight() const override { return 0.25f; }
    float VGetDistance() const override { return 0.6f; }
    float VGetClearance() const override { return 0.25f; }
};

class VZCameraStateReverseBall : public GolfCamBase {
public:
    static VZCameraStateReverseBall& Instance();
    void VEnter() override;
    void VUpdate(float fDt) override;
    virtual float VGetDistance() const { return 3.0f; }
    virtual float VGetHeight() const { return 1.0f; }
    virtual float VGetClearance() const { return 1.0f; }
};

class VZCameraStateReverseBallCloseUp : public VZCameraStateReverseBall {
public:
    static VZCameraStateReverseBallCloseUp& Instance();
    float VGetDistance() const override { return 0.6f; }
    float VGetHeight() const override { return 0.25f; }
    float VGetClearance() const override { return 0.2f; }
};

}  // namespace VZR
