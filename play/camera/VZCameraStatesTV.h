// TV-style states: after the tension phase the view cuts to a spot near the green (behind the
// pin seen from the tee, or just beyond the predicted rest point) found clear of obstacles by
// sphere tests with the pin hidden, then pans with an accelerating turn, zooms so that the ball
// (later the ball and the pin) fill the picture, and drives the depth of field.
// Main thread only.
#pragma once

#include "foundation/VZ_AABB.h"
#include "play/camera/VZCameraStatesFollow.h"

namespace VZR {

class VZCameraStateBaseTVStyle : public VZCameraStateBaseTension {
public:
    // The most lift steps while the sphere still touches something: beyond them the last
    // height is kept (an obstacle no height clears must not hang the game).
    static constexpr int kMaxLiftSteps = 64;

    void VUpdate(float fDt) override;
    void BeginTracking();
    void UpdateTracking(float fDt);
    float FovToFitBox(const VZ_AABB& xBox) const;
    float FovForBall() const;
    float FovForBallAndPin() const;
    float FovForBallAndGolfer() const;

    const VZ_Vector3& GetTVPosition() const { return m_vTVPosition; }
    bool IsNearGreen() const { return m_bNearGreen != 0; }
    float GetCurrentFov() const { return m_fCurrentFov; }
    const float* GetDepthOfField() const { return m_afDoF; }

protected:
    // From `from`, at fHeight above the ground, steps outwards by `step` while a sphere of the
    // radius touches nothing (at most while the count is below fMaxCount), then lifts by fLift
    // until the sphere touches nothing (at most kMaxLiftSteps lifts), all with the pin hidden
    // from the tests. Sets the TV position and begins the tension phase.
    void ChooseTVPosition(VZ_Vector3 vFrom, const VZ_Vector3& vStep, float fHeight, float fRadius, float fMaxCount,
                          float fLift);
    bool SphereTouches(const VZ_Vector3& vCentre, float fRadius) const;
    // Where the view follows the ball: its water entry once it is in the water.
    VZ_Vector3 TrackedPoint(const VZ_GolfBall& xBall) const;
    // The depth of field from the current lens around the focus (metres), near distances at
    // least the near plane and the four distances ordered; handed to the post-processing.
    void UpdateDepthOfField(const VZ_Vector3& vFocus);

    VZ_Vector3 m_vTVPosition{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vTVLookOffset{0.0f, 0.0f, 1.0f};
    float m_fTurnRate = 0.0f;
    float m_fCurrentFov = 0.0f;
    float m_fFovRate = 0.0f;
    float m_fTargetFov = 0.0f;  // averaged
    DWORD m_bNearGreen = 0;
    float m_afDoF[6] = {};
};

class VZCameraStateTVStylePin : public VZCameraStateBaseTVStyle {
public:
    static VZCameraStateTVStylePin& Instance();
    void VEnter() override;
};

class VZCameraStateTVStyleDest : public VZCameraStateBaseTVStyle {
public:
    static VZCameraStateTVStyleDest& Instance();
    void VEnter() override;
};

}  // namespace VZR
