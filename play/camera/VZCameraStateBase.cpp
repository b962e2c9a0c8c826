/*
 * Gives the camera states their shared access to the camera: Enter stores the current one, and
 * GolfCam and Input look through that pointer on each call.
 */
#include "play/camera/VZCameraStateBase.h"

#include "foundation/VZ_GameOptions.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {

void VZCameraStateBase::Enter(BaseGameStateMachine* machine)
{
    m_pxCamera = VZ_Camera::GetCurrent();
    BaseGameState::Enter(machine);
}

VZ_GolfCam* VZCameraStateBase::GolfCam() const
{
    return dynamic_cast<VZ_GolfCam*>(m_pxCamera);
}

const VZ_CameraPlayInput& VZCameraStateBase::Input() const
{
    // Static because the returned reference has to outlive this call.
    static const VZ_CameraPlayInput s_xNone;
    const VZ_GolfCam* pxGolfCam = GolfCam();
    return pxGolfCam != nullptr ? pxGolfCam->GetPlayInput() : s_xNone;
}

float VZCameraStateBase::OptionsFov()
{
    return GetGameOptions().m_fFieldOfView;
}

void CameraStateRestart(VZCameraStateBase* pxState)
{
    if (pxState != nullptr) pxState->VEnter();
}

}  // namespace VZR
