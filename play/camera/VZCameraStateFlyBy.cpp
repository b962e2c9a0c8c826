/*
 * Moves the camera further along a position spline on each update and aims it at a look target.
 * VEnter builds that spline from an editor line, from the path's keys or, without a source, from
 * the hole's tees, shot markers and pin; look mode 2 adds a second spline through the target keys.
 * VUpdate steps m_fDistance at the eased speed, wraps it at m_fLength, places the camera and
 * passes the spline point to UpdateLookPoint. VExit drops both splines, after which VUpdate does
 * nothing until the next entry.
 */
#include "play/camera/VZCameraStateFlyBy.h"

#include <algorithm>
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_StringUtils.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "play/camera/VZ_CameraSpline.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {

namespace {
VZ_Vector3 Normalised(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

// The keys of a path in time order (the list is kept ordered; a copy guards against an
// editor that is mid-way through a change).
std::vector<VZ_FlyByKey> KeysInOrder(const VZ_FlyByPath& xPath)
{
    std::vector<VZ_FlyByKey> x = xPath.m_xKeys;
    std::stable_sort(x.begin(), x.end(), [](const VZ_FlyByKey& a, const VZ_FlyByKey& b) { return a.fTime < b.fTime; });
    return x;
}
}  // namespace

VZCameraStateFlyBy& VZCameraStateFlyBy::Instance()
{
    static VZCameraStateFlyBy s_xState;
    return s_xState;
}

VZCameraStateFlyBy::VZCameraStateFlyBy()
{
    // Holds only until BuildDefaultPath replaces it with a speed derived from the length of the
    // route.
    m_xDefaultPath.m_fDuration = 50.0f;
}
VZCameraStateFlyBy::~VZCameraStateFlyBy() = default;

// Counts the ground as 0 in the editor, so heights are used there as stored. Path points, key
// targets and the clearance check all go through here and so agree on what a height is measured
// from.
float VZCameraStateFlyBy::GroundOutsideEditor(const VZ_Vector3& p) const
{
    return Input().bInEditor ? 0.0f : Input().Ground(p);
}

// Only ever raises the point: over ground at 12, a height of 12.2 becomes 12.5 and a height of 20
// stays.
void VZCameraStateFlyBy::KeepAboveGround(VZ_Vector3& p) const
{
    const float g = GroundOutsideEditor(p);
    if (p.y < g + kAboveGround) p.y = g + kAboveGround;
}

VZ_Vector3 VZCameraStateFlyBy::KeyTarget(const VZ_Vector3& p) const
{
    // An editor path's targets, like its points, stand at heights above the ground; the
    // course's own key paths keep their keys where they were placed.
    if (m_pxSource == nullptr || dynamic_cast<const VZ_Line*>(m_pxSource->m_pxKey) == nullptr) return p;
    // A key stored at height 3 over ground at 40 gives a target at 43; in the editor it stays at
    // 3.
    return VZ_Vector3(p.x, p.y + GroundOutsideEditor(p), p.z);
}

// Prefers the pin, then the centroid of the green, then the origin, and in each case replaces the
// height with the ground's.
VZ_Vector3 VZCameraStateFlyBy::GetHoleTarget() const
{
    const VZ_CameraPlayInput& xInput = Input();
    const VZ_Hole* pxHole = xInput.CurrentHole();
    VZ_Vector3 T(0.0f, 0.0f, 0.0f);
    if (pxHole != nullptr) {
        if (xInput.HasPin()) T = xInput.PinPosition();
        else if (pxHole->m_pxGreen != nullptr) T = pxHole->m_pxGreen->GetCentroid();
    }
    T.y = xInput.Ground(T);
    return T;
}

// --- Entry and splines ---------------------------------------------------------------------------

void VZCameraStateFlyBy::VEnter()
{
    m_fDistance = 0.0f;
    m_iLoopCount = 0;
    if (m_pxCamera != nullptr) m_pxCamera->SetFov(OptionsFov());
    // Dropped here because BuildTargetSpline runs only for look mode 2; otherwise the last path's
    // target spline would linger.
    m_pxTargetSpline.reset();
    m_xKeyPoints.clear();
    // Has to come before the target spline, which reads from the position spline whether the route
    // is closed. It also replaces a null source by the default path, so the look mode is read from
    // the right path.
    BuildPositionSpline();
    if (m_pxSource != nullptr && m_pxSource->m_iLookAtMode == 2) BuildTargetSpline();
}

void VZCameraStateFlyBy::BuildPositionSpline()
{
    // A default flight leaves m_pxSource on m_xDefaultPath, which has neither line nor keys.
    // Testing for it makes a repeated entry rebuild the route for the current hole.
    if (m_pxSource == nullptr || m_pxSource == &m_xDefaultPath) {
        BuildDefaultPath();
        return;
    }
    std::vector<VZ_Vector3> xPoints;
    bool bClosed = false;
    if (const auto* pxLine = dynamic_cast<const VZ_Line*>(m_pxSource->m_pxKey)) {
        // A path drawn in the editor travels along its line; its keys are only targets. Its
        // points stand at their heights above the ground (the editor shows them as stored).
        const VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT k = 0; p && k < pxLine->GetPointCount(); ++k, p = p->next) {
            VZ_Vector3 v = p->Position();
            v.y += GroundOutsideEditor(v);
            xPoints.push_back(v);
        }
        bClosed = pxLine->m_iClosed != 0;
    } else {
        // The course's other paths keep their points as keys with heights as placed.
        for (const VZ_FlyByKey& k : KeysInOrder(*m_pxSource)) xPoints.push_back(k.vPosition);
    }
    m_dwEase = static_cast<DWORD>(m_pxSource->m_iExtra) & 3u;
    m_pxPositionSpline = VZ_CameraSpline::Make(xPoints, bClosed);
    m_fLength = m_pxPositionSpline->GetLength();
}

