/*
 * Turns or moves the camera after a ball in flight, easing a stored look direction towards the
 * ball so that the view does not jerk. Entry seeds that direction from the camera's current
 * forward vector, which makes the change of state seamless. The chase first runs the shared
 * tension phase and takes over when that sets the switched flag, inheriting its look direction.
 * BeginTension therefore has to run before UpdateTension, since it sets the drift point, the
 * switch distance and the flag.
 */
#include "play/camera/VZCameraStatesFollow.h"

#include <algorithm>
#include <cmath>

#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

namespace {
VZ_Vector3 FollowNormalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}
}  // namespace

// --- Fixed tracking --------------------------------------------------------------------------------

VZCameraStateFollowShot& VZCameraStateFollowShot::Instance()
{
    static VZCameraStateFollowShot s_xState;
    return s_xState;
}

void VZCameraStateFollowShot::VEnter()
{
    if (m_pxCamera != nullptr) m_vLookOffset = m_pxCamera->GetForward();
    m_fBlend = 0.0f;
}

void VZCameraStateFollowShot::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr) return;
    pxCam->SetFov(OptionsFov());
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return;
    if (xInput.BallLost()) {
        // A lost ball is looked at directly, without easing; the stored offset and blend stay as
        // they were.
        pxCam->LookAtEntity(xInput.pxBall);
        return;
    }
    m_fBlend = std::clamp(m_fBlend + fDt * 0.025f, 0.0f, 0.8f);
    const VZ_Vector3 v = FollowNormalised(xInput.pxBall->GetPositionMetres() - pxCam->GetPosition());
    // The offset closes part of the gap each frame, and the share rises with the blend, so the
    // camera reacts slowly at first and more firmly later.
    m_vLookOffset += (v - m_vLookOffset) * BlendForFrame(m_fBlend, fDt);
    pxCam->LookAt(pxCam->GetPosition() + m_vLookOffset);
}

// --- Tension phase ---------------------------------------------------------------------------------

bool VZCameraStateBaseTension::ShotPassed(const VZ_CameraPlayInput& xInput, float fDistance)
{
    if (xInput.pxBall == nullptr) return false;
    const VZ_GolfBall& xBall = *xInput.pxBall;
    // A putt can roll downhill, so for shots from the green only the distance counts.
    if (!xBall.StartedOnGreen() && xInput.BallVelocity().y < 0.0f) return true;
    return (xBall.GetPositionMetres() - xBall.GetShotStart()).Length() >= fDistance;
}

void VZCameraStateBaseTension::BeginTension()
{
    ResetBallTarget();
    const VZ_CameraPlayInput& xInput = Input();
    if (m_pxCamera != nullptr) {
        const VZ_Vector3 vForward = m_pxCamera->GetForward();
        const VZ_Vector3 vRight = m_pxCamera->GetRight() * 0.5f;
        // With the camera at (0, 1, 0) facing +z and its right along +x, the drift point is (0.5,
        // 1, 2), or (-0.5, 1, 2) for a left-handed golfer.
        m_vDriftPoint = m_pxCamera->GetPosition() + vForward * 2.0f;
        if (xInput.bLeftHanded) m_vDriftPoint -= vRight;
        else m_vDriftPoint += vRight;
        m_vLookOffset = vForward;
    }
    // The 0 used without a ball does not trigger the switch, because ShotPassed returns false
    // first.
    m_fSwitchDistance = xInput.pxBall != nullptr
                            ? (xInput.pxBall->GetPredictedRest() - xInput.pxBall->GetShotStart()).Length() * 0.5f
                            : 0.0f;
    m_bSwitched = 0;
}

void VZCameraStateBaseTension::UpdateTension(float fDt)
{
    UpdateBallTarget(fDt);
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr) return;
    const VZ_Vector3 e = m_vDriftPoint - pxCam->GetPosition();
    const float fE = e.Length();
    // Drifts at 0.1 a second and never past the point, as the step is capped by the distance left.
    // The threshold also avoids dividing by a length near zero.
    if (fE > 0.01f) pxCam->SetPosition(pxCam->GetPosition() + e * (std::min(fE, fDt * 0.1f) / fE));
    const VZ_Vector3 v = FollowNormalised(m_vTrackedPoint - pxCam->GetPosition());
    m_vLookOffset += (v - m_vLookOffset) * (fDt * 0.08f);
    // Mixing two unit vectors gives a shorter one, so the length is restored before the next frame
    // builds on it.
    m_vLookOffset.Normalise();
    pxCam->LookAt(pxCam->GetPosition() + m_vLookOffset);
    if (ShotPassed(Input(), m_fSwitchDistance)) m_bSwitched = 1;
}

