/*
 * Turns a golfer's swing and the ball's lie into the velocity and spin the ball leaves with. Shot
 * is the full path: Launch computes power, an aimed start velocity and a signed spin number, and
 * Strike takes that number as its accuracy error and works out the final flight. An already aimed
 * shot skips Launch and goes straight to Strike. ReadLie gathers from the ball the lie that both
 * steps read. Random numbers come from one caller-supplied sequence, or the global generator if
 * none is given, so the number and order of draws affect the result.
 */
#include "golfphysics/VZ_LaunchRule.h"

#include <algorithm>

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_GolfBall.h"

namespace VZR {
namespace {
constexpr float kDegrees = 0.017453292f;  // radians per degree
constexpr float kBallRadius = 0.021335f;  // m

// One number of the launch's sequence, 0..1.
float Draw01(const VZ_LaunchDraw& draw)
{
    return static_cast<float>(draw ? draw() : RandomNext()) / 32767.0f;
}

// Angles are in radians. Passing minus the aim angle brings a world vector into the aim's frame,
// where z runs towards the target and x across it.
VZ_Vector3 TurnAboutVertical(const VZ_Vector3& v, float angle)
{
    VZ_Matrix turn;
    VZ_Matrix::RotationY(turn, angle);
    VZ_Vector3 out;
    return VZ_Vector3::TransformNormal(out, v, turn);
}

float Clamp(float f, float low, float high)
{
    return f < low ? low : (f > high ? high : f);
}

float Abs(float f)
{
    return f < 0.0f ? -f : f;
}

// atan(a / b) in degrees through the shared arc sine kernel.
float AtanDegrees(float a, float b)
{
    const float h = SquareRoot(a * a + b * b);
    // A zero b gives 0 rather than 90 degrees, so a vertical slope counts as level; the negated
    // test also stops a NaN length here.
    if (!(h > 0.0f) || b == 0.0f) return 0.0f;
    return SafeAsin(a / h) * Sign(b) / kDegrees;
}
}  // namespace

VZ_ClubLie VZ_LaunchRule::LieOf(const VZ_GolfBall* ball)
{
    VZ_ClubLie lie;
    // These frictions stand when there is no ball, or when the ball reports no surface under it.
    lie.Surface.KineticFriction = 0.5f;
    lie.Surface.Rolling = 0.2f;
    if (ball == nullptr) return lie;
    SurfaceProperties found;
    if (ball->GetSurfaceProperties(&found) != nullptr) lie.Surface = found;
    lie.OnTeePeg = ball->IsOnTee();
    lie.OnGreen = ball->IsOnGreen();
    lie.DistanceToPin = ball->DistanceToPin();
    return lie;
}

VZ_LaunchLie VZ_LaunchRule::ReadLie(const VZ_GolfBall& ball)
{
    VZ_LaunchLie lie;
    lie.Club = LieOf(&ball);
    SurfaceProperties surface;
    if (const VZ_GolfTemplate* area = ball.GetSurfaceProperties(&surface)) {
        lie.HasSurface = true;
        lie.Feature = area->GetFeature();
        lie.SpinPurchase = surface.SpinPurchase;
    }
    lie.Position = ball.GetPos();
    lie.BodyPosition = ball.GetPositionMetres();
    ball.GetGroundNormal(&lie.GroundNormal);
    lie.HasContactNormal = ball.AverageContactNormal(&lie.ContactNormal);
    return lie;
}

// Finds the contact point on the ball, one radius back from its centre against the club's
// direction. Loft is in radians and yaw in degrees until the matrix is built.
VZ_Vector3 VZ_LaunchRule::StrikePoint(int club, const VZ_ClubGolfer* golfer, const VZ_ShotSetup& shot,
                                      const VZ_LaunchLie& lie, float aimAngle)
{
    float loft = VZ_Clubs::GetLaunchLoft(club, golfer) * VZ_Clubs::LoftFactor(shot.ShotType);
    float yaw = club != CLUB_PUTTER ? shot.StrikeOffsetX * 6.0f : 0.0f;
    if (!lie.Club.OnTeePeg) {
        // On a peg the slope is ignored. Otherwise the normal's lean is measured in the aim's
        // frame, and each effect reaches its full size at 20 degrees.
        const VZ_Vector3 n = TurnAboutVertical(lie.GroundNormal, -aimAngle);
        const float a = AtanDegrees(n.z, n.y);
        const float ta = Clamp(Abs(a) / 20.0f, 0.0f, 1.0f) * Sign(a);
        if (ta >= 0.0f) {
            // Ground falling towards the target takes loft away: at 10 degrees ta is 0.5 and the
            // loft is multiplied by 0.625, at 20 degrees or more by 0.25.
            loft *= (1.0f - ta) * 0.75f + 0.25f;
            yaw += 3.0f * ta;
        } else {
            // Ground rising towards the target adds up to 10 degrees of loft, here in radians.
            loft += -ta * 0.17453293f;
            yaw -= 3.0f * -ta;
        }
        const float b = AtanDegrees(n.x, n.y);
        yaw += 12.0f * Clamp(Abs(b) / 20.0f, 0.0f, 1.0f) * Sign(b);
    }
    VZ_Matrix m;
    VZ_Matrix::RotationYawPitchRoll(m, yaw * kDegrees, -loft, 0.0f);
    VZ_Vector3 t;
    const VZ_Vector3 d = TurnAboutVertical(VZ_Vector3::TransformNormal(t, VZ_Vector3(0.0f, 0.0f, 1.0f), m), aimAngle);
    return lie.Position - d * kBallRadius;
}

float VZ_LaunchRule::SwingPathOf(const VZ_LaunchGolfer& golfer, float meterPath)
{
    const int type = golfer.Club.SwingType;
    return !golfer.Computer && (type == 2 || type == 3) ? meterPath : 0.0f;
}

float VZ_LaunchRule::PowerVersusAccuracy(float p)
{
    // Runs from 0.8 at strength 0 to 1.1 at strength 1; 0.5 gives 0.875.
    const float p2 = p * p;
    return p2 * 0.3f + 0.8f;
}

int VZ_LaunchRule::SwingBand(float accuracy)
{
    // The percentage is cut to a whole number before banding and its sign is lost: 0.25 gives 25
    // and so band 50, while 90 and above gives 91.
    const float band =
        Clamp(static_cast<float>(static_cast<int>(Clamp(Abs(accuracy) * 100.0f, -100.0f, 100.0f))), -100.0f, 100.0f);
    return band < 10.0f ? 10 : (band < 20.0f ? 20 : (band < 50.0f ? 50 : (band < 90.0f ? 90 : 91)));
}

void VZ_LaunchRule::TurnByAim(VZ_Vector3* v, float aimAngle, bool spread, float width, const VZ_LaunchDraw& draw)
{
    float angle = aimAngle;
    // Uniform between aim minus width and aim plus width. A draw is used up only when spread is
    // set, even if the width is zero.
    if (spread) angle = aimAngle - width + 2.0f * width * Draw01(draw);
    *v = TurnAboutVertical(*v, angle);
}

void VZ_LaunchRule::AlignToGround(VZ_Vector3* v, const VZ_Vector3& n)
{
    const float speed = v->Length();
    // For a unit normal this double cross product is v without its part along n. The old speed is
    // then restored, so a (3, 4, 0) velocity on level ground becomes (5, 0, 0), not (3, 0, 0).
    VZ_Vector3 along = -CrossVector3(n, CrossVector3(n, *v));
    along.Normalise();
    *v = along * speed;
}

void VZ_LaunchRule::AlignToGround(VZ_Vector3* v, const VZ_GolfBall* ball)
{
    VZ_Vector3 n;
    if (ball != nullptr && ball->AverageContactNormal(&n)) AlignToGround(v, n);
}

VZ_LaunchResult VZ_LaunchRule::Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                      const VZ_LaunchSwing& swing, const VZ_GolfBall* ball)
{
    VZ_LaunchLie full;
    full.Club = lie;
    if (ball != nullptr) full.HasContactNormal = ball->AverageContactNormal(&full.ContactNormal);
    return Launch(golfer, shot, full, swing);
}

