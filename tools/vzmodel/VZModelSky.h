// The sky's content, packed into Sky.QXV: the dome model "SKY.VZO" (a unit hemisphere whose
// texture coordinates lay the 2000-unit cloud square flat over it), the sun "PLAYSUN.PNG", the
// lens flares "LENSF1.PNG" .. "LENSF4.PNG", the glare "SUNGLARE.PNG", the four cloud layers
// "Clouds_Clear01.png", "Clouds_Cloudy01.png", "Clouds_Showers01.png", "Clouds_Rain01.png"
// (alpha is the cloud's density; every layer tiles) and the course scenery picture
// "SCENERY.PNG" (distant hills and a tree line under a transparent sky). Any thread.
#pragma once

#include <string>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

VZ_MeshSource MakeSkyDome();
// Writes every member into the folder. False when a file could not be made.
bool WriteSkyContent(const std::string& folder);

}  // namespace VZR::VZModel
