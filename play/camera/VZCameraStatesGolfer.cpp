/*
 * Places and aims the camera for the moments around a shot, reading the shared play input on each
 * update and writing to the camera. Each state is one static object reached through Instance(), so
 * what it stores, such as the line-up view mode, outlasts a switch to another state. Only the
 * reaction state works on entry: it picks the spot and what to look at, and its updates keep the
 * camera turned that way.
 */
#include "play/camera/VZCameraStatesGolfer.h"

#include "foundation/VZ_GameOptions.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_PostProcessing.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

namespace {

void SetAngles(VZ_Camera& c, float fPitch, float fYaw)
{
    c.m_fPitch = fPitch;
    c.m_fYaw = fYaw;
    c.m_fRoll = 0.0f;
}
}  // namespace

// --- Line-up -----------------------------------------------------------------------------------------

VZCameraStateLineUpShot& VZCameraStateLineUpShot::Instance()
{
    static VZCameraStateLineUpShot s_xState;
    return s_xState;
}

void VZCameraStateLineUpShot::InitialiseStatic()
{
    VZCameraStateLineUpShot& x = Instance();
    x.m_iViewMode = 0;
    x.m_afDistanceFactor[0] = 1.5f;
    x.m_afDistanceFactor[1] = 1.0f;
    x.m_afDistanceFactor[2] = 1.0f;
}

void VZCameraStateLineUpShot::VUpdate(float fDt)
{
    const VZ_CameraPlayInput& xInput = Input();
    if (!xInput.bHasHUD || m_pxCamera == nullptr) return;
    VZ_Camera& c = *m_pxCamera;
    g_xPostProcessing.SetDefaultDepthOfField();
    c.SetFov(OptionsFov());
    const float fAim = xInput.fAimAngle;
    // The peek needs all four conditions on each update, so releasing the key or starting the
    // swing drops back to the normal view.
    m_bPeeking = !xInput.bSwingUnderWay && xInput.bLineUpPhase &&
                 GetGameOptions().m_xKeyBindings.IsActionDown(kPeekAction) && !xInput.bKeysBlocked;
    if (m_bPeeking) {
        VZ_Vector3 p = xInput.vLineUpPosition;
        // The height comes from the ground under the spot, not from the line-up position, so the
        // peek follows the terrain.
        p.y = xInput.Ground(p) + kPeekHeight;
        c.SetPosition(p);
        SetAngles(c, kPitchNear, -fAim);
        if (xInput.pxCharacter != nullptr) xInput.pxCharacter->AddFlags(VZ_ENTITY_HIDDEN);
        return;
    }
    // Undoes the hiding done by the peek on the first ordinary update after it.
    if (xInput.pxCharacter != nullptr) xInput.pxCharacter->ClearFlags(VZ_ENTITY_HIDDEN);
    c.SetPosition(xInput.vLineUpPosition);
    switch (m_iViewMode) {
    case 1:
        SetAngles(c, kPitchNear, -fAim);
        break;
    case 2:
        // Half a turn from the other modes: with an aim of 0.5 they use a yaw of -0.5, this one
        // about 2.64.
        SetAngles(c, kPitchNear, VZ_PI - fAim);
        break;
    default:
        SetAngles(c, kPitchWide, -fAim);
        break;
    }
}

// --- First person ------------------------------------------------------------------------------------

VZCameraStateGolfFirstPerson& VZCameraStateGolfFirstPerson::Instance()
{
    static VZCameraStateGolfFirstPerson s_xState;
    return s_xState;
}

void VZCameraStateGolfFirstPerson::VUpdate(float fDt)
{
    if (m_pxCamera == nullptr) return;
    const VZ_CameraPlayInput& xInput = Input();
    VZ_Vector3 p = m_pxCamera->GetPosition();
    // Without a walker the camera's own position is written back and its angles stay as they are.
    if (xInput.bHasWalker) {
        p = xInput.vWalkerEye;
        m_pxCamera->m_fPitch = xInput.vWalkerAngles.x;
        m_pxCamera->m_fYaw = -xInput.vWalkerAngles.y;
        m_pxCamera->m_fRoll = xInput.vWalkerAngles.z;
    }
    m_pxCamera->SetPosition(p);
}

// --- Reaction ----------------------------------------------------------------------------------------

VZCameraStateReaction& VZCameraStateReaction::Instance()
{
    static VZCameraStateReaction s_xState;
    return s_xState;
}

void VZCameraStateReaction::VEnter()
{
    const VZ_CameraPlayInput& xInput = Input();
    // Set before the early return: a missing ball leaves this null, and VUpdate then does nothing
    // rather than follow the target of an earlier reaction.
    m_pxLookAt = xInput.pxBall;
    if (xInput.pxCharacter == nullptr || xInput.pxBall == nullptr || m_pxCamera == nullptr) return;
    const VZ_Vector3 G = xInput.pxCharacter->GetPosition();
    const VZ_Vector3 d = HorizontalDirection(G, xInput.pxBall->GetPositionMetres());
    if (xInput.BallInCup()) {
        // With the golfer at the origin and the ball towards +z, the camera stands at z = 4 and
        // looks back at him; the other case below starts from z = -4 and looks at the ball.
        VZ_Vector3 p = G + d * 4.0f;
        p.y = xInput.Ground(p) + 1.5f;
        m_pxCamera->SetPosition(p);
        m_pxCamera->SetFov(OptionsFov());
        m_xTarget.SetPosition(VZ_Vector3(G.x, xInput.Ground(G) + 1.5f, G.z));
        m_pxLookAt = &m_xTarget;
        return;
    }
    VZ_Vector3 B = G - d * 4.0f;
    B.y = xInput.Ground(B) + 1.5f;
    m_pxCamera->SetPosition(xInput.bLeftHanded ? B + SideVector(d) : B - SideVector(d));
    m_pxCamera->SetFov(OptionsFov());
}

void VZCameraStateReaction::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam == nullptr || m_pxLookAt == nullptr) return;
    pxCam->LookAtEntity(m_pxLookAt);
    const VZ_CameraPlayInput& xInput = Input();
    if (xInput.pxCharacter == nullptr) return;
    const VZ_Vector3 G = xInput.pxCharacter->GetPosition();
    const VZ_Vector3 vHead(G.x, xInput.Ground(G) + 1.5f, G.z);
    // Closes a quarter of the gap per update: a head 1 m away is 0.75 m away after one update and
    // about 0.56 m after two.
    m_xTarget.SetPosition(m_xTarget.GetPosition() + (vHead - m_xTarget.GetPosition()) * 0.25f);
}

// --- Drop and mini map ---------------------------------------------------------------------------------

VZCameraStateDropBall& VZCameraStateDropBall::Instance()
{
    static VZCameraStateDropBall s_xState;
    return s_xState;
}

void VZCameraStateDropBall::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    const VZ_CameraPlayInput& xInput = Input();
    if (pxCam == nullptr || !xInput.bHasDropView) return;
    pxCam->SetPosition(xInput.vDropCamera);
    pxCam->LookAt(xInput.vDropLook);
}

VZCameraStateMiniMap& VZCameraStateMiniMap::Instance()
{
    static VZCameraStateMiniMap s_xState;
    return s_xState;
}

void VZCameraStateMiniMap::VUpdate(float fDt)
{
    VZ_GolfCam* pxCam = GolfCam();
    if (pxCam != nullptr && Input().HasPin()) pxCam->LookAt(Input().PinPosition());
}

}  // namespace VZR
