/*
 * Turns a spin and a velocity into a lift or drag coefficient. Lift and Drag differ only in the
 * table they pass to Lookup, which takes the two lengths, has Locate turn them into a table
 * position and has Interpolate blend the two neighbouring entries. Only magnitudes matter here;
 * the directions of spin and velocity are not used.
 */
#include "golfphysics/VZ_BallCoefficients.h"

namespace VZR {

const float VZ_BallCoefficients::kLift[kEntries] = {
    0.0635f, 0.0800f, 0.0930f, 0.1035f, 0.1120f, 0.1195f, 0.1255f, 0.1325f, 0.1385f, 0.1440f,
    0.1475f, 0.1530f, 0.1570f, 0.1645f, 0.1700f, 0.1780f, 0.1860f, 0.1945f, 0.2030f, 0.2115f,
    0.2170f, 0.2230f, 0.2300f, 0.2355f, 0.2420f, 0.2500f, 0.2555f, 0.2615f, 0.2685f, 0.2750f,
    0.2815f, 0.2880f, 0.2945f, 0.3010f, 0.3075f, 0.3135f, 0.3185f, 0.3225f, 0.3255f, 0.3275f,
};

const float VZ_BallCoefficients::kDrag[kEntries] = {
    0.2655f, 0.2645f, 0.2630f, 0.2625f, 0.2630f, 0.2635f, 0.2640f, 0.2645f, 0.2655f, 0.2670f,
    0.2690f, 0.2715f, 0.2740f, 0.2765f, 0.2800f, 0.2835f, 0.2865f, 0.2905f, 0.2940f, 0.2980f,
    0.3000f, 0.3030f, 0.3050f, 0.3080f, 0.3105f, 0.3135f, 0.3160f, 0.3185f, 0.3230f, 0.3275f,
    0.3320f, 0.3380f, 0.3455f, 0.3545f, 0.3650f, 0.3775f, 0.3910f, 0.4060f, 0.4225f, 0.4400f,
};

float VZ_BallCoefficients::Lookup(const float table[kEntries], const VZ_Vector3& spin, const VZ_Vector3& velocity)
{
    return Interpolate(table, Locate(spin.Length(), velocity.Length()));
}

VZ_BallCoefficients::Place VZ_BallCoefficients::Locate(float spinLength, float speed)
{
    Place place;
    const float a = spinLength * kBallRadius;
    const float b = speed;
    if (a == 0.0f || b == 0.0f) return place;
    float ratio = a / b;
    // Written so that a NaN ratio lands on the first entry rather than an index out of range.
    if (!(ratio >= 0.01f)) ratio = 0.01f;
    if (ratio > 0.40f) ratio = 0.40f;
    const float u = ratio - 0.01f;
    // Entry i stands for the ratio (i + 1) / 100. Spin 366.519 at speed 70 gives a ratio of about
    // 0.1117, so i = 10, j = 11, f is about 0.17 and the lift is about 0.1484.
    int i = static_cast<int>(u / 0.01f);
    if (i < 0) i = 0;
    if (i > kEntries - 1) i = kEntries - 1;
    place.i = i;
    place.j = i + 1 > kEntries - 1 ? kEntries - 1 : i + 1;
    float f = (u - static_cast<float>(i) * 0.01f) / 0.01f;
    // The index was truncated from a rounded quotient, so f can fall slightly outside 0 to 1.
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    place.f = f;
    place.bZero = false;
    return place;
}

float VZ_BallCoefficients::Lift(const VZ_Vector3& spin, const VZ_Vector3& velocity)
{
    return Lookup(kLift, spin, velocity);
}

float VZ_BallCoefficients::Drag(const VZ_Vector3& spin, const VZ_Vector3& velocity)
{
    return Lookup(kDrag, spin, velocity);
}

}  // namespace VZR
