/*
 * Places cameras at spots worked out from the ball's predicted rest point or the pin. Entering a
 * state computes its spot once, and later updates do not follow a changed prediction. The cutting
 * states leave the camera's position alone until the ball passes a trigger, then set a flag that
 * moves the view to the stored spot from the next update on. That flag, the trigger and the spot
 * live in the shared base, so BeginCut must run on entry before they are used.
 */
#include "play/camera/VZCameraStatesFixed.h"

#include <algorithm>

#include "course/VZ_Hole.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_Vector2.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

namespace {
VZ_Vector3 FixedNormalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

// Above water the spot stands 1 over the level and step further out.
void LiftOutOfWater(VZ_Vector3& C, const VZ_Vector3& vStep)
{
    VZ_WaterMarker* pxMarker = nullptr;
    // Dry spots are left untouched.
    if (!VZ_CameraPlayInput::IsInWater(C, &pxMarker)) return;
    // A spot in water may come without a marker; the rise of 1 then counts from the height passed
    // in.
    if (pxMarker != nullptr) C.y = pxMarker->m_fLevel;
    C.y += 1.0f;
    // The step is taken once, without testing for water or reading the ground again at the new
    // place.
    C += vStep;
}
}  // namespace

VZ_Vector3 ComputeLieSpot(const VZ_CameraPlayInput& xInput, const VZ_Vector3& vBall, const VZ_Vector3& R,
                          bool bPredictedHoled, float fCupBeyond, float fCupHeight)
{
    const VZ_Vector3 s = HorizontalDirection(vBall, R);
    // For a ball at the origin and a rest point 100 along z, this is z = 107.
    VZ_Vector3 C = R + s * 7.0f;
    C.y = xInput.Ground(C);
    LiftOutOfWater(C, s * 2.0f);
    // Added after the water lift, so the eye ends 2.8288 over a water level but 1.8288 over dry
    // ground.
    C.y += 1.8288f;
    // The pin spot replaces the one above entirely. It needs a current hole because it is measured
    // from the pin and not from the rest point.
    if (bPredictedHoled && xInput.CurrentHole() != nullptr) {
        VZ_Vector3 Q = xInput.PinPosition() + s * fCupBeyond;
        VZ_Vector3 p = FixedNormalised(SideVector(s));
        if (xInput.bLeftHanded) p = -p;
        Q += p * 0.05f;
        // The height comes from the ground under the shifted spot, so a slope beside the cup
        // cannot leave the camera below the surface.
        C = VZ_Vector3(Q.x, xInput.Ground(Q) + fCupHeight, Q.z);
    }
    return C;
}

VZ_Vector3 ComputeLieSpot(const VZ_CameraPlayInput& xInput, float fCupBeyond, float fCupHeight)
{
    // The states here test for a ball before calling, so they do not use this origin as a spot.
    if (xInput.pxBall == nullptr) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_GolfBall& xBall = *xInput.pxBall;
    return ComputeLieSpot(xInput, xBall.GetPositionMetres(), xBall.GetPredictedRest(), xBall.GetPredictedHoled(),
                          fCupBeyond, fCupHeight);
}

float FacingYaw(const VZ_Vector3& d)
{
    // The angle is taken in the x-z plane against +z; the y part of the direction plays no role.
    return -SignedAngle2D(VZ_Vector2(d.x, d.z), VZ_Vector2(0.0f, 1.0f));
}

// --- Fixed -------------------------------------------------------------------------------------------

VZCameraStateFixed& VZCameraStateFixed::Instance()
{
    static VZCameraStateFixed s_xState;
    return s_xState;
}

void VZCameraStateFixed::VUpdate(float fDt)
{
    // Only the lens is set, every frame, which leaves position and angles as the previous state
    // left them.
    if (m_pxCamera != nullptr) m_pxCamera->SetFov(OptionsFov());
}

// --- Snap to lie ---------------------------------------------------------------------------------------

VZCameraStateSnapToLie& VZCameraStateSnapToLie::Instance()
{
    static VZCameraStateSnapToLie s_xState;
    return s_xState;
}

void VZCameraStateSnapToLie::VEnter()
{
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr) return;
    pxCam->SetFov(OptionsFov());
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return;
    pxCam->SetPosition(ComputeLieSpot(xInput, 0.75f, 0.1f));
    pxCam->LookAt(xInput.pxBall->GetPredictedRest());
}

void VZCameraStateSnapToLie::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    // The position stays as set on entry; only the aim is renewed, now on the golf camera's own
    // target entity.
    if (pxCam != nullptr && Input().pxBall != nullptr) pxCam->LookAtEntity(&pxCam->GetTarget());
}

// --- The cut ---------------------------------------------------------------------------------------------

bool VZCameraStateCutBase::CutTest() const
{
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxBall == nullptr) return false;
    const VZ_GolfBall& xBall = *xInput.pxBall;
    // Putts are excluded because a ball rolling downhill also has a negative vertical speed and
    // would cut at once.
    if (!xBall.StartedOnGreen() && xInput.BallVelocity().y < 0.0f) return true;
    return (xBall.GetPositionMetres() - xBall.GetShotStart()).Length() >= m_fTrigger;
}

const VZ_GolfBall* VZCameraStateCutBase::BeginCut(float fFraction)
{
    m_bCut = 0;
    if (m_pxCamera != nullptr) m_pxCamera->SetFov(OptionsFov());
    const VZ_GolfBall* pxBall = Input().pxBall;
    // Straight-line length from start to predicted rest: for 200 and a fraction of 0.5 the cut
    // comes at 100, with 0.25 at 50.
    if (pxBall != nullptr) m_fTrigger = (pxBall->GetPredictedRest() - pxBall->GetShotStart()).Length() * fFraction;
    return pxBall;
}

