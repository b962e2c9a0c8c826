// The shot's launch from the shot meter's result: the start velocity and spin, the predicted
// full-power distance with its cache, the power predicted to reach the pin, and the point
// where the club meets the ball.
#include <algorithm>
#include <functional>
#include <iterator>
#include <cmath>
#include <list>
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "physics/VZ_PhysicsWorld.h"
#include "platform/VZPlatformSystem.h"
#include "platform/VZPlatformText.h"
#include "play/hud/VZ_HUD.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

// A step of the launch, for a developer watching the debugger: never the log file.
void DebugVelocity(const WCHAR* format, const VZ_Vector3& v)
{
    Platform::DebugOutput(Platform::FormatWide(format, double(v.x), double(v.y), double(v.z)).c_str());
}

// How far beside the pin the putt guide's roll passes it, at that distance: the cup's pull
// reaches about 0.11 m, and the green's random kicks carry a slow ball sideways by about
// 0.003 m for each square metre of its roll.
float CupClearance(float along)
{
    return 0.2f + 0.006f * along * along;
}

// The ball's own generators for the guide's rolls. A strike seeds the ground kicks from its
// exact numbers, which the guide cannot know (the meter's power is never exactly the guide's),
// and one sequence of kicks carries a roll 5-10% further or shorter than another, more than
// leaving the kicks out: the guide takes the mean roll over these fixed sequences, the same for
// every trial, so that its trials differ by their power alone.
constexpr uint32_t kGuideSeeds[] = {0x2545F491u, 0x9E3779B9u, 0x6A09E667u, 0xBB67AE85u};

// v (m/s, along the ground) turned about the ground's normal n, so that it stays on the ground,
// onto the line from the lie that passes the pin by the cup's clearance on one side (side +1)
// or the other (-1).
VZ_Vector3 LineBesidePin(const VZ_Vector3& v, const VZ_Vector3& n, const VZ_Vector3& toPin, float along, float side)
{
    float angle = std::atan2(toPin.z, toPin.x) + std::atan2(side * CupClearance(along), along) - std::atan2(v.z, v.x);
    angle = std::remainder(angle, 6.2831853f);
    const float c = Cosine(angle), s = Sine(angle);
    VZ_Vector3 nv;
    VZ_Vector3::Cross(nv, n, v);
    return v * c - nv * s + n * (DotVector3(n, v) * (1.0f - c));
}

// The mean roll of a ball struck from its lie at the speed of v (m/s, along the ground) towards
// the pin: the travel to where it rests, with the cup and flagstick left out. The guide tells
// the green's pace on the line at the pin, whatever the aim was when it was last worked out (the
// aim is no part of its cache). A roll that drops into the cup or stops against it would give
// the pin's distance whatever the power, so each roll passes the pin by the cup's clearance, half
// of them on either side: across a slope a line below the pin runs further than the line at it
// and one above shorter, and rolls on one side alone sent a putt at the pin a quarter short.
// Struck as the strike starts a shot, with none of the lie's contacts kept. The ball and the
// world are left as they were. shortest and longest (when given) receive the extremes.
float FreeRoll(VZ_GolfBall& ball, const VZ_Vector3& v, float* shortest = nullptr, float* longest = nullptr)
{
    const VZ_Vector3 from = ball.GetPos();
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    const VZ_Hole* hole = course != nullptr ? course->GetCurrentHole() : nullptr;
    const VZ_Vector3 toPin = hole != nullptr ? hole->GetPinPosition() - from : VZ_Vector3(0.0f, 0.0f, 0.0f);
    const float along = SquareRoot(toPin.x * toPin.x + toPin.z * toPin.z);
    const bool beside = along > 0.01f && (v.x != 0.0f || v.z != 0.0f);
    VZ_Vector3 n;
    ball.GetGroundNormal(&n);
    VZ_PhysicsWorld* world = ball.GetWorld();
    std::list<VZ_Contact> contacts;
    if (world != nullptr) {
        contacts = std::move(world->GetContacts());
        world->ClearContacts();
    }
    const VZ_PooledArray<VZ_ContactHistoryEntry> history = ball.GetContactHistory();
    ball.ClearContactCount();
    const uint32_t state = ball.GetRandomState();
    const INT strikeLie = ball.GetStrikeLieSteps();
    float sum = 0.0f, least = 0.0f, most = 0.0f;
    float side = 1.0f;
    for (const uint32_t seed : kGuideSeeds) {
        ball.SetRandomState(seed);
        ball.SetStrikeLieSteps(VZ_GolfBall::kStrikeLieSteps);
        const float d = ball.Launch(from, beside ? LineBesidePin(v, n, toPin, along, side) : v);
        least = seed == kGuideSeeds[0] ? d : std::min(least, d);
        most = seed == kGuideSeeds[0] ? d : std::max(most, d);
        sum += d;
        side = -side;
    }
    if (shortest != nullptr) *shortest = least;
    if (longest != nullptr) *longest = most;
    ball.SetRandomState(state);
    ball.SetStrikeLieSteps(strikeLie);
    ball.SetContactHistory(history);
    if (world != nullptr) world->GetContacts() = std::move(contacts);
    return sum / static_cast<float>(std::size(kGuideSeeds));
}

