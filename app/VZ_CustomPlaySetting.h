// The developer's and tests' custom round, VZ_CUSTOM_PLAY: a set-up as the custom-play wizard
// would make it, read from one setting so that a round starts without the menus.
//
//   VZ_CUSTOM_PLAY="course=Sample Links;holes=1,2;players=1;computers=1;scoring=0;weather=3"
//
// course: a course name in the courses folder (required); holes: the hole numbers to play in
// order (default 1 to 18 where the course has them); players: human players, 1 to 4 (default
// 1); computers: computer golfers, 0 to 3 (default 0); scoring: 0 stroke, 1 Stableford,
// 2 modified Stableford, 3 match, 4 skins (default 0); weather: 0 clear, 1 cloudy, 2 showers,
// 3 rain (default 0). Humans are the default player and then
// "Player 2" and on; a player without a file gets one with the default profile, as the player
// editor would make it.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_BaseGameModeData;

struct VZ_CustomPlaySetting {
    std::u16string course;
    std::vector<int> holes;  // empty: every hole 1 to 18 of the course
    int players = 1;
    int computers = 0;
    int scoring = 0;
    int weather = 0;
};

// False, with the reason, for a malformed setting (unknown key, a value out of range).
bool ReadCustomPlaySetting(const char* text, VZ_CustomPlaySetting* out, std::string* error);

// Fills the set-up: course, holes, scoring, weather, the humans' player files (made when missing) and
// the computer golfers. defaultPlayer: the options' default player file name (may be empty).
void FillCustomPlay(const VZ_CustomPlaySetting& setting, const std::u16string& defaultPlayer,
                    VZ_BaseGameModeData& data);

// The holes to play on a course with courseHoles: the setting's holes when the course has each of
// them, or by default those of 1 to 18 it has. False, with the reason, when a named hole is not on
// the course or the course has none of 1 to 18 (such a round would play on no hole).
bool FitCustomPlayHoles(const VZ_CustomPlaySetting& setting, const std::vector<int>& courseHoles,
                        std::vector<int>* holes, std::string* error);

}  // namespace VZR
