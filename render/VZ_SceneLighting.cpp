#include "render/VZ_SceneLighting.h"

namespace VZR {

namespace {

DWORD& Ambient()
{
    static DWORD ambient = kDefaultAmbientColour;
    return ambient;
}

}  // namespace

DWORD GetSceneAmbientColour()
{
    return Ambient();
}

void SetSceneAmbientColour(DWORD argb)
{
    Ambient() = argb;
}

}  // namespace VZR
