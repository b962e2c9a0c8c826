// Test support of the camera states (built into the test binary only).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "play/camera/VZCameraStatesTV.h"
#include "play/camera/VZ_GolfCam.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
// The TV base with its position search open to the test.
class OpenTVStyle : public VZCameraStateBaseTVStyle {
public:
    void VEnter() override {}
    using VZCameraStateBaseTVStyle::ChooseTVPosition;
};

// The hole's first tee on the ground, and the flat direction of its first guide leg.
inline void FirstTeeAndAim(VZ_Course2& xCourse, VZ_Hole& xHole, VZ_Vector3& vTee, VZ_Vector3& vDir)
{
    const std::vector<VZ_Vector3> xGuide = xHole.GetGuidePoints(&xHole.m_xTees.front());
    ASSERT_GE(xGuide.size(), 2u);
    vTee = xGuide[0];
    vTee.y = xCourse.GetTerrain()->GetHeight(vTee.x, vTee.z);
    vDir = xGuide[1] - xGuide[0];
    vDir.y = 0.0f;
    vDir.Normalise();
}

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
