// VZCameraStateBase: the base of every camera state, a game state of the camera's own machine.
// Entering grabs the application's current camera (VZ_Camera::GetCurrent) before VEnter; each
// update adds the frame time to the time in state before VUpdate. Render, suspend, resume and
// exit do nothing unless a state overrides them; no state fades.
//
// Every camera state is one long-lived object (Instance() of its class) that keeps its members
// between activations and recomputes them in VEnter. Borrowed by the camera's machine.
// Units: seconds, metres, radians. Main thread only.
#pragma once

#include "foundation/BaseGameState.h"
#include "play/camera/VZ_CameraPlayInput.h"

namespace VZR {

class VZ_Camera;
class VZ_GolfCam;

class VZCameraStateBase : public BaseGameState {
public:
    void Enter(BaseGameStateMachine* machine) override;
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override {}

    VZ_Camera* GetCamera() const { return m_pxCamera; }

protected:
    // The camera as the golf camera (null when it is not one).
    VZ_GolfCam* GolfCam() const;
    // The golf camera's play input, or an empty one without a golf camera.
    const VZ_CameraPlayInput& Input() const;
    // The field of view chosen in the game options (radians).
    static float OptionsFov();

    VZ_Camera* m_pxCamera = nullptr;  // grabbed on entry (borrowed)
};

// Runs a state's VEnter again (the editor; the camera's refresh after a course load).
void CameraStateRestart(VZCameraStateBase* pxState);

}  // namespace VZR