VZ_LaunchResult VZ_LaunchRule::Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_LaunchLie& lie,
                                      const VZ_LaunchSwing& swing, const VZ_LaunchDraw& draw)
{
    VZ_LaunchResult result;
    const int club = golfer.Club.CurrentClub();
    const int swingType = golfer.Club.SwingType;
    float power = swing.Power;
    if (!swing.Planned) {
        // Written as a negated test so that a NaN power also becomes the minimum. Planned power
        // skips this, the shot factor and the clamp.
        if (!(power > 0.001f)) power = 0.001f;
        power *= VZ_Clubs::GetShotPowerFactor(shot.ShotType, club, shot.PowerScale);
    }
    // Recorded before the putter's cut and the clamp: a scaled 0.8 on a putter with swing type 0
    // reports Power 0.8 but SwingPower 0.6.
    result.Power = power;
    if (!swing.Planned) {
        if (club == CLUB_PUTTER && (swingType == 0 || swingType == 1)) power *= 0.75f;
        power = std::clamp(power, 0.0f, 1.0f);
    }
    result.SwingPower = power;

    // The club table's luck of the lie leaves out only the computer golfer.
    VZ_ClubGolfer inputs = golfer.Club;
    // Only the copy given to the club table is changed; the golfer's real swing type still decides
    // the putter's cut above and the spin's sign below.
    inputs.SwingType = golfer.Computer ? 1 : 0;
    VZ_Vector3 v(0.0f, 0.0f, 0.0f);
    result.Swing = VZ_Clubs::GetInitialVelocity(swing.Prediction ? 1 : 0, &v, power, lie.Club.Surface.KineticFriction,
                                                lie.Club.Surface.Rolling, inputs, shot, lie.Club, draw);
    result.ClubVelocity = v;
    // An unplanned putt follows the ground at its own speed. Other shots, planned putts included,
    // are scaled by kFullSwing and keep their climb.
    if (!swing.Planned && VZ_Clubs::Get(club) != nullptr && VZ_Clubs::Category(club) == CLUB_CATEGORY_PUTTER) {
        TurnByAim(&v, swing.AimAngle, false, 0.0f);
        if (lie.HasContactNormal) AlignToGround(&v, lie.ContactNormal);
    } else {
        v = v * kFullSwing;
        // The width is zero, so spread does not alter the direction here, but it still takes a
        // draw and so shifts the later ones.
        TurnByAim(&v, swing.AimAngle, swing.Spread, 0.0f, draw);
    }
    result.AimedVelocity = v;

    float s = swing.Spin;
    if (swingType == 2) s = -s;
    // A putter with swing type 2 is flipped twice and keeps its sign; type 3 is flipped only with
    // the putter.
    if (club == CLUB_PUTTER && (swingType == 3 || swingType == 2)) s = -s;
    result.Spin = s;
    result.Velocity = v * PowerVersusAccuracy(golfer.Club.Strength);
    return result;
}

