// The one launch rule of a swing: the shot meter's result, the golfer, the HUD's shot set-up and
// the ball's lie turned into the ball's launch velocity and spin, in two stages run in this
// order by Shot:
//
// 1. The swing (Launch): power = max(meter power, 0.001) x the shot type's power factor (with
//    the HUD's power scale); x 0.75 for the putter under swing types 0 and 1; limited to 0..1.
//    The club table gives the velocity in the shot's frame (VZ_Clubs::GetInitialVelocity; a
//    human's real shot draws the lie's luck); the putter's is turned to the aim and laid along
//    the ground under the ball, any other club's is x 1.1 and turned to the aim (with the spread
//    flag one number is drawn: no width, so the direction stays). The spin's sign follows the
//    swing type. Last, the golfer's power versus accuracy p scales the velocity by 0.8 + 0.3 p^2.
// 2. The strike (ComputeLaunch): the golfer's error and the spin. With g the golfer's strength
//    (the same p; 0 for the putter), the error's spread is 0.75 g^2 + 0.2 degrees and its shrink
//    0.04 g^2 + 0.01 (both 0 without error); one number is drawn for the spread always, one for
//    the shrink for every club but the putter. The swing's accuracy a (the spin of stage 1) costs
//    speed (x 0.95 past 0.8, x 1 - 0.1 |a|) and turns the strike point; the mouse swing's path
//    turns the ball about the vertical (half of it for a putt). The spin's axis comes from the
//    strike point, its size from the speed over the club's full-power speed x the club's spin x
//    the lie's spin purchase; a Blast or Flop struck hard from a lie falling towards the target
//    pops up. A putt gets no spin.
//
// Everything it reads comes in through VZ_ShotInputs: nothing is asked of the round or the HUD,
// so the player's swing, the computer golfer's shot and its planner, the aim marker's and the
// meter's predictions and the shot tool run the same code and differ only by their inputs.
// Draws come from the inputs' Draw (the program-wide sequence unless given), in the order above.
//
// Units: m/s in the world (y up; aim a turns +z towards +x), radians, rad/s. Main thread (the
// club table and the program-wide generator).
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_Clubs.h"

namespace VZR {

class VZ_GolfBall;

// One number 0..32767 per call.
using VZ_LaunchDraw = std::function<int32_t()>;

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
    float Path = 0.0f;        // the mouse swing's path, radians (+ turns the ball as + aim does)
    // The computer golfer's planner's reach: Power is the club table's own power (no shot
    // type's factor, no putter's share or limit) and every club, the putter too, swings as a
    // full club (x 1.1, turned to the aim).
    bool Planned = false;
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

// The ball's lie, read once before the strike (ReadLie).
struct VZ_LaunchLie {
    VZ_ClubLie Club;            // what the club table reads: surface values, peg, green, pin
    bool HasSurface = false;    // an area lies under the ball
    int Feature = 0;            // its SurfaceFeature
    float SpinPurchase = 1.0f;  // its spin purchase; 1 without an area
    VZ_Vector3 Position{};      // the ball, metres
    VZ_Vector3 BodyPosition{};  // the ball's body, metres (the loft-only strike point's centre)
    VZ_Vector3 GroundNormal{0.0f, 1.0f, 0.0f};
    bool HasContactNormal = false;  // the ball touches something: the average normal of its contacts
    VZ_Vector3 ContactNormal{0.0f, 1.0f, 0.0f};
};

struct VZ_ShotInputs {
    VZ_LaunchGolfer Golfer;
    VZ_ShotSetup Shot;
    VZ_LaunchLie Lie;
    VZ_LaunchSwing Swing;
    // With ApplyError, the golfer's spread and shrink (a player's real shot). Straight strikes
    // with accuracy 0 whatever the swing's spin (the predictions of how far a club goes).
    bool ApplyError = false;
    bool Straight = false;
    // The strike point: the club's loft along the aim (FromAimMarker), else the swing's own
    // (StrikePoint: the stance and the slope under the ball). A Blast or Flop's lie counts only
    // with the swing's own.
    bool FromAimMarker = true;
    // A launch already aimed (the computer golfer's velocity, m/s in the world, with its hook or
    // slice as the accuracy): the swing's stage is left out and Swing gives only the aim and path.
    bool Aimed = false;
    VZ_Vector3 AimedVelocity{};
    float Accuracy = 0.0f;
    VZ_LaunchDraw Draw;  // empty: the program-wide sequence
};

struct VZ_ShotOutcome {
    VZ_LaunchResult Start;                  // stage 1 (zero for an aimed launch)
    VZ_Vector3 Velocity{0.0f, 0.0f, 0.0f};  // m/s, in the world
    VZ_Vector3 Spin{0.0f, 0.0f, 0.0f};      // rad/s
    int SwingBand = 50;                     // 10, 20, 50, 90 or 91 from the accuracy
};

class VZ_LaunchRule {
public:
    static constexpr float kFullSwing = 1.1f;

    // Both stages.
    static VZ_ShotOutcome Shot(const VZ_ShotInputs& in);
    // Stage 1 alone.
    static VZ_LaunchResult Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_LaunchLie& lie,
                                  const VZ_LaunchSwing& swing, const VZ_LaunchDraw& draw = {});
    // Stage 1 for a ball's lie (ball: where the putter's launch is laid along the ground; may be null).
    static VZ_LaunchResult Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                  const VZ_LaunchSwing& swing, const VZ_GolfBall* ball);
    // The lie the rule reads under a ball: its surface's values, else friction 0.5 and rolling
    // 0.2; whether it sits on a peg, on the green, and its distance to the pin.
    static VZ_ClubLie LieOf(const VZ_GolfBall* ball);
    // All the rule reads of a ball where it lies (LieOf's values for the club table).
    static VZ_LaunchLie ReadLie(const VZ_GolfBall& ball);
    // Where the club meets the ball (metres): the ball's radius back along the launch direction,
    // that is the golfer's launch loft for the club x the shot type's loft factor, turned by the
    // strike offset across (6 degrees per unit, not for the putter) and, off a peg, by the slope
    // under the ball (a lie falling towards the target flattens the loft, one rising steepens
    // it, a side slope turns it), then by the aim. golfer may be null (the table's loft).
    static VZ_Vector3 StrikePoint(int club, const VZ_ClubGolfer* golfer, const VZ_ShotSetup& shot,
                                  const VZ_LaunchLie& lie, float aimAngle);
    // The mouse swing's path as the launch takes it: the meter's path for a human golfer whose
    // swing type is 2 or 3 (the mouse swings), else 0.
    static float SwingPathOf(const VZ_LaunchGolfer& golfer, float meterPath);
    // 0.8 + 0.3 p^2, in single precision.
    static float PowerVersusAccuracy(float p);
    // The swing band of an accuracy: |a| x 100 below 10, 20, 50, 90 gives that, else 91.
    static int SwingBand(float accuracy);
    // v turned about the vertical by the aim; with spread, one number drawn and the angle moved
    // within the width.
    static void TurnByAim(VZ_Vector3* v, float aimAngle, bool spread, float width, const VZ_LaunchDraw& draw = {});
    // v laid along the plane of the ball's average contact normal, keeping its speed; unchanged
    // without a ball or contacts.
    static void AlignToGround(VZ_Vector3* v, const VZ_GolfBall* ball);
    static void AlignToGround(VZ_Vector3* v, const VZ_Vector3& n);

private:
    static void Strike(const VZ_ShotInputs& in, const VZ_Vector3& start, float a, VZ_ShotOutcome* out);
};

}  // namespace VZR
