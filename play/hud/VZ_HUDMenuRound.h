// VZ_HUDMenuRound: what the HUD's menus read of the round and what their commands ask of it.
// The round's view implements it beside VZ_HUDRound; the HUD finds it on the same object.
// Every operation has a harmless default. Main thread only; borrowed by the HUD.
#pragma once

#include <string>

#include "play/hud/VZ_UI_HudLeaderboardDlg.h"
#include "play/hud/VZ_UI_HudScoresDlg.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_PlayerProfile;

// The front end's play state, as the menus tell them apart.
enum class VZ_HudPlayState { Other, Practice, NearestPin, LongestDrive, EditorPlay, EditorTest, Network };

class VZ_HUDMenuRound {
public:
    virtual ~VZ_HUDMenuRound() = default;

    // --- What the rules read.
    virtual VZ_HudPlayState GetPlayState() const { return VZ_HudPlayState::Other; }
    virtual VZ_BaseGameModeData* GetModeData() const { return nullptr; }
    virtual bool HasCurrentHole() const { return false; }
    virtual int GetCurrentHoleNumber() const { return 0; }
    // The current hole has a fly-by path, or a tee with a green or a pin.
    virtual bool CanFlyOverHole() const { return false; }
    virtual bool IsBallTeed() const { return false; }

    // --- Commands.
    // The Mulligan phase pending.
    virtual void TakeMulligan() {}
    virtual void RestartHole() {}
    // The hole's fly-by over the current phase, which resumes after it.
    virtual void PushHoleFlyBy() {}
    virtual void StartShotReplay() {}
    // Restarts the replay from its beginning, recording it as a movie when asked.
    virtual void RestartShotReplay(bool recordMovie) {}
    // The game clock's time scale (replay Pause and Play).
    virtual void SetTimeScale(float scale) {}
    virtual float GetTimeScale() const { return 1.0f; }
    // The ball placed where it lies, on a tee or without.
    virtual void PlaceBallTeed(bool teed) {}
    // The course's surfaces for soft (0), normal (1) or dry (2) conditions.
    virtual void ApplyCourseConditions(int setup) {}
    virtual int GetPracticeType() const { return 0; }
    virtual void SetPracticeType(int type) {}
    // The movie recorder on the path, by the record dialog's choices; false when it did not
    // start.
    virtual bool StartMovieRecording(const WCHAR* path, int resolution, int frameRate, int dataRate) { return false; }
    // The ball-trail option of the program.
    virtual bool GetBallTrailOption() const { return false; }
    virtual void SetBallTrailOption(bool on) {}
    // The replay camera of the options record.
    virtual int GetReplayCamera() const { return 0; }
    virtual void SetReplayCamera(int id) {}
    // The swing meter's display state (5 while its settings dialog is open).
    virtual void SetMeterDisplayState(int state) {}
    // The options dialog, where the program has one: run modally, true when it closed with
    // OK; ApplyOptions then hands the record to the program.
    virtual bool HasOptionsDialog() const { return false; }
    virtual bool RunOptionsDialog() { return false; }
    virtual void ApplyOptions() {}
    // The current golfer's club-loft dialog, where the program has one, run modally.
    virtual bool HasClubLoftDialog() const { return false; }
    virtual void EditClubLofts() {}
    // The hole choice (the program's dialog); on OK play restarts at the chosen hole.
    virtual bool HasSelectHoleDialog() const { return false; }
    virtual bool ShowSelectHoleDialog() { return false; }

    // --- What the dialogs show.
    virtual VZ_LeaderboardView GetLeaderboardView() const { return {}; }
    virtual VZ_ScorecardView GetScorecardView() const { return {}; }
};

}  // namespace VZR
