/*
 * Drives the course editor's cameras from held keys and the cursor's movement. The state objects
 * are static and keep their members between visits, so entering one resets what its updates
 * accumulate. The surface and height cameras fly through a shared movement step, and their own
 * updates then correct the height, so the limit acts on the finished move. The sky orbit keeps a
 * distance and two angles and derives the position from them, while the walk moves a separate
 * walker and copies its place to the camera. Without a camera the updates do nothing.
 */
#include "play/camera/VZCameraStatesEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_Matrix.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/core/VZ_UI_Cursor.h"

namespace VZR {

namespace {
constexpr float kPi = 3.14159265f;

bool KeyDown(int iCode)
{
    return GetKeyboard().IsKeyDown(iCode);
}
bool ShiftDown()
{
    return KeyDown(Platform::DIK_LSHIFT) || KeyDown(Platform::DIK_RSHIFT);
}

// +1, -1 or 0 for a key pair; the first key wins.
float Pair(int iFirst, int iSecond)
{
    // Holding both keys gives +1 and not 0, so opposite keys do not cancel and a held key yields a
    // direction.
    if (KeyDown(iFirst)) return 1.0f;
    if (KeyDown(iSecond)) return -1.0f;
    return 0.0f;
}

// The surface and height cameras' start: framed on the play layer by the golf camera.
void PlaceAndFrame(VZ_Camera* pxCamera, const VZ_Vector3& vAt, float fPitch, float fYaw, VZ_Entity* pxFrame)
{
    pxCamera->SetPosition(vAt);
    pxCamera->SetFov(VZ_Camera::kDefaultFov);
    pxCamera->m_fPitch = fPitch;
    pxCamera->m_fYaw = fYaw;
    pxCamera->m_fRoll = 0.0f;
    pxCamera->FrameObject(pxFrame);
}
}  // namespace

// --- Surface and height cameras --------------------------------------------------------------

void VZCameraStateCreateSurfaceHeight::Init()
{
    m_bMouseLook = 0;
    // Without this, a speed left over from the last visit would carry into the first key press.
    m_fTravelSpeed = 0.0f;
}

void VZCameraStateCreateSurfaceHeight::UpdateMovement(float fDt)
{
    if (m_pxCamera == nullptr) return;
    VZ_UI_CursorState& xCursor = GetUICursor();
    const bool bWanted =
        (GetMouse().IsMiddleButtonDown() && !GetMouse().DoesInterfaceHoldMouse()) || KeyDown(Platform::DIK_M);
    if (bWanted) {
        // The flag makes the capture start on the first frame of the look and end once on release,
        // so enter and leave stay paired while the button or key is held.
        if (!m_bMouseLook) EnterCapturedMouse();
        m_bMouseLook = 1;
        xCursor.hidden = true;
        HideMouseCursor();
        m_pxCamera->m_fYaw -= xCursor.scaledDeltaX;
        m_pxCamera->m_fPitch -= xCursor.scaledDeltaY;
    } else if (m_bMouseLook) {
        LeaveCapturedMouse();
        xCursor.hidden = false;
        ShowMouseCursor();
        m_bMouseLook = 0;
    }
    // Built after the mouse look above, so the flight follows this frame's new angles.
    const VZ_Vector3 vDirection = m_pxCamera->GetForward() * Pair(Platform::DIK_UP, Platform::DIK_DOWN) +
                                  m_pxCamera->GetUp() * Pair(Platform::DIK_Q, Platform::DIK_A) +
                                  m_pxCamera->GetRight() * Pair(Platform::DIK_RIGHT, Platform::DIK_LEFT);
    const bool bAnyKey = KeyDown(Platform::DIK_UP) || KeyDown(Platform::DIK_DOWN) || KeyDown(Platform::DIK_Q) ||
                         KeyDown(Platform::DIK_A) || KeyDown(Platform::DIK_LEFT) || KeyDown(Platform::DIK_RIGHT);
    if (bAnyKey) {
        // The cap comes before the Shift factor and the tripled speed is stored. From rest with
        // Shift and steps of 0.1 s: 30 becomes 90, then 120 becomes 360, then the cap of 150 gives
        // 450, where it stays.
        m_fTravelSpeed = std::min(m_fTravelSpeed + kAcceleration * fDt, kMaxSpeed);
        if (ShiftDown()) m_fTravelSpeed *= 3.0f;
    } else {
        // Releasing the keys stops the flight at once; the next press accelerates from zero again.
        m_fTravelSpeed = 0.0f;
    }
    VZ_Vector3 vStep = vDirection;
    // Normalising keeps diagonal flight at the same speed: Up with Right sums to a length of 1.41,
    // which becomes 1. With no direction or no distance, Move is not called.
    if (vStep.Normalise() != 0.0f && m_fTravelSpeed * fDt != 0.0f) m_pxCamera->Move(vStep * (m_fTravelSpeed * fDt));
}

VZCameraStateCreateSurface& VZCameraStateCreateSurface::Instance()
{
    static VZCameraStateCreateSurface s_xState;
    return s_xState;
}

void VZCameraStateCreateSurface::VEnter()
{
    Init();
    if (m_pxCamera == nullptr) return;
    // A pitch of minus a quarter turn looks straight down.
    PlaceAndFrame(m_pxCamera, VZ_Vector3(0.0f, 1.0f, 0.0f), -kPi * 0.5f, 0.0f, m_pxFrameEntity);
}

void VZCameraStateCreateSurface::VUpdate(float fDt)
{
    UpdateMovement(fDt);
    if (m_pxCamera == nullptr) return;
    VZ_Vector3 p = m_pxCamera->GetPosition();
    // Stopping 10 short of the far plane's distance keeps a surface at height 0 within view when
    // looking straight down.
    p.y = std::clamp(p.y, 1.0f, VZ_Camera::kFarPlane - 10.0f);
    m_pxCamera->SetPosition(p);
}

VZCameraStateCreateHeight& VZCameraStateCreateHeight::Instance()
{
    static VZCameraStateCreateHeight s_xState;
    return s_xState;
}

void VZCameraStateCreateHeight::VEnter()
{
    Init();
    if (m_pxCamera == nullptr) return;
    // Comparing addresses is enough, since Instance always returns the same object. The early
    // return skips the framing, which would throw away the position and angles of the walk.
    if (m_pMachine != nullptr && m_pMachine->GetPreviousState() == &VZCameraStateCreateHeightFirstPerson::Instance()) {
        m_pxCamera->SetFov(VZ_Camera::kDefaultFov);  // back from the walk: stay where it left us
        return;
    }
    PlaceAndFrame(m_pxCamera, VZ_Vector3(0.0f, 0.0f, 0.0f), -kPi * 0.25f, kPi * 0.25f, m_pxFrameEntity);
}

void VZCameraStateCreateHeight::VUpdate(float fDt)
{
    UpdateMovement(fDt);
    if (m_pxCamera == nullptr) return;
    VZ_Vector3 p = m_pxCamera->GetPosition();
    // The floor follows the terrain under the camera: over ground at 12, a camera at 12.4 is
    // raised to 13. There is no upper limit here.
    const float fFloor = Input().Ground(p) + 1.0f;
    if (p.y < fFloor) p.y = fFloor;
    m_pxCamera->SetPosition(p);
}

// --- Sky orbit ---------------------------------------------------------------------------------

VZCameraStateCreateSky& VZCameraStateCreateSky::Instance()
{
    static VZCameraStateCreateSky s_xState;
    return s_xState;
}

void VZCameraStateCreateSky::VEnter()
{
    if (m_pxCamera != nullptr) m_pxCamera->SetFov(VZ_Camera::kDefaultFov);
    m_fOrbitDistance = 200.0f;
    m_fOrbitPolar = kPi * 0.25f;
    m_fOrbitAzimuth = -kPi * 0.25f;
}

void VZCameraStateCreateSky::VUpdate(float fDt)
{
    if (m_pxCamera == nullptr) return;
    VZ_Camera& c = *m_pxCamera;
    // The camera takes the values before the keys change them, so a key press shows one frame
    // later.
    c.m_fOrbitDistance = m_fOrbitDistance;
    c.m_fOrbitPolar = m_fOrbitPolar;
    c.m_fOrbitAzimuth = m_fOrbitAzimuth;
    // At 150 a second the way from the starting 200 out to 500 takes two seconds.
    if (KeyDown(Platform::DIK_UP)) m_fOrbitDistance = std::max(m_fOrbitDistance - 150.0f * fDt, kMinDistance);
    else if (KeyDown(Platform::DIK_DOWN)) m_fOrbitDistance = std::min(m_fOrbitDistance + 150.0f * fDt, kMaxDistance);
    // The polar angle stops at 0 and at a quarter turn, each one second from the start value. The
    // azimuth below has no limits, and a full turn takes eight seconds.
    if (KeyDown(Platform::DIK_Q)) m_fOrbitPolar = std::max(m_fOrbitPolar - kPi * 0.25f * fDt, 0.0f);
    else if (KeyDown(Platform::DIK_A)) m_fOrbitPolar = std::min(m_fOrbitPolar + kPi * 0.25f * fDt, kPi * 0.5f);
    if (KeyDown(Platform::DIK_LEFT)) m_fOrbitAzimuth -= kPi * 0.25f * fDt;
    else if (KeyDown(Platform::DIK_RIGHT)) m_fOrbitAzimuth += kPi * 0.25f * fDt;
    c.SetPosition(VZ_Camera::OrbitPosition(c.m_fOrbitDistance, c.m_fOrbitPolar, c.m_fOrbitAzimuth));
    c.m_bLookAt = 1;
    // Cleared each frame so that no entity set elsewhere remains the look-at target.
    c.m_pxLookAtTarget = nullptr;
}

// --- The editor's walk -------------------------------------------------------------------------

VZCameraStateCreateHeightFirstPerson& VZCameraStateCreateHeightFirstPerson::Instance()
{
    static VZCameraStateCreateHeightFirstPerson s_xState;
    return s_xState;
}

void VZCameraStateCreateHeightFirstPerson::VEnter()
{
    if (m_pxCamera == nullptr) return;
    m_pxCamera->SetFov(VZ_Camera::kDefaultFov);
    // Without a walker only the lens changes and the camera stays where it was.
    if (m_pxWalker == nullptr || m_pxWalker->GetEntity() == nullptr) return;
    VZ_Vector3 p = m_pxWalker->GetEntity()->GetPosition();
    p.y += m_pxWalker->GetHeightOffset();
    m_pxCamera->SetPosition(p);
    const VZ_Vector3 r = m_pxWalker->GetRotation();
    m_pxCamera->m_fPitch = r.x, m_pxCamera->m_fYaw = r.y, m_pxCamera->m_fRoll = r.z;
}

void VZCameraStateCreateHeightFirstPerson::VUpdate(float fDt)
{
    if (m_pxCamera == nullptr || m_pxWalker == nullptr || m_pxWalker->GetEntity() == nullptr) return;
    VZ_Entity* pxWalker = m_pxWalker->GetEntity();
    VZ_Vector3 p = pxWalker->GetPosition();
    p.y += kEyeHeight;
    // Position and angles are read before this frame's input is applied, so the view follows the
    // walker by one frame.
    m_pxCamera->SetPosition(p);
    VZ_Vector3 r = m_pxWalker->GetRotation();
    m_pxCamera->m_fPitch = -r.x, m_pxCamera->m_fYaw = -r.y, m_pxCamera->m_fRoll = -r.z;
    const VZ_UI_CursorState& xCursor = GetUICursor();
    // The camera receives these angles negated, so cursor movement is added here where the flying
    // cameras subtract it, and the view turns the same way.
    r.y += xCursor.scaledDeltaX;
    // Stopping at 89 degrees also keeps the forward vector's horizontal part above zero, so it can
    // still be normalised below.
    r.x = std::clamp(r.x + xCursor.scaledDeltaY, -kMaxPitch, kMaxPitch);
    // Stored before the early return for no movement, so the walker can look around while standing
    // still.
    m_pxWalker->SetRotation(r);
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, r.y, r.x, r.z);
    // Rows three and one of the rotation are its forward and right axes. Dropping y and
    // normalising again keeps the walking speed independent of how far the view looks up or down.
    VZ_Vector3 vForward(m._31, 0.0f, m._33), vRight(m._11, 0.0f, m._13);
    vForward.Normalise();
    vRight.Normalise();
    const VZ_Vector3 vSum =
        vForward * Pair(Platform::DIK_W, Platform::DIK_S) + vRight * Pair(Platform::DIK_D, Platform::DIK_A);
    VZ_Vector3 vMove = vSum;
    if (vMove.Normalise() == 0.0f) return;
    // Ten metres a second, thirty with Shift: a step of 0.02 s covers 0.2 m or 0.6 m.
    float fStep = 10.0f * fDt;
    if (ShiftDown()) fStep *= 3.0f;
    pxWalker->Move(vMove * fStep);
    // The move is purely horizontal, so the walker needs this to follow rising or falling terrain.
    m_pxWalker->DropToGround();
}