void VZCameraStateCutBase::VUpdate(float fDt)
{
    // The frame that passes the test only sets the flag; the fixed view appears with the next
    // update.
    if (m_bCut) HoldFixedView();
    else if (CutTest()) m_bCut = 1;
}

void VZCameraStateCutBase::HoldFixedView()
{
    if (m_pxCamera == nullptr) return;
    // Written every frame, so nothing that moved the camera in between persists.
    m_pxCamera->SetPosition(m_vFixedPosition);
    m_pxCamera->m_fPitch = m_vFixedAngles.x;
    m_pxCamera->m_fYaw = m_vFixedAngles.y;
    m_pxCamera->m_fRoll = m_vFixedAngles.z;
}

// --- Fixed to lie ------------------------------------------------------------------------------------------

VZCameraStateFixedToLie& VZCameraStateFixedToLie::Instance()
{
    static VZCameraStateFixedToLie s_xState;
    return s_xState;
}

void VZCameraStateFixedToLie::VEnter()
{
    const VZ_GolfBall* pxBall = BeginCut(0.5f);
    if (pxBall == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_GolfBall& xBall = *pxBall;
    const VZ_Vector3 R = xBall.GetPredictedRest();
    m_vFixedPosition = ComputeLieSpot(xInput, 0.5f, 0.15f);
    // The direction from ball to rest point is negated because the camera stands beyond that point
    // and looks back. The pitch is level.
    m_vFixedAngles = VZ_Vector3(0.0f, FacingYaw(-HorizontalDirection(xBall.GetPositionMetres(), R)), 0.0f);
}

// --- Fixed to lie, tracking ----------------------------------------------------------------------------------

VZCameraStateFixedToLieTracking& VZCameraStateFixedToLieTracking::Instance()
{
    static VZCameraStateFixedToLieTracking s_xState;
    return s_xState;
}

void VZCameraStateFixedToLieTracking::VEnter()
{
    // Starting from the current forward direction lets the turn towards the ball begin without a
    // jump.
    if (m_pxCamera != nullptr) m_vLookOffset = m_pxCamera->GetForward();
    m_fBlend = 0.0f;
    if (BeginCut(0.5f) == nullptr) return;
    m_vFixedPosition = ComputeLieSpot(Input(), 0.5f, 0.15f);
}

void VZCameraStateFixedToLieTracking::VUpdate(float fDt)
{
    const VZ_CameraPlayInput& xInput = Input();
    VZ_GolfCam* pxCam = GolfCam();
    if (xInput.pxBall == nullptr || pxCam == nullptr) return;
    pxCam->LookAtEntity(&pxCam->GetTarget());
    // The blend grows by 0.025 a second, so it is 0.1 after four seconds and reaches its limit of
    // 0.8 after 32.
    m_fBlend = std::clamp(m_fBlend + fDt * 0.025f, 0.0f, 0.8f);
    const VZ_Vector3 ball = xInput.pxBall->GetPositionMetres();
    // Must precede the lines below, which measure the direction to the ball from the camera's
    // position.
    if (m_bCut) pxCam->SetPosition(m_vFixedPosition);
    m_vLookOffset += (FixedNormalised(ball - pxCam->GetPosition()) - m_vLookOffset) * BlendForFrame(m_fBlend, fDt);
    // The target sits one look offset from the camera and not on the ball, so the view turns as
    // gradually as the offset does.
    pxCam->GetTarget().SetPosition(pxCam->GetPosition() + m_vLookOffset);
    if (!m_bCut && CutTest()) {
        m_bCut = 1;
        // Points the offset at the ball as seen from the new spot, so the first frame after the
        // cut does not swing over from the old direction.
        m_vLookOffset = FixedNormalised(ball - m_vFixedPosition);
        m_fBlend = 0.0f;
    }
}

// --- Hole camera ---------------------------------------------------------------------------------------------

VZCameraStateHoleCam& VZCameraStateHoleCam::Instance()
{
    static VZCameraStateHoleCam s_xState;
    return s_xState;
}

void VZCameraStateHoleCam::VEnter()
{
    const VZ_GolfBall* pxBall = BeginCut(0.25f);
    if (pxBall == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_GolfBall& xBall = *pxBall;
    const VZ_Vector3 R = xBall.GetPredictedRest();
    const VZ_Hole* pxHole = xInput.CurrentHole();
    // Without a current hole the predicted rest point stands in for the pin.
    const VZ_Vector3 T = pxHole != nullptr ? xInput.PinPosition() : R;
    const VZ_Vector3 d = HorizontalDirection(xBall.GetPositionMetres(), T);
    VZ_Vector3 A = T + d * 0.5f;
    A.y = xInput.Ground(A);
    LiftOutOfWater(A, d * 2.0f);
    // Over water at level 3 this gives 3 + 1 + 0.1 = 4.1, and the spot lies 2.5 beyond the pin.
    A.y += 0.1f;
    if (pxHole != nullptr) {
        bool bPinShown = true;
        if (xInput.HasPin()) {
            VZ_PinObject* pxPin = pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].pxPin;
            // A pin with no object or no entity counts as shown.
            bPinShown = pxPin == nullptr || pxPin->GetEntity() == nullptr || !pxPin->GetEntity()->IsHidden();
        }
        // The small sideways shift keeps a visible pin from standing exactly in the line of sight.
        // It is left out only for a numbered hole whose pin is hidden, and it is not mirrored for
        // left-handed golfers.
        if (pxHole->m_iNumber < 0 || !xInput.HasPin() || bPinShown) A += SideVector(d) * 0.05f;
    }
    m_vFixedPosition = A;
    m_vFixedAngles = VZ_Vector3(0.0f, FacingYaw(-d), 0.0f);
}

}  // namespace VZR
