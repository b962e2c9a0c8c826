// Moving points and directions between the world and a body's frame. A body's placement is a
// position and a row-major rotation matrix R used with row vectors: a local point p lies at
// p * R + position, and a world point x lies at (x - position) * R^T in the body's frame.
// Each product sums its three terms in the same order everywhere, so the physics step gives
// the same bits wherever it runs. Any thread.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
// v * R (a direction turned into the world).
inline VZ_Vector3 DirectionToWorld(const VZ_Vector3& v, const VZ_Matrix& R)
{
    VZ_Vector3 out;
    return VZ_Vector3::TransformNormal(out, v, R);
}

// v * R^T (a world direction turned into the body's frame).
inline VZ_Vector3 DirectionToLocal(const VZ_Vector3& v, const VZ_Matrix& R)
{
    return VZ_Vector3(v.x * R.m[0][0] + v.y * R.m[0][1] + v.z * R.m[0][2],
                      v.x * R.m[1][0] + v.y * R.m[1][1] + v.z * R.m[1][2],
                      v.x * R.m[2][0] + v.y * R.m[2][1] + v.z * R.m[2][2]);
}

// p * R + position.
inline VZ_Vector3 PointToWorld(const VZ_Vector3& p, const VZ_Vector3& vPosition, const VZ_Matrix& R)
{
    return DirectionToWorld(p, R) + vPosition;
}

// (x - position) * R^T.
inline VZ_Vector3 PointToLocal(const VZ_Vector3& x, const VZ_Vector3& vPosition, const VZ_Matrix& R)
{
    return DirectionToLocal(x - vPosition, R);
}
}  // namespace VZR
