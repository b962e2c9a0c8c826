#include "golfphysics/VZ_LaunchRule.h"

#include <algorithm>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_GolfBall.h"

namespace VZR {

VZ_ClubLie VZ_LaunchRule::LieOf(const VZ_GolfBall* ball)
{
    VZ_ClubLie lie;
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

float VZ_LaunchRule::PowerVersusAccuracy(float p)
{
    const float p2 = p * p;
    return p2 * 0.3f + 0.8f;
}

void VZ_LaunchRule::TurnByAim(VZ_Vector3* v, float aimAngle, bool spread, float width)
{
    float angle = aimAngle;
    if (spread) {
        const float r = static_cast<float>(RandomNext()) / 32767.0f;
        angle = aimAngle - width + 2.0f * width * r;
    }
    VZ_Matrix turn;
    VZ_Matrix::RotationY(turn, angle);
    VZ_Vector3 out;
    *v = VZ_Vector3::TransformNormal(out, *v, turn);
}

void VZ_LaunchRule::AlignToGround(VZ_Vector3* v, const VZ_GolfBall* ball)
{
    VZ_Vector3 n;
    if (ball == nullptr || !ball->AverageContactNormal(&n)) return;
    const float speed = v->Length();
    VZ_Vector3 along = -CrossVector3(n, CrossVector3(n, *v));
    along.Normalise();
    *v = along * speed;
}

VZ_LaunchResult VZ_LaunchRule::Launch(const VZ_LaunchGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                      const VZ_LaunchSwing& swing, const VZ_GolfBall* ball)
{
    VZ_LaunchResult result;
    const int club = golfer.Club.CurrentClub();
    const int swingType = golfer.Club.SwingType;
    float power = swing.Power;
    if (!(power > 0.001f)) power = 0.001f;
    power *= VZ_Clubs::GetShotPowerFactor(shot.ShotType, club, shot.PowerScale);
    result.Power = power;
    if (club == CLUB_PUTTER && (swingType == 0 || swingType == 1)) power *= 0.75f;
    power = std::clamp(power, 0.0f, 1.0f);
    result.SwingPower = power;

    // The club table's luck of the lie leaves out only the computer golfer.
    VZ_ClubGolfer inputs = golfer.Club;
    inputs.SwingType = golfer.Computer ? 1 : 0;
    VZ_Vector3 v(0.0f, 0.0f, 0.0f);
    result.Swing = VZ_Clubs::GetInitialVelocity(swing.Prediction ? 1 : 0, &v, power, lie.Surface.KineticFriction,
                                                lie.Surface.Rolling, inputs, shot, lie);
    result.ClubVelocity = v;
    if (VZ_Clubs::Get(club) != nullptr && VZ_Clubs::Category(club) == CLUB_CATEGORY_PUTTER) {
        TurnByAim(&v, swing.AimAngle, false, 0.0f);
        AlignToGround(&v, ball);
    } else {
        v = v * kFullSwing;
        TurnByAim(&v, swing.AimAngle, swing.Spread, 0.0f);
    }
    result.AimedVelocity = v;

    float s = swing.Spin;
    if (swingType == 2) s = -s;
    if (club == CLUB_PUTTER && (swingType == 3 || swingType == 2)) s = -s;
    result.Spin = s;
    result.Velocity = v * PowerVersusAccuracy(golfer.Club.Strength);
    return result;
}

}  // namespace VZR
