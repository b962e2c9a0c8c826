/*
 * Answers the camera states' questions about the round through the record's borrowed pointers,
 * with 0, the origin or false when one is null, and holds their shared direction and glide
 * arithmetic.
 */
#include "play/camera/VZ_CameraPlayInput.h"

#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBall.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

float VZ_CameraPlayInput::Ground(float x, float z) const
{
    const VZ_QTNode* pxTerrain = pxCourse != nullptr ? pxCourse->GetTerrain() : nullptr;
    if (pxTerrain == nullptr) return 0.0f;
    const float h = pxTerrain->GetHeight(x, z);
    // A NaN or infinite height becomes 0, so it can't spread into a camera position.
    return std::isfinite(h) ? h : 0.0f;
}

VZ_Hole* VZ_CameraPlayInput::CurrentHole() const
{
    return pxCourse != nullptr ? pxCourse->GetCurrentHole() : nullptr;
}

VZ_Vector3 VZ_CameraPlayInput::PinPosition() const
{
    const VZ_Hole* pxHole = CurrentHole();
    return pxHole != nullptr ? pxHole->GetPinPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

bool VZ_CameraPlayInput::HasPin() const
{
    const VZ_Hole* pxHole = CurrentHole();
    // An index of -1 or one past the end of the pin list counts as no pin.
    return pxHole != nullptr && pxHole->m_iCurrentPin >= 0 &&
           pxHole->m_iCurrentPin < static_cast<INT>(pxHole->m_xPins.size());
}

VZ_Vector3 VZ_CameraPlayInput::AimDirection() const
{
    return VZ_Vector3(std::sin(fAimAngle), 0.0f, std::cos(fAimAngle));
}

bool VZ_CameraPlayInput::BallInWater() const
{
    return pxBall != nullptr && pxBall->BallInWater != 0;
}
bool VZ_CameraPlayInput::BallInCup() const
{
    return pxBall != nullptr && pxBall->BallInCup != 0;
}
bool VZ_CameraPlayInput::BallLost() const
{
    return pxBall != nullptr && (BallInWater() || pxBall->IsOutOfBounds());
}

VZ_Vector3 VZ_CameraPlayInput::BallVelocity() const
{
    if (pxBall == nullptr) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    const VZ_PhysicsWorld* pxBodyWorld = pxBall->GetWorld();
    const float fScale = pxBodyWorld != nullptr ? pxBodyWorld->GetScale() : 1.0f;
    // At world scale 10, a body speed of 50 gives 5 metres a second.
    return pxBall->GetLinearVelocity() * (1.0f / fScale);
}

bool VZ_CameraPlayInput::IsInWater(const VZ_Vector3& p, VZ_WaterMarker** ppxMarker)
{
    return VZ_GolfBall::IsInWater(p, ppxMarker);
}

VZ_Vector3 HorizontalDirection(const VZ_Vector3& a, const VZ_Vector3& b)
{
    // Height is dropped before normalising, so a steep slope doesn't shorten the result.
    VZ_Vector3 d(b.x - a.x, 0.0f, b.z - a.z);
    d.Normalise();
    return d;
}

float BlendForFrame(float fPerSixtieth, float fDt)
{
    const float f = std::fmin(std::fmax(fPerSixtieth, 0.0f), 1.0f);
    // The negated test also returns 0 for a NaN time step.
    if (!(fDt > 0.0f)) return 0.0f;
    // Each sixtieth leaves 1 - f of the way: f = 0.1 over 1/30 s gives 1 - 0.9 * 0.9 = 0.19, as
    // two frames of 1/60 s do.
    return 1.0f - std::pow(1.0f - f, fDt * 60.0f);
}

}  // namespace VZR