// Where a launch from the ball's lie comes to rest: its flight to the first landing, then the
// roll from there; the horizontal travel. The ground kicks of its roll draw from the ball's own
// generator, which a strike seeds from its exact numbers; left as the last roll or a load left
// it, the same lie and club would read another distance after another history, so the
// prediction draws from a fixed sequence. The ball is left as it was.
float FlightAndRoll(VZ_GolfBall& ball, const VZ_ShotOutcome& shot)
{
    const uint32_t state = ball.GetRandomState();
    ball.SetRandomState(kGuideSeeds[0]);
    VZ_Vector3 landing, landingVelocity;
    ball.SimulateFlight(shot.Velocity, shot.Spin, &landingVelocity, &landing);
    const float d = ball.Launch(landing, landingVelocity);
    ball.SetRandomState(state);
    return d;
}

}  // namespace

VZ_ShotInputs VZ_HUD::ShotInputs(const float* powerOverride, const float* spinOverride, bool spread,
                                 bool prediction) const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    const VZ_GolfBall* ball = CurrentBall();
    VZ_ShotInputs in;
    if (golfer != nullptr) {
        in.Golfer.Club = golfer->ClubInputs();
        in.Golfer.Computer = golfer->GetType() == VZ_Golfer::kTypeComputer;
    } else {
        // No golfer, no club: only the spin's rule and the default power versus accuracy.
        in.Golfer.Club.CurrClubIndex = VZ_ClubGolfer::kBagSlots;
    }
    in.Shot.ShotType = m_iShotType;
    in.Shot.StrikeOffsetX = GetStanceX();
    in.Shot.StrikeOffsetY = GetStanceY();
    in.Shot.PowerScale = m_fPowerScale;
    if (ball != nullptr) in.Lie = VZ_LaunchRule::ReadLie(*ball);
    else in.Lie.Club = VZ_LaunchRule::LieOf(nullptr);
    in.Swing.Power = powerOverride != nullptr ? *powerOverride : m_xMeter.GetPower();
    in.Swing.Spin = spinOverride != nullptr ? *spinOverride : m_xMeter.GetSpin();
    in.Swing.AimAngle = m_fAimAngle;
    in.Swing.Spread = spread;
    in.Swing.Prediction = prediction;
    in.Swing.Path = powerOverride != nullptr ? 0.0f : GetSwingTypeValue();
    return in;
}

void VZ_HUD::GetVel(float* spin, const float* powerOverride, VZ_Vector3* velocity, bool spread,
                    const float* spinOverride, bool prediction)
{
    const VZ_ShotInputs in = ShotInputs(powerOverride, spinOverride, spread, prediction);
    const VZ_LaunchResult launch = VZ_LaunchRule::Launch(in.Golfer, in.Shot, in.Lie, in.Swing);
    NoteLaunch(launch, powerOverride == nullptr);
    *spin = launch.Spin;
    *velocity = launch.Velocity;
}

void VZ_HUD::NoteLaunch(const VZ_LaunchResult& launch, bool players)
{
    m_fLastShotPower = launch.Power;
    // The trials behind the marker and the suggested power give their own power; only the
    // meter's swing is the player's. Its power is the shot type's share of the meter's, before
    // a click swing's putt takes three quarters of it.
    if (CurrentGolfer() != nullptr && players)
        SetLastSwing(launch.Power, launch.Swing.HeadSpeed, launch.Swing.BallSpeed);
    DebugVelocity(u"HUD::GetVel - VZ_Clubs::GetInitialVelocity = %f, %f, %f\n", launch.ClubVelocity);
    DebugVelocity(u"HUD::GetVel - ApplyShotDir = %f, %f, %f\n", launch.AimedVelocity);
    DebugVelocity(u"HUD::GetVel - PwrVsAcc = %f, %f, %f\n", launch.Velocity);
}

