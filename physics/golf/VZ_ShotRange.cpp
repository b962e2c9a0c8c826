/*
 * Strikes one golf ball on a flat plane and turns its path into carry, roll, apex and times. The
 * constructor builds the world, ground and ball and registers them in program-wide slots; the
 * destructor empties those slots again. Launch sets the wind and club, puts the ball at the origin
 * and strikes it, Step advances the world by one fixed step, and Strike runs both and measures
 * from the positions it samples after each step.
 */
#include "physics/golf/VZ_ShotRange.h"

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Matrix.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_PlaneShape.h"
#include "physics/VZ_RigidBody.h"
#include "physics/golf/VZ_Clubs.h"
#include "physics/golf/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"

namespace VZR {

// The shot's inputs as the ball asks the round for them: one golfer with one club, aiming
// along +z, no replay.
class VZ_ShotRange::Round : public VZ_GolfBallRound {
public:
    INT GetCurrentClub() const override { return m_iClub; }
    int m_iClub = CLUB_NONE;
};

namespace {
constexpr float kScale = 100.0f;

VZ_Matrix Identity()
{
    return VZ_Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Height is left out, so distances run along the ground: from (0, 0, 0) to (3, 5, 4) gives 5.
float Horizontal(const VZ_Vector3& a, const VZ_Vector3& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return SquareRoot(dx * dx + dz * dz);
}
} // namespace

bool VZ_ShotRange::ReadGround(const std::string& templateFile, SurfaceProperties* ground)
{
    VZ_GolfTemplate surface;
    const bool ok = surface.LoadXML(Platform::ToUtf16(templateFile).c_str());
    *ground = ok ? surface.GetNormal() : SurfaceProperties();
    return ok;
}

VZ_ShotRange::VZ_ShotRange(const SurfaceProperties& ground, const std::string& groundName)
    : m_pxRound(std::make_unique<Round>()), m_pxWorld(std::make_unique<VZ_PhysicsWorld>(kScale)), m_xGround(ground),
      m_sGroundName(groundName)
{
    // Only raw pointers are registered here, so the range must outlive their use; the destructor
    // clears them.
    VZ_PhysicsWorld::SetGlobal(m_pxWorld.get());
    VZ_GolfBall::SetRound(m_pxRound.get());

    m_pxGround = std::make_unique<VZ_RigidBody>(nullptr, "Ground");
    m_pxGround->SetWorld(m_pxWorld.get());
    m_pxGround->SetShape(new VZ_PlaneShape(VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(0.0f, 1.0f, 0.0f)));
    m_pxGround->SetMass(0.0f, 0);
    m_pxGround->SetPosition(VZ_Vector3(0.0f, 0.0f, 0.0f));
    m_pxGround->SetRestitution(ground.CoR);
    m_pxGround->SetFriction(ground.KineticFriction);
    m_pxGround->SetRolling(ground.Rolling);
    m_pxWorld->AddBody(m_pxGround.get());
    m_xContext.m_pxTerrainBody = m_pxGround.get();
    VZ_GolfBall::SetContext(&m_xContext);

    // Made last, once the world, round and ground context are all registered.
    m_pxBall = std::make_unique<VZ_GolfBall>(nullptr, 256, 0);
}

VZ_ShotRange::~VZ_ShotRange()
{
    // The ball goes first, while all it was built on still exists. The ground then leaves the
    // world before it is freed, as the world was given a raw pointer to it.
    m_pxBall.reset();
    m_pxWorld->RemoveBody(m_pxGround.get());
    m_pxGround.reset();
    VZ_GolfBall::SetRound(nullptr);
    VZ_GolfBall::SetContext(nullptr);
    if (VZ_PhysicsWorld::GetGlobal() == m_pxWorld.get()) VZ_PhysicsWorld::SetGlobal(nullptr);
}

void VZ_ShotRange::Launch(int club, float power, float windSpeed, float windAngle, VZ_ShotResult* result)
{
    // The wind lives in the shared environment and stays set after the shot.
    VZ_Environment& environment = VZ_Environment::Get();
    environment.SetWindSpeed(windSpeed);
    environment.SetWindAngle(windAngle);

    m_pxRound->m_iClub = club;
    m_pxBall->Place(VZ_GolfBall::PLACE_ON_GROUND, VZ_Vector3(0.0f, 0.0f, 0.0f), Identity(), false);
    m_pxBall->Update();

    // A computer golfer's full normal swing from a clean lie: no random power, no strike error.
    VZ_ClubGolfer golfer;
    golfer.Bag[0] = club;
    golfer.SwingType = 1;
    VZ_ClubLie lie;
    lie.Surface = m_xGround;
    VZ_Vector3 start;
    VZ_Clubs::GetInitialVelocity(0, &start, power, m_xGround.KineticFriction, m_xGround.Rolling, golfer, VZ_ShotSetup(),
                                 lie);
    VZ_Vector3 velocity, spin;
    m_pxBall->ComputeLaunch(start, 0.0f, 0.0f, &velocity, &spin, false, true);
    m_pxBall->StrikeBall(velocity, spin, false);

    *result = VZ_ShotResult();
    result->Club = club;
    result->Power = power;
    result->LaunchSpeed = velocity.Length();
    // Vertical speed over total speed is the sine of the angle: (0, 30, 40) gives 30 / 50 = 0.6,
    // about 0.64 radians. A zero speed would divide by zero, so it gives angle 0.
    result->LaunchAngle = SafeAsin(velocity.Length() > 0.0f ? velocity.y / velocity.Length() : 0.0f);
    result->Spin = spin.Length();
}

bool VZ_ShotRange::Step()
{
    m_pxWorld->Update(m_pxWorld->GetStep(), 1);
    m_pxBall->Update();
    return m_pxBall->GetMotionType() != VZ_MOTION_ASLEEP;
}

VZ_ShotResult VZ_ShotRange::Strike(int club, float power, float windSpeed, float windAngle)
{
    VZ_ShotResult result;
    Launch(club, power, windSpeed, windAngle, &result);
    const VZ_Vector3 start = m_pxBall->GetPositionMetres();
    float apex = start.y;
    int step = 0;
    // -1 means not landed yet; a landing is seen at step 1 at the earliest. The first one is kept
    // and later bounces are ignored.
    int flightSteps = -1;
    bool moving = true;
    while (moving && step < kMaxSteps) {
        moving = Step();
        ++step;
        const VZ_Vector3& p = m_pxBall->GetPositionMetres();
        if (p.y > apex) apex = p.y;
        if (flightSteps < 0 && m_pxBall->GetLandingCount() > 0) flightSteps = step;
    }
    const VZ_Vector3 rest = m_pxBall->GetPositionMetres();
    result.Rest = rest;
    // A ball that falls asleep on the very last permitted step still counts as rested.
    result.Rested = !moving;
    result.Time = static_cast<float>(step) * m_pxWorld->GetStep();
    result.Apex = apex - start.y;
    result.Total = Horizontal(start, rest);
    if (flightSteps >= 0) {
        result.FlightTime = static_cast<float>(flightSteps) * m_pxWorld->GetStep();
        result.Carry = Horizontal(start, m_pxBall->GetFirstLanding());
    } else {
        // Never landed (a putt, or a ball that did not leave the ground): all roll.
        result.Carry = 0.0f;
    }
    // Both terms are straight lines from the start, so a ball that spins back gives a negative
    // roll: total 165 less carry 170 is -5.
    result.Roll = result.Total - result.Carry;
    return result;
}

} // namespace VZR
