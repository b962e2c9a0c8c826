// VZ_ComputerGolfer: the turn of a golfer the computer plays, and the three shot models that
// turn an aim point into a launch velocity.
//
// While the round lines up a computer golfer's shot it calls UpdateAITurn once a frame: the
// turn waits for the address animation, thinks (the shot planner, or the putt-target search,
// then the club, the lie and the wind), computes the shot (the green, chip or fairway model,
// then a random error scaled to the situation), aims the HUD along it and reports the shot
// ready. The round then plays the swing and strikes the ball with AIVelocity and HookSlice;
// AIPower chooses the swing animation. After the shot the round calls RememberShot.
//
// State lives in the golfer record (AIState, AITarget, AIVelocity, HookSlice, AIPower,
// ProbPrevShot, FailedShots). The course in play is the ball's context; the HUD and the figure
// come through IVZ_AIRound. Random draws come from the program-wide source in a fixed order
// (the launch rule's strikes behind its flight predictions draw there too), so a seeded round repeats exactly. Every
// prediction gives the ball and the world back as they were.
//
// Sound behaviour kept beyond the plain formulas: the green model's uphill factor leaves the
// power unscaled for a ball on the lip (no horizontal distance); ChipRefine and PuttCorrect
// stop and keep the best velocity so far when two samples share a ratio or a prediction
// travels nowhere along the line.
//
// Units: metres, m/s, radians unless named. Main thread.
#pragma once

#include "course/SurfaceProperties.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class IVZ_AIRound;
class VZ_GolfBall;
class VZ_Golfer;
class VZ_Hole;
class VZ_Line;
struct VZ_ClubLie;
struct VZ_ShotInputs;

// The model ComputeShot chose.
enum class VZ_AIShotModel { Green, Chip, Fairway };

// A velocity and the power fraction a model returns.
struct VZ_AIShot {
    VZ_Vector3 Velocity{0.0f, 0.0f, 0.0f};
    float Power = 0.0f;
};

class VZ_ComputerGolfer {
public:
    static constexpr int kAddressAnimations[4] = {2, 13, 22, 38};
    static constexpr float kFullAimDistance = 274.32f;  // 300 yd
    static constexpr float kWindAim = 0.15707964f;
    static constexpr float kChipShare = 0.35f;
    static constexpr float kFairwayWidth = 3.0f;
    static constexpr int kCentringSteps = 10;

    // One frame of the turn; true on the frame the shot is ready (the round then switches to the
    // swing animation). States 0 wait, 1 think, 2 compute, 3 aim, 4 hand over.
    static bool UpdateAITurn(VZ_Golfer& golfer, IVZ_AIRound& round);
    static void Think(VZ_Golfer& golfer, IVZ_AIRound& round);
    static void ComputeShot(VZ_Golfer& golfer, IVZ_AIRound& round);
    // The strike of the prepared shot: the ball's launch (strike point, spin) from AIVelocity
    // with HookSlice as the swing's side value (-1..1, as the HUD's swing spin), no aim offset
    // and no further error (the golfer's error is already in AIVelocity). Velocity in m/s, spin
    // in rad/s, as StrikeBall takes them.
    static void GetLaunch(VZ_Golfer& golfer, const IVZ_AIRound& round, VZ_Vector3* velocity, VZ_Vector3* spin);
    // What the launch rule reads for this golfer's shot in the round: the golfer (a computer
    // golfer), the HUD's set-up and aim, the ball's lie.
    static VZ_ShotInputs ShotInputs(const VZ_Golfer& golfer, const IVZ_AIRound& round);
    // The flight of a launch aimed at v (m/s, world), struck straight from the loft's strike
    // point: where it first lands and its velocity there. The ball is left as it was.
    static void PredictFlight(const VZ_Golfer& golfer, const IVZ_AIRound& round, const VZ_Vector3& v,
                              VZ_Vector3* landing, VZ_Vector3* landingVelocity);
    // After the shot: a ball out of bounds or in water is remembered for the rest of the hole;
    // a shot that stays in play forgets them all.
    static void RememberShot(VZ_Golfer& golfer);
    // The same with the round's own judgement of the ball (out of bounds or in water).
    static void RememberShot(VZ_Golfer& golfer, bool failed);

    // --- Shot models.
    static VZ_AIShotModel ChooseModel(VZ_Golfer& golfer, IVZ_AIRound& round);
    static VZ_AIShot GetGreenAIVelocity(VZ_Golfer& golfer, IVZ_AIRound& round);
    static VZ_AIShot GetChipVelocity(VZ_Golfer& golfer, IVZ_AIRound& round);
    static VZ_AIShot GetFairwayAIVelocity(VZ_Golfer& golfer, IVZ_AIRound& round);
    static bool FindPuttTarget(VZ_Golfer& golfer, IVZ_AIRound& round, float fullPutt, VZ_Vector3* target);

    // --- The error ranges (ComputeShot).
    static void PowerErrorRange(VZ_AIShotModel model, int shotType, int club, float distanceToPin, float* lo,
                                float* hi);
    static float DirectionError(float distanceToPin);  // degrees
    static void HookSliceRange(bool onGreen, int club, float* lo, float* hi);

    // --- Operations of the models.
    static void SlopeCorrection(const VZ_Vector3& to, const VZ_Vector3& from, VZ_Vector3* velocity);
    // The roll of a putt: *velocity is turned towards the pin by 0.7 of the miss; *along is the
    // travel along the line to the pin; true when it holes.
    static bool PredictPutt(VZ_Golfer& golfer, VZ_Vector3* velocity, float* along);
    static void PuttCorrect(VZ_Vector3* velocity, VZ_Golfer& golfer, float distance);
    static void ChipRefine(VZ_Golfer& golfer, VZ_Vector3* velocity);

    // --- Shared helpers of the turn and the planner.
    // The lie's values with the models' defaults kept where the ball lies on no surface.
    static SurfaceProperties LieValues(const VZ_GolfBall& ball, float minPowerDefault);
    // Full-power carry of the club (the putter's roll) on the lie.
    static float FullCarry(int club, const SurfaceProperties& lie);
    // The launch velocity of the golfer's selected club at a power, in the club frame (z along
    // the aim).
    static VZ_Vector3 InitialVelocity(const VZ_Golfer& golfer, int shotType, float power, const SurfaceProperties& lie);
    static VZ_ClubLie ClubLieOf(const VZ_GolfBall& ball);
    static VZ_Hole* CurrentHole();
    static VZ_Vector3 PinOf(const VZ_Hole* hole);
    static bool BallOnHoleGreen(const VZ_GolfBall& ball);
    static float TerrainHeight(float x, float z);
    static void TerrainNormal(float x, float z, VZ_Vector3* normal);
    static int FeatureOf(const VZ_Line& line);
    static int BallFeature(const VZ_GolfBall& ball);
    static VZ_Vector3 TurnAboutVertical(const VZ_Vector3& v, float angle);
};

}  // namespace VZR