void VZCameraStateFlyBy::BuildDefaultPath()
{
    const VZ_CameraPlayInput& xInput = Input();
    const float s = m_fScale;
    VZ_Vector3 T = GetHoleTarget();
    // Height is cleared so that directions are horizontal; raised() puts the ground height back
    // for each point.
    T.y = 0.0f;
    const VZ_Hole* pxHole = xInput.CurrentHole();
    VZ_Vector3 F = T;
    // Below any squared distance, so the first tee box is taken even if it lies on the target. The
    // farthest one wins.
    float fFarthest = -1.0f;
    if (pxHole != nullptr) {
        for (const TeeRecord& xTee : pxHole->m_xTees) {
            if (xTee.pxTeeBox == nullptr) continue;
            const VZ_Vector3 c = xTee.pxTeeBox->GetCentroid();
            const float fD = (c.x - T.x) * (c.x - T.x) + (c.z - T.z) * (c.z - T.z);
            if (fD > fFarthest) fFarthest = fD, F = c;
        }
    }
    F.y = 0.0f;
    VZ_Vector3 d = Normalised(T - F);
    if (d.LengthSquared() == 0.0f) d = VZ_Vector3(0.0f, 0.0f, 1.0f);  // no tee: fly north
    auto raised = [&](VZ_Vector3 p, float fLift) {
        p.y += GroundOutsideEditor(p) + fLift;
        return p;
    };
    std::vector<VZ_Vector3> xPoints;
    // The route starts 10 behind the tee at scale 1, lifted by 1.
    xPoints.push_back(raised(F - d * (10.0f * s), s));
    if (pxHole != nullptr) {
        // Sorted as a copy, which leaves the hole's own marker order alone.
        std::vector<ShotMarkerRecord> xMarkers = pxHole->m_xShotMarkers;
        std::stable_sort(xMarkers.begin(), xMarkers.end(),
                         [](const ShotMarkerRecord& a, const ShotMarkerRecord& b) { return a.iIndex < b.iIndex; });
        // The lift grows with the place in the sorted order, not with iIndex: markers numbered 3
        // and 7 are flown over at 10 and 20 at scale 1.
        for (size_t i = 0; i < xMarkers.size(); ++i)
            xPoints.push_back(raised(xMarkers[i].vPosition, 10.0f * static_cast<float>(i + 1) * s));
    }
    // A random side and a random distance vary the pass by the target from one entry to the next.
    // At scale 1 a quotient of 0 gives a distance of 2 and a quotient of 1 gives 20.
    const float fSign = (RandomNext() & 1) == 0 ? 1.0f : -1.0f;
    const float fDist = (20.0f * s - 2.0f) * (static_cast<float>(RandomNext()) / 32767.0f) + 2.0f;
    xPoints.push_back(raised(T + Normalised(SideVector(d)) * (fSign * fDist), 10.0f * s));
    xPoints.push_back(raised(T + d * (10.0f * s), 2.0f * s));
    m_pxPositionSpline = VZ_CameraSpline::Make(xPoints, false);
    m_fLength = m_pxPositionSpline->GetLength();
    m_xDefaultPath.m_pxKey = nullptr;
    m_xDefaultPath.m_xKeys.clear();
    m_xDefaultPath.m_iLookAtMode = 1;
    // The height is an offset: UpdateLookPoint adds the ground to it in look mode 1.
    m_xDefaultPath.m_vLookAt = VZ_Vector3(T.x, 0.5f * s, T.z);
    // m_fDuration is used as a speed, see GetSpeed. A route 400 long gets 50 a second and so takes
    // 8 seconds before easing lengthens it.
    m_xDefaultPath.m_fDuration = m_fLength * (1.0f / kDefaultSeconds);
    m_xDefaultPath.m_iExtra = 3;
    m_dwEase = 3;
    m_pxSource = &m_xDefaultPath;
}

