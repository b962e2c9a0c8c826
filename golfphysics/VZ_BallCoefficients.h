// The golf ball's lift and drag coefficients: two 40-entry tables indexed by the spin ratio
// (surface speed of the spin over the ball's speed, 0.01 to 0.40), linearly interpolated. The
// ball's aerodynamics and the club table's carry model read the same lookups, so a club's
// predicted carry and its flight in the world agree.
//
// Stateless; any thread. Inputs: angular velocity in rad/s, velocity in m/s.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_BallCoefficients {
public:
    static constexpr int kEntries = 40;
    static constexpr float kBallRadius = 0.021335f;  // m

    static const float kLift[kEntries];
    static const float kDrag[kEntries];

    // 0 when the spin or the velocity is zero.
    static float Lift(const VZ_Vector3& spin, const VZ_Vector3& velocity);
    static float Drag(const VZ_Vector3& spin, const VZ_Vector3& velocity);

    // The interpolated entry of a table for the given spin and velocity.
    static float Lookup(const float table[kEntries], const VZ_Vector3& spin, const VZ_Vector3& velocity);

    // Where a spin ratio falls in the tables, found once for both: the entries either side and
    // the fraction between them; bZero when the spin or the speed is zero (every entry reads 0).
    struct Place {
        int i = 0;
        int j = 0;
        float f = 0.0f;
        bool bZero = true;
    };
    // From the lengths of the spin (rad/s) and of the velocity (m/s).
    static Place Locate(float spinLength, float speed);
    static float Interpolate(const float table[kEntries], const Place& place)
    {
        return place.bZero ? 0.0f : table[place.i] + (table[place.j] - table[place.i]) * place.f;
    }
};

}  // namespace VZR
