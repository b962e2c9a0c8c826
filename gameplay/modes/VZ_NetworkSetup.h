// The set-up of a network round as it travels between machines: the host's network play data
// written into the server's set-up record, the joined game's record applied to the network play
// data here, and the round's golfers made from the players the client knows.
// Main thread.
#pragma once

#include "VZTypes.h"
#include "net/game/VZ_NetServerInfo.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
class VZ_Zorvik2Client;
struct VZ_NetPlayerInfo;

// The holes the record selects: 1..27 from the mask's low bits, ascending (higher bits ignored).
std::vector<int> HolesFromMask(QWORD uMask);

// The host's set-up in the server's record (name, course file name, players, holes, rules,
// conditions); the version stays the record's.
void FillServerInfo(VZ_NetServerInfo* pxInfo, const VZ_NetworkPlayData& xData);

// The joined game's set-up: the course is looked up by the bare file name of the record's
// course under the courses folder and its information read; false (nothing changed) when it is
// missing here or unreadable. Then the holes, rules and conditions follow the record.
bool ApplyGameSetup(VZ_NetworkPlayData& xData, const VZ_NetServerInfo& xInfo, const WCHAR* pszCoursesFolder);

// The course identity reader the game client checks a joined game's course with (a course file's
// information read here).
void InstallCourseIDReader();

// A golfer of another machine: a network golfer made from his record alone (no file is opened).
std::unique_ptr<VZ_Golfer> MakeNetworkGolfer(const VZ_NetPlayerInfo& xRecord);

// The round's golfers from the client's players: the own player from the local profile file
// (a human golfer), every other from his record; each carries his player id. The order of play
// is shuffled and the genre's bag applied. Nothing without players.
void CreateNetworkPlayers(VZ_NetworkPlayData& xData, VZ_Zorvik2Client& xClient, const WCHAR* pszLocalProfile);

}  // namespace VZR
