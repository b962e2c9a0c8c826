/*
 * Places the camera behind the ball or, for the reverse views, ahead of it along the aim
 * direction. Each update first moves the tracked point, then stops if the ball is not in play, and
 * otherwise derives the position from that point. The ball camera also blends from the pose it
 * found on entry, while the reverse camera takes its place at once.
 */
#include "play/camera/VZCameraStatesBall.h"

#include <algorithm>

#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

namespace {
// The camera point at distance along the direction from the tracked point, lifted, and kept
// the clearance above the ground.
VZ_Vector3 BallCameraPoint(const VZ_CameraPlayInput& xInput, const VZ_Vector3& p, const VZ_Vector3& vAlong,
                           float fDistance, float fHeight, float fClearance)
{
    VZ_Vector3 pos = p + vAlong * fDistance;
    pos.y += fHeight;
    // Ground is read under the shifted point, since on a slope it differs from that at the ball.
    const float fFloor = xInput.Ground(pos) + fClearance;
    if (pos.y < fFloor) pos.y = fFloor;
    return pos;
}
}  // namespace

VZCameraStateBallCam& VZCameraStateBallCam::Instance()
{
    static VZCameraStateBallCam s_xState;
    return s_xState;
}

VZCameraStateBallCamCloseUp& VZCameraStateBallCamCloseUp::Instance()
{
    static VZCameraStateBallCamCloseUp s_xState;
    return s_xState;
}

void VZCameraStateBallCam::VEnter()
{
    m_fEntryBlend = 0.0f;
    if (m_pxCamera != nullptr) {
        m_vStart = m_pxCamera->GetPosition();
        m_vStartForward = m_pxCamera->GetForward();
    }
    ResetBallTarget();
}

void VZCameraStateBallCam::VUpdate(float fDt)
{
    UpdateBallTarget(fDt);
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    // Also false without a golf camera, so pxCam needs no null test below.
    if (!BallInPlay()) return;
    const VZ_Vector3 p = m_vTrackedPoint;
    pxCam->GetTarget().SetPosition(p);
    const VZ_Vector3 pos =
        BallCameraPoint(xInput, p, -xInput.AimDirection(), VGetDistance(), VGetHeight(), VGetClearance());
    pxCam->SetPosition(pos);
    pxCam->SetFov(OptionsFov());
    if (m_fEntryBlend < kEntryBlendTime) {
        m_fEntryBlend += fDt;
        const float u = std::clamp(m_fEntryBlend / kEntryBlendTime, 0.0f, 1.0f);
        // Fast at first, then settling: halfway through the blend time w is already 0.75.
        const float w = 1.0f - (1.0f - u) * (1.0f - u);
        const VZ_Vector3 vAt = m_vStart + (pos - m_vStart) * w;
        VZ_Vector3 vToBall = p - pos;
        vToBall.Normalise();
        // Blends the view direction with the same weight, so position and aim arrive together.
        const VZ_Vector3 vDir = m_vStartForward + (vToBall - m_vStartForward) * w;
        pxCam->SetPosition(vAt);
        pxCam->LookAt(vAt + vDir);
    }
}

VZCameraStateReverseBall& VZCameraStateReverseBall::Instance()
{
    static VZCameraStateReverseBall s_xState;
    return s_xState;
}

VZCameraStateReverseBallCloseUp& VZCameraStateReverseBallCloseUp::Instance()
{
    static VZCameraStateReverseBallCloseUp s_xState;
    return s_xState;
}

void VZCameraStateReverseBall::VEnter()
{
    ResetBallTarget();
}

void VZCameraStateReverseBall::VUpdate(float fDt)
{
    UpdateBallTarget(fDt);
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    if (!BallInPlay()) return;
    pxCam->LookAt(m_vTrackedPoint);
    pxCam->SetPosition(
        BallCameraPoint(xInput, m_vTrackedPoint, xInput.AimDirection(), VGetDistance(), VGetHeight(), VGetClearance()));
    pxCam->SetFov(OptionsFov());
}

}  // namespace VZR
