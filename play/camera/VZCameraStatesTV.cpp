/*
 * Films a shot from a fixed spot that is chosen on entry and used only after the tension phase
 * ends. The pin and destination states differ just in the line and numbers they pass to
 * ChooseTVPosition, which stores the spot and starts the tension. VUpdate then runs the tension
 * until m_bSwitched is set, calls BeginTracking once for the cut, and from the next update lets
 * UpdateTracking turn, zoom and focus. The lens helpers measure from the camera's present
 * position, so the camera must already stand on the spot when they are called.
 */
#include "play/camera/VZCameraStatesTV.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Hole.h"
#include "course/VZ_PinObject.h"
#include "features/VZ_Line.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_PostProcessing.h"

namespace VZR {

namespace {
VZ_Vector3 TVNormalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

// Hides the current pin from the sphere tests while it lives (a pin already hidden, a practice
// area's pins and a hole without a pin are left alone).
class PinHider {
public:
    // m_pxEntity stays set only if this object did the hiding; the destructor relies on that to
    // leave alone a pin that was hidden before.
    explicit PinHider(const VZ_CameraPlayInput& xInput)
    {
        const VZ_Hole* pxHole = xInput.CurrentHole();
        if (pxHole == nullptr || pxHole->m_iNumber < 0 || !xInput.HasPin()) return;
        VZ_PinObject* pxPin = pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin;
        m_pxEntity = pxPin != nullptr ? pxPin->GetEntity() : nullptr;
        if (m_pxEntity == nullptr || m_pxEntity->IsHidden()) {
            m_pxEntity = nullptr;
            return;
        }
        m_pxEntity->AddFlags(VZ_ENTITY_HIDDEN);
        m_pxBody = m_pxEntity->GetRigidBody(0);
        if (m_pxBody != nullptr) m_pxBody->SetBodyFlags(VZ_BODY_DISABLED);
    }
    ~PinHider()
    {
        if (m_pxEntity == nullptr) return;
        m_pxEntity->ClearFlags(VZ_ENTITY_HIDDEN);
        if (m_pxBody != nullptr) m_pxBody->ClearBodyFlags(VZ_BODY_DISABLED);
    }
    // A copy would restore the pin when the first of the two died, while the other still needs it
    // hidden.
    PinHider(const PinHider&) = delete;
    PinHider& operator=(const PinHider&) = delete;

private:
    VZ_Entity* m_pxEntity = nullptr;
    VZ_RigidBody* m_pxBody = nullptr;
};
}  // namespace

bool VZCameraStateBaseTVStyle::SphereTouches(const VZ_Vector3& vCentre, float fRadius) const
{
    // Without a physics world nothing counts as touched, so the walk runs its full count and no
    // lift follows.
    VZ_PhysicsWorld* pxWorld = Input().pxWorld;
    return pxWorld != nullptr && pxWorld->SphereTest(vCentre, fRadius, nullptr) > 0;
}

void VZCameraStateBaseTVStyle::ChooseTVPosition(VZ_Vector3 C, const VZ_Vector3& vStep, float fHeight, float fRadius,
                                                float fMaxCount, float fLift)
{
    const VZ_CameraPlayInput& xInput = Input();
    {
        // The inner scope ends the hiding before the tension phase begins, so the pin is back for
        // the picture.
        PinHider xHidden(xInput);
        int iCount = 0;
        // The body runs at least once, and a touch stops it on the touching spot, which the lift
        // below then clears. A limit of 5.71 allows six steps, since the count must reach 6 to
        // fail the test; a limit of 0.5 allows one.
        do {
            C.y = xInput.Ground(C) + fHeight;
            if (SphereTouches(C, fRadius)) break;
            ++iCount;
            C += vStep;
        } while (static_cast<float>(iCount) < fMaxCount);
        // The last step may have moved C to new ground after its height was set, so the height is
        // taken again before lifting.
        C.y = xInput.Ground(C) + fHeight;
        // An obstacle no height clears must not hang the game: the lift stops after its cap.
        for (int i = 0; i < kMaxLiftSteps && SphereTouches(C, fRadius); ++i) C.y += fLift;
    }
    m_vTVPosition = C;
    BeginTension();
}

VZCameraStateTVStylePin& VZCameraStateTVStylePin::Instance()
{
    static VZCameraStateTVStylePin s_xState;
    return s_xState;
}

void VZCameraStateTVStylePin::VEnter()
{
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_Vector3 T = xInput.PinPosition();
    const VZ_Vector3 c = xInput.pxTee != nullptr ? xInput.pxTee->GetBounds().GetCentre() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 vStep = HorizontalDirection(c, T) * 3.5f;
    // The walk starts 3.5 beyond the pin on the line from the tee and can add six steps of 3.5, so
    // it ends at most 24.5 behind the pin.
    ChooseTVPosition(T + vStep, vStep, 8.0f, 7.0f, 5.714285714285714f, 3.5f);
}

VZCameraStateTVStyleDest& VZCameraStateTVStyleDest::Instance()
{
    static VZCameraStateTVStyleDest s_xState;
    return s_xState;
}

void VZCameraStateTVStyleDest::VEnter()
{
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_Vector3 H = xInput.pxBall != nullptr ? xInput.pxBall->GetShotStart() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 R = xInput.pxBall != nullptr ? xInput.pxBall->GetPredictedRest() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 vStep = HorizontalDirection(H, R) * 2.0f;
    // One test at 2 beyond the predicted rest point: a touch keeps that spot and lifts it,
    // otherwise the view moves on to 4 beyond.
    ChooseTVPosition(R + vStep, vStep, 5.0f, 4.0f, 0.5f, 2.0f);
}

void VZCameraStateBaseTVStyle::VUpdate(float fDt)
{
    if (!m_bSwitched) {
        UpdateTension(fDt);
        if (m_bSwitched) BeginTracking();
        return;
    }
    UpdateTracking(fDt);
}

void VZCameraStateBaseTVStyle::BeginTracking()
{
    const VZ_CameraPlayInput& xInput = Input();
    m_vTVLookOffset = xInput.pxBall != nullptr ? TVNormalised(xInput.pxBall->GetPositionMetres() - m_vTVPosition)
                                               : VZ_Vector3(0.0f, 0.0f, 1.0f);
    m_fTurnRate = 0.0f;
    // Must come before the lens is computed, because FovToFitBox measures the distance from the
    // camera's position.
    if (m_pxCamera != nullptr) m_pxCamera->SetPosition(m_vTVPosition);
    // Current and target lens start equal, so the cut shows its framing at once and no zoom is
    // pending.
    m_fCurrentFov = m_fTargetFov = FovForBallAndGolfer();
    m_bNearGreen = 0;
    m_fFovRate = 0.0f;
    // The cut's own frame already shows the picture from here: its depth of field must be this
    // view's, not what an earlier shot (or nothing) left.
    UpdateDepthOfField(xInput.pxBall != nullptr ? TrackedPoint(*xInput.pxBall) : m_vTVPosition + m_vTVLookOffset);
}

VZ_Vector3 VZCameraStateBaseTVStyle::TrackedPoint(const VZ_GolfBall& xBall) const
{
    return Input().BallInWater() ? xBall.GetWaterEntry() : xBall.GetPositionMetres();
}

void VZCameraStateBaseTVStyle::UpdateDepthOfField(const VZ_Vector3& vFocus)
{
    const float fOptions = OptionsFov();
    const float f = fOptions > 0.0f ? std::clamp(m_fCurrentFov / fOptions, 0.0f, 1.0f) : 1.0f;
    const float fDist = (vFocus - m_vTVPosition).Length();
    // The blur ramps shrink as the lens narrows: at half the options' lens and a focus 100 away
    // the four distances are 65, 90, 110 and 135.
    m_afDoF[0] = fDist - 10.0f - 50.0f * f;
    m_afDoF[1] = fDist - 10.0f;
    m_afDoF[2] = fDist + 10.0f;
    m_afDoF[3] = fDist + 10.0f + 50.0f * f;
    m_afDoF[4] = m_afDoF[5] = 0.4f;
    m_afDoF[0] = std::max(m_afDoF[0], VZ_Camera::kNearPlane);
    // For a close focus the near values would drop below the near plane or fall out of order; each
    // is raised to at least the one before it.
    for (int i = 1; i < 4; ++i) m_afDoF[i] = std::max(m_afDoF[i], m_afDoF[i - 1]);
    g_xPostProcessing.SetDepthOfField(m_afDoF[0], m_afDoF[1], m_afDoF[2], m_afDoF[3], m_afDoF[4], m_afDoF[5]);
}

void VZCameraStateBaseTVStyle::UpdateTracking(float fDt)
{
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr || xInput.pxBall == nullptr) return;
    const VZ_GolfBall& xBall = *xInput.pxBall;
    pxCam->SetPosition(m_vTVPosition);
    pxCam->LookAtEntity(&pxCam->GetTarget());
    const float a = xInput.BallVelocity().y < 0.0f ? 0.8f : 0.6f;
    // The turn gathers speed from rest, faster once the ball is falling: the cap of 0.95 is
    // reached after about 1.6 s at 0.6, or 1.2 s at 0.8.
    m_fTurnRate = std::clamp(m_fTurnRate + fDt * a, 0.0f, 0.95f);
    const VZ_Vector3 L = TrackedPoint(xBall);
    const VZ_Vector3 v = TVNormalised(L - m_vTVPosition);
    const VZ_Vector3 e = v - m_vTVLookOffset;
    // When the rest of the turn fits into this update's step the direction is set outright; a full
    // step would overshoot and swing back and forth around the ball.
    if (e.Length() <= m_fTurnRate * fDt) m_vTVLookOffset = v;
    else m_vTVLookOffset += TVNormalised(e) * (m_fTurnRate * fDt);
    pxCam->GetTarget().SetPosition(m_vTVPosition + m_vTVLookOffset);

