/*
 * Builds the world box from six support queries: each world axis direction is turned into the
 * shape's frame, the point found is turned back, and only its component on that axis is kept.
 */
#include "physics/VZ_ConvexShape.h"

#include "physics/VZ_BodyFrame.h"

namespace VZR {
void VZ_ConvexShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                    VZ_Vector3& vMax) const
{
    for (int i = 0; i < 3; ++i) {
        VZ_Vector3 e(0.0f, 0.0f, 0.0f);
        e[i] = 1.0f;
        const VZ_Vector3 vFar = PointToWorld(GetSupport(DirectionToLocal(e, xOrientation)), vPosition, xOrientation);
        vMax[i] = vFar[i];
        e[i] = -1.0f;
        const VZ_Vector3 vNear = PointToWorld(GetSupport(DirectionToLocal(e, xOrientation)), vPosition, xOrientation);
        vMin[i] = vNear[i];
    }
}
}  // namespace VZR
