// Test support of the camera states (built into the test binary only).
#pragma once

#include <cmath>
#include <memory>

#include "course/VZ_Course2.h"
#include "physics/golf/VZ_GolfBall.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "play/camera/VZCameraStatesTV.h"
#include "play/camera/VZ_GolfCam.h"

namespace VZR {
// The TV base with its position search open to the test.
class OpenTVStyle : public VZCameraStateBaseTVStyle {
public:
    void VEnter() override {}
    using VZCameraStateBaseTVStyle::ChooseTVPosition;
};

// A golf camera made current, its play input filled as the round fills it: the ball, the course
// in play and its world, the aim along the direction.
inline std::unique_ptr<VZ_GolfCam> MakePlayCamera(VZ_GolfBall& xBall, VZ_Course2& xCourse, const VZ_Vector3& vAim)
{
    auto pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0.0f, 600.0f, 0.0f));
    VZ_Camera::SetCurrent(pxCamera.get());
    VZ_CameraPlayInput& x = pxCamera->GetPlayInput();
    x.pxBall = &xBall;
    x.pxCourse = &xCourse;
    x.pxWorld = VZ_PlayLayer::GetWorld();
    x.fAimAngle = std::atan2(vAim.x, vAim.z);
    return pxCamera;
}
}  // namespace VZR
