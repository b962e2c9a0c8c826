// The statistics record of a player profile ("PSTS", 912 bytes) and the updates the round makes
// to it: holes and rounds played, results against par, longest drive, putt and chip-in, greens
// in regulation, scrambles, online results and distance hit.
//
// Payload layout (offsets from the payload's start; ints 32-bit, distances float metres,
// names WCHAR[128] with a terminator):
//   0 Par3Holes  4 Par4Holes  8 Par5Holes  12 Par3Strokes  16 Par4Strokes  20 Par5Strokes
//   24 Rounds  28 BestRound  32 RoundTotal  36 HolesInOne  40 Albatrosses  44 Eagles
//   48 Birdies  52 Pars  56 Bogeys  60 DoubleBogeys  64 LongestDrive  68 LongestDriveCourse
//   324 LongestDriveHole  328 DriveTotal  332 Drives  336 LongestPutt  340 LongestPuttCourse
//   596 LongestPuttHole  600 PuttTotal  604 Putts  608 LongestChipIn  612 LongestChipInCourse
//   868 LongestChipInHole  872 GreensInReg  876 Scrambles  880 OnlineWins  884 OnlineRounds
//   888 TotalDistance  892 Shots
//
// The updates change only this record; saving the profile is the caller's. They take what
// they need of the course and the ball as plain facts (VZ_StatsHole, VZ_StatsShot), and do
// nothing for a practice area (hole number below 0).
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

class VZ_Golfer;

// The hole the statistics are counted for.
struct VZ_StatsHole {
    int Number = 0;  // below 0 for a practice area
    int Par = 0;
    const WCHAR* CourseName = nullptr;  // the round's course name
};

// The shot that just came to rest.
struct VZ_StatsShot {
    bool Holed = false;                // the ball lies in the cup
    bool OnGreen = false;              // the ball lies on the green
    float Carry = 0.0f;                // hit position to first landing, metres
    float DistanceFromLastHit = 0.0f;  // horizontal, metres
};

// Formats a distance for the statistics lines (the application's distance formatting).
using VZ_DistanceFormatter = std::u16string (*)(float metres, int flags);

struct VZ_PlayerDataStatsFields {
    INT Par3Holes;
    INT Par4Holes;
    INT Par5Holes;
    INT Par3Strokes;
    INT Par4Strokes;
    INT Par5Strokes;
    INT Rounds;
    INT BestRound;   // lowest round score against par
    INT RoundTotal;  // sum of round scores against par
    INT HolesInOne;
    INT Albatrosses;
    INT Eagles;
    INT Birdies;
    INT Pars;
    INT Bogeys;
    INT DoubleBogeys;  // double bogey or worse
    FLOAT LongestDrive;
    WCHAR LongestDriveCourse[128];
    INT LongestDriveHole;
    FLOAT DriveTotal;
    INT Drives;
    FLOAT LongestPutt;
    WCHAR LongestPuttCourse[128];
    INT LongestPuttHole;
    FLOAT PuttTotal;
    INT Putts;
    FLOAT LongestChipIn;  // longest holed shot with any club but the putter
    WCHAR LongestChipInCourse[128];
    INT LongestChipInHole;
    INT GreensInReg;
    INT Scrambles;
    INT OnlineWins;
    INT OnlineRounds;
    FLOAT TotalDistance;
    INT Shots;
};
static_assert(sizeof(VZ_PlayerDataStatsFields) == 896, "PSTS payload is 896 bytes");
static_assert(offsetof(VZ_PlayerDataStatsFields, LongestDrive) == 64);
static_assert(offsetof(VZ_PlayerDataStatsFields, LongestDriveHole) == 324);
static_assert(offsetof(VZ_PlayerDataStatsFields, LongestPuttHole) == 596);
static_assert(offsetof(VZ_PlayerDataStatsFields, LongestChipInHole) == 868);
static_assert(offsetof(VZ_PlayerDataStatsFields, Shots) == 892);

class VZ_PlayerDataStats : public VZ_SaveData, public VZ_PlayerDataStatsFields {
public:
    static constexpr INT kSize = 912;
    static constexpr INT kNoBestRound = 2147483647;

    VZ_PlayerDataStats();
    VZ_PlayerDataStats(const VZ_PlayerDataStats&) = default;
    VZ_PlayerDataStats& operator=(const VZ_PlayerDataStats&) = default;

    void Reset();
    // Reads the record; a name that fills its field is cut by one so it always ends.
    bool Read(VZ_FileStream* stream) override;

    // Counts the golfer's finished hole (its ShotsTaken against the hole's par). The golfer
    // must have counted every stroke of the hole first, the conceded putt of a gimmie
    // included (VZ_Golfer::EndHoleOnGimmie), so the statistics match the card.
    void HoleResult(const VZ_Golfer* golfer, const VZ_StatsHole& hole);
    // After every shot: a holed ball counts the hole; drives, putts, chip-ins, greens in
    // regulation (at most one per hole, VZ_Golfer::InRegulation), scrambles (par or better
    // on a hole without one) and distance. Called after the golfer counted the shot's stroke.
    void ShotStats(const VZ_Golfer* golfer, const VZ_StatsHole& hole, const VZ_StatsShot& shot);
    // At the end of the round. coveredAllHoles: the round covered every hole of the course;
    // networkRound: a network round; wonRound: the golfer stands first (ties count).
    void RoundStats(const VZ_Golfer* golfer, bool coveredAllHoles, bool networkRound, bool wonRound);
    // The statistics as lines of label, tab and value, in display order.
    void FillTextList(std::vector<std::u16string>& lines, VZ_DistanceFormatter formatDistance) const;

    int HolesPlayed() const { return Par3Holes + Par4Holes + Par5Holes; }

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataStatsFields*>(this)); }

private:
    void CountPar(int par, int strokes);
};

}  // namespace VZR
