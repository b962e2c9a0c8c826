/*
 * Stamps each kind of play with its GameMode and carries out the operations a kind replaces. Base
 * constructors run first, so the last write wins: a quick-play object gets 2 from VZ_TarvennData
 * and then 1 from its own body. The tournament wind goes further than the object, into the shared
 * physics environment.
 */
#include "round/setup/VZ_GameModeDataVariants.h"

#include <iterator>

#include <algorithm>

#include "physics/VZ_Environment.h"

namespace VZR {

VZ_TarvennData::VZ_TarvennData()
{
    GameMode = 2;
}

bool VZ_TarvennData::IsGenreSupported(int genre) const
{
    return genre == kGenreGolf || genre == kGenrePar3 || genre == kGenreMiniGolf;
}

VZ_QuickPlayData::VZ_QuickPlayData()
{
    GameMode = 1;
}

VZ_TournamentPlayData::VZ_TournamentPlayData()
{
    GameMode = 0;
    TournamentID.Generate();
}

void VZ_TournamentPlayData::MakeRandomWind()
{
    // Written so that NaN lands on 0 as well.
    WindSpeed = WindSpeed > 0.0f ? std::min(WindSpeed, kMaxWindSpeed) : 0.0f;
    // Clamped, not wrapped: 7.0 becomes 6.2831855 and -0.5 becomes 0.
    WindAngle = WindAngle > 0.0f ? std::min(WindAngle, kMaxWindAngle) : 0.0f;
    VZ_Environment& environment = VZ_Environment::Get();
    environment.SetWindSpeed(WindSpeed);
    environment.SetWindAngle(WindAngle);
}

VZ_NetworkPlayData::VZ_NetworkPlayData()
{
    GameMode = 0;
}

void VZ_NetworkPlayData::Reset()
{
    VZ_BaseGameModeData::Reset();
    GameName[0] = 0;
    Setting = 0;
    MaxPlayers = 4;
}

VZ_PracticePlayData::VZ_PracticePlayData()
{
    GameMode = 0;
}
VZ_ChallengeData::VZ_ChallengeData()
{
    GameMode = 0;
}
VZ_PlayMailData::VZ_PlayMailData()
{
    GameMode = 0;
}
void VZ_PlayMailData::ClearAddressing()
{
    // Volatile stores: the wipe of texts that are never read again must not be dropped.
    for (WCHAR* text : {m_szTo, m_szFrom, m_szMessage}) {
        volatile WCHAR* p = text;
        // m_szTo and m_szFrom are both 256 characters, so one size serves the two; the message has
        // 1024.
        const size_t n = text == m_szMessage ? std::size(m_szMessage) : std::size(m_szTo);
        for (size_t i = 0; i < n; ++i) p[i] = 0;
    }
}

VZ_CreateTournamentData::VZ_CreateTournamentData()
{
    GameMode = 2;
}

}  // namespace VZR
