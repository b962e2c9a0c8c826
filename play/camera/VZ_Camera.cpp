/*
 * Turns a camera position with angles, a look-at target or an orbit into the view, projection,
 * frustum and screen matrices, and publishes them to the scene view and the course lines. In a
 * frame, free flight or the current state moves the camera first; UpdateView then rebuilds the
 * matrices, and WriteSceneView copies them out. The axis getters read the view matrix, so until
 * UpdateView runs they still give the previous view's axes. The device receives the projection in
 * SetProjection, but the view waits for Apply. Saved views copy the finished matrices and are put
 * back without a rebuild.
 */
#include "play/camera/VZ_Camera.h"

#include <cmath>
#include <cstring>

#include "features/VZ_LineServices.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/treekit/CSpeedTreeRT.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {

namespace {
// The program's current camera: one pointer, set by the application's start-up.
VZ_Camera*& CurrentCamera()
{
    // Returned by reference, so SetCurrent and the destructor can assign through the call.
    static VZ_Camera* s_pxCurrent = nullptr;
    return s_pxCurrent;
}

D3DXVECTOR3 ToD3DX(const VZ_Vector3& v)
{
    return D3DXVECTOR3(v.x, v.y, v.z);
}
VZ_Vector3 FromD3DX(const D3DXVECTOR3& v)
{
    return VZ_Vector3(v.x, v.y, v.z);
}

bool CameraKeyDown(int iCode)
{
    return GetKeyboard().IsKeyDown(iCode);
}
bool CtrlDown()
{
    return CameraKeyDown(Platform::DIK_LCONTROL) || CameraKeyDown(Platform::DIK_RCONTROL);
}
bool CameraShiftDown()
{
    return CameraKeyDown(Platform::DIK_LSHIFT) || CameraKeyDown(Platform::DIK_RSHIFT);
}
}  // namespace

VZ_Camera::VZ_Camera(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition)
    : VZ_Entity(pxRegistry, vPosition, 1.0f, 1.0f, 1.0f)
{
    AddFlags(VZ_ENTITY_HIDDEN);
    ClearFlags(VZ_ENTITY_UPDATE);
    // The identities must be in place before UpdateScreenMatrix below, which multiplies by the
    // view-projection. Without a device the screen matrix simply stays the identity.
    D3DXMatrixIdentity(&m_xProjection);
    D3DXMatrixIdentity(&m_xView);
    D3DXMatrixIdentity(&m_xViewProjection);
    D3DXMatrixIdentity(&m_xScreenMatrix);
    // Planes and corners are placeholders until the first UpdateView; frustum tests made before
    // then mean nothing.
    for (VZ_Plane& p : m_axViewPlanes) p = VZ_Plane(0.0f, 0.0f, 0.0f, 0.0f);
    for (VZ_Plane& p : m_axWorldPlanes) p = VZ_Plane(0.0f, 0.0f, 0.0f, 0.0f);
    for (VZ_Vector3& c : m_avWorldCorners) c = VZ_Vector3(0.0f, 0.0f, 0.0f);
    RefreshAspectRatio();
    UpdateScreenMatrix();
}

VZ_Camera::~VZ_Camera()
{
    // The exit runs before the current pointer is cleared, so a state that asks for the current
    // camera while leaving still finds this one. A derived camera's own part is already destroyed
    // by this point.
    m_xStateMachine.ExitTopState();
    // Deleting a camera that is not the current one leaves the pointer alone.
    if (CurrentCamera() == this) CurrentCamera() = nullptr;
}

VZ_Camera* VZ_Camera::GetCurrent()
{
    return CurrentCamera();
}
void VZ_Camera::SetCurrent(VZ_Camera* pxCamera)
{
    CurrentCamera() = pxCamera;
}

bool IsCameraTopState(VZ_Camera* pxCamera, const IGameState* pxState)
{
    return pxCamera != nullptr && IsTopStateOf(&pxCamera->GetStateMachine(), pxState);
}

