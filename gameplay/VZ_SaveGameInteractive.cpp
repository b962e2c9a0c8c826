// The in-round save: the question, the requester, the shot in flight finished, the file written.
#include "gameplay/VZ_SaveGameInteractive.h"

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

int FinishShotInFlight(Zorvik2GameModeController& xController, const std::function<void()>& stepRound)
{
    auto inFlight = [&xController] {
        switch (xController.GetPhase()) {
        case RoundPhase::Shot:
        case RoundPhase::EstablishBallPos:
        case RoundPhase::Reaction:
        case RoundPhase::ShotOver:
        case RoundPhase::BallInCup:
        case RoundPhase::Gimmie:
        case RoundPhase::Forfeit:
        case RoundPhase::HoleFinished:
            return true;
        default:
            return false;
        }
    };
    int iSteps = 0;
    // Bounded: a ball that never settles (or a phase that never ends) must not hang the game.
    while (stepRound && inFlight() && iSteps < kMaxFinishSteps) {
        stepRound();
        ++iSteps;
    }
    if (inFlight()) LogMessage(u"The shot in flight did not finish before the save\n");
    return iSteps;
}

VZ_SaveGameResult SaveGameInteractive(VZ_BaseGameModeData& d, Zorvik2GameModeController& xController,
                                      const WCHAR* pszFolder, const VZ_SaveGameHooks& h)
{
    if (!h.askSave || !h.askSave()) return VZ_SaveGameResult::Declined;
    if (!FolderExists(pszFolder)) CreateFolder(pszFolder);
    std::u16string path = h.chooseFile ? h.chooseFile(pszFolder) : std::u16string();
    if (path.empty()) return VZ_SaveGameResult::Cancelled;
    WCHAR target[MAX_PATH] = {};
    Platform::WideCopy(target, MAX_PATH, path.c_str());
    ChangeFileExtension(target, kSavedGameExtension);

    if (d.RoundOver) {
        if (h.message) h.message(kSaveGameRoundOver, kSaveGameTitle);
        return VZ_SaveGameResult::RoundOver;
    }
    // The shot in flight is finished silently, so the ball is saved at rest.
    const float fVolume = h.getVolume ? h.getVolume() : 1.0f;
    if (h.setVolume) h.setVolume(0.0f);
    FinishShotInFlight(xController, h.stepRound);
    if (h.setVolume) h.setVolume(fVolume);
    if (h.releaseMouse) h.releaseMouse();
    if (d.RoundOver) {
        if (h.message) h.message(kSaveGameRoundOver, kSaveGameTitle);
        return VZ_SaveGameResult::RoundOver;
    }
    const VZ_SavedRoundState xState = h.roundState ? h.roundState() : VZ_SavedRoundState{};
    // A round resumes on its hole: without a current hole there is nothing to resume, and a
    // file written then would only end in the loader's error.
    if (!xState.bHasHole) {
        if (h.message) h.message(kSaveGameRoundOver, kSaveGameTitle);
        return VZ_SaveGameResult::RoundOver;
    }
    if (!SaveTemplate(d, xState, target)) {
        if (h.message) h.message(kSaveGameFailed, kSaveGameTitle);
        return VZ_SaveGameResult::Failed;
    }
    LogMessage(u"Game saved to %s\n", NativePathText(target).c_str());
    return VZ_SaveGameResult::Saved;
}

}  // namespace VZR
