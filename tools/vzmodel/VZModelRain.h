// The rain's content, packed into Rain.QXV: the nested rain cones "Rain Cones.VZO" (three
// open, slightly tapering cones round the y axis, seen from inside, whose texture coordinates
// give the streaks about the same size on every cone), the streak texture "Rain.png" (thin
// falling streaks on a transparent ground, tiling) and the mist texture "Noise.png" (soft
// tiling cloud noise in the alpha). Any thread.
#pragma once

#include <string>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

VZ_MeshSource MakeRainCones();
// Writes every member into the folder. False when a file could not be made.
bool WriteRainContent(const std::string& folder);

}  // namespace VZR::VZModel
