/*
 * Plays single golf shots and measures them. A constructor installs the round that the ball reads
 * its inputs from and, for a flat range, builds a world with a ground plane; the destructor takes
 * these down again. SetStart only stores values, which the next Launch uses to place the ball,
 * work out the launch and strike. Step then moves the world and the ball on, and Strike joins the
 * two, adding carry, roll, apex and times to the launch figures.
 */
#include "golfphysics/VZ_ShotRange.h"

#include <cmath>

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Matrix.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"

namespace VZR {

// The shot's inputs as the ball asks the round for them: one golfer with one club, aiming
// along +z, no replay.
class VZ_ShotRange::Round : public VZ_GolfBallRound {
public:
    INT GetCurrentClub() const override { return m_iClub; }
    float GetAimAngle() const override { return m_fAim; }
    // The round flags carry nothing but the tee, so a shot from the ground reports 0.
    DWORD GetRoundFlags() const override { return m_bOnTee ? static_cast<DWORD>(VZ_ROUND_TEE_PEGS) : 0u; }
    int m_iClub = CLUB_NONE;
    float m_fAim = 0.0f;
    bool m_bOnTee = false;
};

namespace {
// World units to the metre in a flat range's own world.
constexpr float kScale = 100.0f;

VZ_Matrix Identity()
{
    return VZ_Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

float Horizontal(const VZ_Vector3& a, const VZ_Vector3& b)
{
    // Heights are left out: from (0, 5, 0) to (3, 1, 4) the distance is 5.
    const float dx = b.x - a.x, dz = b.z - a.z;
    return SquareRoot(dx * dx + dz * dz);
}
}  // namespace

bool VZ_ShotRange::ReadGround(const std::string& templateFile, SurfaceProperties* ground)
{
    VZ_GolfTemplate surface;
    // The output is written on failure too, so a caller that ignores the result gets default
    // values and not its old ones.
    const bool ok = surface.LoadXML(Platform::ToUtf16(templateFile).c_str());
    *ground = ok ? surface.GetNormal() : SurfaceProperties();
    return ok;
}

// The world pointer is taken from the owning member, which works because the owner is declared,
// and so initialized, before it.
VZ_ShotRange::VZ_ShotRange(const SurfaceProperties& ground, const std::string& groundName)
    : m_pxRound(std::make_unique<Round>()), m_pxOwnedWorld(std::make_unique<VZ_PhysicsWorld>(kScale)),
      m_pxWorld(m_pxOwnedWorld.get()), m_xGround(ground), m_sGroundName(groundName)
{
    VZ_PhysicsWorld::SetGlobal(m_pxWorld);
    VZ_GolfBall::SetRound(m_pxRound.get());

    m_pxGround = std::make_unique<VZ_RigidBody>(nullptr, "Ground");
    m_pxGround->SetWorld(m_pxWorld);
    m_pxGround->SetShape(new VZ_PlaneShape(VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(0.0f, 1.0f, 0.0f)));
    m_pxGround->SetMass(0.0f, 0);
    m_pxGround->SetPosition(VZ_Vector3(0.0f, 0.0f, 0.0f));
    m_pxGround->SetRestitution(ground.CoR);
    m_pxGround->SetFriction(ground.KineticFriction);
    m_pxGround->SetRolling(ground.Rolling);
    m_pxWorld->AddBody(m_pxGround.get());
    m_xContext.m_pxTerrainBody = m_pxGround.get();
    VZ_GolfBall::SetContext(&m_xContext);

    m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 256, 0);
}

// Leaves the owned world null, which the destructor takes as the sign that world, ground and
// context are not its own to clear. The ground values stay at their defaults and serve where no
// area lies under the ball.
VZ_ShotRange::VZ_ShotRange(VZ_PhysicsWorld* playWorld)
    : m_pxRound(std::make_unique<Round>()), m_pxWorld(playWorld), m_sGroundName("Ground")
{
    VZ_GolfBall::SetRound(m_pxRound.get());
    m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 256, 0);
}

