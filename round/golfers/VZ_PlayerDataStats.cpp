/*
 * Resets the statistics record and ends its three course names after loading.
 */
#include "round/golfers/VZ_PlayerDataStats.h"

#include <cstring>

namespace VZR {

VZ_PlayerDataStats::VZ_PlayerDataStats() : VZ_SaveData(kSize, "PSTS", 0)
{
    Reset();
}

void VZ_PlayerDataStats::Reset()
{
    std::memset(static_cast<VZ_PlayerDataStatsFields*>(this), 0, sizeof(VZ_PlayerDataStatsFields));
    // The largest int, so the first complete round with a lower score replaces it in RoundStats.
    BestRound = kNoBestRound;
}

bool VZ_PlayerDataStats::Read(VZ_FileStream* stream)
{
    if (!VZ_SaveData::Read(stream)) {
        return false;
    }
    LongestDriveCourse[127] = 0;
    LongestPuttCourse[127] = 0;
    LongestChipInCourse[127] = 0;
    return true;
}

}  // namespace VZR
