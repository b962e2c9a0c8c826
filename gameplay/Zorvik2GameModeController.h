// Zorvik2GameModeController: the one owner of a round. It runs the round's phase machine (32
// phase states whose enter, update and exit call the current mode's three handlers of that
// phase), keeps the round's set-up, the replay of a golfer's last shot and the round's markers,
// and starts and ends the round's world through IVZ_RoundWorld and its presentation through
// IVZ_RoundView.
//
// Owner: the application (one, alive for the whole run); a play state fills in the mode, the
// set-up, the world and the view, calls OnBegin, forwards Update and calls Shutdown when it is
// left. Everything it is given is borrowed. Thread: main; the phase machine takes its own lock.
//
// A phase change requested with SetPending takes effect at the machine's next Update; a
// handler that needs the next phase in the same frame calls UpdateNow after the request.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/BaseGameState.h"
#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "gameplay/IVZ_RoundView.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/Zorvik2GameMode.h"
#include "round/golfers/VZ_ShotHistoryRecord.h"

class TiXmlElement;

namespace VZR {
class VZ_BaseGameModeData;
class VZ_GolfBall;
class VZ_UI_BaseLoadingDlg;
class Zorvik2GameModeController;

// The round's phase machine: the base machine unchanged.
class Zorvik2GameModeFSM : public BaseGameStateMachine {};

// One phase of the round: forwards to the current mode's handlers of its phase, nothing more.
class Zorvik2GameStateBase : public BaseGameState {
public:
    Zorvik2GameStateBase(Zorvik2GameModeController* pxController, RoundPhase ePhase)
        : m_pxController(pxController), m_ePhase(ePhase) {}
    RoundPhase GetPhase() const { return m_ePhase; }
    void VEnter() override;
    void VUpdate(float) override;
    void VExit() override;
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}

private:
    Zorvik2GameModeController* m_pxController;
    RoundPhase m_ePhase;
};

// A small 3D marker left on the course (Part of the round's render).
struct RoundMarker {
    VZ_Matrix xRotation;   // the ball's orientation
    VZ_Vector3 vPosition;  // metres
    const VZ_Golfer* pxSource = nullptr;  // whose ball left it (borrowed)
};

class Zorvik2GameModeController {
public:
    static constexpr int kMaxMarkers = 128;
    static constexpr float kFogDensity = 0.00075f;

    Zorvik2GameModeController();
    virtual ~Zorvik2GameModeController();
    Zorvik2GameModeController(const Zorvik2GameModeController&) = delete;
    Zorvik2GameModeController& operator=(const Zorvik2GameModeController&) = delete;

    // --- Set by the play state before OnBegin ---
    void SetCurrentMode(Zorvik2GameMode* pxMode);
    Zorvik2GameMode* GetCurrentMode() const { return m_pxMode; }
    void SetModeData(VZ_BaseGameModeData* pxData) { m_pxData = pxData; }
    VZ_BaseGameModeData* GetModeData() const { return m_pxData; }
    void SetWorld(IVZ_RoundWorld* pxWorld) { m_pxWorld = pxWorld; }
    void SetView(IVZ_RoundView* pxView) { m_pxView = pxView; }
    void SetLoadingDialog(VZ_UI_BaseLoadingDlg* pxDialog) { m_pxLoading = pxDialog; }
    // The front end's state as the start asks it: a network round takes the host's wind, the
    // editor's test state puts every entity into the physics world.
    void SetNetworkRound(bool bNetwork) { m_bNetworkRound = bNetwork; }
    bool IsNetworkRound() const { return m_bNetworkRound; }
    void SetEditorTest(bool bEditorTest) { m_bEditorTest = bEditorTest; }

    // --- The round ---
    // Starts the round; savedGame is a saved game's element, or null for a new game. False when
    // the play state left something out (mode, set-up, world or view).
    bool OnBegin(const TiXmlElement* pxSavedGame);
    void Update(float fDt);
    void Shutdown();
    // Every golfer back to the tee of the current hole.
    virtual void RestartHole();
    bool IsBegun() const { return m_bBegun; }

    // --- Phases ---
    void SetPending(RoundPhase ePhase);
    // The machine's Update with 0: a pending phase begins now.
    void UpdateNow();
    void PushPhase(RoundPhase ePhase);
    void PopPhase();
    // The top phase; Count when none.
    RoundPhase GetPhase() const;
    bool HasPending() const { return m_xFsm.GetPendingState() != nullptr; }
    Zorvik2GameModeFSM& GetMachine() { return m_xFsm; }
    // Seconds of the frame being run (the frame clock the handlers read).
    float GetFrameTime() const { return m_fFrameTime; }

    // --- What the handlers reach ---
    IVZ_RoundWorld& World() const { return *m_pxWorld; }
    IVZ_RoundView& View() const { return *m_pxView; }
    VZ_BaseGameModeData& Data() const { return *m_pxData; }
    VZ_Golfer* GetCurrentGolfer() const;

    // --- Leaving ---
    // The round asks to be left for a front-end state; the play state reads it.
    void RequestExit(RoundExit eExit) { m_eExit = eExit; m_bExitRequested = true; }
    bool IsExitRequested() const { return m_bExitRequested; }
    RoundExit GetRequestedExit() const { return m_eExit; }

    // --- Replay ---
    void StartShotReplay(VZ_Golfer* pxGolfer);
    void RestartShotReplay(int iRecordMovie);
    void EndShotReplay();
    bool IsReplaying() const { return m_iReplaying != 0; }
    bool IsRecordingMovie() const { return m_iRecordingMovie != 0; }
    const VZ_ShotHistoryRecord& GetReplayShot() const { return m_xReplayShot; }
    const VZ_ShotHistoryRecord& GetPresentShot() const { return m_xPresentShot; }
    // Empties the replay record and stops replaying (a new hole, a loaded game).
    void ClearReplay();

    // --- Markers ---
    // A marker where a ball lies; the 129th drops the oldest.
    void AddMarker(const VZ_Matrix& xRotation, const VZ_Vector3& vPosition, const VZ_Golfer* pxSource);
    void ClearMarkers() { m_xMarkers.clear(); }
    const std::vector<RoundMarker>& GetMarkers() const { return m_xMarkers; }

private:
    void StepLoading(const char* pszText);
    void LogSetUp();
    void StartNewGame();
    bool StartSavedGame(const TiXmlElement* pxSavedGame);

    mutable Zorvik2GameModeFSM m_xFsm;  // its stack reads take the machine's lock
    std::vector<std::unique_ptr<Zorvik2GameStateBase>> m_xPhases;  // one per phase, by number
    Zorvik2GameMode* m_pxMode = nullptr;
    VZ_BaseGameModeData* m_pxData = nullptr;
    IVZ_RoundWorld* m_pxWorld = nullptr;
    IVZ_RoundView* m_pxView = nullptr;
    VZ_UI_BaseLoadingDlg* m_pxLoading = nullptr;
    bool m_bNetworkRound = false;
    bool m_bEditorTest = false;
    bool m_bBegun = false;
    int m_iReplaying = 0;
    int m_iRecordingMovie = 0;
    float m_fFrameTime = 0.0f;
    std::vector<RoundMarker> m_xMarkers;
    VZ_ShotHistoryRecord m_xPresentShot;
    VZ_ShotHistoryRecord m_xReplayShot;
    VZ_Golfer* m_pxReplayGolfer = nullptr;
    bool m_bExitRequested = false;
    RoundExit m_eExit = RoundExit::MainMenu;
};

} // namespace VZR
