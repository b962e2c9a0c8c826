// VZ_ModelWriter: writes model files of both formats and animation blocks from VZ_MeshSource
// and VZ_AnimationSource, with the layouts of VZ_ModelFormat.h and VZ_Animation.h. The game
// only reads models; the model tool (tools/vzmodel) and the tests make them through this.
// Any thread.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "render/VZ_ModelSource.h"

namespace VZR::VZ_ModelWriter {

// A format-1 file: the meshes in order (mesh 0 drawn, the last one the collision mesh); each
// mesh's faces are grouped into runs of one material. fileFlags 0x2 uses the first mesh's sound.
std::vector<BYTE> WriteObject1(const std::vector<const VZ_MeshSource*>& meshes, DWORD fileFlags);
// A format-2 file of one object section.
std::vector<BYTE> WriteContainer(const VZ_MeshSource& mesh);
// A "CANM" block.
std::vector<BYTE> WriteAnimationBlock(const VZ_AnimationSource& clip);
// Writes the bytes through a temporary file renamed over the path; false when any write fails.
bool SaveFile(const WCHAR* path, const std::vector<BYTE>& bytes);

}  // namespace VZR::VZ_ModelWriter
