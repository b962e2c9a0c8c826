/*
 * Plays the computer golfer's turn as a small state machine that moves on by at most one step per
 * call and keeps its state on the golfer. A target is planned, the aim is turned to it, one of
 * three shot models finds a velocity to reach it, and drawn errors are added. The launch rule then
 * makes the launch from the stored velocity and the hook or slice. Later steps read what earlier
 * ones left in AITarget, AIVelocity and HookSlice, so their order matters. The models correct
 * themselves with flights and rolls predicted on the golfer's own ball.
 */
#include "gameplay/ai/VZ_ComputerGolfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_Vector2.h"
#include "gameplay/ai/IVZ_AIRound.h"
#include "gameplay/ai/VZ_ShotPlanner.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "platform/VZPlatformSystem.h"
#include "round/golfers/VZ_Golfer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {

constexpr float kDegree = 0.017453292f;
// Read by the same index as kPutterBands, so both need the same length: the first band longer than
// the putt picks the least power factor.
constexpr float kPutterLo[] = {0.99f, 0.98f, 0.97f, 0.96f, 0.95f};
constexpr float kPutterBands[] = {1.0f, 2.0f, 5.0f, 10.0f, 15.0f};

float Draw()
{
    // A value of 32767 gives exactly 1, so a range drawn with this can reach its upper end.
    return static_cast<float>(RandomNext()) / 32767.0f;
}

VZ_Vector3 Horizontal(const VZ_Vector3& v)
{
    return VZ_Vector3(v.x, 0.0f, v.z);
}