// --- Frame -----------------------------------------------------------------------------------

void VZ_Camera::Update()
{
    UpdateWithTimes(VZ_GameClock::GetFrameTime(), VZ_GameClock::GetRawFrameTime());
}

void VZ_Camera::UpdateWithTimes(float fScaledDt, float fRawDt)
{
    // Down last frame and up now is the release of F1. Ctrl must still be held at that moment;
    // letting go of Ctrl first toggles nothing.
    if (m_bFreeFlyAllowed && GetKeyboard().WasKeyDown(Platform::DIK_F1) && !CameraKeyDown(Platform::DIK_F1) &&
        CtrlDown())
        ToggleFreeFly();
    // A state that wants the look-at view has to set this again on each update. Free flight leaves
    // it at 0 and so is drawn from its angles.
    m_bLookAt = 0;
    if (m_bFreeFlyActive) {
        // Flight takes the raw time, so the camera can still be flown while the game's time scale
        // is 0.
        UpdateFreeFly(fRawDt);
    } else {
        // A replay at time scale 0 gives a step of 0: the states advance nothing.
        if (!(fScaledDt >= 0.0f)) fScaledDt = 0.0f;
        // A negative or NaN step has become 0 by here, because the test above is written as a
        // negated comparison.
        m_xStateMachine.Update(fScaledDt);
        VAfterStateUpdate();
    }
    UpdateView();
    WriteSceneView();
}

void VZ_Camera::SetState(BaseGameState* pxState)
{
    // During free flight the state only becomes pending; the machine takes it up at the first
    // update after the flight ends.
    m_xStateMachine.SetPendingState(pxState);
    // The state is entered, updated and the view rebuilt now; the free-fly toggle is the
    // frame's own update's, so a key release is not read twice in one frame.
    m_bLookAt = 0;
    if (!m_bFreeFlyActive) {
        // The step comes from the game clock even when the caller drives frames through
        // UpdateWithTimes with times of its own.
        m_xStateMachine.Update(VZ_GameClock::GetFrameTime());
        VAfterStateUpdate();
    }
    UpdateView();
    WriteSceneView();
}

void VZ_Camera::RefreshEditorCameraState()
{
    BaseGameState* pxTop = m_xStateMachine.GetTopState();
    // The states are single instances, so comparing addresses identifies them. The comparison also
    // guards the unchecked cast below, and a null top matches none of them.
    if (pxTop == &VZCameraStateCreateSurface::Instance() || pxTop == &VZCameraStateCreateSky::Instance() ||
        pxTop == &VZCameraStateCreateHeight::Instance())
        CameraStateRestart(static_cast<VZCameraStateBase*>(pxTop));
}

void VZ_Camera::ToggleFreeFly()
{
    m_bFreeFlyActive = !m_bFreeFlyActive;
    VZ_UI_CursorState& xCursor = GetUICursor();
    if (m_bFreeFlyActive) {
        // Read before the mouse is captured and hidden, since afterwards the earlier visibility is
        // lost. Leaving the flight shows the cursor again only if it was shown here.
        m_bCursorWasShown = IsMouseCursorShown();
        EnterCapturedMouse();
        xCursor.hidden = true;
        HideMouseCursor();
    } else {
        LeaveCapturedMouse();
        if (m_bCursorWasShown) {
            xCursor.hidden = false;
            ShowMouseCursor();
        }
    }
}