VZ_ShotRange::~VZ_ShotRange()
{
    // The ball goes first, while the round, ground and world it was made with still exist.
    m_pxBall.reset();
    VZ_GolfBall::SetRound(nullptr);
    if (m_pxOwnedWorld == nullptr) return;
    // Taken out of the world before it is freed, so that the world is not left with a dangling
    // pointer. The world itself is freed after this body, with the members.
    m_pxWorld->RemoveBody(m_pxGround.get());
    m_pxGround.reset();
    VZ_GolfBall::SetContext(nullptr);
    if (VZ_PhysicsWorld::GetGlobal() == m_pxWorld) VZ_PhysicsWorld::SetGlobal(nullptr);
}

void VZ_ShotRange::SetStart(const VZ_Vector3& position, float aim, bool onTee)
{
    // Nothing moves yet. The values stay set, so repeated shots start from the same place.
    m_vStart = position;
    m_pxRound->m_fAim = aim;
    m_pxRound->m_bOnTee = onTee;
}

const VZ_GolfTemplate* VZ_ShotRange::SurfaceUnderBall() const
{
    // Asked of the course's areas at the ball's point: a ball asleep or not yet struck has no
    // ground contact for the ball's own query to go by.
    const VZ_GolfBallContext& context = VZ_GolfBall::GetContext();
    if (context.m_pxSurfaceTree == nullptr || context.m_pxTemplates == nullptr) return nullptr;
    VZ_Entity* area = context.m_pxSurfaceTree->FindSurfaceAt(m_pxBall->GetPositionMetres(), false);
    return area != nullptr ? context.m_pxTemplates->GetSurfaceTemplate(area) : nullptr;
}

std::string VZ_ShotRange::Lie() const
{
    const VZ_GolfTemplate* area = SurfaceUnderBall();
    // An area without lie text counts as no area, and the range's ground name answers.
    if (area == nullptr || area->GetLieText()[0] == 0) return m_sGroundName;
    return Platform::ToUtf8(area->GetLieText());
}

void VZ_ShotRange::Launch(int club, float power, float windSpeed, float windAngle, VZ_ShotResult* result)
{
    // Spin, path and AsPlayed keep their defaults: a straight, clean swing.
    VZ_RangeSwing swing;
    swing.Club = club;
    swing.Power = power;
    Launch(swing, windSpeed, windAngle, result);
}

void VZ_ShotRange::Launch(const VZ_RangeSwing& swing, float windSpeed, float windAngle, VZ_ShotResult* result)
{
    // The wind is written to the shared environment and stays there after the shot.
    VZ_Environment& environment = VZ_Environment::Get();
    environment.SetWindSpeed(windSpeed);
    environment.SetWindAngle(windAngle);

    // Set before the ball is placed and struck, so that whatever it asks the round is answered for
    // this shot.
    m_pxRound->m_iClub = swing.Club;
    m_pxBall->Place(m_pxRound->m_bOnTee ? VZ_GolfBall::PLACE_ON_TEE : VZ_GolfBall::PLACE_ON_GROUND, m_vStart,
                    Identity(), false);
    m_pxBall->Update();

    // The golfer's normal swing with the club; the lie is the surface under the ball (the range's
    // ground where it has none), as the HUD reads it.
    VZ_ShotInputs in;
    in.Golfer = m_xGolfer;
    // Only the copy's bag is changed: slot 0 takes the club and is made current, whatever the
    // golfer set by SetGolfer carries.
    in.Golfer.Club.Bag[0] = swing.Club;
    in.Golfer.Club.CurrClubIndex = 0;
    // Read after the ball has been placed and updated, so it belongs to this shot's start and not
    // to where the last one ended.
    in.Lie = VZ_LaunchRule::ReadLie(*m_pxBall);
    const VZ_GolfTemplate* area = SurfaceUnderBall();
    in.Lie.Club.Surface = area != nullptr ? area->GetActiveProperties() : m_xGround;
    in.Swing.Power = swing.Power;
    in.Swing.Spin = swing.Spin;
    in.Swing.AimAngle = m_pxRound->m_fAim;
    // AsPlayed drives three inputs together: spread and error go on, and the aim marker's launch
    // goes off. A clean swing has them the other way round.
    in.Swing.Spread = swing.AsPlayed;
    in.Swing.Path = VZ_LaunchRule::SwingPathOf(in.Golfer, swing.Path);
    in.ApplyError = swing.AsPlayed;
    in.FromAimMarker = !swing.AsPlayed;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    // Handed over before the strike, so the ball already holds this swing's band when it is
    // struck.
    m_pxBall->SetSwingBand(shot.SwingBand);
    m_pxBall->StrikeBall(shot.Velocity, shot.Spin, false);

    const VZ_Vector3& velocity = shot.Velocity;
    *result = VZ_ShotResult();
    result->Club = swing.Club;
    result->Power = swing.Power;
    result->Velocity = velocity;
    result->SpinVector = shot.Spin;
    result->LaunchSpeed = velocity.Length();
    // A zero velocity gives angle 0 instead of a division by zero. For (0, 30, 40) the speed is
    // 50, the ratio 0.6 and the angle about 0.64.
    result->LaunchAngle = SafeAsin(velocity.Length() > 0.0f ? velocity.y / velocity.Length() : 0.0f);
    // The remainder wraps the difference into half a turn either way: a heading of 3.0 with an aim
    // of -3.0 differs by 6.0, which becomes about -0.28.
    result->Direction = std::remainder(std::atan2(velocity.x, velocity.z) - m_pxRound->m_fAim, 6.2831853f);
    result->Spin = shot.Spin.Length();
}