    const VZ_Hole* pxHole = xInput.CurrentHole();
    // A latch for the whole shot: once the ball is low over the green the framing includes the
    // pin, even if the ball bounces or rolls off. BeginTracking clears it.
    if (!m_bNearGreen && pxHole != nullptr && pxHole->m_pxGreen != nullptr) {
        const VZ_Vector3 B = xBall.GetPositionMetres();
        if (pxHole->m_pxGreen->ContainsPointXZ(B) && B.y - xInput.Ground(B) < 1.0f) {
            m_bNearGreen = 1;
            m_fFovRate = 0.0f;
        }
    }
    const float fTarget = m_bNearGreen ? FovForBallAndPin() : FovForBall();
    // Halves the gap to the wanted lens on each update, which smooths jumps: from 1.0 towards 0.6
    // the target goes 0.8, 0.7, 0.65.
    if (fTarget != m_fTargetFov) m_fTargetFov = (fTarget + m_fTargetFov) * 0.5f;
    const float fLimit = m_bNearGreen ? 2.0f : 6.0f;
    if (m_fTargetFov == m_fCurrentFov) {
        m_fFovRate = 0.0f;
    } else {
        m_fFovRate = std::clamp(m_fFovRate + fDt * 0.8f, 0.0f, fLimit);
        const float fStep = m_fFovRate * fDt;
        const float fDiff = m_fTargetFov - m_fCurrentFov;
        // Limiting the change to both signs of the step serves zooming in and out alike and stops
        // at the target instead of passing it.
        m_fCurrentFov += std::clamp(fDiff, -fStep, fStep);
    }
    pxCam->SetFov(m_fCurrentFov);
    UpdateDepthOfField(L);
}