VZ_ShotOutcome VZ_LaunchRule::Shot(const VZ_ShotInputs& in)
{
    VZ_ShotOutcome out;
    if (in.Aimed) {
        Strike(in, in.AimedVelocity, in.Accuracy, &out);
        return out;
    }
    out.Start = Launch(in.Golfer, in.Shot, in.Lie, in.Swing, in.Draw);
    // Must follow Launch, both for its velocity and because its draws come later in the same
    // sequence. Straight drops the accuracy error but not the random error.
    Strike(in, out.Start.Velocity, in.Straight ? 0.0f : out.Start.Spin, &out);
    return out;
}

// The strike's steps on the start velocity V0 with the accuracy a.
void VZ_LaunchRule::Strike(const VZ_ShotInputs& in, const VZ_Vector3& start, float a, VZ_ShotOutcome* out)
{
    const int club = in.Golfer.Club.CurrentClub();
    const VZ_ClubData* data = VZ_Clubs::Get(club);
    const bool putter = club == CLUB_PUTTER;
    const float aim = in.Swing.AimAngle;
    const float b = in.Swing.Path;
    const VZ_LaunchLie& lie = in.Lie;

    const float g = in.Golfer.Club.Strength;
    const float g2 = putter ? 0.0f : g * g;
    // c1 is the half-width of the direction error in degrees, 0.2 to 0.95 as strength goes from 0
    // to 1; c2 is the largest share of speed lost, 0.01 to 0.05.
    const float c1 = in.ApplyError ? 0.75f * g2 + 0.2f : 0.0f;
    const float c2 = in.ApplyError ? 0.04f * g2 + 0.01f : 0.0f;

    // Drawn even when the error is off or the club is a putter, so those cases use up the same
    // number here.
    const float spread = -c1 + 2.0f * c1 * Draw01(in.Draw);
    const VZ_Vector3 U = TurnAboutVertical(VZ_Vector3(0.0f, 0.0f, 1.0f), aim + spread * kDegrees);

    VZ_Vector3 C;
    if (!in.FromAimMarker) {
        C = StrikePoint(club, &in.Golfer.Club, in.Shot, lie, aim);
    } else {
        // This branch takes the loft from the table alone, with no slope or strike offset, and
        // treats a missing club as zero loft.
        const float loft = (data != nullptr ? data->LaunchLoft : 0.0f) * VZ_Clubs::LoftFactor(in.Shot.ShotType);
        const VZ_Vector3 D0 = TurnAboutVertical(VZ_Vector3(0.0f, Sine(loft), Cosine(loft)), aim);
        C = lie.BodyPosition - D0 * kBallRadius;
    }
    out->SwingBand = SwingBand(a);

    VZ_Vector3 V = start;
    VZ_Vector3 spin(0.0f, 0.0f, 0.0f);
    if (putter) {
        // A putt takes half the path angle and leaves with no spin; accuracy affects only its
        // band.
        if (b != 0.0f) V = TurnAboutVertical(V, b * 0.5f);
        out->Velocity = V;
        out->Spin = spin;
        return;
    }
    const float l = Clamp(a, -1.0f, 1.0f);
    const float absL = Abs(l);
    // The two losses multiply: a full error of 1 leaves 0.95 * 0.9 = 0.855 of the speed.
    if (absL > 0.8f) V = V * 0.95f;
    if (b != 0.0f) V = TurnAboutVertical(V, b);
    V = V * (1.0f - 0.1f * absL);
    V = V * (1.0f - c2 * Draw01(in.Draw));

    // Turning the contact offset by up to 5 to 7 degrees, by strength, gives the spin axis a
    // vertical part, which is the sidespin; its side follows the sign of the error.
    const VZ_Vector3 D = TurnAboutVertical(C - lie.Position, (5.0f + 2.0f * g2) * kDegrees * l);
    VZ_Vector3 A = CrossVector3(D, U * (0.02f * DotVector3(U, V))) * 120445.296875f;
    // Only the axis direction survives this, so the factors above matter just for their sign.
    A.Normalise();
    if (data != nullptr) {
        // Spin scales with the speed left after the losses: half the club's full speed gives half
        // its table spin.
        const float full = VZ_Clubs::BallSpeed(club, 1.0f);
        spin = full > 0.0f ? A * (V.Length() / full * data->Spin) : VZ_Vector3(0.0f, 0.0f, 0.0f);
    }
    spin = spin * lie.SpinPurchase;

    const int type = in.Shot.ShotType;
    if (!in.FromAimMarker && (type == 2 || type == 3)) {
        // Blast and Flop: a hard strike from a lie falling towards the target pops the ball up.
        const float A0 = Abs(a);
        float k = 0.2f;
        if (lie.HasSurface)
            k = lie.Feature == SurfaceFeatureTee || lie.Feature == SurfaceFeatureFairway ||
                        lie.Feature == SurfaceFeatureGreen
                    ? 0.5f
                    : 0.1f;
        // The error needed to trigger the change falls with strength: on a fairway 0.375 at
        // strength 0.5 and nothing at 1, where the zero test below still spares a perfect strike.
        const float t = k * (1.0f - g2);
        if (!(A0 < t) && A0 != 0.0f) {
            const VZ_Vector3 N = TurnAboutVertical(lie.GroundNormal, -aim);
            // atan(N.z / N.y) in degrees, through the arc sine of the normalised pair.
            const float hyp = SquareRoot(N.z * N.z + N.y * N.y);
            const float theta = hyp > 0.0f && N.y != 0.0f ? SafeAsin(N.z / hyp) / kDegrees * Sign(N.y) : 0.0f;
            float w = Sign(theta) * Clamp(Abs(theta) / 20.0f, 0.0f, 1.0f);
            // Ground rising towards the target gives a negative w, which counts as level here.
            w = Clamp(w, 0.0f, 1.0f);
            // With a 10 degree fall and an error of 0.5, z is 0.5: type 3 then gets 1.25 times the
            // height and spin and 0.55 of the horizontal speed, type 2 gets 0.5 and 0.75.
            const float z = Clamp(0.5f * (w + A0), 0.0f, 1.0f);
            if (type == 3) {
                V.y *= 1.0f + 0.5f * z;
                V.x *= 0.1f + 0.9f * (1.0f - z);
                V.z *= 0.1f + 0.9f * (1.0f - z);
                spin = spin * (1.0f + 0.5f * z);
            } else {
                // A blast out of the sand loses height and spin; its horizontal speed is cut by
                // the same share along the aim, so the shot stays on line.
                V.y *= 1.0f - z;
                V.x *= 1.0f - 0.5f * z;
                V.z *= 1.0f - 0.5f * z;
                spin = spin * (1.0f - z);
            }
        }
    }
    out->Velocity = V;
    out->Spin = spin;
}

}  // namespace VZR
