// The updates the round makes to the statistics, from the golfer's card and the shot's facts.
#include <cstring>

#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerDataStats.h"

namespace VZR {

namespace {

void SetCourseName(WCHAR (&out)[128], const WCHAR* name)
{
    // Clears the whole array first, so no tail of a longer earlier name stays in the saved record;
    // a null name leaves it empty.
    std::memset(out, 0, sizeof(out));
    if (name) {
        Platform::WideCopy(out, 128, name);
    }
}

}  // namespace

// Other pars are added to no counter, so HolesPlayed, the sum of the three hole counts, leaves
// them out too.
void VZ_PlayerDataStats::CountPar(int par, int strokes)
{
    if (par == 3) {
        ++Par3Holes;
        Par3Strokes += strokes;
    } else if (par == 4) {
        ++Par4Holes;
        Par4Strokes += strokes;
    } else if (par == 5) {
        ++Par5Holes;
        Par5Strokes += strokes;
    }
}

void VZ_PlayerDataStats::HoleResult(const VZ_Golfer* golfer, const VZ_StatsHole& hole)
{
    if (!golfer || hole.Number < 0) {
        return;
    }
    const int strokes = golfer->ShotsTaken;
    const int par = hole.Par;
    // Tested first, so a 1 counts as a hole in one whatever the par and never also as an eagle or
    // albatross.
    if (strokes == 1) {
        ++HolesInOne;
    } else if (par == 5 && strokes == 2) {
        ++Albatrosses;
    } else if (par == 3 || par != strokes + 2) {
        if (par == strokes + 1) {
            ++Birdies;
        } else if (strokes == par) {
            ++Pars;
        } else if (strokes == par + 1) {
            ++Bogeys;
        } else {
            ++DoubleBogeys;
        }
    } else {
        // Reached when par is strokes + 2 and not 3: a 2 on a par 4 or a 3 on a par 5.
        ++Eagles;
    }
    CountPar(par, strokes);
}

void VZ_PlayerDataStats::ShotStats(const VZ_Golfer* golfer, const VZ_StatsHole& hole, const VZ_StatsShot& shot)
{
    if (!golfer || hole.Number < 0) {
        return;
    }
    if (shot.Holed) {
        HoleResult(golfer, hole);
    }
    const int club = golfer->GetSelectedClubType();
    const float distance = shot.DistanceFromLastHit;
    if (club == VZ_Golfer::kClubDriver) {
        // Drives are measured by carry, while putts, chip-ins and the total use the distance from
        // the last hit.
        DriveTotal += shot.Carry;
        ++Drives;
        if (shot.Carry > LongestDrive) {
            LongestDrive = shot.Carry;
            SetCourseName(LongestDriveCourse, hole.CourseName);
            LongestDriveHole = hole.Number;
        }
    } else if (club == VZ_Golfer::kClubPutter) {
        PuttTotal += distance;
        ++Putts;
        // Missed putts count in PuttTotal and Putts, but only a holed one can be the longest.
        if (shot.Holed && distance > LongestPutt) {
            LongestPutt = distance;
            SetCourseName(LongestPuttCourse, hole.CourseName);
            LongestPuttHole = hole.Number;
        }
    }
    // Kept apart from the club chain above, so a holed driver shot can set both the longest drive
    // and the longest chip-in.
    if (club != VZ_Golfer::kClubPutter && shot.Holed && distance > LongestChipIn) {
        LongestChipIn = distance;
        SetCourseName(LongestChipInCourse, hole.CourseName);
        LongestChipInHole = hole.Number;
    }
    // One green in regulation per hole: the golfer's mark is set by the stroke after the one
    // that reached the green, so a hole already marked has been counted.
    const int strokes = golfer->ShotsTaken;
    // A holed ball counts as having reached the green, even when OnGreen is false.
    const bool reachedNow =
        golfer->GreenInReg == 0 && (shot.OnGreen || shot.Holed) && VZ_Golfer::InRegulation(strokes, hole.Par);
    if (reachedNow) {
        ++GreensInReg;
    }
    // Needs reachedNow as well as the mark, because a green reached by this very stroke is not
    // marked yet. A par 4 holed in 4 counts when neither holds.
    if (shot.Holed && strokes <= hole.Par && golfer->GreenInReg == 0 && !reachedNow) {
        ++Scrambles;
    }
    TotalDistance += distance;
    ++Shots;
}

void VZ_PlayerDataStats::RoundStats(const VZ_Golfer* golfer, bool coveredAllHoles, bool networkRound, bool wonRound)
{
    if (!golfer) {
        return;
    }
    // A partial round changes nothing here, not even the online counters below.
    if (!coveredAllHoles) {
        return;
    }
    ++Rounds;
    // Scores are against par, so lower is better: -3 replaces -1.
    if (golfer->StrokePlayScore < BestRound) {
        BestRound = golfer->StrokePlayScore;
    }
    RoundTotal += golfer->StrokePlayScore;
    if (networkRound) {
        ++OnlineRounds;
        if (wonRound) {
            ++OnlineWins;
        }
    }
}

}  // namespace VZR
