// Saved games: a round in progress written to an XML file ("Template" root) and read back.
// The same document holds the round's whole set-up (the mode data), every golfer with its card
// and ball, the order of play and the hole to resume on.
//
//   Writing  BuildRoundTemplate / SaveTemplate, from the mode data and what the running round
//            adds (the sky's present hour, the current hole and golfer).
//   Reading  ReadTemplate fills the set-up (course checked by name and identity);
//            ReadOrderOfPlay rebuilds the order after the golfers were made from "Player";
//            ReadHoleToPlay gives the hole the play state starts on.
//   Saving   the in-round command asked from the quit confirmation (VZ_SaveGameInteractive.h),
//            which drives the running round and so stands above the round controller.
//
// Files live in "Saved Games" under the data root, extension "VZS". Every write is checked:
// the old file stays when a save fails. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VZTypes.h"

class TiXmlDocument;
class TiXmlElement;

namespace VZR {

class VZ_BaseGameModeData;

// What the running round adds to the set-up when it is saved.
struct VZ_SavedRoundState {
    float fSkyTime = 12.0f;  // the sky's present hour (the clock runs on from the start)
    int iHoleToPlay = 0;     // the course's current hole
    bool bHasHole = false;
    int iCurrentPlayer = 0;  // LocalID of the current golfer
    bool bHasCurrentPlayer = false;
};

constexpr int kSavedGameVersion = 1;
constexpr const WCHAR* kSavedGameExtension = u"VZS";
constexpr const WCHAR* kSavedGameFilter = u"*.VZS";

// The numbers of a list written as "%d," items: cut at each comma; each item (at most 128
// characters) read as " %d "; items that are not numbers are skipped. Text after the last
// comma is not an item.
std::vector<int> ParseSavedNumberList(const char* text);

// The saved game's document (declaration, "Template" root and its children, in order).
void BuildRoundTemplate(const VZ_BaseGameModeData& xData, const VZ_SavedRoundState& xState, TiXmlDocument* pxDoc);
// Writes it to path; false (the old file untouched) when any write failed.
bool SaveTemplate(const VZ_BaseGameModeData& xData, const VZ_SavedRoundState& xState, const WCHAR* pszPath);

// Where a saved game's course file lies: the courses folder joined with the bare name; empty
// when the name is unusable.
using VZ_CoursePathResolver = std::function<std::u16string(const WCHAR* pszBareName)>;
// The courses folder the application loads courses from.
VZ_CoursePathResolver CoursesFolderResolver();

// The set-up from a saved game's root: the course (its bare name must name an existing file
// whose identity equals the "UID" attribute; CoursePath becomes that file's path), the
// selected holes and the rules and conditions present. False, the set-up unchanged, when the course is missing, unnamed
// or another one. Players, the order of play, "Genre", "Flags" and "CurrPlayer" are not read here.
bool ReadTemplate(VZ_BaseGameModeData& xData, const TiXmlElement* pxRoot, const VZ_CoursePathResolver& xResolve);
// The order of play from "OrderOfPlay" (LocalIDs of golfers already made); unknown ids are
// skipped. An element that names none of them leaves the order as it was.
void ReadOrderOfPlay(const TiXmlElement* pxRoot, VZ_BaseGameModeData& xData);
// The saved hole to play; false (the hole untouched) when the file has none: a round without
// its hole cannot be resumed.
bool ReadHoleToPlay(const TiXmlElement* pxRoot, int* piHole);
// Whether some "Player" element makes a golfer (a human's player file must exist), as the
// round's load step makes them.
bool HasSavedGolfer(const TiXmlElement* pxRoot);
// The root's "GameMode"; 0 when missing.
int ReadSavedGameMode(const TiXmlElement* pxRoot);

// Loads and parses the file; false when it is not XML or has no root. A declaration without
// its closing question mark (as older files carry it) is read as well.
bool LoadSavedGameFile(const WCHAR* pszPath, TiXmlDocument* pxDoc);

}  // namespace VZR