void VZCameraStateFlyBy::BuildTargetSpline()
{
    m_pxTargetSpline.reset();
    m_xKeyPoints.clear();
    if (m_pxSource == nullptr) return;
    const std::vector<VZ_FlyByKey> xKeys = KeysInOrder(*m_pxSource);
    const bool bClosed = m_pxPositionSpline != nullptr && m_pxPositionSpline->m_iClosed != 0;
    std::vector<VZ_Vector3> xPoints;
    if (!bClosed && xKeys.size() > 1) {
        const VZ_Vector3 K1 = KeyTarget(xKeys[0].vPosition), K2 = KeyTarget(xKeys[1].vPosition);
        const VZ_Vector3 KL = KeyTarget(xKeys.back().vPosition), KP = KeyTarget(xKeys[xKeys.size() - 2].vPosition);
        // An open route gets an extra point 10 beyond each end, in line with the two outermost
        // keys. This shifts the keys by one: three keys make five points, and m_xKeyPoints holds
        // 1, 2, 3.
        xPoints.push_back(K1 + Normalised(K1 - K2) * 10.0f);
        for (size_t i = 0; i < xKeys.size(); ++i) {
            xPoints.push_back(KeyTarget(xKeys[i].vPosition));
            m_xKeyPoints.push_back(i + 1);
        }
        xPoints.push_back(KL + Normalised(KL - KP) * 10.0f);
    } else if (bClosed && xKeys.size() > 2) {
        for (size_t i = 0; i < xKeys.size(); ++i) {
            xPoints.push_back(KeyTarget(xKeys[i].vPosition));
            m_xKeyPoints.push_back(i);
        }
    } else {
        // Too few keys for a spline (under two open, under three closed). m_pxTargetSpline stays
        // null and UpdateLookPoint samples the path itself.
        return;
    }
    m_pxTargetSpline = VZ_CameraSpline::Make(xPoints, bClosed);
}

// --- Per frame -------------------------------------------------------------------------------------

float VZCameraStateFlyBy::GetSpeed() const
{
    return m_pxSource != nullptr ? m_pxSource->m_fDuration : 0.0f;
}

// Ramps up over the first 5% of the length and down over the last 10%. With length 100 and speed
// 12.5, distance 2 gives 5 and distance 95 gives 6.25. The lower limit is essential: at distance 0
// the ramp yields 0 and the camera would never leave the start.
float VZCameraStateFlyBy::EasedSpeed() const
{
    float v = GetSpeed();
    const float L = m_fLength;
    if ((m_dwEase & 1) && m_fDistance < 0.05f * L) v *= m_fDistance / (0.05f * L);
    if ((m_dwEase & 2) && m_fDistance > 0.9f * L) v *= 1.0f - (m_fDistance - 0.9f * L) / (0.1f * L);
    return std::max(v, kMinSpeed);
}

