/*
 * Keeps the one shared record of play conditions and passes wind changes on to the trees. The wind
 * setters store their value first and then call TellTreeEngine, which reads the stored fields, so
 * the order matters. Code that writes the public fields directly reaches the tree engine only at
 * the next setter call.
 */
#include "physics/VZ_Environment.h"

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_TreeWindSink.h"

namespace VZR {
namespace {
// constinit makes the build fail if the constructor or a default stops being a compile-time
// constant.
constinit VZ_Environment s_xEnvironment;
}

VZ_Environment& VZ_Environment::Get()
{
    return s_xEnvironment;
}

void VZ_Environment::SetDefaults()
{
    m_vGravity = VZ_Vector3(0.0f, -9.81f, 0.0f);
    m_fAirDensity = 1.229f;
    m_fWindAngle = 0.0f;
    m_fWindSpeed = 0.0f;
    m_fMaxWindSpeed = kDefaultMaxWindSpeed;
    m_vWindDirection = VZ_Vector3(0.0f, 0.0f, 1.0f);
    m_fWeatherIntensity = 0.0f;
    m_fTreeWindOffset = 0.0f;
    m_fTreeWindScale = 1.0f;
}

VZ_Vector3* VZ_Environment::GetWindDirection(VZ_Vector3* pvOut) const
{
    *pvOut = m_vWindDirection;
    return pvOut;
}

float VZ_Environment::GetWindFraction() const
{
    const float fFraction = m_fWindSpeed / m_fMaxWindSpeed;
    if (fFraction < 0.0f) return 0.0f;
    if (fFraction > 1.0f) return 1.0f;
    return fFraction;
}

void VZ_Environment::SetWindSpeed(float fSpeed)
{
    m_fWindSpeed = fSpeed;
    TellTreeEngine();
}

void VZ_Environment::SetWindAngle(float fAngle)
{
    m_fWindAngle = fAngle;
    m_vWindDirection = DirectionOfAngle(fAngle);
    TellTreeEngine();
}

VZ_Vector3* VZ_Environment::RandomWindDirection(VZ_Vector3* pvOut, float fSpread) const
{
    const float r = static_cast<float>(RandomNext());
    // r = 0 gives the wind angle minus the spread; the middle of the range gives about the wind
    // angle itself.
    const float fAngle = m_fWindAngle - fSpread + 2.0f * fSpread * r / 32767.0f;
    *pvOut = DirectionOfAngle(fAngle);
    return pvOut;
}

// (0, 0, 1) turned about y as a row vector: (sin a, 0, cos a).
VZ_Vector3 VZ_Environment::DirectionOfAngle(float fAngle)
{
    VZ_Matrix xRotation;
    VZ_Matrix::RotationY(xRotation, fAngle);
    VZ_Vector3 vDirection;
    return VZ_Vector3::TransformNormal(vDirection, VZ_Vector3(0.0f, 0.0f, 1.0f), xRotation);
}

void VZ_Environment::TellTreeEngine() const
{
    if (m_pxTreeWind == nullptr) return;
    float s = GetWindFraction() * m_fTreeWindScale + m_fTreeWindOffset;
    // Scale and offset are open fields that can push the sum out of 0..1: fraction 0.5, scale 1
    // and offset 0.75 give 1.25, sent as 1.
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    m_pxTreeWind->SetWind(m_vWindDirection, s);
}
}  // namespace VZR
