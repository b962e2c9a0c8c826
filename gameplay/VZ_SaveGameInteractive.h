// The in-round save: the question, the file requester, the shot in flight brought to rest and
// the saved game written (VZ_SavedGame.h). It drives the running round, so it stands above the
// round controller, which reads saved games below it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "VZTypes.h"
#include "gameplay/VZ_SavedGame.h"

namespace VZR {

class VZ_BaseGameModeData;
class Zorvik2GameModeController;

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
