// The grass's content, packed into Weeds.QXV: the modelled blades "3DBlades.bin" (the record
// layout of VZ_GrassBlade), the slice textures "VertXDiffuse.dds", "VertXNormal.dds",
// "VertZDiffuse.dds", "VertZNormal.dds" (four bands of tufts, one per slice of a sub-cell, that
// tile across; the normal map's alpha is each blade's rank, which the effect compares with the
// ground's density) and the blade texture "Grass Blade.png". Any thread.
#pragma once

#include <string>

namespace VZR::VZModel {

// Writes every member into the folder. False when a file could not be made.
bool WriteGrassContent(const std::string& folder);

}  // namespace VZR::VZModel
