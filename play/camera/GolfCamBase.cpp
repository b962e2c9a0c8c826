#include "play/camera/GolfCamBase.h"

#include <algorithm>
#include <cmath>

#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

void GolfCamBase::ResetBallTarget()
{
    m_iTrackingMode = 0;
    m_fTrackingBlend = 0.0f;
    const VZ_GolfBall* pxBall = Input().pxBall;
    m_vTrackedPoint = pxBall != nullptr ? pxBall->GetPositionMetres() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    // A ball already lost when the view begins keeps the view frozen where it is.
    m_bLossSeen = Input().BallLost() ? 1 : 0;
}

bool GolfCamBase::BallInPlay()
{
    VZ_GolfCam* pxCam = GolfCam();
    if (Input().pxBall == nullptr || pxCam == nullptr) return false;
    if (!Input().BallLost()) return true;
    pxCam->LookAtEntity(&pxCam->GetTarget());
    return false;
}

void GolfCamBase::UpdateBallTarget(float fDt)
{
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    if (xInput.pxBall == nullptr || pxCam == nullptr) return;
    if (xInput.BallLost()) {
        // The camera stays where it is, looking at where the ball met the water rather than
        // where the last frame saw it: after a long frame that was in the air up to a second
        // before, high over the water or behind a reverse camera.
        if (!m_bLossSeen && xInput.BallInWater()) {
            m_vTrackedPoint = xInput.pxBall->GetWaterEntry();
            pxCam->LookAt(m_vTrackedPoint);
        } else {
            pxCam->LookAtEntity(&pxCam->GetTarget());  // frozen where it was
        }
        m_bLossSeen = 1;
        return;
    }
    const VZ_Vector3 B = xInput.pxBall->GetPositionMetres();
    const VZ_Vector3 G(B.x, xInput.Ground(B), B.z);
    if (m_iTrackingMode != 1 && B.y - G.y < kRunningHeight && std::fabs(xInput.BallVelocity().y) < 1.0f) {
        m_iTrackingMode = 1;
        m_fTrackingBlend = 0.0f;
    }
    if (m_iTrackingMode == 1) {
        m_fTrackingBlend = std::clamp(m_fTrackingBlend + fDt, 0.0f, 1.0f);
        m_vTrackedPoint = B + (G - B) * m_fTrackingBlend;
    } else {
        m_vTrackedPoint = B;
    }
    pxCam->LookAt(m_vTrackedPoint);
}

}  // namespace VZR