// --- Chase ----------------------------------------------------------------------------------------

VZCameraStateChaseBallCam& VZCameraStateChaseBallCam::Instance()
{
    static VZCameraStateChaseBallCam s_xState;
    return s_xState;
}

void VZCameraStateChaseBallCam::VEnter()
{
    ResetBallTarget();
    m_bSwitched = 0;
    BeginTension();
    m_vChaseVelocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_bChasing = 1;
    m_vChaseLookOffset = m_pxCamera != nullptr ? m_pxCamera->GetForward() : VZ_Vector3(0.0f, 0.0f, 1.0f);
    // Taken once on entry, so the chase point stays behind the ball along the original aim even if
    // the flight curves.
    m_vChaseDirection = Input().AimDirection();
    m_fLookBlend = 0.0f;
}

void VZCameraStateChaseBallCam::VUpdate(float fDt)
{
    UpdateBallTarget(fDt);
    if (!m_bSwitched) {
        UpdateTension(fDt);
        // Kept in step during the tension so that the chase starts from the direction the view
        // already has.
        m_vChaseLookOffset = m_vLookOffset;
        return;
    }
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    if (!BallInPlay()) return;
    // For a look point of (0, 10, 100) and an aim along z this is (0, 11, 97).
    VZ_Vector3 D = m_vTrackedPoint - m_vChaseDirection * 3.0f + VZ_Vector3(0.0f, 1.0f, 0.0f);
    // Once the camera has caught up it rides on this point, at least 0.2 above the ground, until
    // the state is entered again.
    if (!m_bChasing) {
        D.y = std::max(D.y, xInput.Ground(D) + 0.2f);
        pxCam->SetPosition(D);
    } else if (fDt > 0.0f) {
        // A step of 0 (a replay paused at time scale 0) moves nothing and divides by nothing.
        const float s = m_vChaseVelocity.Length();
        const VZ_Vector3 e = D - pxCam->GetPosition();
        const float d = e.Length();
        // The point is within reach this frame, so the camera lands on it and does not overshoot.
        // The stored velocity is scaled to the speed that this last step really had.
        if (d <= s * fDt) {
            m_bChasing = 0;
            m_vChaseVelocity = s > 0.0f ? m_vChaseVelocity * ((d / fDt) / s) : VZ_Vector3(0.0f, 0.0f, 0.0f);
            pxCam->SetPosition(D);
        } else {
            const float fLimit = kMaxAcceleration * fDt;
            // The wanted change would arrive in a single frame, so the limit of 50 a second
            // squared usually decides: at speed 20, 30 away, with a step of 0.02 s, the new speed
            // is 21.
            const float a = std::clamp(d / fDt - s, -fLimit, fLimit);
            float fSpeed = s + a;
            // Inside 8 the speed is mixed with the ball's. At distance 4, speed 40 and a ball at
            // 30, a step of 0.02 s proposes 41, the mix gives 35.5, and the bound on the change
            // lifts it to 39.
            if (d < 8.0f) {
                const float f = std::clamp(d / 8.0f, 0.0f, 1.0f);
                const float b = xInput.BallVelocity().Length();
                fSpeed = b + f * (fSpeed - b);
                // Easing towards the ball's speed keeps the same bound on the change.
                fSpeed = std::clamp(fSpeed, s - fLimit, s + fLimit);
            }
            // Only the speed carries over between frames; the direction is aimed afresh at the
            // moving point.
            m_vChaseVelocity = FollowNormalised(e) * fSpeed;
            VZ_Vector3 vNew = pxCam->GetPosition() + m_vChaseVelocity * fDt;
            vNew.y = std::max(vNew.y, xInput.Ground(vNew) + 0.2f);
            pxCam->SetPosition(vNew);
        }
    }
    m_fLookBlend = std::clamp(m_fLookBlend + fDt * 0.4f, 0.0f, 1.0f);
    const float fToLook = (m_vTrackedPoint - pxCam->GetPosition()).Length();
    // Close to the ball its direction changes quickly, so the blend is capped by distance: 0.5 at
    // 5 away, about 0.32 at the usual riding position. Further out it grows to 1 in 2.5 seconds.
    if (fToLook < 10.0f) m_fLookBlend = std::min(m_fLookBlend, fToLook / 10.0f);
    m_vChaseLookOffset += (FollowNormalised(m_vTrackedPoint - pxCam->GetPosition()) - m_vChaseLookOffset) *
                          BlendForFrame(m_fLookBlend, fDt);
    m_vChaseLookOffset.Normalise();
    pxCam->LookAt(pxCam->GetPosition() + m_vChaseLookOffset);
}

}  // namespace VZR
