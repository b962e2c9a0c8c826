// The five effects of the rendering engine that exist once for the whole program, built before
// start-up, loaded by VZ_Rendering::Initialise (VZ_Rendering::LoadStandardEffects) and released
// by VZ_Rendering::ReleaseAll. Main thread.
#pragma once

#include "render/VZ_LinesEffect.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RainEffect.h"
#include "render/VZ_SkyEffect.h"
#include "render/VZ_WaterEffect.h"

namespace VZR {

extern VZ_ObjectsEffect g_xObjectsEffect;
extern VZ_SkyEffect g_xSkyEffect;
extern VZ_WaterEffect g_xWaterEffect;
extern VZ_RainEffect g_xRainEffect;
extern VZ_LinesEffect g_xLinesEffect;

}  // namespace VZR