float VZCameraStateBaseTVStyle::FovToFitBox(const VZ_AABB& xBox) const
{
    const float fOptions = OptionsFov();
    if (m_pxCamera == nullptr || xBox.IsEmptyX()) return fOptions;
    // The box is treated as the sphere around it, so its orientation does not matter. The ball's
    // box of 2 per side has a radius of 1.73; from 100 away at an aspect of 16:9 the lens is about
    // 0.062 radians.
    const float r = (xBox.m_vMax - xBox.m_vMin).Length() * 0.5f;
    const float fDist = ((xBox.m_vMin + xBox.m_vMax) * 0.5f - m_pxCamera->GetPosition()).Length();
    if (!(fDist > 0.0f)) return fOptions;
    const float fFov = 2.0f * m_pxCamera->GetAspectRatio() * std::atan(r / fDist);
    // The options' lens is the upper limit, so framing can only zoom in from it.
    return std::min(fFov, fOptions);
}

float VZCameraStateBaseTVStyle::FovForBall() const
{
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return OptionsFov();
    const VZ_Vector3 b = xInput.pxBall->GetPositionMetres(), e(1.0f, 1.0f, 1.0f);
    return FovToFitBox(VZ_AABB(b - e, b + e));
}

float VZCameraStateBaseTVStyle::FovForBallAndPin() const
{
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return OptionsFov();
    const VZ_Vector3 b = xInput.pxBall->GetPositionMetres(), e(0.2f, 0.2f, 0.2f), q(0.25f, 0.25f, 0.25f);
    VZ_AABB xBox(b - e, b + e);
    if (xInput.CurrentHole() != nullptr) {
        const VZ_Vector3 p = xInput.PinPosition();
        xBox.AddPoint(p - q);
        xBox.AddPoint(p + q);
    }
    return FovToFitBox(xBox);
}

float VZCameraStateBaseTVStyle::FovForBallAndGolfer() const
{
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return OptionsFov();
    VZ_AABB xBox;
    xBox.AddPoint(xInput.pxBall->GetPositionMetres());
    if (xInput.pxCharacter != nullptr) {
        const VZ_AABB xFigure = xInput.pxCharacter->GetBounds();
        if (!xFigure.IsEmptyX()) {
            xBox.AddPoint(xFigure.m_vMin);
            xBox.AddPoint(xFigure.m_vMax);
        }
    }
    const VZ_Vector3 c = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
    // Frames a box shrunk to half size about its centre: if ball and golfer span 40, the lens is
    // fitted to 20, a tighter picture than one that holds both in full.
    return FovToFitBox(VZ_AABB(c + (xBox.m_vMin - c) * 0.5f, c + (xBox.m_vMax - c) * 0.5f));
}

}  // namespace VZR