void VZ_Camera::UpdateFreeFly(float fRawDt)
{
    VZ_UI_CursorState& xCursor = GetUICursor();
    // Undoes whatever changed the cursor mode or showed the cursor since the last frame, as the
    // flight steers by the mouse deltas.
    if (xCursor.uiCursorMode != 0) EnterCapturedMouse();
    if (IsMouseCursorShown()) HideMouseCursor();
    xCursor.hidden = true;
    // 4 m/s, 16 with Shift, 0.4 with Ctrl; Shift wins if both are held. At 1/60 s a step is about
    // 0.067, 0.27 or 0.0067 m.
    float s = 4.0f * fRawDt;
    if (CameraShiftDown()) s *= 4.0f;
    else if (CtrlDown()) s *= 0.1f;
    VZ_Vector3 vMove(0.0f, 0.0f, 0.0f);
    // The axes are those of the last built view. Of two opposing keys the first tested wins, and
    // moves on different axes add up, so a diagonal is faster than a straight line.
    if (CameraKeyDown(Platform::DIK_Q)) vMove += GetUp() * s;
    else if (CameraKeyDown(Platform::DIK_A)) vMove -= GetUp() * s;
    if (CameraKeyDown(Platform::DIK_UP)) vMove += GetForward() * s;
    else if (CameraKeyDown(Platform::DIK_DOWN)) vMove -= GetForward() * s;
    if (CameraKeyDown(Platform::DIK_LEFT)) vMove -= GetRight() * s;
    else if (CameraKeyDown(Platform::DIK_RIGHT)) vMove += GetRight() * s;
    SetPosition(m_vPosition + vMove);
    // Mouse deltas are already a movement, so they are not scaled by time. Forward is (-sin yaw
    // cos pitch, sin pitch, cos yaw cos pitch): a falling yaw turns right and a falling pitch
    // looks down.
    m_fYaw -= xCursor.scaledDeltaX;
    m_fPitch -= xCursor.scaledDeltaY;
}

// --- View ------------------------------------------------------------------------------------

void VZ_Camera::SetFov(float fRadians)
{
    if (!(fRadians >= kMinFov)) fRadians = kMinFov;  // a NaN takes the lower bound
    if (fRadians > kMaxFov) fRadians = kMaxFov;
    // Stored only; the projection takes it up at the next SetProjection or UpdateView.
    m_fFov = fRadians;
}

void VZ_Camera::RefreshAspectRatio()
{
    const D3DSURFACE_DESC& xDesc = VZ_Rendering::GetBackBufferDesc();
    // A back buffer with no width or height gives 1 rather than a division by zero or a zero
    // aspect.
    m_fAspectRatio = (xDesc.Width == 0 || xDesc.Height == 0)
                         ? 1.0f
                         : static_cast<float>(xDesc.Width) / static_cast<float>(xDesc.Height);
}

void VZ_Camera::SetProjection(float fNearOffset, float fFarOffset)
{
    // Read afresh here, so a resized back buffer is picked up by the next view without a separate
    // call.
    RefreshAspectRatio();
    D3DXMatrixPerspectiveFovLH(&m_xProjection, m_fFov, m_fAspectRatio, kNearPlane + fNearOffset,
                               kFarPlane + fFarOffset);
    // Called from UpdateView, this still combines with the previous view, which is why UpdateView
    // repeats the product and the frustum. Called alone, it keeps both in step with the new
    // projection. Offsets last until the next UpdateView, which passes zeros.
    D3DXMatrixMultiply(&m_xViewProjection, &m_xView, &m_xProjection);
    UpdateFrustum(m_xProjection, m_xView);
    if (VZ_Rendering::GetDevice() != nullptr) VZ_Rendering::SetTransform(D3DTS_PROJECTION, &m_xProjection);
}

VZ_Vector3 VZ_Camera::OrbitPosition(float fDistance, float fPolar, float fAzimuth)
{
    // Relative to the origin, which is also where orbit mode looks. Distance 10 with polar 0 gives
    // (0, 10, 0), straight overhead; polar pi/2 with azimuth 0 gives (10, 0, 0).
    return VZ_Vector3(fDistance * std::sin(fPolar) * std::cos(fAzimuth), fDistance * std::cos(fPolar),
                      fDistance * std::sin(fPolar) * std::sin(fAzimuth));
}