bool VZ_ShotRange::Step()
{
    // The world moves first, so the ball's update and the motion type returned belong to the new
    // step.
    m_pxWorld->Update(m_pxWorld->GetStep(), 1);
    m_pxBall->Update();
    return m_pxBall->GetMotionType() != VZ_MOTION_ASLEEP;
}

VZ_ShotResult VZ_ShotRange::Strike(int club, float power, float windSpeed, float windAngle)
{
    VZ_RangeSwing swing;
    swing.Club = club;
    swing.Power = power;
    return Strike(swing, windSpeed, windAngle);
}

VZ_ShotResult VZ_ShotRange::Strike(const VZ_RangeSwing& swing, float windSpeed, float windAngle)
{
    VZ_ShotResult result;
    Launch(swing, windSpeed, windAngle, &result);
    // Taken from the ball and not from the stored start, since placing it on the ground or a peg
    // can change its height.
    const VZ_Vector3 start = m_pxBall->GetPositionMetres();
    float apex = start.y;
    int step = 0;
    // Stays -1 until the first landing; later bounces do not change it.
    int flightSteps = -1;
    bool moving = true;
    // The cap ends a shot that would never rest. A ball that falls asleep on the very last step
    // still counts as rested.
    while (moving && step < kMaxSteps) {
        moving = Step();
        ++step;
        const VZ_Vector3& p = m_pxBall->GetPositionMetres();
        if (p.y > apex) apex = p.y;
        if (flightSteps < 0 && m_pxBall->GetLandingCount() > 0) flightSteps = step;
    }
    const VZ_Vector3 rest = m_pxBall->GetPositionMetres();
    result.Rest = rest;
    result.Rested = !moving;
    result.Time = static_cast<float>(step) * m_pxWorld->GetStep();
    result.Apex = apex - start.y;
    result.Total = Horizontal(start, rest);
    if (flightSteps >= 0) {
        // Counted in whole steps: a landing first seen after step 450 of 0.01 s gives 4.5 s.
        result.FlightTime = static_cast<float>(flightSteps) * m_pxWorld->GetStep();
        result.Carry = Horizontal(start, m_pxBall->GetFirstLanding());
    } else {
        // Never landed (a putt, or a ball that did not leave the ground): all roll.
        result.Carry = 0.0f;
    }
    // A difference of straight distances from the start, not a path length, so a ball that spins
    // back has a negative roll: carry 100 and total 97 give -3.
    result.Roll = result.Total - result.Carry;
    // Asked only now, when the ball is where it stopped.
    result.Lie = Lie();
    return result;
}

}  // namespace VZR
