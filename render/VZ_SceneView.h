// The view that 3D draws of the current frame are made for: the current camera's
// view-projection matrix (view x projection) and its eye position. The camera writes them when
// it is applied at the start of a frame; the model, hierarchy and other world draws read them.
// Identity and the origin until a camera sets them. Main thread.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

void SetSceneView(const VZ_Matrix& viewProjection, const VZ_Vector3& eyePosition);
const VZ_Matrix& GetSceneViewProjection();
const VZ_Vector3& GetSceneEyePosition();

}  // namespace VZR
