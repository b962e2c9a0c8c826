// GolfCamBase: the base of the ball-following camera states, with the ball look-point tracker:
// it follows the ball, and once the ball runs along the ground (within 0.6096 above it and
// slower than 1 vertically) glides within a second to the ground point under it and follows
// that. With the ball in water or out of bounds the look point freezes, for water on the splash.
// Main thread only.
#pragma once

#include "play/camera/VZCameraStateBase.h"

namespace VZR {

class GolfCamBase : public VZCameraStateBase {
public:
    static constexpr float kRunningHeight = 0.6096f;  // 2 ft

    // Mode 0, blend 0, look point = the ball (the origin without one).
    void ResetBallTarget();
    // Moves the look point and looks at it (Algorithms of the golf camera).
    void UpdateBallTarget(float fDt);

    // The ball flies or rolls: true. Without a ball (or golf camera) false; a ball in water or
    // out of bounds leaves the camera where it is, looking at the frozen target: false.
    bool BallInPlay();

    int GetTrackingMode() const { return m_iTrackingMode; }
    const VZ_Vector3& GetTrackedPoint() const { return m_vTrackedPoint; }

protected:
    int m_iTrackingMode = 0;        // 0 the ball, 1 the ground under it
    float m_fTrackingBlend = 0.0f;  // seconds into the glide, 0..1
    VZ_Vector3 m_vTrackedPoint{0.0f, 0.0f, 0.0f};
    int m_bLossSeen = 0;  // the ball was found in water or out of bounds
};

}  // namespace VZR
