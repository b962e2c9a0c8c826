// VZ_ShotRange: a practice range of flat ground on which one golf ball is struck with a club and
// followed until it rests, through the game's own club table, ball and physics world (world
// scale 100, the world's own gravity). It answers the shot's figures: launch, carry, roll,
// apex, flight time and the lie. The shot tool, the flight tests and the benchmarks use it.
//
// While it exists the range's world is the program's global world, its ground the ball's course
// ground and its shot inputs the ball's round (all restored to none when it goes); one range at
// a time. The ground is a plane
// at height 0 with the bounce, friction and rolling of the given surface; there are no areas,
// so the ball sees no surface template under it. Main thread.
#pragma once

#include <memory>
#include <string>

#include "course/SurfaceProperties.h"
#include "foundation/VZ_Vector3.h"
#include "physics/golf/VZ_GolfBallContext.h"

namespace VZR {

class VZ_GolfBall;
class VZ_PhysicsWorld;
class VZ_RigidBody;

struct VZ_ShotResult {
    int Club = 19;
    float Power = 0.0f;       // the shot meter's power
    float LaunchSpeed = 0.0f; // m/s
    float LaunchAngle = 0.0f; // radians above the horizontal
    float Spin = 0.0f;        // rad/s
    float Carry = 0.0f;       // m, strike point to first landing, along the ground
    float Roll = 0.0f;        // m, first landing to rest
    float Total = 0.0f;       // m, strike point to rest
    float Apex = 0.0f;        // m above the strike point
    float FlightTime = 0.0f;  // s to the first landing
    float Time = 0.0f;        // s to rest (or to the cap)
    bool Rested = false;      // false: still moving at the cap
    VZ_Vector3 Rest{};        // m
};

class VZ_ShotRange {
public:
    static constexpr int kMaxSteps = 6000; // 60 s of simulated time per shot

    // The normal surface values of a surface template XML file (UTF-8 path); false, with the
    // defaults, when it cannot be read.
    static bool ReadGround(const std::string& templateFile, SurfaceProperties* ground);

    // The ground's name ("Fairway") is what Lie answers.
    VZ_ShotRange(const SurfaceProperties& ground, const std::string& groundName);
    ~VZ_ShotRange();
    VZ_ShotRange(const VZ_ShotRange&) = delete;
    VZ_ShotRange& operator=(const VZ_ShotRange&) = delete;

    // The launch of a full-swing normal shot of the club at the shot meter's power, from the
    // ground at the origin along +z, in the given wind (m/s, radians). The ball is left flying.
    void Launch(int club, float power, float windSpeed, float windAngle, VZ_ShotResult* result);
    // Steps the world once (0.01 s); false once the ball rests.
    bool Step();
    // Launch, then step until the ball rests or the cap.
    VZ_ShotResult Strike(int club, float power, float windSpeed = 0.0f, float windAngle = 0.0f);
    const std::string& Lie() const { return m_sGroundName; }

    VZ_GolfBall& Ball() { return *m_pxBall; }
    VZ_PhysicsWorld& World() { return *m_pxWorld; }

private:
    class Round;
    std::unique_ptr<Round> m_pxRound;
    std::unique_ptr<VZ_PhysicsWorld> m_pxWorld;
    std::unique_ptr<VZ_RigidBody> m_pxGround;
    std::unique_ptr<VZ_GolfBall> m_pxBall;
    VZ_GolfBallContext m_xContext; // the ground plane as the course ground
    SurfaceProperties m_xGround;
    std::string m_sGroundName;
};

} // namespace VZR
