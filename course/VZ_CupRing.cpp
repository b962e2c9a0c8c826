/*
 * Walks once round the pin and appends the outline of its hole as integer points.
 */
#include "course/VZ_CupRing.h"

#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
void AddCupRing(const VZ_Vector3& vPosition, VZ_SimpleLine& xRing)
{
    constexpr double kStep = 0.3490658700466156;
    constexpr double kRadius = 0.059999998658895493;
    float a = 0.0f;
    for (int i = 0; i < 18; ++i) {
        const double x = static_cast<double>(vPosition.x) - kRadius * SineDouble(a);
        const double z = static_cast<double>(vPosition.z) + kRadius * CosineDouble(a);
        // The cast drops the fraction toward zero, so each coordinate may be off by just under a
        // millimetre.
        xRing.AddPoint(static_cast<INT>(x * 1000.0), static_cast<INT>(z * 1000.0));
        a = static_cast<float>(static_cast<double>(a) + kStep);
    }
}
}  // namespace VZR
