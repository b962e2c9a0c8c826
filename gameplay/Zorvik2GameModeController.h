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
#include "platform/VZDirectX.h"
#include "foundation/BaseGameState.h"
#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "gameplay/IVZ_RoundView.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_RoundVisibility.h"
#include "gameplay/Zorvik2GameMode.h"
#include "round/golfers/VZ_ShotHistoryRecord.h"

class TiXmlElement;

namespace VZR {
class VZ_BaseGameModeData;
class VZ_EntityRegistry;
class VZ_GolfBall;
class VZ_Texture;
class VZ_UI_BaseLoadingDlg;
class Zorvik2GameModeController;

// The round's phase machine: the base machine unchanged.
class Zorvik2GameModeFSM : public BaseGameStateMachine {};

// One phase of the round: forwards to the current mode's handlers of its phase, nothing more.
class Zorvik2GameStateBase : public BaseGameState {
public:
    Zorvik2GameStateBase(Zorvik2GameModeController* pxController, RoundPhase ePhase)
        : m_pxController(pxController), m_ePhase(ePhase)
    {
    }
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

// A small 3D marker left on the course: a copy of a ball's pose, drawn with that ball's model.
struct RoundMarker {
    VZ_Matrix xRotation;                  // the ball's orientation
    VZ_Vector3 vPosition;                 // metres
    const VZ_Golfer* pxSource = nullptr;  // whose ball left it (borrowed)
    bool bColourSet = false;
    DWORD dwColour = 0;  // ARGB, used when bColourSet
};

// Where the round's world lives for its render: the application's entities (the golfers'
// figures, the camera) and the loaded course's.
struct VZ_RoundRenderContext {
    VZ_EntityRegistry* pxApplication = nullptr;
    VZ_EntityRegistry* pxCourse = nullptr;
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
    bool HasView() const { return m_pxView != nullptr; }
    VZ_BaseGameModeData& Data() const { return *m_pxData; }
    VZ_Golfer* GetCurrentGolfer() const;
    // The turn passes to the golfer: the one whose turn it was leaves the course's view (a golfer
    // who has holed out stands no longer at the cup), the new one's ball and figure appear and
    // his ball's trails are the ones drawn. Null: nobody's turn.
    void MakeCurrent(VZ_Golfer* pxGolfer);

    // --- Leaving ---
    // The round asks to be left for a front-end state; the play state reads it.
    void RequestExit(RoundExit eExit)
    {
        m_eExit = eExit;
        m_bExitRequested = true;
    }
    bool IsExitRequested() const { return m_bExitRequested; }
    RoundExit TakeRequestedExit()
    {
        m_bExitRequested = false;
        return m_eExit;
    }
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
    // The markers a frame draws: all but the newest while a replay plays.
    size_t GetDrawnMarkerCount() const;

