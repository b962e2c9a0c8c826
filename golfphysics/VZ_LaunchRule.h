// The one launch rule of a swing: the shot meter's power and spin, the golfer and the HUD's shot
// set-up turned into the ball's start velocity in the world and the spin value, ready for the
// ball's ComputeLaunch. The meter's swing (VZ_HUD::GetVel) and the shot tool (VZ_ShotRange,
// vzshot) call it; the computer golfer's full-power prediction reaches it through the HUD; a
// replay and a network peer strike the launch it gave on the machine that swung.
//
// The rule: power = max(meter power, 0.001) x the shot type's power factor (with the HUD's power
// scale); x 0.75 for the putter under swing types 0 and 1; limited to 0..1. The club table gives
// the velocity in the shot's frame (VZ_Clubs::GetInitialVelocity); the putter's is turned to the
// aim and laid along the ground under the ball, any other club's is x 1.1 and turned to the aim
// (with the spread flag one number is drawn from the program-wide generator: no width, so the
// direction stays). The spin's sign follows the swing type. Last, the golfer's power versus
// accuracy p scales the velocity by 0.8 + 0.3 p^2.
//
// Main thread (the club table and the generator).
#pragma once

#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_Clubs.h"

namespace VZR {

class VZ_GolfBall;

// The golfer as the rule reads it.
struct VZ_LaunchGolfer {
    VZ_ClubGolfer Club;     // bag, club, lofts, swing type (0..3), Strength: power versus accuracy
    bool Computer = false;  // played by the computer: the lie's power is not left to luck
};

// What the swing brings.
struct VZ_LaunchSwing {
    float Power = 0.0f;       // the meter's power, 0..1
    float Spin = 0.0f;        // the meter's spin result
    float AimAngle = 0.0f;    // radians about the vertical, from +z towards +x
    bool Spread = false;      // draw the spread's number
    bool Prediction = false;  // the plain launch: no strike point, no luck of the lie
};

struct VZ_LaunchResult {
    VZ_Vector3 Velocity{0.0f, 0.0f, 0.0f};  // m/s, in the world
    float Spin = 0.0f;
    float Power = 0.0f;       // the power after the shot type's factor
    float SwingPower = 0.0f;  // the power the club table swung (putter's 0.75, 0..1)
    VZ_SwingInfo Swing;       // head and ball speed, for the swing information
    // The steps, for a developer watching the debugger: the club table's velocity in the shot's
    // frame, and the same turned to the aim (before the power versus accuracy).
    VZ_Vector3 ClubVelocity{0.0f, 0.0f, 0.0f};
    VZ_Vector3 AimedVelocity{0.0f, 0.0f, 0.0f};
};

class VZ_LaunchRule {
public:
    static constexpr float kFullSwing = 1.1f;

    // ball: where the putter's launch is laid along the ground (its contacts); may be null.
    static VZ_LaunchResult Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                  const VZ_LaunchSwing& swing, const VZ_GolfBall* ball);
    // The lie the rule reads under a ball: its surface's values, else friction 0.5 and rolling
    // 0.2; whether it sits on a peg, on the green, and its distance to the pin.
    static VZ_ClubLie LieOf(const VZ_GolfBall* ball);
    // 0.8 + 0.3 p^2, in single precision.
    static float PowerVersusAccuracy(float p);
    // v turned about the vertical by the aim; with spread, one number drawn and the angle moved
    // within the width.
    static void TurnByAim(VZ_Vector3* v, float aimAngle, bool spread, float width);
    // v laid along the plane of the ball's average contact normal, keeping its speed; unchanged
    // without a ball or contacts.
    static void AlignToGround(VZ_Vector3* v, const VZ_GolfBall* ball);
};

}  // namespace VZR
