/*
 * Keeps the ambient colour and light direction in function-local statics, created at first use, so
 * the accessors work even during another file's static initialisation; setters replace the value
 * unchecked.
 */
#include "render/VZ_SceneLighting.h"

namespace VZR {

namespace {

DWORD& Ambient()
{
    static DWORD ambient = kDefaultAmbientColour;
    return ambient;
}

VZ_Vector3& LightDirection()
{
    static VZ_Vector3 direction(0.0f, -1.0f, 0.0f);
    return direction;
}

}  // namespace

const VZ_Vector3& GetSceneLightDirection()
{
    return LightDirection();
}

void SetSceneLightDirection(const VZ_Vector3& direction)
{
    LightDirection() = direction;
}

DWORD GetSceneAmbientColour()
{
    return Ambient();
}

void SetSceneAmbientColour(DWORD argb)
{
    Ambient() = argb;
}

}  // namespace VZR
