// Saved-game loading: the main menu's "Load" lets the user pick a saved round (".VZS", an XML
// file written by the round's save command into "Saved Games" under the data root) and resumes
// it: the root element's "GameMode" decides the play state (1 quick play, 2 custom play), which
// is handed the parsed document and made pending on the front-end machine.
//
// The requester never leaves the saved-games folder. Every failure (a file too large, missing,
// not XML, nested too deep, without an element, with another game mode, or a play state that
// this build does not have) ends in the one error box "Failed to load saved game", frees the
// document and leaves the menu as it was.
//
// Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class IVZ_FrontEndHost;
class Zorvik2GameStateMachine;

enum class VZ_SavedGameResult : int {
    Resumed,      // handed to its play state, which is pending
    Unreadable,   // missing, too large, not XML, too deep, or no element
    UnknownMode,  // a game mode no play state resumes
    NoPlayState,  // the play state for the mode is not in this build
};

constexpr int kSavedGameQuickPlay = 1;
constexpr int kSavedGameCustomPlay = 2;
constexpr uint64_t kMaxSavedGameBytes = 16u << 20;
constexpr int kSavedGameErrorTitle = 358;     // "Error"
constexpr int kSavedGameErrorText = 1001186;  // "Failed to load saved game"

// The saved-games folder: "Saved Games" under the data root.
void GetSavedGamesFolder(const WCHAR* dataRoot, WCHAR* output);
// Reads the file and hands it to the play state of its game mode (no box).
VZ_SavedGameResult ResumeSavedGame(const WCHAR* path, Zorvik2GameStateMachine& machine);
// ResumeSavedGame, and the error box when it failed.
void ResumeOrReportSavedGame(const WCHAR* path, Zorvik2GameStateMachine& machine);
// The main menu's command: the requester, ResumeSavedGame, the error box on failure. 0.
int LoadSavedGame(IVZ_FrontEndHost& host, Zorvik2GameStateMachine& machine);

}  // namespace VZR
