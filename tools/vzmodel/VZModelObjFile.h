// Wavefront OBJ input for the model tool's static objects: "v", "vt", "vn", "f" (polygons are
// fanned into triangles; negative indices count from the end) and "usemtl" (each new material
// name takes the next material number). Faces without normals get their flat face normal.
// Texture v is flipped to the top-down convention of the game's textures.
//
// Bad input (an index outside the lists, a face of fewer than three corners, more than 65535
// vertices) gives false and a message naming the line. Any thread.
#pragma once

#include <string>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

bool ReadObj(const std::string& text, VZ_MeshSource& mesh, std::string& error);
bool ReadObjFile(const std::string& path, VZ_MeshSource& mesh, std::string& error);

}  // namespace VZR::VZModel
