/*
 * Checks the scalar maths: the polynomial kernels against the C library, and the exact values,
 * clamping, signs and unit conversion by hand-worked cases. Library comparisons go through
 * UlpDistance, which counts representable floats, so one tolerance suits large and tiny results
 * alike.
 */
#include "foundation/VZ_Maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace VZR {
namespace {
int64_t UlpDistance(float a, float b)
{
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // A negative float's bits read as INT32_MIN plus its magnitude; this turns them into minus the
    // magnitude, so the integers run in float order across zero. -0.0f maps to 0, the same as
    // +0.0f.
    if (ia < 0) ia = INT32_MIN - ia;
    if (ib < 0) ib = INT32_MIN - ib;
    // Widened first, as the distance between opposite signs can exceed 32 bits.
    return std::llabs(int64_t(ia) - int64_t(ib));
}

// The own kernels must agree with the C library to within one float step (they are not taken
// from it, so only agreement within rounding is expected).
TEST(VZ_Maths, TrigonometryMatchesTheLibraryWithinOneStep)
{
    for (float x = -100.0f; x <= 100.0f; x += 0.0137f) {
        EXPECT_LE(UlpDistance(Sine(x), static_cast<float>(std::sin(double(x)))), 1) << x;
        EXPECT_LE(UlpDistance(Cosine(x), static_cast<float>(std::cos(double(x)))), 1) << x;
    }
    for (float x = -1.0f; x <= 1.0f; x += 0.000731f) {
        EXPECT_LE(UlpDistance(SafeAsin(x), static_cast<float>(std::asin(double(x)))), 1) << x;
        EXPECT_LE(UlpDistance(SafeAcos(x), static_cast<float>(std::acos(double(x)))), 1) << x;
    }
}

TEST(VZ_Maths, ExactValuesAndClamping)
{
    EXPECT_EQ(Sine(0.0f), 0.0f);
    EXPECT_EQ(Cosine(0.0f), 1.0f);
    EXPECT_EQ(SafeAcos(1.0f), 0.0f);
    EXPECT_EQ(SafeAcos(2.5f), 0.0f);
    // Clamped to -1, where the square root's argument is 0 and exactly pi remains.
    EXPECT_EQ(SafeAcos(-7.0f), VZ_PI);
    EXPECT_EQ(SafeAsin(3.0f), VZ_HALF_PI);
    EXPECT_EQ(SafeAsin(-1.5f), -VZ_HALF_PI);
    EXPECT_EQ(SafeAcos(0.0f), VZ_HALF_PI);
    EXPECT_TRUE(std::isnan(Sine(INFINITY)));
    EXPECT_EQ(SquareRoot(2.25f), 1.5f);
    // Huge arguments stay finite and repeatable.
    EXPECT_EQ(Sine(3.0e20f), Sine(3.0e20f));
    EXPECT_LE(std::fabs(Sine(3.0e20f)), 1.0f);
}

TEST(VZ_Maths, Sign)
{
    EXPECT_EQ(Sign(-3.5f), -1.0f);
    EXPECT_EQ(Sign(0.0f), 0.0f);
    EXPECT_EQ(Sign(-0.0f), 0.0f);
    EXPECT_EQ(Sign(1e-30f), 1.0f);
}

TEST(VZ_Maths, MetresToFeetInches)
{
    struct Case {
        float fMetres;
        int iInches;
        float fFeet, fRest;
    } const aCases[] = {
        {1.0f, 39, 3.0f, 3.0f},    // 39.87 truncated
        {0.0f, 0, 0.0f, 0.0f},     // 0.5 truncated
        {3.0f, 118, 9.0f, 10.0f},  // 118.61
        {0.3048f, 12, 1.0f, 0.0f},
    };
    for (const Case& c : aCases) {
        // No case expects -1, so a result left unwritten would show.
        float fFeet = -1.0f, fRest = -1.0f;
        EXPECT_EQ(MetresToFeetInches(c.fMetres, fFeet, fRest), c.iInches) << c.fMetres;
        EXPECT_EQ(fFeet, c.fFeet) << c.fMetres;
        EXPECT_EQ(fRest, c.fRest) << c.fMetres;
    }
}
}  // namespace
}  // namespace VZR