VZ_ShotOutcome VZ_HUD::StrikeShot()
{
    VZ_ShotInputs in = ShotInputs(nullptr, nullptr, true, false);
    in.ApplyError = true;
    in.FromAimMarker = false;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    NoteLaunch(shot.Start, true);
    if (VZ_GolfBall* ball = CurrentBall()) ball->SetSwingBand(shot.SwingBand);
    return shot;
}

VZ_ShotOutcome VZ_HUD::PredictShot(float power, bool prediction, bool simpleStart)
{
    const float zero = 0.0f;
    VZ_ShotInputs in = ShotInputs(&power, &zero, false, prediction);
    in.FromAimMarker = simpleStart;
    in.Straight = true;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    NoteLaunch(shot.Start, false);
    return shot;
}

float VZ_HUD::DistanceAtPower(float power, bool prediction, float* shortest, float* longest)
{
    const int club = CurrentClub();
    VZ_GolfBall* ball = CurrentBall();
    if (ball == nullptr) return 0.0f;
    // The putter's guide is the roll the struck ball makes on this green: the putt model's roll
    // at the meter's power is not what the launch gives, and a mark drawn from it sent putts
    // about half the way.
    if (club == kClubPutter) {
        float spin = 0.0f;
        const float zero = 0.0f;
        VZ_Vector3 velocity;
        GetVel(&spin, &power, &velocity, false, &zero, prediction);
        return FreeRoll(*ball, velocity, shortest, longest);
    }
    return FlightAndRoll(*ball, PredictShot(power, prediction, false));
}

bool VZ_HUD::PredictionKey::operator==(const PredictionKey& o) const
{
    return club == o.club && shotType == o.shotType && golfer == o.golfer && stanceX == o.stanceX &&
           stanceY == o.stanceY && ball.x == o.ball.x && ball.y == o.ball.y && ball.z == o.ball.z &&
           powerScale == o.powerScale;
}

float VZ_HUD::SecondTrialPower(float pin, float full, float p1, float d1)
{
    if (d1 < pin) return p1 + (pin - d1) / (full - d1) * (1.0f - p1);
    return d1 > 0.0f ? pin / d1 * p1 : p1;
}

float VZ_HUD::BlendTrials(float pin, float pA, float dA, float pB, float dB)
{
    const bool aLow = dA <= dB;
    const float pLow = aLow ? pA : pB, dLow = aLow ? dA : dB;
    const float pHigh = aLow ? pB : pA, dHigh = aLow ? dB : dA;
    if (dLow > pin) return dLow > 0.0f ? pLow * pin / dLow : pLow;
    if (pin > dHigh) return pHigh;
    // Both trials at one distance (the pin's): the lower power reaches it.
    if (dHigh == dLow) return pLow < pHigh ? pLow : pHigh;
    return pLow + (pin - dLow) / (dHigh - dLow) * (pHigh - pLow);
}

float VZ_HUD::SearchPuttPower(float pin, float full, const std::function<float(float)>& rollAt)
{
    if (full <= pin) return 1.0f;
    constexpr int kMostTrials = 10;
    const float close = 0.02f * pin + 0.02f;
    // The bracket: a power whose roll stops short (at first no power, no roll) and one whose
    // roll runs past (at first full power). Each trial is where the line between them crosses
    // the pin. An end kept twice running has its miss halved (the Illinois rule), so that a roll
    // curving up with the power does not leave every trial on the short side.
    float pShort = 0.0f, dShort = 0.0f, missShort = -pin;
    float pLong = 1.0f, dLong = full, missLong = full - pin;
    int kept = 0;  // -1: the short end moved last, 1: the long end
    for (int i = 0; i < kMostTrials; ++i) {
        const float p = pShort - missShort * (pLong - pShort) / (missLong - missShort);
        const float d = rollAt(p);
        if (std::fabs(d - pin) <= close) return p;
        if (d < pin) {
            pShort = p;
            dShort = d;
            missShort = d - pin;
            if (kept == -1) missLong *= 0.5f;
            kept = -1;
        } else {
            pLong = p;
            dLong = d;
            missLong = d - pin;
            if (kept == 1) missShort *= 0.5f;
            kept = 1;
        }
    }
    return BlendTrials(pin, pShort, dShort, pLong, dLong);
}

