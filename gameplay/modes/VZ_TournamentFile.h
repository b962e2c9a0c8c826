// Tournaments started from the portal: the set-up file the portal hands over ("-tour PATH"),
// read into VZ_TournamentPlayData, and the 800-byte result record that goes back to the portal
// server when the round ends.
//
// The set-up file: a root element whose "setup" child holds one element per setting, matched by
// the CRC-32 of its name (names this reader does not know by text are matched by value alone);
// unknown elements are ignored. Integer limits compare as unsigned numbers, so a negative value
// takes the upper limit too. Texts are cut to 260 characters, never inside a character.
// Main thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "VZTypes.h"

class TiXmlElement;

namespace VZR {
class VZ_Golfer;
class VZ_TournamentPlayData;

namespace Tournament {
constexpr int kTextLength = 260;
constexpr size_t kRecordSize = 800;
constexpr int kRecordHoles = 27;
constexpr int kAccountLength = 64;
constexpr int kGolferNameLength = 16;
constexpr short kHoleNotPlayed = -1;
constexpr short kParNotPlayed = 999;

// Copies at most capacity - 1 UTF-16 units and a terminator, never ending on the first half of
// a surrogate pair.
void CopyCut(WCHAR* pszOut, int iCapacity, std::u16string_view sText);
// Every child of "setup" by its name's CRC-32, then the key text, genre 0, the wind choice
// offered and the leaderboard not.
void ReadSetup(const TiXmlElement& xSetup, VZ_TournamentPlayData& xData);
// False, with its log line, when the file is missing, not XML, without a root or without
// "setup".
bool ProcessTourFile(const WCHAR* pszPath, VZ_TournamentPlayData& xData);
// The text after "-tour" (found in any case) and one more character, up to 260 characters,
// a final double quote removed; empty without "-tour".
std::u16string PathFromCommandLine(std::string_view sCommandLine);
// The result of the golfer's round: key text, account, golfer's name, swing type, total strokes
// and each hole's strokes and strokes over par (-1 and 999 for holes not played).
std::array<BYTE, kRecordSize> BuildResultRecord(const VZ_TournamentPlayData& xData, const WCHAR* pszAccount,
                                                const VZ_Golfer& xGolfer);
}  // namespace Tournament

}  // namespace VZR