void VZCameraStateFlyBy::VUpdate(float fDt)
{
    if (m_pxSource == nullptr || m_pxPositionSpline == nullptr || m_pxCamera == nullptr) return;
    // Before the step, because starting a recording sets the distance back to 0.
    HandleRecordRequest();
    m_fDistance += fDt * EasedSpeed();
    if (m_fDistance > m_fLength) {
        ++m_iLoopCount;
        if (m_bRecording) {
            LogMessage(u"   Stopping recording\n");
            StopRecording();
        }
        // Keeps the overshoot so the loop runs on evenly: 103 on a length of 100 continues at 3.
        m_fDistance -= m_fLength;
        if (m_fDistance > m_fLength) m_fDistance = 0.0f;  // a path shorter than one frame's step
    }
    // The unchecked cast relies on both builders filling this pointer from VZ_CameraSpline::Make.
    const VZ_Vector3 S = static_cast<const VZ_CameraSpline*>(m_pxPositionSpline.get())->At(m_fDistance);
    VZ_Vector3 vPos = S;
    KeepAboveGround(vPos);
    m_pxCamera->SetPosition(vPos);
    // Passes the spline point rather than the lifted camera position, so the nearest-point
    // searches start on the curve.
    UpdateLookPoint(S);
}

void VZCameraStateFlyBy::VExit()
{
    if (m_bRecording) StopRecording();
    m_pxPositionSpline.reset();
    m_pxTargetSpline.reset();
}

void VZCameraStateFlyBy::StopRecording()
{
    m_bRecording = 0;
    if (m_pxRecorder != nullptr) m_pxRecorder->StopRecording();
}

bool VZCameraStateFlyBy::MakeRecordingPath(const WCHAR* szTyped, WCHAR* szOut, int iOutSize)
{
    WCHAR szBare[MAX_PATH];
    if (szTyped == nullptr || !MakeBareFileName(szBare, szTyped, MAX_PATH)) return false;
    WCHAR szPath[MAX_PATH];
    const int n = Platform::FormatWideBuffer(szPath, MAX_PATH, u"%s\\%s", MakeDataPath(u"Flybys"), szBare);
    // Leaves room for the four characters of the new extension and the terminator.
    if (n <= 0 || n >= MAX_PATH - 5) return false;
    ChangeFileExtension(szPath, u"WMV");
    const size_t uLength = std::char_traits<WCHAR>::length(szPath);
    // iOutSize counts the terminator, so a length equal to it is refused. Every refusal comes
    // before szOut is touched.
    if (static_cast<int>(uLength) >= iOutSize) return false;
    std::char_traits<WCHAR>::copy(szOut, szPath, uLength + 1);
    return true;
}

void VZCameraStateFlyBy::HandleRecordRequest()
{
    if (m_bRecording || !m_bRecordingAllowed || m_pxRecorder == nullptr || !m_pxRecorder->RecordKeyReleased()) return;
    VZ_UI_CursorState& xCursor = GetUICursor();
    // The modal dialog needs a free, visible cursor; capture is restored before the result is
    // looked at, so cancelling restores it too.
    LeaveCapturedMouse();
    xCursor.hidden = false;
    ShowMouseCursor();
    WCHAR szName[MAX_PATH] = {};
    int iSize = 0, iRate = 0, iQuality = 0;
    const bool bOk = m_pxRecorder->RunRecordDialog(szName, MAX_PATH, &iSize, &iRate, &iQuality);
    EnterCapturedMouse();
    xCursor.hidden = true;
    HideMouseCursor();
    if (!bOk) return;
    const WCHAR* szFolder = MakeDataPath(u"Flybys");
    LogMessage(u"   Ensuring folder exists: %s\n", szFolder);
    CreateFolder(szFolder);
    WCHAR szPath[MAX_PATH];
    if (!MakeRecordingPath(szName, szPath, MAX_PATH)) {
        LogMessage(u"   Not a file name: %s\n", szName);
        return;
    }
    m_bRecording = m_pxRecorder->StartRecording(szPath, iSize, iRate, iQuality) ? 1 : 0;
    m_fDistance = 0.0f;
}

// --- Look point -------------------------------------------------------------------------------------