    // --- The round's world render (Zorvik2GameModeController_Render.cpp) ---
    // Radius round the camera (m) within which trees and placed objects are drawn near.
    static constexpr float kNearRadius = 1000.0f;
    static constexpr float kMarkerScale = 0.0256f;
    void SetRenderContext(const VZ_RoundRenderContext& xContext) { m_xRender = xContext; }
    // While set, the visibility pass takes every figure, pin and water surface of the round
    // whatever the camera sees, and every ball (with its shadow) is drawn: one draw of all the
    // ways the round's objects are drawn, behind the loading screen, so that the graphics driver
    // makes their programs before a player waits for them. Hidden figures stay hidden.
    void SetDrawingEverything(bool bAll) { m_bDrawEverything = bAll; }
    // Before the scene, once a frame while the round is under way: the visible entities, the
    // tree lists near and far, the reflecting water surfaces.
    void UpdateVisibleSets();
    // Each reflecting water surface draws its mirror; then the depth buffer (and the stencil
    // with a D24S8 buffer) is cleared and the camera applied again.
    void RenderWaterReflections();
    // The visible entities of the first and then the second list, then the 2D objects.
    void RenderRoundObjects();
    void RenderMarkers();
    // The stencil shadow of each drawn ball, then one shadow quad; nothing unless the depth
    // buffer is D24S8. Returns the number of balls that cast one.
    int RenderBallShadows();
    // What a depth buffer of that format allows: ball shadows (stencil) only with D24S8, and the
    // clear after the reflections takes the stencil too only then.
    static bool CastsBallShadows(D3DFORMAT eDepth) { return eDepth == D3DFMT_D24S8; }
    static DWORD ClearAfterReflections(D3DFORMAT eDepth)
    {
        return D3DCLEAR_ZBUFFER | (CastsBallShadows(eDepth) ? D3DCLEAR_STENCIL : 0u);
    }
    // The current golfer's ball and the balls of golfers who have struck on this hole, whatever
    // their hidden flag (the hole's start hides them from the world's other passes).
    void RenderGolfBalls();
    // The late entities (those fading in front of the ball), each with its second pass.
    void RenderSpeedTrees();
    const VZ_RoundVisibility& GetVisibility() const { return m_xVisibility; }
    // The course's logo, taken as the round starts and given back at its end; null when the
    // course names none or it does not load.
    VZ_Texture* GetCourseLogo() const { return m_pxCourseLogo; }
    // The entities the round updates each frame (the animated ones the course and the
    // application hold as the round starts: the flagsticks with their flags among them); an
    // entity deleted during the round leaves it.
    const VZ_EntityRegistry& GetRoundEntities() const { return m_xRoundEntities; }
    // Whose ball is drawn, and whose casts a shadow this frame.
    bool DrawsBallOf(const VZ_Golfer& xGolfer) const;
    bool ShadowsBallOf(const VZ_Golfer& xGolfer) const;

private:
    void StepLoading(const char* pszText);
    void LogSetUp();
    void StartNewGame();
    bool StartSavedGame(const TiXmlElement* pxSavedGame);
    void GatherRoundEntities();
    void ReleaseRoundEntities();
    static void ForgetRoundEntity(VZ_Entity* pxEntity, void* pContext);
    void TakeCourseLogo();
    void ReleaseCourseLogo();
    // Ends a replay's movie: its file is closed and the cursor shown again.
    void StopReplayMovie();

    mutable Zorvik2GameModeFSM m_xFsm;                             // its stack reads take the machine's lock
    std::vector<std::unique_ptr<Zorvik2GameStateBase>> m_xPhases;  // one per phase, by number
    Zorvik2GameMode* m_pxMode = nullptr;
    VZ_BaseGameModeData* m_pxData = nullptr;
    IVZ_RoundWorld* m_pxWorld = nullptr;
    IVZ_RoundView* m_pxView = nullptr;
    VZ_UI_BaseLoadingDlg* m_pxLoading = nullptr;
    bool m_bNetworkRound = false;
    bool m_bEditorTest = false;
    bool m_bBegun = false;
    bool m_bDrawEverything = false;
    int m_iReplaying = 0;
    int m_iRecordingMovie = 0;
    float m_fFrameTime = 0.0f;
    std::vector<RoundMarker> m_xMarkers;
    VZ_RoundRenderContext m_xRender;
    VZ_RoundVisibility m_xVisibility;
    VZ_EntityList m_xQueryNear, m_xQueryFar;  // the quadtree's answers, copied into the lists
    std::vector<VZ_Entity*> m_xPins;          // the current hole's flagsticks
    VZ_EntityRegistry m_xRoundEntities{2};    // a secondary collection: owns no entity
    bool m_bGathered = false;                 // listening for deletions
    VZ_Texture* m_pxCourseLogo = nullptr;     // one reference held while the round runs
    VZ_ShotHistoryRecord m_xPresentShot;
    VZ_ShotHistoryRecord m_xReplayShot;
    VZ_Golfer* m_pxReplayGolfer = nullptr;
    bool m_bExitRequested = false;
    RoundExit m_eExit = RoundExit::MainMenu;
};

}  // namespace VZR
