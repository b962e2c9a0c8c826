/*
 * Moves the camera through views that are not tied to a ball in flight: cuts between the holes'
 * tees, a rise above the whole course, and a short glide to where the ball came to rest. The slide
 * show only swaps stored points on a timer. The other two plan everything in VEnter, building a
 * spline from the camera's position at that moment, and VUpdate then only advances along it. VExit
 * frees the spline, and VUpdate does nothing without one, so VEnter has to run before each use.
 */
#include "play/camera/VZCameraStatesViews.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_WaterMarker.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_CameraSpline.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_PostProcessing.h"

namespace VZR {

namespace {
constexpr float kThreeDegrees = 0.0523599f;

VZ_Vector3 ViewsNormalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

float HorizontalLength(const VZ_Vector3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

// --- Tee slide show ------------------------------------------------------------------------------

VZCameraStateTeeSlideShow& VZCameraStateTeeSlideShow::Instance()
{
    static VZCameraStateTeeSlideShow s_xState;
    return s_xState;
}

// Takes the first existing hole from iFrom onwards, wrapping after 27 to 1: from 26 it tries 26,
// 27, 1, 2 and so on, 27 numbers in all. Each try overwrites pxHole, so it is null after a failed
// search and the fixed view from the origin is used.
void VZCameraStateTeeSlideShow::ChooseView(int iFrom)
{
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_Hole* pxHole = nullptr;
    int iNumber = iFrom;
    for (int i = 0; i < 27 && xInput.pxCourse != nullptr; ++i, ++iNumber) {
        if (iNumber > 27) iNumber = 1;
        pxHole = xInput.pxCourse->FindHole(iNumber);
        if (pxHole != nullptr) {
            m_iHoleShown = iNumber;
            break;
        }
    }
    if (pxHole != nullptr && m_iHoleShown != 0) {
        m_vCameraPoint = pxHole->AverageTeePosition();
        m_vLookPoint = pxHole->AveragePinPosition();
    } else {
        m_vCameraPoint = VZ_Vector3(0.0f, 0.0f, 0.0f);
        m_vLookPoint = VZ_Vector3(0.0f, 0.0f, 100.0f);
    }
    m_vCameraPoint.y = xInput.Ground(m_vCameraPoint) + 6.0f;
    m_fViewTime = 0.0f;
}

void VZCameraStateTeeSlideShow::VEnter()
{
    // Zero marks that no hole has been found yet, which ChooseView also answers with the fixed
    // view.
    m_iHoleShown = 0;
    ChooseView(1);
}

void VZCameraStateTeeSlideShow::VUpdate(float fDt)
{
    m_fViewTime += fDt;
    // ChooseView also resets the timer, so each view gets its full time. This runs before the
    // camera check, so the show goes on without a camera.
    if (m_fViewTime > kViewTime) ChooseView((m_iHoleShown + 1) % 28);
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr) return;
    pxCam->SetPosition(m_vCameraPoint);
    pxCam->SetFov(OptionsFov());
    pxCam->LookAt(m_vLookPoint);
}

// --- Course overhead -----------------------------------------------------------------------------

VZCameraStateCourseOverhead& VZCameraStateCourseOverhead::Instance()
{
    static VZCameraStateCourseOverhead s_xState;
    return s_xState;
}

VZCameraStateCourseOverhead::VZCameraStateCourseOverhead() = default;
VZCameraStateCourseOverhead::~VZCameraStateCourseOverhead() = default;

void VZCameraStateCourseOverhead::VEnter()
{
    m_fElapsed = m_fTravelled = m_fPathLength = 0.0f;
    if (m_pxCamera == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    const float fFov = OptionsFov();
    m_pxCamera->SetFov(fFov);
    // Starting from a box of 200 by 200 around the origin gives the view a sensible height even
    // with no course or no hole that has bounds.
    VZ_AABB xBox(VZ_Vector3(-100.0f, 0.0f, -100.0f), VZ_Vector3(100.0f, 0.0f, 100.0f));
    if (xInput.pxCourse != nullptr) {
        for (const auto& pxHole : xInput.pxCourse->GetHoles()) {
            VZ_AABB xHole;
            if (pxHole->GetBounds(xHole)) {
                xBox.AddPoint(xHole.m_vMin);
                xBox.AddPoint(xHole.m_vMax);
            }
        }
    }
    const float r = (xBox.m_vMax - xBox.m_vMin).Length() * 0.5f;
    const VZ_Vector3 c = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
    // A 90 degree lens frames with 89 (the half angle's tangent stays away from its pole).
    const float h = (fFov >= VZ_Camera::kMaxFov ? VZ_Camera::kMaxFov - VZ_Camera::kMinFov : fFov) * 0.5f;
    // Height at which the half diagonal fills half the lens: the starting box alone has r = 141,
    // and a 60 degree lens gives 141 / tan(30 degrees), about 245.
    const float d = r / std::tan(h);
    m_vEndPoint = VZ_Vector3(c.x, c.y + d, c.z);
    const VZ_Vector3 vStart = m_pxCamera->GetPosition();
    m_pxPath = VZ_CameraSpline::Make({vStart, m_vEndPoint}, false);
    m_fPathLength = m_pxPath->GetLength();
    // Ten seconds at full speed; the easing at both ends makes the real trip longer.
    m_fTravelSpeed = m_fPathLength / 10.0f;
    // Bit 1 eases the start and bit 2 the end; 3 sets both.
    m_dwEase = 3;
    const VZ_Vector3 n = ViewsNormalised(m_vEndPoint - vStart);
    // The final look lies on height zero, slightly ahead of the end point in the direction of
    // travel, so the camera keeps a heading instead of looking exactly straight down.
    m_vFinalLook = VZ_Vector3(m_vEndPoint.x + n.x, 0.0f, m_vEndPoint.z + n.z);
    // The look path starts one unit ahead of the present view, so the picture does not jump on
    // entry.
    m_pxLook = VZ_CameraSpline::Make({vStart + m_pxCamera->GetForward(), m_vFinalLook}, false);
}

void VZCameraStateCourseOverhead::VUpdate(float fDt)
{
    if (m_pxCamera == nullptr || m_pxPath == nullptr) return;
    m_fElapsed += fDt;
    const float L = m_fPathLength;
    float fSpeed = m_fTravelSpeed;
    // Speed rises in proportion over the first 5 % of the path and falls likewise over the last 5
    // %. On a path of 400 the full speed is 40, and at 10 or 390 travelled it is 20.
    if ((m_dwEase & 1) && m_fTravelled < 0.05f * L) fSpeed *= m_fTravelled / (0.05f * L);
    if ((m_dwEase & 2) && m_fTravelled > 0.95f * L) fSpeed *= 1.0f - (m_fTravelled - 0.95f * L) / (0.05f * L);
    // At the very start the eased speed is zero, so without this floor the camera would never
    // leave its first point.
    fSpeed = std::max(fSpeed, 0.5f);
    m_fTravelled = std::min(m_fTravelled + fDt * fSpeed, L);
    const VZ_Vector3 vPath = static_cast<const VZ_CameraSpline*>(m_pxPath.get())->At(m_fTravelled);
    VZ_Vector3 pos = vPath;
    const float fFloor = Input().bInEditor ? 0.0f : Input().Ground(pos);
    if (pos.y < fFloor + 0.5f) pos.y = fFloor + 0.5f;
    m_pxCamera->SetPosition(pos);
    // Uses the point on the path before it was raised off the ground, so hilly terrain does not
    // disturb the progress of the look.
    float t = m_pxPath->NearestPointOnCurve(vPath, nullptr, nullptr, nullptr, nullptr);
    // The look finishes its swing in the first quarter of the curve: 0.1 gives 0.4, and from 0.25
    // on it stays at the final point.
    t = std::clamp(t * 4.0f, 0.0f, 1.0f);
    const VZ_LineControlPt* a = m_pxLook->ControlPointAt(0);
    const VZ_LineControlPt* b = m_pxLook->ControlPointAt(1);
    m_xTarget.SetPosition(a->GetPosition() + (b->GetPosition() - a->GetPosition()) * t);
    m_pxCamera->m_bLookAt = 1;
    // The camera keeps a pointer to this state's own target, which lives as long as the static
    // state does.
    m_pxCamera->m_pxLookAtTarget = &m_xTarget;
}

void VZCameraStateCourseOverhead::VExit()
{
    m_pxPath.reset();
    m_pxLook.reset();
}

// --- Establishing view of the ball at rest ---------------------------------------------------------

VZCameraStateEstablishBallPos& VZCameraStateEstablishBallPos::Instance()
{
    static VZCameraStateEstablishBallPos s_xState;
    return s_xState;
}

VZCameraStateEstablishBallPos::VZCameraStateEstablishBallPos() = default;
VZCameraStateEstablishBallPos::~VZCameraStateEstablishBallPos() = default;

// A view of the ball never ends inside the golfer standing by it (a short putt or a holed ball
// would otherwise end on a close-up of his legs): the point is moved out to kGolferClearance
// from him, across the ground, and raised to his eye height when it would look up at him.
void VZCameraStateEstablishBallPos::KeepClearOfGolfer(const VZ_CameraPlayInput& xInput, VZ_Vector3& p)
{
    // The caller must have checked m_pxCamera, which is used below without a test. A hidden golfer
    // cannot spoil the picture, so the point is then left alone.
    const VZ_Entity* pxFigure = xInput.pxCharacter;
    if (pxFigure == nullptr || pxFigure->IsHidden()) return;
    const VZ_Vector3 G = pxFigure->GetPosition();
    VZ_Vector3 away(p.x - G.x, 0.0f, p.z - G.z);
    const float d = HorizontalLength(away);
    if (d >= kGolferClearance) return;
    // Too close to the golfer the point gives no usable direction, so the camera's side of him is
    // taken; if the camera stands there too, the x axis serves.
    if (d < 1e-4f) away = VZ_Vector3(m_pxCamera->GetPosition().x - G.x, 0.0f, m_pxCamera->GetPosition().z - G.z);
    away = ViewsNormalised(away);
    if (HorizontalLength(away) < 0.5f) away = VZ_Vector3(1.0f, 0.0f, 0.0f);
    p.x = G.x + away.x * kGolferClearance;
    p.z = G.z + away.z * kGolferClearance;
    p.y = std::max(p.y, xInput.Ground(p) + kGolferEyeHeight);
}

void VZCameraStateEstablishBallPos::VEnter()
{
    m_fElapsed = 0.0f;
    if (m_pxCamera == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    m_vStart = m_pxCamera->GetPosition();
    const VZ_GolfBall* pxBall = xInput.pxBall;
    const VZ_Vector3 ball = pxBall != nullptr ? pxBall->GetPositionMetres() : m_vStart;
    // A point on the present line of sight as far away as the ball. The look starts here and
    // slides to m_vLookPoint, so the first frame keeps its direction.
    m_vAimPoint = pxBall != nullptr ? m_vStart + m_pxCamera->GetForward() * (ball - m_vStart).Length()
                                    : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_Vector3 pin = xInput.PinPosition();
    const float dPin = pxBall != nullptr ? pxBall->DistanceToPin() : 0.0f;
    const bool bFinished = pxBall != nullptr && (xInput.BallInCup() || xInput.BallLost());
    bool bFar = false;
    if (bFinished) {
        m_vLookPoint = ball;
        m_vDestination = VZ_Vector3(m_vAimPoint.x, xInput.Ground(m_vAimPoint), m_vAimPoint.z);
        float fLift = 1.5f;
        if (xInput.BallInWater()) {
            fLift = 0.0f;
            const VZ_Vector3 entry = pxBall->GetWaterEntry();
            const VZ_Vector3 v = ViewsNormalised(entry - pin);
            // For a ball in water the spot is 9 beyond its entry as seen from the pin, and at
            // least 3 above both the ground and the entry; that is why no further lift is added.
            m_vDestination = entry + v * 9.0f;
            m_vDestination.y = std::max(xInput.Ground(m_vDestination) + 3.0f, entry.y + 3.0f);
            m_vLookPoint = entry;
        }
        VZ_Vector3 f = m_vDestination - m_vStart;
        f.y = 0.0f;
        f.Normalise();
        m_vDestination.y += fLift;
        // Stops 1.5 short of the spot along the approach, then steps one unit sideways, to the
        // opposite side for a right-handed profile.
        m_vDestination.x -= 1.5f * f.x;
        m_vDestination.z -= 1.5f * f.z;
        VZ_Vector3 s = ViewsNormalised(VZ_Vector3(-f.z, 0.0f, f.x));
        if (xInput.bRightHandedProfile) s = -s;
        m_vDestination += s;
    } else if (xInput.CurrentHole() == nullptr) {
        m_vLookPoint = ball;
        m_vDestination = (m_vStart + ball) * 0.5f;
    } else if (dPin > 2.0f) {
        bFar = true;
        const VZ_Vector3 v = ViewsNormalised(pin - ball);
        m_vDestination = ball - v * 2.0f;
        m_vDestination.y = xInput.Ground(m_vDestination) + 0.5f;
        m_vLookPoint = ball;
        const float fDest = HorizontalLength(m_vDestination - pin);
        const float k = fDest > 0.0f ? std::clamp(HorizontalLength(m_vAimPoint - pin) / fDest, 0.0f, 1.0f) : 1.0f;
        // Blends the look's height between pin and camera. With the camera spot 100 from the pin
        // and the aim point 50 from it, k is 0.5 and the height lies midway; from 100 outwards the
        // look is level with the camera.
        m_vLookPoint.y = pin.y + (m_vDestination.y - pin.y) * k;
    } else {
        m_vLookPoint = (ball + pin) * 0.5f;
        const VZ_Vector3 v = ViewsNormalised(pin - ball);
        VZ_Vector3 s = ViewsNormalised(VZ_Vector3(-v.z, 0.0f, v.x));
        // The side view across ball and hole is taken from the side the golfer does not stand on.
        if (const VZ_Entity* pxFigure = xInput.pxCharacter;
            pxFigure != nullptr && !pxFigure->IsHidden() && DotVector3(pxFigure->GetPosition() - ball, s) > 0.0f)
            s = -s;
        // The distance grows with the gap: a ball 1 from the hole is seen from 1.25 to the side.
        m_vDestination = ball + s * (dPin + 0.25f);
        m_vDestination.y = xInput.Ground(m_vDestination) + 0.2f;
    }
    // Applies to whichever branch chose the spot, and must precede the path, which ends at the
    // corrected point.
    KeepClearOfGolfer(xInput, m_vDestination);
    std::vector<VZ_Vector3> xPoints{m_vStart};
    // The product is negative when the destination lies past the aim point along the starting
    // view. An extra point one unit beside the aim point then bends the path around it, where a
    // straight run could pass through what the camera is looking at.
    if (bFar && DotVector3(m_vAimPoint - m_vDestination, m_vAimPoint - m_vStart) < 0.0f) {
        const VZ_Vector3 w = ViewsNormalised(m_vAimPoint - m_vStart);
        VZ_Vector3 vDetour = m_vAimPoint + ViewsNormalised(VZ_Vector3(-w.z, 0.0f, w.x));
        vDetour.y = xInput.Ground(vDetour) + 0.5f;
        xPoints.push_back(vDetour);
    }
    xPoints.push_back(m_vDestination);
    m_pxPath = VZ_CameraSpline::Make(xPoints, false);
    m_fFov = m_pxCamera->GetFov();
    m_fFovSpeed = 0.0f;
    const float* pfDoF = g_xPostProcessing.GetDepthOfField();
    // A copy is needed because VUpdate overwrites the post-processing values while it still blends
    // from these.
    std::copy(pfDoF, pfDoF + 6, m_afEntryDoF);
}

void VZCameraStateEstablishBallPos::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr || m_pxPath == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    m_fElapsed += fDt;
    const float s = std::clamp(m_fElapsed / kDuration, 0.0f, 1.0f);
    float u;
    if (s <= 0.25f) {
        // Progress speeds up quadratically over the first quarter of the time, then slows along a
        // fourth power. Both parts meet at 0.25; s = 0.125 gives 0.0625, and s = 0.625 gives about
        // 0.95, so the end is a long, gentle arrival.
        u = 0.25f * (4.0f * s) * (4.0f * s);
    } else {
        const float q = 1.0f - (s - 0.25f) / 0.75f;
        u = 0.25f + 0.75f * (1.0f - q * q * q * q);
    }
    // The path's point at the curve parameter u (segments share the parameter equally).
    VZ_Vector3 pos;
    const UINT uSegments = m_pxPath->SegmentCount();
    if (uSegments == 0) {
        pos = m_vDestination;
    } else {
        const float fWhole = u * static_cast<float>(uSegments);
        // With two segments u = 0.6 gives 1.2, segment 1 at 0.2. At u = 1 the index would be 2, so
        // it is held at 1 and the remainder becomes 1, the end of the path.
        UINT k = std::min(static_cast<UINT>(fWhole), uSegments - 1);
        pos = m_pxPath->EvaluateCurve(m_pxPath->ControlPointAt(k), fWhole - static_cast<float>(k));
    }
    const VZ_Vector3 vLook = m_vAimPoint + (m_vLookPoint - m_vAimPoint) * u;
    VZ_WaterMarker* pxMarker = nullptr;
    float fFloor = xInput.Ground(pos);
    // Over water the surface replaces the ground as the floor, which keeps the camera from diving
    // under it.
    if (VZ_CameraPlayInput::IsInWater(pos, &pxMarker) && pxMarker != nullptr) fFloor = pxMarker->m_fLevel;
    if (pos.y < fFloor + 0.1f) pos.y = fFloor + 0.1f;
    pxCam->LookAt(vLook);
    pxCam->SetPosition(pos);

    const float fPlay = OptionsFov();
    const float fDiff = fPlay - m_fFov;
    if (m_fFovSpeed > 0.0f && fDiff < kThreeDegrees) {
        // Within three degrees of the options' lens the widening brakes: 1.5 degrees short halves
        // the speed. A step larger than the gap lands on the options' value.
        m_fFovSpeed *= fDiff / kThreeDegrees;
        const float fStep = m_fFovSpeed * fDt;
        m_fFov = fDiff < fStep ? fPlay : m_fFov + fStep;
    } else {
        const float fSign = fDiff > 0.0f ? 1.0f : (fDiff < 0.0f ? -1.0f : 0.0f);
        m_fFovSpeed = std::clamp(m_fFovSpeed + fSign * 0.2f * fDt, 0.0f, 3.0f);
        m_fFov += fDt * m_fFovSpeed;
    }
    pxCam->SetFov(m_fFov);

    const float D =
        xInput.pxBall != nullptr ? (xInput.PinPosition() - xInput.pxBall->GetPositionMetres()).Length() : 0.0f;
    const float afTarget[6] = {0.1f, 0.4f, D, D + 200.0f, 1.0f, 0.6f};
    for (int i = 0; i < 6; ++i)
        m_afLastDoF[i] = u < 0.5f ? m_afEntryDoF[i] + (afTarget[i] - m_afEntryDoF[i]) * 2.0f * u : afTarget[i];
    // Only the first four values are distances held to the near plane; the last two pass
    // unchanged.
    for (int i = 0; i < 4; ++i) m_afLastDoF[i] = std::max(m_afLastDoF[i], VZ_Camera::kNearPlane);
    g_xPostProcessing.SetDepthOfField(m_afLastDoF[0], m_afLastDoF[1], m_afLastDoF[2], m_afLastDoF[3], m_afLastDoF[4],
                                      m_afLastDoF[5]);
}

void VZCameraStateEstablishBallPos::VExit()
{
    m_pxPath.reset();
}

}  // namespace VZR