float VZ_HUD::ChipFactor(float pin)
{
    return std::clamp(pin / kChipRange, 0.0f, 1.0f) * 0.55f + 0.05f;
}

float VZ_HUD::GetPredictedDistance()
{
    VZ_GolfBall* ball = CurrentBall();
    PredictionKey key;
    key.club = CurrentClub();
    key.shotType = m_iShotType;
    key.golfer = CurrentGolfer();
    key.stanceX = GetStanceX();
    key.stanceY = GetStanceY();
    key.ball = ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    key.powerScale = m_fPowerScale;
    if (key == m_xKey) return m_fCachedDistance;
    ++m_iPredictions;
    m_xKey = key;
    // The trial launches draw from the program's sequence; the prediction runs whenever a frame
    // is drawn or the key changes, so the game's draws must not depend on it. Nor must the
    // prediction depend on the game's draws: the trials take the lie's luck from a fixed start
    // of the sequence, or the suggested power (where a player stops the meter) followed whatever
    // was drawn before the line-up, and two runs of one round struck one shot apart.
    const VZ_RandomSequenceKeeper keepSequence;
    SeedRandom(kGuideSeeds[0]);
    if (ball == nullptr) {
        m_fCachedDistance = 0.0f;
        return 0.0f;
    }

    // The prediction is kept until the ball or the set-up changes, not the aim, so its trials
    // head for the pin whose distance the guide is for, not wherever the aim stood when they
    // ran: an approach's trials flown the other way suggested a chip twice the pin's distance.
    const float aim = m_fAimAngle;
    if (const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse)
        if (const VZ_Hole* hole = course->GetCurrentHole()) {
            const VZ_Vector3 toPin = hole->GetPinPosition() - ball->GetPos();
            if (toPin.x * toPin.x + toPin.z * toPin.z > 1e-4f) m_fAimAngle = std::atan2(toPin.x, toPin.z);
        }
    const bool prediction = !m_xRound.IsPracticePlay();
    float d;
    if (key.club == kClubPutter) {
        d = DistanceAtPower(1.0f, prediction);
    } else {
        d = FlightAndRoll(*ball, PredictShot(1.0f, prediction, true));
    }
    m_fCachedDistance = d;

    const float pin = ball->DistanceToPin();
    m_fPuttRollShortest = m_fPuttRollLongest = 0.0f;
    if (d <= pin) {
        m_fSuggestedPower = 1.0f;
    } else if (key.club == kClubPutter) {
        // The extremes of the rolls of the trial at the power found (none when the search ends on
        // its blend, which no trial rolled).
        float trialPower = -1.0f, shortest = 0.0f, longest = 0.0f;
        m_fSuggestedPower = SearchPuttPower(pin, d, [&](float p) {
            trialPower = p;
            return DistanceAtPower(p, false, &shortest, &longest);
        });
        if (m_fSuggestedPower == trialPower) {
            m_fPuttRollShortest = shortest;
            m_fPuttRollLongest = longest;
        }
    } else {
        const float p1 = pin / d;
        const float d1 = DistanceAtPower(p1, false);
        const float p2 = SecondTrialPower(pin, d, p1, d1);
        const float d2 = DistanceAtPower(p2, false);
        m_fSuggestedPower = BlendTrials(pin, p1, d1, p2, d2);
    }
    if (m_iShotType == 1 || m_iShotType == 4) m_fSuggestedPower *= ChipFactor(pin);
    m_fAimAngle = aim;
    return m_fCachedDistance;
}

float VZ_HUD::MarkerDistance()
{
    return CurrentPhase() == VZ_HUDRound::kPhaseLineUpShot ? GetPredictedDistance() : m_fCachedDistance;
}

void VZ_HUD::GetStrikePoint(VZ_Vector3* out) const
{
    const VZ_Golfer* golfer = CurrentGolfer();
    const VZ_ShotInputs in = ShotInputs(nullptr, nullptr, false, false);
    *out = VZ_LaunchRule::StrikePoint(CurrentClub(), golfer != nullptr ? &in.Golfer.Club : nullptr, in.Shot, in.Lie,
                                      m_fAimAngle);
}

}  // namespace VZR
