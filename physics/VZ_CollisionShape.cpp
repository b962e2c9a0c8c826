/*
 * Places three given moments on the diagonal of an otherwise identity 4 x 4 matrix.
 */
#include "physics/VZ_CollisionShape.h"

namespace VZR {
void VZ_CollisionShape::DiagonalInverseInertia(float fX, float fY, float fZ, VZ_Matrix& xOut)
{
    xOut = VZ_Matrix(fX, 0.0f, 0.0f, 0.0f, 0.0f, fY, 0.0f, 0.0f, 0.0f, 0.0f, fZ, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}
}  // namespace VZR