void VZ_Camera::UpdateView()
{
    SetProjection(0.0f, 0.0f);
    const D3DXVECTOR3 vEye = ToD3DX(m_vPosition);
    // The position and m_vUp decide this view; pitch, yaw and roll are ignored. The target must
    // not sit at the eye or along m_vUp from it, or the look-at matrix has no defined axes.
    if (m_bLookAt && m_pxLookAtTarget != nullptr) {
        const D3DXVECTOR3 vAt = ToD3DX(m_pxLookAtTarget->GetPosition());
        const D3DXVECTOR3 vUp = ToD3DX(m_vUp);
        D3DXMatrixLookAtLH(&m_xView, &vEye, &vAt, &vUp);
    } else if (m_bLookAt) {
        // Orbit mode: the true up on the sphere about the origin keeps the view defined even
        // straight overhead.
        const D3DXVECTOR3 vAt(0.0f, 0.0f, 0.0f);
        // At polar 0 and azimuth 0 this is (-1, 0, 0), square to the downward view; at polar pi/2
        // it is (0, 1, 0). The eye is still m_vPosition, so the state must have placed it from the
        // orbit values.
        const D3DXVECTOR3 vUp(-std::cos(m_fOrbitAzimuth) * std::cos(m_fOrbitPolar), std::sin(m_fOrbitPolar),
                              -std::sin(m_fOrbitAzimuth) * std::cos(m_fOrbitPolar));
        D3DXMatrixLookAtLH(&m_xView, &vEye, &vAt, &vUp);
    } else {
        D3DXMATRIX xT, xY, xX, xZ, xA;
        D3DXMatrixTranslation(&xT, -m_vPosition.x, -m_vPosition.y, -m_vPosition.z);
        D3DXMatrixRotationY(&xY, m_fYaw);
        D3DXMatrixRotationX(&xX, m_fPitch);
        D3DXMatrixRotationZ(&xZ, m_fRoll);
        // Row vectors apply the leftmost matrix first: move the eye to the origin, then yaw, pitch
        // and roll. Yaw must precede pitch so that it turns about the world's vertical; swapped,
        // turning while looking down would tilt the horizon.
        D3DXMatrixMultiply(&xA, &xT, &xY);
        D3DXMatrixMultiply(&xA, &xA, &xX);
        D3DXMatrixMultiply(&m_xView, &xA, &xZ);
    }
    D3DXMatrixMultiply(&m_xViewProjection, &m_xView, &m_xProjection);
    UpdateFrustum(m_xProjection, m_xView);
    // Last, because it multiplies by the view-projection just built.
    UpdateScreenMatrix();
}

void VZ_Camera::Apply()
{
    // Without a device the tree kit and the scene view are still given the camera.
    if (VZ_Rendering::GetDevice() != nullptr) {
        VZ_Rendering::SetTransform(D3DTS_VIEW, &m_xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &m_xProjection);
    }
    const VZ_Vector3 vForward = GetForward();
    const float afPosition[3] = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
    const float afForward[3] = {vForward.x, vForward.y, vForward.z};
    CSpeedTreeRT::SetCamera(afPosition, afForward);
    // Repeated here because the device's viewport may have changed since UpdateView. Nothing else
    // is rebuilt, so matrices put in through the setters are used as they stand.
    UpdateScreenMatrix();
    WriteSceneView();
}

void VZ_Camera::WriteSceneView() const
{
    VZ_SceneCamera xScene;
    xScene.xView = m_xView;
    xScene.xProjection = m_xProjection;
    xScene.xViewProjection = m_xViewProjection;
    xScene.vPosition = m_vPosition;
    xScene.vForward = GetForward();
    xScene.fFieldOfView = m_fFov;
    xScene.fAspectRatio = m_fAspectRatio;
    xScene.fNearPlane = kNearPlane;
    xScene.fFarPlane = kFarPlane;
    SetSceneCamera(xScene);
    // The course lines size their control-point handles, space freehand strokes and draw
    // their alpha and blend passes from this camera.
    LineServices().m_vCameraPosition = m_vPosition;
    // A raw copy between two matrix types: VZ_Matrix must keep the same sixteen floats in the same
    // row order as D3DXMATRIX.
    std::memcpy(&LineServices().m_xViewProjection, &m_xViewProjection, sizeof(VZ_Matrix));
}

