// Helpers of the maths and physics tests: comparisons of vectors within a tolerance.
// Not used by the game.
#pragma once

#include <gtest/gtest.h>

#include "foundation/VZ_Vector3.h"

namespace VZR::MathsTest {
// Each component within the tolerance.
inline void ExpectVectorNear(const VZ_Vector3& a, const VZ_Vector3& b, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}
}  // namespace VZR::MathsTest
