// VZ_Clubs: the game's knowledge of golf clubs. One static table of the nineteen club kinds,
// the carry each club reaches at each tenth of full power (computed once at start-up by a
// small flight model), the expected shot lengths per club and player strength, and what is
// built on them: the ball's launch velocity for a golfer, club and shot type, the club the game
// suggests for a lie and a distance, putt and carry predictions, and the Stimpmeter reading the
// course editor shows for a surface.
//
// The power bar is linear in distance: power 0.5 asks for half the club's full-power carry
// (half the full-power roll for the putter); the carry tables are inverted to find the swing.
//
// The golfer, the HUD and the lie come in as plain records (VZ_ClubGolfer, VZ_ShotSetup,
// VZ_ClubLie) that the round and the HUD fill, so the table sits below them.
//
// Bounded simulations: the carry flight stops after kMaxFlightSteps (a non-finite launch gives
// carry 0); the putt and Stimpmeter rolls stop after kMaxRollSteps (60 s), which only a surface
// with no rolling resistance reaches, and then give the distance rolled so far.
//
// Units: metres, seconds, kilograms, radians; yards where named; Stimpmeter in feet.
// Thread: main thread (InitCarryTables writes the one table; everything else reads it).
#pragma once

#include <cstdint>
#include <functional>

#include "course/SurfaceProperties.h"
#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_ClubData.h"

namespace VZR {

class VZ_ShotMeterHost;

// What the club table needs of a golfer (the round fills it from its golfer record).
struct VZ_ClubGolfer {
    static constexpr int kBagSlots = 14;
    static constexpr int kLoftSlots = 24;

    int Bag[kBagSlots];                 // club ids, 19 = empty slot
    int CurrClubIndex = 0;              // selected bag slot; 14 or more selects no club
    float LoftAdjust[kLoftSlots] = {};  // degrees, by club id
    int SwingType = 0;                  // 1: the computer golfer
    float Strength = 0.5f;              // the profile's power/accuracy value, 0..1

    VZ_ClubGolfer();
    // The club in the selected slot; 19 when the slot is 14 or more.
    int CurrentClub() const;
    bool HasClub(int club) const;
};

// What the HUD adds to a strike.
struct VZ_ShotSetup {
    static constexpr int kShotTypes = 5;  // 0 Normal, 1 Chip, 2 Blast, 3 Flop, 4 Chip & Run

    int ShotType = 0;
    float StrikeOffsetY = 0.0f;  // vertical offset of the strike point set on the ball, -1..1
    float StrikeOffsetX = 0.0f;  // its offset across, -1..1 (turns the strike point 6 degrees per unit)
    float PowerScale = 1.0f;     // the HUD's shot power scale
};

// The ball's lie as the club table reads it.
struct VZ_ClubLie {
    SurfaceProperties Surface;  // of the area under the ball; defaults where there is none
    int Feature = 0;            // SurfaceFeature of that area, 0 when none
    bool OnGreen = false;       // inside the current hole's green
    bool OnTeeBox = false;
    bool OnTeePeg = false;
    float DistanceToPin = 0.0f;  // m
};

// What the HUD's swing information shows of the last launch.
struct VZ_SwingInfo {
    float HeadSpeed = 0.0f;  // m/s
    float BallSpeed = 0.0f;  // m/s
};

class VZ_Clubs {
public:
    static constexpr float kBallMass = 0.0456f;
    static constexpr float kBallRadius = 0.021335f;
    static constexpr float kHalfRhoArea = 0.0008787333f;  // 1/2 air density (1.229) x area (0.00143)
    static constexpr float kGravityForce = 0.44733602f;   // N on the ball
    static constexpr float kInverseMass = 21.929825f;
    static constexpr float kInverseInertia = 120445.296875f;  // 1 / (0.4 m r^2)
    static constexpr float kStep = 0.01f;                     // s
    static constexpr float kYard = 0.9144f;
    static constexpr float kFeetPerMetre = 3.281f;
    static constexpr int kMaxFlightSteps = 6000;           // 60 s of flight
    static constexpr int kMaxRollSteps = 6000;             // 60 s of roll
    static constexpr float kMaxLoftAdjust = 0.017453292f;  // 1 degree

    // The row of a club id; null for an id outside 0..18.
    static const VZ_ClubData* Get(int club);
    static ClubCategory Category(int club);
    // The club's long name as the text table names it ("Driver"), and its short name ("1W");
    // "" for an id outside 0..18.
    static const char* NameText(int club);
    static const char* ShortNameText(int club);
    // Face restitution by category: wood 0.87, iron and putter 0.6.
    static float FaceRestitution(int club);
    // Expected length in yards of a club at a power band 0..4.
    static int ExpectedYards(int club, int band);

    // Fills every club's carries; called once at start-up.
    static void InitCarryTables();
    static bool CarryTablesReady();
    // Ball speed leaving the face at swing power p.
    static float BallSpeed(int club, float power);
    static float SimulateCarry(int club, float power);
    static float PowerForCarry(int club, float carry);
    static float SimulatePutt(float power, float friction, float rolling);
    static float PowerForPutt(float distance, float friction, float rolling);
    static float PuttDistance(float friction, float rolling);
    static float StimpmeterReading(float rolling, float friction);
    static float ExpectedDistance(int club, float friction, float rolling, float strength);

    // Launch loft plus the golfer's adjustment (limited to one degree); golfer may be null.
    static float GetLaunchLoft(int club, const VZ_ClubGolfer* golfer);
    static float GetShotPowerFactor(int shotType, int club, float powerScale);
    static float LoftFactor(int shotType);

    // The launch velocity (m/s, y up, z along the aim) for the golfer's current club at shot
    // meter power P. plain != 0 leaves out the strike point and the lie (predictions). A golfer
    // without a club in the selected slot launches nothing. Draws one number from the
    // program-wide generator (or from draw when given) for a human golfer's shot when not plain.
    static VZ_SwingInfo GetInitialVelocity(int plain, VZ_Vector3* velocity, float power, float friction, float rolling,
                                           const VZ_ClubGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                           const std::function<int32_t()>& draw = {});
    static int ChooseClub(const VZ_ClubGolfer& golfer, const VZ_ClubLie& lie);

    // The screen showing the shot meter (the HUD while it exists; null when none, and then
    // RefreshShotMeter does nothing). Not owned.
    static void SetShotMeterHost(VZ_ShotMeterHost* host);
    static VZ_ShotMeterHost* GetShotMeterHost();
    // Asks the shot meter's screen to recompute its speed for the current golfer.
    static void RefreshShotMeter();

private:
    static float Refine(int club, float target, float lowPower, float lowValue, float highPower, float highValue,
                        bool putt, float friction, float rolling);
    static float RollFrom(const VZ_Vector3& velocity, const VZ_Vector3& spin, float friction, float rolling);
};

}  // namespace VZR
