// VZ_ShotRange: golf shots struck with a club and followed until the ball rests, through the
// game's own launch rule (VZ_LaunchRule, as the shot meter's swing is launched), ball and physics world, for
// one golfer (the default player profile unless set), answering each shot's figures: launch, carry,
// roll, apex, flight time and the lie. Two kinds: a practice range of flat ground it builds
// itself (world scale 100, the world's own gravity, a plane at height 0 with the bounce, friction
// and rolling of the given surface and no areas, so the ball sees no surface template), or the
// world of the course in play (the play layer's, which gives the ball its course). The shot
// tool, the flight tests and the benchmarks use it.
//
// While it exists its shot inputs are the ball's round; a flat range is also the program's
// global world and its ground the ball's course ground (all restored to none when it goes). One
// range at a time. Main thread.
#pragma once

#include <memory>
#include <string>

#include "course/SurfaceProperties.h"
#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_GolfBallContext.h"
#include "golfphysics/VZ_LaunchRule.h"

namespace VZR {

class VZ_GolfBall;
class VZ_GolfTemplate;
class VZ_PhysicsWorld;
class VZ_RigidBody;

// A swing at the range.
struct VZ_RangeSwing {
    int Club = 0;
    float Power = 1.0f;  // the shot meter's power, 0..1
    float Spin = 0.0f;   // the meter's spin result, -1..1
    float Path = 0.0f;   // the mouse swing's path, radians; the ball takes it for swing types 2 and 3
    // As the game strikes a player's swing: the spread's draw, the lie's luck, the golfer's
    // error and the swing's own strike point, drawn from the program-wide sequence. Else struck
    // clean (no error, the strike point from the loft).
    bool AsPlayed = false;
};

struct VZ_ShotResult {
    int Club = 19;
    float Power = 0.0f;        // the shot meter's power
    float LaunchSpeed = 0.0f;  // m/s
    float LaunchAngle = 0.0f;  // radians above the horizontal
    float Direction = 0.0f;    // radians about the vertical from the aim (+ as a larger aim)
    VZ_Vector3 Velocity{};     // the launch, m/s in the world
    VZ_Vector3 SpinVector{};   // rad/s
    float Spin = 0.0f;         // rad/s
    float Carry = 0.0f;        // m, strike point to first landing, along the ground
    float Roll = 0.0f;         // m, first landing to rest
    float Total = 0.0f;        // m, strike point to rest
    float Apex = 0.0f;         // m above the strike point
    float FlightTime = 0.0f;   // s to the first landing
    float Time = 0.0f;         // s to rest (or to the cap)
    bool Rested = false;       // false: still moving at the cap
    VZ_Vector3 Rest{};         // m
    std::string Lie;           // the lie text of the surface where the ball rests
};

class VZ_ShotRange {
public:
    static constexpr int kMaxSteps = 6000;  // 60 s of simulated time per shot

    // The normal surface values of a surface template XML file (UTF-8 path); false, with the
    // defaults, when it cannot be read.
    static bool ReadGround(const std::string& templateFile, SurfaceProperties* ground);

    // A flat range; the ground's name ("Fairway") is the lie of every shot.
    VZ_ShotRange(const SurfaceProperties& ground, const std::string& groundName);
    // Shots in the world of the course in play (borrowed).
    explicit VZ_ShotRange(VZ_PhysicsWorld* playWorld);
    ~VZ_ShotRange();
    VZ_ShotRange(const VZ_ShotRange&) = delete;
    VZ_ShotRange& operator=(const VZ_ShotRange&) = delete;

    // Where the next shots start (metres; placed on the ground below, or on a tee peg there)
    // and the aim, radians about the vertical from +z towards +x. The origin along +z, on the
    // ground, unless set.
    void SetStart(const VZ_Vector3& position, float aim, bool onTee = false);
    // The golfer whose swing the shots are (its bag is not needed: each shot takes its club).
    // Unless set: a human with the default player profile (power versus accuracy 0.5, swing
    // type 0, no loft adjustments).
    void SetGolfer(const VZ_LaunchGolfer& golfer) { m_xGolfer = golfer; }
    const VZ_LaunchGolfer& GetGolfer() const { return m_xGolfer; }
    // A normal shot of the club at the shot meter's power from the start, in the given wind
    // (m/s, radians), launched by the launch rule as the meter's swing launches it (centre
    // strike, power scale 1, no spread) and struck clean: without the golfer's random error of
    // the strike, the strike point from the loft. The ball is left flying.
    void Launch(int club, float power, float windSpeed, float windAngle, VZ_ShotResult* result);
    // The swing launched by the launch rule as the game launches a player's swing (AsPlayed:
    // the draws the game's strike makes, in its order, from the program-wide sequence) or clean.
    void Launch(const VZ_RangeSwing& swing, float windSpeed, float windAngle, VZ_ShotResult* result);
    // Steps the world once (0.01 s); false once the ball rests.
    bool Step();
    // Launch, then step until the ball rests or the cap.
    VZ_ShotResult Strike(int club, float power, float windSpeed = 0.0f, float windAngle = 0.0f);
    VZ_ShotResult Strike(const VZ_RangeSwing& swing, float windSpeed = 0.0f, float windAngle = 0.0f);
    // The lie where the ball lies now: its surface's lie text, else the ground's name.
    std::string Lie() const;

    VZ_GolfBall& Ball() { return *m_pxBall; }
    VZ_PhysicsWorld& World() { return *m_pxWorld; }

private:
    class Round;
    // The surface template of the area under the ball, if any.
    const VZ_GolfTemplate* SurfaceUnderBall() const;
    std::unique_ptr<Round> m_pxRound;
    std::unique_ptr<VZ_PhysicsWorld> m_pxOwnedWorld;
    VZ_PhysicsWorld* m_pxWorld = nullptr;
    std::unique_ptr<VZ_RigidBody> m_pxGround;
    std::unique_ptr<VZ_GolfBall> m_pxBall;
    VZ_GolfBallContext m_xContext;  // the ground plane as the course ground
    SurfaceProperties m_xGround;
    std::string m_sGroundName;
    VZ_Vector3 m_vStart{0.0f, 0.0f, 0.0f};
    VZ_LaunchGolfer m_xGolfer;
};

}  // namespace VZR