void VZ_Camera::GetForward(VZ_Vector3* pvOut) const
{
    *pvOut = VZ_Vector3(m_xView._13, m_xView._23, m_xView._33);
}
void VZ_Camera::GetRight(VZ_Vector3* pvOut) const
{
    *pvOut = VZ_Vector3(m_xView._11, m_xView._21, m_xView._31);
}
void VZ_Camera::GetUp(VZ_Vector3* pvOut) const
{
    *pvOut = VZ_Vector3(m_xView._12, m_xView._22, m_xView._32);
}
VZ_Vector3 VZ_Camera::GetForward() const
{
    // The columns of a view matrix's rotation are the camera's axes in world space, since a
    // rotation's inverse is its transpose.
    return VZ_Vector3(m_xView._13, m_xView._23, m_xView._33);
}
VZ_Vector3 VZ_Camera::GetRight() const
{
    return VZ_Vector3(m_xView._11, m_xView._21, m_xView._31);
}
VZ_Vector3 VZ_Camera::GetUp() const
{
    return VZ_Vector3(m_xView._12, m_xView._22, m_xView._32);
}

float VZ_Camera::GetScreenScale(const VZ_Vector3& vPoint)
{
    const float fDistance = (vPoint - m_vPosition).Length();
    const float fWidth = static_cast<float>(VZ_Rendering::GetBackBufferDesc().Width);
    // With a 60 degree field of view on an 800 x 600 back buffer, _11 is about 1.3, so a point 10
    // m away gives about 104, roughly the pixels that 2 m across covers there. A point at the eye
    // gives 0 instead of dividing by zero.
    return fDistance > 0.0f ? m_xProjection._11 * fWidth / fDistance : 0.0f;
}

// --- Screen ----------------------------------------------------------------------------------

HRESULT VZ_Camera::UpdateScreenMatrix()
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (pxDevice == nullptr) return D3DERR_INVALIDCALL;
    D3DVIEWPORT9 xViewport;
    const HRESULT hr = pxDevice->GetViewport(&xViewport);
    if (FAILED(hr)) return hr;
    D3DXMATRIX xPort;
    D3DXMatrixIdentity(&xPort);
    const float fW = static_cast<float>(xViewport.Width), fH = static_cast<float>(xViewport.Height);
    // Maps -1..1 to pixels, with y negated because pixels run downwards. For an 800 x 600 viewport
    // at 0, 0 the corner (-1, 1) lands on (0, 0) and (1, -1) on (800, 600). The fourth column
    // stays that of the identity, so w passes through for the later divide.
    xPort._11 = fW * 0.5f;
    xPort._22 = -fH * 0.5f;
    xPort._33 = xViewport.MaxZ - xViewport.MinZ;
    xPort._41 = static_cast<float>(xViewport.X) + fW * 0.5f;
    xPort._42 = static_cast<float>(xViewport.Y) + fH * 0.5f;
    xPort._43 = xViewport.MinZ;
    xPort._44 = 1.0f;
    D3DXMatrixMultiply(&m_xScreenMatrix, &m_xViewProjection, &xPort);
    return D3D_OK;
}

bool VZ_Camera::WorldToScreen(const VZ_Vector3& vPoint, VZ_Vector3* pvOut) const
{
    const D3DXVECTOR3 v = ToD3DX(vPoint);
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, &v, &m_xScreenMatrix);
    // Only w is tested: a point off the screen, or behind the eye with a negative w, also returns
    // true.
    if (r.w == 0.0f || !std::isfinite(r.w)) return false;
    if (r.w != 1.0f) {
        r.x /= r.w;
        r.y /= r.w;
    }
    *pvOut = VZ_Vector3(r.x, r.y, r.z);
    return true;
}

