// Small helpers of the physics step: finiteness tests and exact division of a vector (each
// component divided, not multiplied by a reciprocal, so the results match the stated formulas
// bit for bit). Any thread.
#pragma once

#include <cmath>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
inline bool IsFiniteVector(const VZ_Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFiniteMatrix(const VZ_Matrix& m)
{
    for (const auto& row : m.m)
        for (float f : row)
            if (!std::isfinite(f)) return false;
    return true;
}

inline VZ_Vector3 DivideVector(const VZ_Vector3& v, float s)
{
    return VZ_Vector3(v.x / s, v.y / s, v.z / s);
}
}  // namespace VZR
