// SurfaceProperties: how a golf ball behaves on one kind of surface under one course
// condition (soft, normal or dry). A plain record of ten floats; a surface template holds
// three, one of which is in force. The ball, the terrain's rigid body and the club table read
// it for the surface under the ball.
//
// Values are dimensionless factors unless noted. Any thread (a value).
#pragma once

#include <cmath>

namespace VZR {

struct SurfaceProperties {
    float KineticFriction = 0.5f;         // friction coefficient of ball contacts with the ground
    float CoR = 0.5f;                     // coefficient of restitution of those contacts
    float Rolling = 0.2f;                 // rolling resistance of those contacts
    float MinPower = 1.0f;                // lower bound of the random power factor from here
    float MaxPower = 1.0f;                // upper bound of that factor
    float SpinPurchase = 1.0f;            // factor on the spin the ball takes at the strike
    float Softness = 0.25f;               // spin grab at a landing
    float CollisionScalar = 1.0f;         // linear velocity factor at a hard landing
    float CompressionScalar = 0.0f;       // blends the collision scalar by impact angle and speed
    float AngularCollisionScalar = 1.0f;  // angular velocity factor at a hard landing

    // Values read from course files and template XML come from outside: one that is not a
    // finite number (it would make every ball contact on the surface NaN, and the ball fall
    // through) takes its default. Returns how many were replaced.
    int ReplaceNonFinite()
    {
        const SurfaceProperties defaults;
        float SurfaceProperties::*const fields[] = {
            &SurfaceProperties::KineticFriction,   &SurfaceProperties::CoR,
            &SurfaceProperties::Rolling,           &SurfaceProperties::MinPower,
            &SurfaceProperties::MaxPower,          &SurfaceProperties::SpinPurchase,
            &SurfaceProperties::Softness,          &SurfaceProperties::CollisionScalar,
            &SurfaceProperties::CompressionScalar, &SurfaceProperties::AngularCollisionScalar};
        int replaced = 0;
        for (float SurfaceProperties::*field : fields) {
            if (!std::isfinite(this->*field)) {
                this->*field = defaults.*field;
                ++replaced;
            }
        }
        return replaced;
    }

    // All ten floats exactly equal, in order.
    static bool Equal(const SurfaceProperties& a, const SurfaceProperties& b)
    {
        return a.KineticFriction == b.KineticFriction && a.CoR == b.CoR && a.Rolling == b.Rolling &&
               a.MinPower == b.MinPower && a.MaxPower == b.MaxPower && a.SpinPurchase == b.SpinPurchase &&
               a.Softness == b.Softness && a.CollisionScalar == b.CollisionScalar &&
               a.CompressionScalar == b.CompressionScalar && a.AngularCollisionScalar == b.AngularCollisionScalar;
    }
};
static_assert(sizeof(SurfaceProperties) == 40, "ten floats");

}  // namespace VZR
