// The set-up of each kind of play: one subclass of VZ_BaseGameModeData per kind, differing in
// the GameMode value, a few fields of their own and which operations they replace. Each exists
// once, as a member of the front-end state that owns it, built at program start and kept
// between rounds.
//
//   class                     owner state                             GameMode
//   VZ_TarvennData            custom play                             2
//   VZ_QuickPlayData          quick play (a VZ_TarvennData)           1
//   VZ_TournamentPlayData     tournament play                         0
//   VZ_NetworkPlayData        network play                            0
//   VZ_PracticePlayData       practice                                0
//   VZ_ChallengeData          the challenges menu                     0
//   VZ_PlayMailData           the play-by-mail menu                   0
//   VZ_CreateTournamentData   the tournament-creation menu            2
//
// Thread: main. Units as the base: wind in metres per second, angles in radians.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

// Custom play: the ordinary round with the rules chosen in the set-up.
class VZ_TarvennData : public VZ_BaseGameModeData {
public:
    VZ_TarvennData();
    bool CanSaveGame() const override { return true; }
    // Crazy Golf is not offered.
    bool IsGenreSupported(int genre) const override;
};

class VZ_QuickPlayData : public VZ_TarvennData {
public:
    VZ_QuickPlayData();
    WCHAR CourseFolder[260] = {};  // empty: the program's data folder
    int CourseKindFilter = 3;      // any kind
};

class VZ_TournamentPlayData : public VZ_BaseGameModeData {
public:
    // A tournament's wind is the one its set-up names, kept within the game's bounds.
    static constexpr float kMaxWindSpeed = 10.728f;
    static constexpr float kMaxWindAngle = 6.2831855f;

    VZ_TournamentPlayData();
    // No draw: clamps WindSpeed to 0..10.728 and WindAngle to 0..2 pi and hands both to the
    // physics environment's wind.
    void MakeRandomWind() override;
    VZ_UniqueID TournamentID;  // fresh for every program run
    // From the tournament's set-up file: its name, the course it names, the first and second
    // dates and times ("%02d_%02d_%d" and "%02d_%02d", empty when missing) and the key text
    // "name@course@date@time@date@time.xml" the result is filed under.
    WCHAR TournamentName[260] = {};
    WCHAR TourCourseName[260] = {};
    WCHAR TourDates[4][32] = {};
    WCHAR KeyText[260] = {};
};

class VZ_NetworkPlayData : public VZ_BaseGameModeData {
public:
    VZ_NetworkPlayData();
    // The base reset, then the connection fields back to their start; holes and rules stay.
    void Reset() override;
    WCHAR GameName[32] = {};
    int Setting = 0;
    int MaxPlayers = 4;
};

class VZ_PracticePlayData : public VZ_BaseGameModeData {
public:
    VZ_PracticePlayData();
    bool AcceptsPracticeOnlyCourses() const override { return true; }
    bool CanSaveGame() const override { return true; }
    int PracticeType = 0;
};

class VZ_ChallengeData : public VZ_BaseGameModeData {
public:
    VZ_ChallengeData();
    // 0 nearest the pin, 1 longest drive.
    int GetChallenge() const override { return m_iChallengeType == 1 ? kChallengeLongestDrive : kChallengeNearestPin; }
    int m_iChallengeType = 0;
};

class VZ_PlayMailData : public VZ_BaseGameModeData {
public:
    VZ_PlayMailData();
    // The addressing the e-mail page edits in place; wiped after every send.
    WCHAR m_szTo[256] = {};
    WCHAR m_szFrom[256] = {};
    WCHAR m_szMessage[1024] = {};
    void ClearAddressing();
};

class VZ_CreateTournamentData : public VZ_BaseGameModeData {
public:
    VZ_CreateTournamentData();
    bool IsGenreSupported(int) const override { return true; }
    WCHAR m_szTournamentName[32] = {};
    int m_iStartChoice = 0;     // 0 at once, 1..4 in that many weeks
    int m_iDurationChoice = 3;  // 0..7: one to eight weeks
};

}  // namespace VZR
