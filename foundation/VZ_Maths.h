// Scalar maths shared by every subsystem: square root, the trigonometric functions and the
// small helpers built on them.
//
// Deterministic: replays, the shot log and network peers compare floats, so nothing here calls
// the C library's transcendental functions (their results may differ between library builds and
// between the FMA and non-FMA code paths chosen at run time). Sine, cosine and the arc functions
// are evaluated in double precision with fixed polynomials and rounded once to float; square
// root is the IEEE operation. Angles are radians. Any thread; no state.
#pragma once

#include <cmath>

namespace VZR {
inline constexpr float VZ_PI = 3.14159265358979323846f;
inline constexpr float VZ_HALF_PI = 1.57079632679489661923f;
inline constexpr float VZ_TWO_PI = 6.28318530717958647692f;

// The smallest float step above 1 (FLT_EPSILON): the tolerance the geometry tests use for
// "exactly parallel" and "at a corner".
inline constexpr float VZ_FLOAT_EPSILON = 1.1920929e-7f;

inline float SquareRoot(float fValue)
{
    return std::sqrt(fValue);
}

// Double-precision kernels; the float versions round their results once.
double SineDouble(double dAngle);
double CosineDouble(double dAngle);
double ArcSinDouble(double dValue);  // argument in [-1, 1]; NaN outside
double ArcCosDouble(double dValue);  // argument in [-1, 1]; NaN outside

inline float Sine(float fAngle)
{
    return static_cast<float>(SineDouble(fAngle));
}

inline float Cosine(float fAngle)
{
    return static_cast<float>(CosineDouble(fAngle));
}

inline float ClampUnit(float fValue)
{
    return fValue < -1.0f ? -1.0f : (fValue > 1.0f ? 1.0f : fValue);
}

// Arc cosine and arc sine of the argument clamped to [-1, 1]. NaN stays NaN.
inline float SafeAcos(float fValue)
{
    return static_cast<float>(ArcCosDouble(ClampUnit(fValue)));
}

inline float SafeAsin(float fValue)
{
    return static_cast<float>(ArcSinDouble(ClampUnit(fValue)));
}

// -1, 0 or 1 by the sign of the value (0 for both zeros and for NaN).
inline float Sign(float fValue)
{
    return fValue > 0.0f ? 1.0f : (fValue < 0.0f ? -1.0f : 0.0f);
}

// Metres to feet and inches for display: total inches = trunc(m * 39.37 + 0.5); whole feet and
// the remaining inches come out as floats. Returns the total in inches (1.0 m gives 3 ft 3 in,
// 39 inches).
int MetresToFeetInches(float fMetres, float& fFeet, float& fInches);
}  // namespace VZR