float HorizontalDistance(const VZ_Vector3& a, const VZ_Vector3& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

VZ_Vector3 UnitOr(VZ_Vector3 v, const VZ_Vector3& fallback)
{
    const float l = v.Length();
    // A zero length, or one that is not a number, gives the fallback as it stands, not normalised.
    // Callers pass a zero vector where a missing direction should drop out of a dot product.
    return l > 0.0f ? v * (1.0f / l) : fallback;
}

float Dot(const VZ_Vector3& a, const VZ_Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// atan(a / b) in degrees; 0 when b is 0 (a normal lying flat on its side has no meaning here).
float AtanDegrees(float a, float b)
{
    return b != 0.0f ? std::atan(a / b) / kDegree : 0.0f;
}

// One try of ChipRefine: V is the velocity, R the way covered towards the pin as a share of the
// distance. R is 1 when the ball stops level with the pin and 0.8 when it stops a fifth short.
struct Sample {
    VZ_Vector3 V;
    float R = 0.0f;
};

}  // namespace

// --- Shared helpers --------------------------------------------------------------------------------

VZ_Vector3 VZ_ComputerGolfer::TurnAboutVertical(const VZ_Vector3& v, float angle)
{
    // The angle is in radians and y stays as it is. A positive angle turns +z towards +x, the
    // sense in which the aim is measured, so turning by minus the aim gives a vector in the
    // golfer's own frame.
    VZ_Matrix turn;
    VZ_Matrix::RotationY(turn, angle);
    VZ_Vector3 out;
    return VZ_Vector3::TransformNormal(out, v, turn);
}

VZ_Hole* VZ_ComputerGolfer::CurrentHole()
{
    VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    // No course gives no hole, and PinOf then answers the origin, so a caller that needs a real
    // pin has to test the hole itself.
    return course != nullptr ? course->GetCurrentHole() : nullptr;
}

VZ_Vector3 VZ_ComputerGolfer::PinOf(const VZ_Hole* hole)
{
    return hole != nullptr ? hole->GetPinPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

float VZ_ComputerGolfer::TerrainHeight(float x, float z)
{
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    // Without terrain the ground counts as flat at height 0, in line with the straight-up default
    // of TerrainNormal.
    return terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
}

void VZ_ComputerGolfer::TerrainNormal(float x, float z, VZ_Vector3* normal)
{
    *normal = VZ_Vector3(0.0f, 1.0f, 0.0f);
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    if (terrain != nullptr) terrain->GetNormal(x, z, *normal);
    *normal = UnitOr(*normal, VZ_Vector3(0.0f, 1.0f, 0.0f));
}

int VZ_ComputerGolfer::FeatureOf(const VZ_Line& line)
{
    // The surface the ball would find there: the play layer's template source decides.
    const VZ_SurfaceTemplateSource* source = VZ_GolfBall::GetContext().m_pxTemplates;
    // When there is a source its answer stands, even a null one; the line's own template is asked
    // only without a source. Either way, no golf template gives -1.
    const VZ_GolfTemplate* golf = source != nullptr ? source->GetSurfaceTemplate(const_cast<VZ_Line*>(&line))
                                                    : dynamic_cast<const VZ_GolfTemplate*>(line.GetTemplate());
    return golf != nullptr ? golf->GetFeature() : -1;
}

int VZ_ComputerGolfer::BallFeature(const VZ_GolfBall& ball)
{
    SurfaceProperties unused;
    const VZ_GolfTemplate* golf = ball.GetSurfaceProperties(&unused);
    return golf != nullptr ? golf->GetFeature() : -1;
}

bool VZ_ComputerGolfer::BallOnHoleGreen(const VZ_GolfBall& ball)
{
    const VZ_Hole* hole = CurrentHole();
    // Goes by the outline of the hole's green, where ClubLieOf goes by the ball's own IsOnGreen.
    return hole != nullptr && hole->m_pxGreen != nullptr && hole->m_pxGreen->ContainsPointXZ(ball.GetPos());
}

SurfaceProperties VZ_ComputerGolfer::LieValues(const VZ_GolfBall& ball, float minPowerDefault)
{
    SurfaceProperties lie;
    // Null means that no surface template was found; the fixed defaults then keep the later power
    // sums going.
    if (ball.GetSurfaceProperties(&lie) != nullptr) return lie;
    SurfaceProperties defaults;
    defaults.KineticFriction = 0.5f;
    defaults.Rolling = 0.2f;
    defaults.MinPower = minPowerDefault;
    defaults.MaxPower = 1.0f;
    return defaults;
}

float VZ_ComputerGolfer::FullCarry(int club, const SurfaceProperties& lie)
{
    // A putter's reach depends on the lie and is simulated at full power. Other clubs take the
    // last step of their carry table, whatever the lie. An unknown club gives 0, which the shot
    // models answer with a power of 1.
    if (club == VZ_Golfer::kClubPutter) return VZ_Clubs::SimulatePutt(1.0f, lie.KineticFriction, lie.Rolling);
    const VZ_ClubData* data = VZ_Clubs::Get(club);
    return data != nullptr ? data->Carries[kCarrySteps - 1] : 0.0f;
}

VZ_ClubLie VZ_ComputerGolfer::ClubLieOf(const VZ_GolfBall& ball)
{
    VZ_ClubLie lie;
    lie.Surface = LieValues(ball, 1.0f);
    // BallFeature answers -1 for no surface; the club rules get 0 instead.
    lie.Feature = std::max(BallFeature(ball), 0);
    lie.OnGreen = ball.IsOnGreen();
    lie.OnTeeBox = ball.IsOnTeeBox();
    lie.OnTeePeg = ball.IsOnTee();
    lie.DistanceToPin = ball.DistanceToPin();
    return lie;
}

VZ_Vector3 VZ_ComputerGolfer::InitialVelocity(const VZ_Golfer& golfer, int shotType, float power,
                                              const SurfaceProperties& lie)
{
    VZ_ClubGolfer inputs = golfer.ClubInputs();
    inputs.SwingType = 1;  // the computer's swing: no luck of the lie drawn
    VZ_ShotSetup shot;
    shot.ShotType = shotType;
    VZ_ClubLie clubLie;
    if (const VZ_GolfBall* ball = golfer.GetBall()) clubLie = ClubLieOf(*ball);
    // The caller's lie replaces the one just read, so the velocity rests on the same friction and
    // rolling as the caller's reach. The result is not yet turned to the aim: the fairway model
    // rotates it, and the green model keeps only its length.
    clubLie.Surface = lie;
    VZ_Vector3 v(0.0f, 0.0f, 0.0f);
    VZ_Clubs::GetInitialVelocity(0, &v, power, lie.KineticFriction, lie.Rolling, inputs, shot, clubLie);
    return v;
}

// --- The turn ----------------------------------------------------------------------------------------

bool VZ_ComputerGolfer::UpdateAITurn(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    VZ_GolfBall* ball = golfer.GetBall();
    // A turn takes at least five calls: wait, think, shoot, aim, hand over. Only the last returns
    // true, and it puts the state back to 0 for the next turn.
    switch (golfer.AIState) {
    case 0:
        if (!round.IsAddressAnimationPlaying(golfer)) golfer.AIState = 1;
        return false;
    case 1:
        Think(golfer, round);
        // ComputeShot rotates its velocity by the aim in the next state, so the aim has to be on
        // the target before then.
        if (ball != nullptr) round.SetAimFromDirection(golfer.AITarget - ball->GetPos());
        golfer.AIState = 2;
        return false;
    case 2:
        ComputeShot(golfer, round);
        golfer.AIState = 3;
        return false;
    case 3:
        // The aim follows the velocity with its drawn error, since GetLaunch reads the aim again
        // for the strike.
        round.SetAimFromDirection(golfer.AIVelocity);
        golfer.AIState = 4;
        return false;
    default:
        golfer.AIState = 0;
        return true;
    }
}

void VZ_ComputerGolfer::Think(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return;

    // The HUD's flight prediction is refreshed first: its draws come before the planner's.
    VZ_Vector3 full, spin, landing, landingVelocity;
    round.GetFullPowerLaunch(&full, &spin);
    ball->SimulateFlight(full, spin, &landingVelocity, &landing);

    VZ_ShotPlanner planner(golfer, round);
    const VZ_Vector3 planned = planner.Plan(golfer.FailedShots);

    // The putter takes its target from FindPuttTarget, with its full-power roll as the reach, and
    // skips the slope and wind aim below.
    if (golfer.GetSelectedClubType() == VZ_Golfer::kClubPutter) {
        FindPuttTarget(golfer, round, FullCarry(VZ_Golfer::kClubPutter, LieValues(*ball, 1.0f)), &golfer.AITarget);
        return;
    }

    const VZ_Vector3 from = ball->GetPos();
    golfer.AITarget = planned;
    VZ_Vector3 dir = UnitOr(Horizontal(planned - from), VZ_Vector3(0.0f, 0.0f, 1.0f));
    const float dist = (planned - from).Length();
    // Grows from 0 at the ball to 1 at kFullAimDistance, so that short shots are hardly turned for
    // the slope.
    const float c = std::clamp(dist / kFullAimDistance, 0.0f, 1.0f);
    golfer.ClubForDistance(dist, ClubLieOf(*ball));

    if (!ball->IsOnTee()) {
        VZ_Vector3 n;
        ball->GetGroundNormal(&n);
        // Turning by minus the aim puts the aim along +z, so n.z is the tilt along the shot and
        // n.x the tilt across it. The aim is still the one from before this plan, since
        // UpdateAITurn turns it after Think. A tilt of 4 degrees across, at c 0.5, turns the line
        // by 1.5 * 0.5 * 4 = 3 degrees.
        n = TurnAboutVertical(n, -round.GetAimAngle());
        const float along = std::clamp(AtanDegrees(n.z, n.y), -20.0f, 20.0f);
        const float across = std::clamp(AtanDegrees(n.x, n.y), -20.0f, 20.0f);
        dir = TurnAboutVertical(dir, c * along * kDegree);
        dir = TurnAboutVertical(dir, 1.5f * c * across * kDegree);
    }
    // The slant length is laid out on the flat: a planned point 40 ahead and 30 up is 50 away, so
    // the target goes 50 ahead and takes its height from the terrain there.
    VZ_Vector3 target = from + dir * dist;
    target.y = TerrainHeight(target.x, target.z);
    golfer.AITarget = target;

    const VZ_Environment& env = VZ_Environment::Get();
    const float fraction = env.GetWindFraction();
    if (fraction > 0.0f) {
        VZ_Vector3 w;
        env.GetWindDirection(&w);
        w = UnitOr(Horizontal(w), VZ_Vector3(0.0f, 0.0f, 0.0f));
        const VZ_Vector3 d = UnitOr(Horizontal(golfer.AITarget - from), VZ_Vector3(0.0f, 0.0f, 0.0f));
        // This is 0 with the wind along the shot, either way, and 1 square across it; at 45
        // degrees it is 0.5, which gives half the full turn of fraction * kWindAim.
        const float l = std::clamp(SafeAcos(std::fabs(Dot(d, w))) / VZ_HALF_PI, 0.0f, 1.0f);
        float angle = fraction * kWindAim * l;
        // The cross product tells the side: a shot along +z with w pointing to +x gives a positive
        // value, so the turn becomes negative, towards -x.
        if (d.z * w.x - w.z * d.x >= 0.0f) angle = -angle;
        VZ_Vector3 aimed = from + TurnAboutVertical(golfer.AITarget - from, angle);
        aimed.y = TerrainHeight(aimed.x, aimed.z);
        golfer.AITarget = aimed;
    }
}

VZ_AIShotModel VZ_ComputerGolfer::ChooseModel(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    const VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return VZ_AIShotModel::Fairway;
    // The green model needs both: a putter off the green falls through to the chip or fairway
    // model. A bunker takes the chip model whatever the shot type.
    if (BallOnHoleGreen(*ball) && golfer.GetSelectedClubType() == VZ_Golfer::kClubPutter) return VZ_AIShotModel::Green;
    const int type = round.GetShotType();
    if (type == VZ_SHOT_CHIP || type == VZ_SHOT_CHIP_AND_RUN || BallFeature(*ball) == SurfaceFeatureBunker)
        return VZ_AIShotModel::Chip;
    return VZ_AIShotModel::Fairway;
}

void VZ_ComputerGolfer::PowerErrorRange(VZ_AIShotModel model, int shotType, int club, float distanceToPin, float* lo,
                                        float* hi)
{
    // Past this branch the shot type decides, not the model, so a bunker shot that uses the chip
    // model without being a chip draws from the full-shot range.
    if (model == VZ_AIShotModel::Green) {
        *hi = 1.01f;
        *lo = 0.94f;
        // The first band that fits wins: a putt of 3 is not under 1 or 2 but is under 5, so it
        // draws from 0.97 to 1.01. From 15 on, 0.94 stays.
        for (size_t i = 0; i < std::size(kPutterBands); ++i)
            if (distanceToPin < kPutterBands[i]) {
                *lo = kPutterLo[i];
                break;
            }
    } else if (shotType == VZ_SHOT_CHIP || shotType == VZ_SHOT_CHIP_AND_RUN) {
        *lo = 0.9f;
        *hi = 1.0f;
    } else {
        *lo = 0.95f;
        *hi = club == VZ_Golfer::kClubDriver || club == VZ_Golfer::kClubPitchingWedge ? 1.0f : 1.05f;
    }
}

float VZ_ComputerGolfer::DirectionError(float distanceToPin)
{
    // The largest turn in degrees to either side. A limit belongs to the next band: a distance of
    // exactly 2 gives 0.2.
    if (distanceToPin < 2.0f) return 0.1f;
    if (distanceToPin < 5.0f) return 0.2f;
    if (distanceToPin < 10.0f) return 0.5f;
    return 1.0f;
}

void VZ_ComputerGolfer::HookSliceRange(bool onGreen, int club, float* lo, float* hi)
{
    // An unknown club keeps 0.1, because Get is tested before Category is asked.
    float h = 0.1f;
    if (onGreen) h = 0.0f;
    else if (VZ_Clubs::Get(club) != nullptr && VZ_Clubs::Category(club) == CLUB_CATEGORY_WOOD) h = 0.15f;
    *lo = -h;
    *hi = h;
}

void VZ_ComputerGolfer::ComputeShot(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return;
    const VZ_AIShotModel model = ChooseModel(golfer, round);
    VZ_AIShot shot;
    if (model == VZ_AIShotModel::Green) shot = GetGreenAIVelocity(golfer, round);
    else if (model == VZ_AIShotModel::Chip) shot = GetChipVelocity(golfer, round);
    else shot = GetFairwayAIVelocity(golfer, round);

    const float toPin = ball->DistanceToPin();
    const int club = golfer.GetSelectedClubType();
    float lo = 1.0f, hi = 1.0f;
    PowerErrorRange(model, round.GetShotType(), club, toPin, &lo, &hi);
    // The errors are drawn in a fixed order, power, direction, then hook or slice, and a draw is
    // taken even when its range is empty, so they use three draws whatever the shot. A draw of 0.5
    // between 0.95 and 1.05 gives a factor of 1.
    VZ_Vector3 v = shot.Velocity * (lo + (hi - lo) * Draw());

    const float h = DirectionError(toPin);
    // Spreads the draw evenly over -h to +h degrees: with h 0.5, a draw of 0.75 turns the shot by
    // 0.25 degrees.
    v = TurnAboutVertical(v, (-h + 2.0f * h * Draw()) * kDegree);
    golfer.AIVelocity = v;

    HookSliceRange(BallOnHoleGreen(*ball), club, &lo, &hi);
    golfer.HookSlice = lo + (hi - lo) * Draw();
    // This is the model's own power; the drawn power error is in AIVelocity alone.
    golfer.AIPower = shot.Power;
}

VZ_ShotInputs VZ_ComputerGolfer::ShotInputs(const VZ_Golfer& golfer, const IVZ_AIRound& round)
{
    VZ_ShotInputs in;
    in.Golfer.Club = golfer.ClubInputs();
    in.Golfer.Computer = true;
    in.Shot = round.GetShotSetup();
    // Without a ball the lie keeps its defaults. The prediction and the strike both start from
    // these inputs, so a change here shifts both.
    if (const VZ_GolfBall* ball = golfer.GetBall()) in.Lie = VZ_LaunchRule::ReadLie(*ball);
    in.Swing.AimAngle = round.GetAimAngle();
    return in;
}

void VZ_ComputerGolfer::GetLaunch(VZ_Golfer& golfer, const IVZ_AIRound& round, VZ_Vector3* velocity, VZ_Vector3* spin)
{
    *velocity = golfer.AIVelocity;
    *spin = VZ_Vector3(0.0f, 0.0f, 0.0f);
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return;
    // The golfer's error is already in AIVelocity: the strike adds its hook or slice, from the
    // swing's own strike point.
    VZ_ShotInputs in = ShotInputs(golfer, round);
    in.Aimed = true;
    in.AimedVelocity = golfer.AIVelocity;
    in.Accuracy = golfer.HookSlice;
    in.FromAimMarker = false;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    // The swing band is stored on the ball, so this is more than a query: it belongs to the shot
    // about to be struck.
    ball->SetSwingBand(shot.SwingBand);
    *velocity = shot.Velocity;
    *spin = shot.Spin;
}

void VZ_ComputerGolfer::PredictFlight(const VZ_Golfer& golfer, const IVZ_AIRound& round, const VZ_Vector3& v,
                                      VZ_Vector3* landing, VZ_Vector3* landingVelocity)
{
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return;
    VZ_ShotInputs in = ShotInputs(golfer, round);
    // Accuracy is left unset, unlike in GetLaunch, so the golfer's hook or slice has no part in
    // the prediction.
    in.Aimed = true;
    in.AimedVelocity = v;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    // SimulateFlight takes the landing velocity before the landing point, the reverse of this
    // method's own order.
    ball->SimulateFlight(shot.Velocity, shot.Spin, landingVelocity, landing);
}

void VZ_ComputerGolfer::RememberShot(VZ_Golfer& golfer)
{
    const VZ_GolfBall* ball = golfer.GetBall();
    // With no ball the shot counts as good, which clears the list of failures.
    RememberShot(golfer, ball != nullptr && (ball->IsOutOfBounds() || ball->BallInWater != 0));
}

void VZ_ComputerGolfer::RememberShot(VZ_Golfer& golfer, bool failed)
{
    // Failures pile up, each with its target and where the ball ended, until one good shot clears
    // them. Think hands the list to the planner.
    if (failed) {
        const VZ_GolfBall* ball = golfer.GetBall();
        golfer.ProbPrevShot = 1;
        golfer.FailedShots.push_back(
            VZ_FailedShot{golfer.AITarget, ball != nullptr ? ball->GetPos() : golfer.AITarget});
    } else {
        golfer.ProbPrevShot = 0;
        golfer.FailedShots.clear();
    }
}

// --- Shot models -------------------------------------------------------------------------------------

VZ_AIShot VZ_ComputerGolfer::GetFairwayAIVelocity(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    Platform::DebugOutput(u"GetFairwayAIVelocity\n");
    VZ_AIShot shot;
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return shot;
    const SurfaceProperties lie = LieValues(*ball, 1.0f);
    // MaxPower shortens the reach, but to no less than a tenth of the carry. With a reach of 200,
    // a target at 150 asks for a power of 0.75 and one at 220 for 1.1: there is no upper limit
    // here.
    const float reach = FullCarry(golfer.GetSelectedClubType(), lie) * std::max(lie.MaxPower, 0.1f);
    const float dist = (golfer.AITarget - ball->GetPos()).Length();
    float power = reach > 0.0f ? dist / reach : 1.0f;
    if (dist < reach) power = std::max(power, 0.02f);

    VZ_Vector3 v = InitialVelocity(golfer, round.GetShotType(), power, lie);
    round.RotateByAim(&v);
    VZ_Vector3 landing, landingVelocity;
    PredictFlight(golfer, round, v, &landing, &landingVelocity);
    const float total = ball->Launch(landing, landingVelocity);
    // Only a shot that falls short is changed: a distance of 150 against a total of 120 scales the
    // velocity by 1.25, while a longer total is left alone. Power keeps its earlier value.
    if (total > 0.0f && dist / total > 1.0f) v = v * (dist / total);
    shot.Velocity = v;
    shot.Power = power;
    return shot;
}

VZ_AIShot VZ_ComputerGolfer::GetChipVelocity(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    Platform::DebugOutput(u"GetChipVelocity\n");
    // The fairway shot is the first guess, and without a hole it is the answer. The slope is then
    // read between the target and the pin, not from the ball, before predicted rolls refine the
    // velocity.
    VZ_AIShot shot = GetFairwayAIVelocity(golfer, round);
    const VZ_Hole* hole = CurrentHole();
    if (hole == nullptr || golfer.GetBall() == nullptr) return shot;
    SlopeCorrection(PinOf(hole), golfer.AITarget, &shot.Velocity);
    ChipRefine(golfer, &shot.Velocity);
    return shot;
}

VZ_AIShot VZ_ComputerGolfer::GetGreenAIVelocity(VZ_Golfer& golfer, IVZ_AIRound& round)
{
    Platform::DebugOutput(u"GetGreenAIVelocity\n");
    VZ_AIShot shot;
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return shot;
    const SurfaceProperties lie = LieValues(*ball, 1.0f);
    const float reach = FullCarry(golfer.GetSelectedClubType(), lie) * std::max(lie.MaxPower, 0.1f);
    const float dist = ball->DistanceToPin();
    // A pin out of reach, or no reach at all, starts from full power; the steps below still scale
    // it.
    float power = reach < dist || !(reach > 0.0f) ? 1.0f : dist / reach;

    const VZ_Vector3 from = ball->GetPos();
    const VZ_Vector3 target = golfer.AITarget;
    const float h = HorizontalDistance(from, target);
    // The ball's centre is one radius above the ground, so the rise is measured from the ground
    // under it. Uphill, a rise of 0.1 over 4 multiplies the power by 2.2 * 0.025 + 1.3 = 1.355.
    const float rise = TerrainHeight(target.x, target.z) - (from.y - VZ_GolfBall::kRadius);
    // On the lip there is no slope to scale by: the power stays as it is.
    if (rise > 0.0f && h > 0.0f) power *= 2.2f * rise / h + 1.3f;
    else if (rise < 0.0f && h > 0.5f) power *= 0.4f * (target.y - from.y - VZ_GolfBall::kRadius) / h + 1.0f;
    // The factor comes after the clamp, so InitialVelocity is asked for at most 0.8.
    power = std::clamp(power, 0.01f, 1.0f) * 0.8f;

    VZ_Vector3 v = InitialVelocity(golfer, round.GetShotType(), power, lie);
    // Only the length of the launch is kept; the direction becomes the level line to the target.
    v = UnitOr(Horizontal(target - from), VZ_Vector3(0.0f, 0.0f, 1.0f)) * v.Length();
    VZ_Vector3 onGround = target;
    onGround.y = TerrainHeight(target.x, target.z);
    SlopeCorrection(onGround, from, &v);
    round.AlignToGroundPlane(&v);

    // The cast drops the fraction: a friction of 0.15 gives 1 and a factor of 0.87, 0.25 gives 2
    // and no change, 0.35 gives 3 and 1.1.
    const int k = static_cast<int>(lie.KineticFriction * 10.0f);
    const float speed = k < 2 ? 0.87f : (k > 2 ? 1.1f : 1.0f);
    v = v * speed;
    power *= speed;
    // This changes the velocity only, so the power stays the model's estimate.
    PuttCorrect(&v, golfer, dist);
    shot.Velocity = v;
    shot.Power = power;
    return shot;
}

// --- Model operations ----------------------------------------------------------------------------------

void VZ_ComputerGolfer::SlopeCorrection(const VZ_Vector3& to, const VZ_Vector3& from, VZ_Vector3* velocity)
{
    const float d = HorizontalDistance(from, to);
    // A zero distance would be divided by below, and one that is not finite could not become a
    // step count.
    if (!(d > 0.0f) || !std::isfinite(d)) return;
    const VZ_Vector3 up(0.0f, 1.0f, 0.0f);
    const VZ_Vector3 u = Horizontal(to - from) * (1.0f / d);
    // One sample per 0.01 plus the start: a distance of 4 gives 401.
    const int n = 1 + static_cast<int>(d / 0.01f);
    VZ_Vector3 sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        const float walked = static_cast<float>(i) * 0.01f;
        const VZ_Vector3 p = from + u * walked;
        VZ_Vector3 m;
        TerrainNormal(p.x, p.z, &m);
        // Blends from straight up at the start to the full ground normal after a quarter of the
        // way, so the slope near the start counts less. Over a distance of 4 the weight is 0.5 at
        // 0.5 and 1 from 1 onwards.
        const float w = std::clamp(walked / (d / 4.0f), 0.0f, 1.0f);
        sum = sum + (m - up) * w + up;
    }
    VZ_Vector3 average = sum * (1.0f / static_cast<float>(n));
    if (Dot(average, average) < 0.001f) return;
    average = UnitOr(average, up);
    // Takes out the tilt along the line, so that only the sideways tilt is left to turn for.
    average = average - u * Dot(average, u);
    average = UnitOr(average, up);
    float angle = SafeAcos(average.y);
    // A normal leaning to one side means ground that falls to that side, so the turn goes to the
    // other, uphill, by six times the tilt: 1 degree of side slope turns the shot by 6.
    if (Dot(average, VZ_Vector3(-u.z, 0.0f, u.x)) < 0.0f) angle = -angle;
    *velocity = TurnAboutVertical(*velocity, 6.0f * angle);
}

// Rolls the real ball ahead, puts it back, and turns the velocity part of the way towards the
// pin's line. The distance in along is measured towards the pin and is negative for a ball that
// rolls back. True means predicted in the cup, and the velocity is turned even then. With no ball,
// along is 0 and the velocity is unchanged.
bool VZ_ComputerGolfer::PredictPutt(VZ_Golfer& golfer, VZ_Vector3* velocity, float* along)
{
    *along = 0.0f;
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return false;
    const float s = ball->GetWorld() != nullptr ? ball->GetWorld()->GetScale() : 1.0f;
    const VZ_Vector3 from = ball->GetPos();
    // Kept beside the snapshot and put back after it, so the prediction leaves no mark on either.
    const INT inCup = ball->BallInCup, inWater = ball->BallInWater;

    ball->SaveSnapshot();
    ball->SetLinearVelocity(*velocity * s);
    ball->SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    ball->ClearBodyFlags(VZ_BODY_DISABLED);
    if (!ball->HasBodyFlag(VZ_BODY_STATIC)) ball->SetMotionType(VZ_MOTION_SETTLING);
    VZ_AABB bounds;
    const VZ_AABB* boundsPtr = nullptr;
    if (const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain) {
        terrain->GetBounds(bounds);
        boundsPtr = &bounds;
    }
    VZ_Vector3 rest = from;
    ball->PredictRoll(&rest, boundsPtr);
    // Read before the restore, while the ball still holds the predicted roll.
    const bool holed = ball->GetPredictedHoled();
    ball->RestoreSnapshot();
    ball->BallInCup = inCup;
    ball->BallInWater = inWater;

    const VZ_Vector3 pin = PinOf(CurrentHole());
    const VZ_Vector3 a = UnitOr(Horizontal(pin - from), VZ_Vector3(0.0f, 0.0f, 0.0f));
    const VZ_Vector3 b = UnitOr(Horizontal(rest - from), VZ_Vector3(0.0f, 0.0f, 0.0f));
    float angle = SafeAcos(std::clamp(Dot(a, b), -1.0f, 1.0f));
    // The sign goes against the miss: a ball resting 10 degrees to one side turns the velocity 7
    // degrees to the other.
    if (a.z * b.x - b.z * a.x > 0.0f) angle = -angle;
    *velocity = TurnAboutVertical(*velocity, 0.7f * angle);
    *along = Dot(rest - from, UnitOr(pin - from, VZ_Vector3(0.0f, 0.0f, 0.0f)));
    return holed;
}

void VZ_ComputerGolfer::PuttCorrect(VZ_Vector3* velocity, VZ_Golfer& golfer, float distance)
{
    // Makes at most two corrections, each closing part of the gap: a distance of 5 against a roll
    // of 4 gives a ratio of 1.25 and scales the velocity by 0.25 * 0.6 + 1 = 1.15. The second
    // result is not predicted again.
    for (const float damping : {0.6f, 0.5f}) {
        float along = 0.0f;
        if (PredictPutt(golfer, velocity, &along)) return;
        // A putt that travels nowhere along the line gives no ratio to correct by.
        if (!(along > 0.0f)) return;
        const float ratio = distance / along;
        if (std::fabs(ratio - 1.0f) < 0.01f) return;
        *velocity = *velocity * ((ratio - 1.0f) * damping + 1.0f);
    }
}

// Searches by secant for the velocity whose roll ends level with the pin. At most five are
// predicted: the one given, one scaled by its ratio and three interpolated. A holed one is taken
// at once.
void VZ_ComputerGolfer::ChipRefine(VZ_Golfer& golfer, VZ_Vector3* velocity)
{
    VZ_GolfBall* ball = golfer.GetBall();
    if (ball == nullptr) return;
    const float d = (PinOf(CurrentHole()) - ball->GetPos()).Length();
    if (!(d > 0.0f)) return;

    std::vector<Sample> samples;
    // Predicts the sample in place (its velocity is turned); true when it holes.
    auto predict = [&](Sample& s) {
        float along = 0.0f;
        const bool holed = PredictPutt(golfer, &s.V, &along);
        // The ratio belongs to the velocity as it was before PredictPutt turned it, while the
        // sample stores the turned one.
        s.R = along / d;
        return holed;
    };
    auto closer = [](const Sample& a, const Sample& b) { return std::fabs(a.R - 1.0f) < std::fabs(b.R - 1.0f); };
    auto best = [&]() { return std::min_element(samples.begin(), samples.end(), closer)->V; };
    // Two samples of one ratio give no secant: keep the best so far.
    auto interpolate = [](const Sample& a, const Sample& b, VZ_Vector3* out) {
        // Ratios of 0.8 and 1.1 give a share of 0.2 / 0.3, two thirds of the way from a to b. Two
        // ratios on the same side of 1 extrapolate beyond the nearer one.
        if (a.R == b.R) return false;
        *out = a.V + (b.V - a.V) * ((1.0f - a.R) / (b.R - a.R));
        return true;
    };

    Sample a{*velocity};
    if (predict(a)) {
        *velocity = a.V;
        return;
    }
    samples.push_back(a);
    // A ball that gains nothing towards the pin gives no ratio to divide by; the first sample,
    // already turned, is kept.
    if (!(a.R > 0.0f)) {
        *velocity = best();
        return;
    }
    // A first ratio of 0.8 scales the velocity by 1.25.
    Sample b{a.V * (1.0f / a.R)};
    if (predict(b)) {
        *velocity = b.V;
        return;
    }
    samples.push_back(b);
    Sample c;
    if (!interpolate(a, b, &c.V)) {
        *velocity = best();
        return;
    }
    if (predict(c)) {
        *velocity = c.V;
        return;
    }
    samples.push_back(c);
    // Closest first, so that the next secant runs through the two best tries.
    std::stable_sort(samples.begin(), samples.end(), closer);
    Sample e;
    if (!interpolate(samples[0], samples[1], &e.V)) {
        *velocity = samples[0].V;
        return;
    }
    if (predict(e)) {
        *velocity = e.V;
        return;
    }
    samples.push_back(e);
    std::stable_sort(samples.begin(), samples.end(), closer);
    Sample f;
    if (!interpolate(samples[0], samples[1], &f.V)) {
        *velocity = samples[0].V;
        return;
    }
    // The last try is kept whatever it gives; predicting it still matters, because that turns its
    // velocity.
    predict(f);
    *velocity = f.V;
}

// --- The putt target ----------------------------------------------------------------------------------

bool VZ_ComputerGolfer::FindPuttTarget(VZ_Golfer& golfer, IVZ_AIRound& round, float full, VZ_Vector3* target)
{
    // Tries the goals in turn: the pin, the nearest point of the green, then a point of a fairway
    // on the route. The target starts as the pin and is still the pin whenever the answer is
    // false.
    const VZ_GolfBall* ball = golfer.GetBall();
    const VZ_Hole* hole = CurrentHole();
    const VZ_Vector3 pin = PinOf(hole);
    *target = pin;
    if (ball == nullptr) return false;
    const VZ_Vector3 from = ball->GetPos();
    const float dist = ball->DistanceToPin();
    const VZ_Line* green = hole != nullptr ? hole->m_pxGreen : nullptr;
    auto onGround = [](VZ_Vector3 p) {
        p.y = TerrainHeight(p.x, p.z);
        return p;
    };

    if (green != nullptr && green->ContainsPointXZ(from)) return true;
    if (full >= dist) {
        const int type = round.GetShotType();
        if (type == VZ_SHOT_CHIP || type == VZ_SHOT_CHIP_AND_RUN) *target = onGround(from + (pin - from) * kChipShare);
        return true;
    }
    if (green != nullptr) {
        VZ_Vector2 nearest;
        // A VZ_Vector2 holds the world's z in its y, here and below.
        const float edge = green->NearestPoint(VZ_Vector2(from.x, from.z), nearest);
        if (edge <= full) {
            *target = onGround(VZ_Vector3(nearest.x, 0.0f, nearest.y));
            return true;
        }
    }

    const std::vector<VZ_Vector3> route = VZ_ShotPlanner::RouteFrom(hole, from);
    if (route.size() < 2) return false;
    const std::vector<VZ_Line*> fairways = VZ_ShotPlanner::CrossedFairways(route);
    if (fairways.empty()) return false;
    if (full > VZ_ShotPlanner::PathLength(route)) {
        *target = route.back();
        return true;
    }
    // The route is longer than one putt, so the search starts where a full putt along it would
    // end, or at the nearest fairway point if that lies on none.
    const VZ_Vector3 p = VZ_ShotPlanner::PointAlong(route, full);
    const VZ_Line* fairway = nullptr;
    VZ_Vector2 point(p.x, p.z);
    for (const VZ_Line* line : fairways)
        if (line->ContainsPoint(point)) {
            fairway = line;
            break;
        }
    if (fairway == nullptr) {
        float nearestDistance = 1e30f;
        for (const VZ_Line* line : fairways) {
            VZ_Vector2 nearest;
            const float e = line->NearestPoint(VZ_Vector2(p.x, p.z), nearest);
            if (e < nearestDistance) {
                nearestDistance = e;
                fairway = line;
                point = nearest;
            }
        }
    }
    if (fairway == nullptr) return false;

    // Each pass looks across the line of play to both sides. Edges further apart than
    // kFairwayWidth give the middle between them. Otherwise the point moves one unit back towards
    // the ball, after first stepping one unit past the edge when only one side has one.
    for (int step = 0; step < kCentringSteps; ++step) {
        VZ_Vector2 s(point.x - from.x, point.y - from.z);
        const float l = std::sqrt(s.x * s.x + s.y * s.y);
        if (!(l > 0.0f)) break;
        s = VZ_Vector2(s.x / l, s.y / l);
        // This is s turned by a quarter: s along +z gives q along +x.
        const VZ_Vector2 q(s.y, -s.x);
        float limitPlus = 1e30f, limitMinus = 1e30f;
        VZ_Vector2 hitPlus, hitMinus;
        const bool plus = fairway->IntersectSegment(point, q, &limitPlus, hitPlus);
        const bool minus = fairway->IntersectSegment(point, VZ_Vector2(-q.x, -q.y), &limitMinus, hitMinus);
        if (plus && minus) {
            const float dx = hitPlus.x - hitMinus.x, dz = hitPlus.y - hitMinus.y;
            if (std::sqrt(dx * dx + dz * dz) > kFairwayWidth) {
                *target = onGround(VZ_Vector3((hitPlus.x + hitMinus.x) * 0.5f, 0.0f, (hitPlus.y + hitMinus.y) * 0.5f));
                return true;
            }
        } else if (plus) {
            point = VZ_Vector2(hitPlus.x + q.x, hitPlus.y + q.y);
        } else if (minus) {
            point = VZ_Vector2(hitMinus.x - q.x, hitMinus.y - q.y);
        }
        point = VZ_Vector2(point.x - s.x, point.y - s.y);
    }
    return false;
}

}  // namespace VZR