// --- Free roaming ------------------------------------------------------------------------------

VZCameraStateFreeRoaming& VZCameraStateFreeRoaming::Instance()
{
    static VZCameraStateFreeRoaming s_xState;
    return s_xState;
}

void VZCameraStateFreeRoaming::VEnter()
{
    if (m_pxCamera == nullptr) return;
    m_pxCamera->SetPosition(VZ_Vector3(0.0f, 0.0f, 0.0f));
    m_pxCamera->m_fPitch = m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
    m_pxCamera->SetFov(VZ_Camera::kDefaultFov);
}

void VZCameraStateFreeRoaming::VUpdate(float fDt)
{
    if (m_pxCamera == nullptr) return;
    VZ_Camera& c = *m_pxCamera;
    float s = 4.0f * fDt;
    if (ShiftDown()) s *= 4.0f;
    // The axes are added without normalising, so Up with Right covers 1.41 times the single step.
    // The base rate is 4 a second, 16 with Shift.
    const VZ_Vector3 vMove = c.GetUp() * (s * Pair(Platform::DIK_Q, Platform::DIK_A)) +
                             c.GetForward() * (s * Pair(Platform::DIK_UP, Platform::DIK_DOWN)) +
                             c.GetRight() * (s * Pair(Platform::DIK_RIGHT, Platform::DIK_LEFT));
    c.SetPosition(c.GetPosition() + vMove);
    const VZ_UI_CursorState& xCursor = GetUICursor();
    // Turning needs no button here, and it takes effect on the movement from the next frame.
    c.m_fYaw -= xCursor.scaledDeltaX;
    c.m_fPitch -= xCursor.scaledDeltaY;
}

}  // namespace VZR