void VZ_Camera::ScreenToWorldRay(float fScreenX, float fScreenY, VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const
{
    const D3DSURFACE_DESC& xDesc = VZ_Rendering::GetBackBufferDesc();
    const float fW = xDesc.Width > 0 ? static_cast<float>(xDesc.Width) : 1.0f;
    const float fH = xDesc.Height > 0 ? static_cast<float>(xDesc.Height) : 1.0f;
    // Pixel to -1..1, then divided by the projection's scale to give the offset at depth 1. On an
    // 800 x 600 buffer at 60 degrees, pixel (400, 300) gives 0, 0, straight ahead; x = 800 gives
    // vx of about 0.77.
    const float vx = (2.0f * fScreenX / fW - 1.0f) / m_xProjection._11;
    const float vy = -(2.0f * fScreenY / fH - 1.0f) / m_xProjection._22;
    D3DXMATRIX xInverse;
    D3DXMatrixInverse(&xInverse, nullptr, &m_xView);
    // Rotates (vx, vy, 1) by the inverse view's first three rows. Its fourth row is the camera's
    // position, so it stays out of the direction and becomes the origin.
    VZ_Vector3 vDir(vx * xInverse._11 + vy * xInverse._21 + xInverse._31,
                    vx * xInverse._12 + vy * xInverse._22 + xInverse._32,
                    vx * xInverse._13 + vy * xInverse._23 + xInverse._33);
    vDir.Normalise();
    *pvDirection = vDir;
    *pvOrigin = VZ_Vector3(xInverse._41, xInverse._42, xInverse._43);
}

// --- Frustum ---------------------------------------------------------------------------------

void VZ_Camera::UpdateFrustum(const D3DXMATRIX& xProjection, const D3DXMATRIX& xView)
{
    // Direct3D's clip depth runs from 0 to 1, unlike x and y, so the near corners have z 0.
    static const float kCube[8][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                      {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    // Corner triples of near, far, left, right, top, bottom; normals point inwards.
    static const int kTriples[kPlaneCount][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
    D3DXMATRIX xInvProjection, xInvView;
    D3DXMatrixInverse(&xInvProjection, nullptr, &xProjection);
    D3DXMatrixInverse(&xInvView, nullptr, &xView);
    VZ_Vector3 avCamera[8];
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 c(kCube[i][0], kCube[i][1], kCube[i][2]);
        D3DXVECTOR3 v, w;
        // The Coord variant divides by w, which undoing a perspective needs. At 60 degrees and
        // aspect 4:3, corner (1, 1, 1) becomes about (2309, 1732, 3000) in view space.
        D3DXVec3TransformCoord(&v, &c, &xInvProjection);
        D3DXVec3TransformCoord(&w, &v, &xInvView);
        avCamera[i] = FromD3DX(v);
        m_avWorldCorners[i] = FromD3DX(w);
    }
    // The rows of kTriples must follow the FrustumPlane order, as p indexes both. The point order
    // within a row sets the normal's side, so swapping two points turns that plane outwards.
    for (int p = 0; p < kPlaneCount; ++p) {
        const int* t = kTriples[p];
        m_axViewPlanes[p] = VZ_Plane::FromPoints(avCamera[t[0]], avCamera[t[1]], avCamera[t[2]]);
        m_axWorldPlanes[p] =
            VZ_Plane::FromPoints(m_avWorldCorners[t[0]], m_avWorldCorners[t[1]], m_avWorldCorners[t[2]]);
    }
}

bool VZ_Camera::IsBoxVisible(const VZ_Vector3& vMin, const VZ_Vector3& vMax, const VZ_Plane* pxPlanes) const
{
    // Planes passed in must number six and be in the same space as the box.
    return VZ_ViewCulling::IsBoxVisible(pxPlanes != nullptr ? pxPlanes : m_axWorldPlanes, vMin, vMax);
}

int VZ_Camera::ClassifySphere(const VZ_Vector3& vCentre, float fRadius) const
{
    switch (VZ_ViewCulling::ClassifySphere(m_axWorldPlanes, vCentre, fRadius)) {
    case VZ_CullResult::Outside:
        // IsSphereVisible depends on 0 meaning outside.
        return 0;
    case VZ_CullResult::Inside:
        return 1;
    case VZ_CullResult::Crossing:
        return 2;
    }
    return 0;
}

int VZ_Camera::ClassifyBox(const VZ_Vector3& vMin, const VZ_Vector3& vMax) const
{
    // Only x is checked for the inverted bounds of an empty box.
    if (vMin.x > vMax.x) return VZ_BOX_OUTSIDE;
    // The test wants centre and half size: (0, 0, 0) to (4, 2, 6) becomes (2, 1, 3) and (2, 1, 3).
    return ClassifyBoxFrustum(m_axWorldPlanes, (vMin + vMax) * 0.5f, (vMax - vMin) * 0.5f);
}

void VZ_Camera::GetFrustumPlanes(std::vector<VZ_Plane>& xOut) const
{
    // Appends, so a caller reusing a vector must clear it first.
    xOut.insert(xOut.end(), m_axWorldPlanes, m_axWorldPlanes + kPlaneCount);
}

// --- Saved views -----------------------------------------------------------------------------

void VZ_Camera::SaveView(ViewFields& x) const
{
    // A new field that shapes the view has to be added to ViewFields, here and in RestoreView, or
    // a restored view will mix old and new values.
    x.vPosition = m_vPosition;
    x.fPitch = m_fPitch, x.fYaw = m_fYaw, x.fRoll = m_fRoll;
    x.xProjection = m_xProjection, x.xView = m_xView, x.xViewProjection = m_xViewProjection;
    for (int i = 0; i < kPlaneCount; ++i)
        x.axViewPlanes[i] = m_axViewPlanes[i], x.axWorldPlanes[i] = m_axWorldPlanes[i];
    for (int i = 0; i < 8; ++i) x.avWorldCorners[i] = m_avWorldCorners[i];
    // The target is saved as a bare pointer, so the entity must outlive the saved view.
    x.bLookAt = m_bLookAt, x.pxLookAtTarget = m_pxLookAtTarget, x.vUp = m_vUp, x.fFov = m_fFov;
    x.xScreenMatrix = m_xScreenMatrix;
    x.fOrbitDistance = m_fOrbitDistance, x.fOrbitPolar = m_fOrbitPolar, x.fOrbitAzimuth = m_fOrbitAzimuth;
    x.bFreeFlyActive = m_bFreeFlyActive, x.bFreeFlyAllowed = m_bFreeFlyAllowed;
    x.fAspectRatio = m_fAspectRatio;
}

void VZ_Camera::RestoreView(const ViewFields& x)
{
    SetPosition(x.vPosition);
    m_fPitch = x.fPitch, m_fYaw = x.fYaw, m_fRoll = x.fRoll;
    // Matrices are copied back, not rebuilt from the angles, so a view that was set directly comes
    // back exactly.
    m_xProjection = x.xProjection, m_xView = x.xView, m_xViewProjection = x.xViewProjection;
    for (int i = 0; i < kPlaneCount; ++i)
        m_axViewPlanes[i] = x.axViewPlanes[i], m_axWorldPlanes[i] = x.axWorldPlanes[i];
    for (int i = 0; i < 8; ++i) m_avWorldCorners[i] = x.avWorldCorners[i];
    m_bLookAt = x.bLookAt, m_pxLookAtTarget = x.pxLookAtTarget, m_vUp = x.vUp, m_fFov = x.fFov;
    m_xScreenMatrix = x.xScreenMatrix;
    m_fOrbitDistance = x.fOrbitDistance, m_fOrbitPolar = x.fOrbitPolar, m_fOrbitAzimuth = x.fOrbitAzimuth;
    m_bFreeFlyActive = x.bFreeFlyActive, m_bFreeFlyAllowed = x.bFreeFlyAllowed;
    m_fAspectRatio = x.fAspectRatio;
    // Readers of the scene view see the restored camera at once; the device keeps its transforms
    // until Apply.
    WriteSceneView();
}

}  // namespace VZR
