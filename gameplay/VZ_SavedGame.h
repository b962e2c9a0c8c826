// Saved games: a round in progress written to an XML file ("Template" root) and read back.
// The same document holds the round's whole set-up (the mode data), every golfer with its card
// and ball, the order of play and the hole to resume on.
//
//   Writing  BuildRoundTemplate / SaveTemplate, from the mode data and what the running round
//            adds (the sky's present hour, the current hole and golfer).
//   Reading  ReadTemplate fills the set-up (course checked by name and identity);
//            ReadOrderOfPlay rebuilds the order after the golfers were made from "Player";
//            ReadHoleToPlay gives the hole the play state starts on.
//   Saving   SaveGameInteractive: the in-round command asked from the quit confirmation.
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
class Zorvik2GameModeController;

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
// The saved hole to play; 0 when the file has none.
int ReadHoleToPlay(const TiXmlElement* pxRoot);
// The root's "GameMode"; 0 when missing.
int ReadSavedGameMode(const TiXmlElement* pxRoot);

// Loads and parses the file; false when it is not XML or has no root. A declaration without
// its closing question mark (as older files carry it) is read as well.
bool LoadSavedGameFile(const WCHAR* pszPath, TiXmlDocument* pxDoc);

// What the interactive save needs of the running round and the screen.
struct VZ_SaveGameHooks {
    // The "Save Game" question: true for Yes.
    std::function<bool()> askSave;
    // The save requester on the folder: the chosen path ("" when cancelled).
    std::function<std::u16string(const WCHAR* pszFolder)> chooseFile;
    // One step of the world: game clock, physics, camera and the controller by 1.0.
    std::function<void()> stepRound;
    // The sound's master volume (read, then set).
    std::function<float()> getVolume;
    std::function<void(float)> setVolume;
    // The cursor shown and the mouse released after the shot was finished.
    std::function<void()> releaseMouse;
    // What the round adds (called after the shot in flight came to rest).
    std::function<VZ_SavedRoundState()> roundState;
    // A message box: text id, title id.
    std::function<void(int, int)> message;
};

// The longest a shot in flight is stepped before a save (steps of one game second).
constexpr int kMaxFinishSteps = 600;

enum class VZ_SaveGameResult { Declined, Cancelled, RoundOver, Saved, Failed };

// The in-round save: the question, the requester on folder (made when missing), the name
// given the extension "VZS", the shot in flight finished (bounded; skipped when the round is
// over), then the file written. A failed write is reported to the player.
VZ_SaveGameResult SaveGameInteractive(VZ_BaseGameModeData& xData, Zorvik2GameModeController& xController,
                                      const WCHAR* pszFolder, const VZ_SaveGameHooks& xHooks);
// The shot in flight brought to rest: steps while the round is in a phase of a moving or
// settling ball, at most kMaxFinishSteps. Returns the steps taken.
int FinishShotInFlight(Zorvik2GameModeController& xController, const std::function<void()>& stepRound);

// Text ids of the save.
constexpr int kSaveGameTitle = 1001182;      // "Save Game"
constexpr int kSaveGameQuestion = 1001183;   // "Would you like to save your game?"
constexpr int kSaveGamePrompt = 1001184;     // "Please enter a filename"
constexpr int kSaveGameRoundOver = 1001185;  // "Unable to save the game. The round is over."
constexpr int kSaveGameFailed = 1001194;     // the file could not be written

}  // namespace VZR
