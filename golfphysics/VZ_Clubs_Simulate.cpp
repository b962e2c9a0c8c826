// The club table's small flight and roll models: the carry of a club at a power, the roll of a
// putt on a flat green, the Stimpmeter reading of a surface, and their inverses.
#include <cmath>

#include "golfphysics/VZ_BallCoefficients.h"
#include "golfphysics/VZ_Clubs.h"

namespace VZR {

namespace {

// clamp(v, 0, 1) with NaN (an empty bracket) giving 0.
float ClampFraction(float v)
{
    // The test is negated because NaN fails every comparison: from 0/0 it lands here, whereas v <=
    // 0 would let it through as the result.
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

// Steps velocity first, then position from the new velocity, with the spin held constant for the
// whole flight. The step that ends below the launch height counts in full, so the carry is not
// interpolated back to the ground. PowerForCarry repeats this same run, so both share its rounding
// to whole steps.
float VZ_Clubs::SimulateCarry(int club, float power)
{
    const VZ_ClubData* data = Get(club);
    if (data == nullptr) return 0.0f;
    const float speed = BallSpeed(club, power);
    VZ_Vector3 v(0.0f, speed * Sine(data->LaunchLoft), speed * Cosine(data->LaunchLoft));
    const VZ_Vector3 spin(-data->Spin * power, 0.0f, 0.0f);
    float height = 0.0f;
    float distance = 0.0f;
    for (int step = 0; step < kMaxFlightSteps; ++step) {
        const float speedSquared = v.LengthSquared();
        VZ_Vector3 drag = v;
        drag.Normalise();
        VZ_Vector3::Scale(drag, drag, -(0.95f * VZ_BallCoefficients::Drag(spin, v) * kHalfRhoArea * speedSquared));
        VZ_Vector3 lift;
        VZ_Vector3::Cross(lift, spin, v);
        lift.Normalise();
        VZ_Vector3::Scale(lift, lift, 1.2f * VZ_BallCoefficients::Lift(spin, v) * kHalfRhoArea * speedSquared);
        VZ_Vector3 force;
        VZ_Vector3::Add(force, drag, lift);
        // Gravity enters as a force, so it is divided by the mass with the rest: 0.44733602 x
        // 21.929825 gives 9.81 m/s2.
        force.y += -kGravityForce;
        v.x += force.x * kInverseMass * kStep;
        v.y += force.y * kInverseMass * kStep;
        v.z += force.z * kInverseMass * kStep;
        height += v.y * kStep;
        distance += v.z * kStep;
        // A NaN height never passes this test, so such a flight uses up every step and is caught
        // by the finite check on return.
        if (height < 0.0f) break;
    }
    // A flight that never came down in the step cap keeps the distance it reached; a
    // non-finite launch carries nothing.
    return std::isfinite(distance) ? distance : 0.0f;
}

// Friction acts at the contact point and changes both speed and spin until the two match; rolling
// resistance acts on the centre only.
float VZ_Clubs::RollFrom(const VZ_Vector3& startVelocity, const VZ_Vector3& startSpin, float friction, float rolling)
{
    const VZ_Vector3 contact(0.0f, -kBallRadius, 0.0f);
    VZ_Vector3 v = startVelocity;
    VZ_Vector3 w = startSpin;
    float distance = 0.0f;
    // Without rolling resistance a ball that has stopped skidding rolls for ever; the cap ends
    // it after 60 s with the distance rolled so far.
    for (int step = 0; step < kMaxRollSteps; ++step) {
        // u is the slip, the velocity of the ball's lowest point. It is zero when the ball rolls
        // cleanly, and friction, proportional to it, then vanishes too.
        VZ_Vector3 u;
        VZ_Vector3::Cross(u, w, contact);
        VZ_Vector3::Add(u, u, v);
        VZ_Vector3 f;
        VZ_Vector3::Scale(f, u, -friction);
        VZ_Vector3 r = v;
        r.Normalise();
        VZ_Vector3::Scale(r, r, -rolling);
        v.x += (f.x + r.x) * kInverseMass * kStep;
        v.y += (f.y + r.y) * kInverseMass * kStep;
        v.z += (f.z + r.z) * kInverseMass * kStep;
        distance += v.z * kStep;
        VZ_Vector3 torque;
        VZ_Vector3::Cross(torque, contact, f);
        w.x += torque.x * kInverseInertia * kStep;
        w.y += torque.y * kInverseInertia * kStep;
        w.z += torque.z * kInverseInertia * kStep;
        // The resistance has a fixed size however slow the ball is, so stepping on from here would
        // push it backwards.
        if (v.z <= 0.0001f) break;
    }
    return std::isfinite(distance) ? distance : 0.0f;
}

float VZ_Clubs::SimulatePutt(float power, float friction, float rolling)
{
    // Full power gives about 17.08 m/s, and speed is proportional to power. The ball starts
    // without spin, so a putt skids first.
    const float speed = (6.705f * power * 1.6f / (kBallMass / 0.35f + 1.0f)) * 1.8f;
    return RollFrom(VZ_Vector3(0.0f, 0.0f, speed), VZ_Vector3(0.0f, 0.0f, 0.0f), friction, rolling);
}

float VZ_Clubs::PuttDistance(float friction, float rolling)
{
    return SimulatePutt(1.0f, friction, rolling);
}

// Takes rolling before friction, the reverse of the putt functions; both are floats, so a swapped
// call still compiles. The release spin fits the speed: 85.718 x 0.021335 = 1.8288.
float VZ_Clubs::StimpmeterReading(float rolling, float friction)
{
    // The Stimpmeter's release: 6 ft/s, already rolling (the contact point at rest).
    return RollFrom(VZ_Vector3(0.0f, 0.0f, 1.8288f), VZ_Vector3(85.718f, 0.0f, 0.0f), friction, rolling) *
           kFeetPerMetre;
}

// Needs lowValue <= target <= highValue and a length that grows with power. Five halvings shrink a
// bracket of 0.5 to about 0.016, and a straight line covers the rest. A target outside the bracket
// ends at its nearer end.
float VZ_Clubs::Refine(int club, float target, float lowPower, float lowValue, float highPower, float highValue,
                       bool putt, float friction, float rolling)
{
    for (int i = 0; i < 5; ++i) {
        const float middle = (lowPower + highPower) * 0.5f;
        const float value = putt ? SimulatePutt(middle, friction, rolling) : SimulateCarry(club, middle);
        if (target < value) {
            highPower = middle;
            highValue = value;
        } else {
            lowPower = middle;
            lowValue = value;
        }
    }
    return lowPower + (highPower - lowPower) * ClampFraction((target - lowValue) / (highValue - lowValue));
}

float VZ_Clubs::PowerForCarry(int club, float carry)
{
    const VZ_ClubData* data = Get(club);
    if (data == nullptr || !(carry > 0.0f)) return 0.0f;
    const float* carries = data->Carries;
    if (carry >= carries[kCarrySteps - 1]) return 1.0f;
    int i = 1;
    while (i < kCarrySteps && !(carry < carries[i])) ++i;
    // Reached only if the last table entry is NaN, since otherwise the search stops at or before
    // it.
    if (i == kCarrySteps) return 1.0f;
    const int lo = i - 1;
    const float loPower = static_cast<float>(lo) * 0.1f;
    // A carry halfway between the entries for 0.4 and 0.5 gives a guess of 0.45.
    const float guess = loPower + 0.1f * ClampFraction((carry - carries[lo]) / (carries[i] - carries[lo]));
    const float reached = SimulateCarry(club, guess);
    // The simulated guess splits the tenth in two, and only the part holding the carry is refined.
    if (carry < reached) return Refine(club, carry, loPower, carries[lo], guess, reached, false, 0.0f, 0.0f);
    return Refine(club, carry, guess, reached, static_cast<float>(i) * 0.1f, carries[i], false, 0.0f, 0.0f);
}

// Nothing is tabulated here because the roll depends on the surface, so each call simulates six or
// seven rolls.
float VZ_Clubs::PowerForPutt(float distance, float friction, float rolling)
{
    const float half = SimulatePutt(0.5f, friction, rolling);
    if (distance < half) return Refine(CLUB_PUTTER, distance, 0.0f, 0.0f, 0.5f, half, true, friction, rolling);
    return Refine(CLUB_PUTTER, distance, 0.5f, half, 1.0f, SimulatePutt(1.0f, friction, rolling), true, friction,
                  rolling);
}

}  // namespace VZR