void VZCameraStateFlyBy::UpdateLookPoint(const VZ_Vector3& S)
{
    if (m_pxCamera == nullptr || m_pxSource == nullptr) return;
    m_pxCamera->m_bLookAt = 1;
    // The camera keeps a pointer to this member, so the state object must outlive that use.
    m_pxCamera->m_pxLookAtTarget = &m_xTarget;
    const VZ_FlyByPath& xPath = *m_pxSource;
    const VZ_CameraPlayInput& xInput = Input();
    switch (xPath.m_iLookAtMode) {
    case 1: {
        const VZ_Vector3& t = xPath.m_vLookAt;
        m_xTarget.SetPosition(VZ_Vector3(t.x, xInput.Ground(t) + t.y, t.z));
        break;
    }
    case 2: {
        float t = m_pxPositionSpline->NearestPointOnCurve(S, nullptr, nullptr, nullptr, nullptr);
        t = std::clamp(t, 0.0f, 1.0f);
        if (m_pxTargetSpline != nullptr)
            m_xTarget.SetPosition(m_pxTargetSpline->m_iClosed ? SampleTargetKeys(t) : SampleTargetSpline(t));
        else m_xTarget.SetPosition(KeyTarget(xPath.Sample(t, m_pxPositionSpline->m_iClosed != 0)));
        break;
    }
    default:
        // Adding the tangent to the camera's own position keeps the view parallel to the path even
        // where the ground clearance lifted the camera. The position must therefore be set first.
        m_xTarget.SetPosition(m_pxCamera->GetPosition() + m_pxPositionSpline->TangentAtNearestPoint(S));
        break;
    }
}

VZ_Vector3 VZCameraStateFlyBy::SampleTargetSpline(float t) const
{
    if (m_pxSource == nullptr || m_pxTargetSpline == nullptr) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_FlyByKey* K = nullptr;
    const VZ_FlyByKey* N = nullptr;
    m_pxSource->KeyAtTime(t, &K, &N);
    if (K == nullptr) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    if (t > K->fTime && N != nullptr) {
        const float fSpan = N->fTime - K->fTime;
        const float u = fSpan < 0.0001f ? 0.0f : (t - K->fTime) / fSpan;
        // K must point into m_xKeys, and that list must be in time order, since m_xKeyPoints was
        // filled from the sorted keys.
        const size_t k = static_cast<size_t>(K - m_pxSource->m_xKeys.data());
        VZ_Vector3 p =
            m_pxTargetSpline->EvaluateCurve(m_pxTargetSpline->ControlPointAt(static_cast<UINT>(m_xKeyPoints[k])), u);
        KeepAboveGround(p);
        return p;
    }
    return KeyTarget(K->vPosition);
}

VZ_Vector3 VZCameraStateFlyBy::SampleTargetKeys(float t) const
{
    if (m_pxSource == nullptr || m_pxTargetSpline == nullptr || m_pxSource->m_xKeys.empty())
        return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const std::vector<VZ_FlyByKey>& xKeys = m_pxSource->m_xKeys;
    const size_t n = xKeys.size();
    size_t k = 0;
    // Finds the last key before t; with none before it, k stays 0 and the first branch below
    // applies.
    for (size_t i = 0; i < n; ++i)
        if (xKeys[i].fTime < t) k = i;
    // The keys on either side of K, round the closed route.
    const size_t p = static_cast<size_t>(m_pxSource->PrevKey(&xKeys[k]) - xKeys.data());
    const size_t q = static_cast<size_t>(m_pxSource->NextKey(&xKeys[k]) - xKeys.data());
    size_t uStart;
    float u;
    if (t < xKeys[k].fTime) {
        uStart = p;
        // The span across the end of the loop. With keys at 0.1, 0.5 and 0.9, t = 0.05 lies
        // between the last and the first: span 0.2, u = 0.75.
        const float fSpan = 1.0f - xKeys[p].fTime + xKeys[k].fTime;
        u = fSpan < 0.0001f ? 0.0f : (t + 1.0f - xKeys[p].fTime) / fSpan;
    } else {
        uStart = k;
        float fSpan = xKeys[q].fTime - xKeys[k].fTime;
        // The next key lies past the end of the loop. With the same keys, t = 0.95 gives span 0.2
        // and u = 0.25.
        if (xKeys[q].fTime < t) fSpan = xKeys[q].fTime + 1.0f - xKeys[k].fTime;
        u = fSpan < 0.0001f ? 0.0f : (t - xKeys[k].fTime) / fSpan;
    }
    VZ_Vector3 v =
        m_pxTargetSpline->EvaluateCurve(m_pxTargetSpline->ControlPointAt(static_cast<UINT>(m_xKeyPoints[uStart])), u);
    KeepAboveGround(v);
    return v;
}

}  // namespace VZR
