// VZ_PlayRoundView: the round as a player sees it. It answers the round engine's view seam
// (IVZ_RoundView) from the golf camera, the round's HUD and the golfers' figures, and is the
// round those parts read: the HUD's (VZ_HUDRound), the figures' (IVZ_CharacterRound) and the
// render's (IVZ_RoundRenderer, the round's objects and balls in the world passes).
//
// Each frame, as the application runs it:
//   BeginFrame  before the camera's update: the camera's play input filled from the round;
//   (camera update, the play state's update: the round's phases)
//   EndFrame    after the round's update: the HUD's pre-update, figures made for new golfers.
//
// Owner: the application (one, alive for the run); the play state's round borrows it. The
// screen hands in what lives above gameplay (the HUD's maker, the frame skip). Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "gameplay/IVZ_RoundView.h"
#include "play/golfer/IVZ_CharacterRound.h"
#include "play/hud/VZ_HUDMenuRound.h"
#include "play/hud/VZ_HUDRound.h"
#include "round/IVZ_RoundRenderer.h"

namespace VZR {
class VZ_Character;
class VZ_Course2;
class VZ_CharacterSwingFigure;
class VZ_EntityRegistry;
class VZ_FirstPerson;
class VZ_GolfCam;
class VZ_HUD;
class VZ_RecorderSwingInput;
class Zorvik2GameModeController;

class VZ_PlayRoundView : public IVZ_RoundView,
                         public VZ_HUDRound,
                         public VZ_HUDMenuRound,
                         public IVZ_CharacterRound,
                         public IVZ_RoundRenderer {
public:
    // What the application provides.
    struct Screen {
        // Makes the round's HUD (the application's CreateHUD), registered as its HUD view.
        std::function<std::unique_ptr<VZ_HUD>(VZ_HUDRound&)> makeHud;
        // The HUD is about to be deleted: the application forgets it.
        std::function<void()> forgetHud;
        std::function<void()> skipNextRender;
        // The application's line-up view flag (the see-through golfer): cleared, toggled, and
        // read (set while the round lines up).
        std::function<void()> clearLineUpView;
        std::function<void()> toggleLineUpView;
        std::function<bool()> isLineUpView;
        VZ_EntityRegistry* registry = nullptr;  // where the golfers' figures live
        VZ_GolfCam* camera = nullptr;
        std::function<VZ_Course2*()> course;  // the loaded course
        // The application's distance text (metres, formatter flags); whole yards or metres by
        // the units option when not given.
        std::function<std::u16string(float, int)> formatDistance;
        // The movie recorder (path, resolution, frame rate and data rate choices); none: a
        // replay cannot be saved.
        std::function<bool(const WCHAR*, int, int, int)> startMovie;
        // Stops the recording and closes its file; the game clock runs free again.
        std::function<void()> stopMovie;
        // The sky's present hour for a saved game; none: the set-up's start time.
        std::function<float()> skyTime;
        // The options dialog run modally (true on OK), and the record handed to the program
        // afterwards; none: the HUD offers no Options.
        std::function<bool()> runOptions;
        std::function<void()> applyOptions;
        // The current golfer's club-loft dialog; none: no Edit Club Loft.
        std::function<void(VZ_Golfer&)> editClubLofts;
        // The hole choice run modally, play restarted at the chosen hole (true); none: no
        // Select Hole.
        std::function<bool()> selectHole;
    };

    VZ_PlayRoundView(Zorvik2GameModeController& xController, Screen xScreen);
    ~VZ_PlayRoundView() override;
    VZ_PlayRoundView(const VZ_PlayRoundView&) = delete;
    VZ_PlayRoundView& operator=(const VZ_PlayRoundView&) = delete;

    void BeginFrame();
    void EndFrame();
    // Around one draw behind the loading screen: the golfers' figures made, then every figure,
    // ball, pin and water surface of the round drawn whatever the camera sees and whether or not
    // it is hidden, so that the graphics driver makes their programs before the first address.
    // The end hides again what was hidden; nothing else of the round changes.
    void BeginDrawingEverything();
    void EndDrawingEverything();
    VZ_HUD* GetHUD() const { return m_pxHud.get(); }
    // Every figure leaves the round (its end); the golfers own and delete them.
    void ReleaseFigures();

    // --- IVZ_RoundView ---
    void VSetCamera(VZ_RoundCamera eState) override;
    void VPushCamera(VZ_RoundCamera eState) override;
    void VPopCamera() override;
    bool VIsCameraOn(VZ_RoundCamera eState) const override;
    float VGetRestCameraTime() const override;
    int VGetFlyByLoops() const override;
    void VCreateHUD() override;
    void VDestroyHUD() override;
    void VSetHudBits(DWORD dwSet, DWORD dwClear) override;
    DWORD VGetHudBits() const override;
    void VSetHumanTurn(int iTurn) override;
    void VRebuildMiniMap() override;
    void VResetLineUpCamera() override;
    void VResetLineUpOffset() override;
    void VSetAim(float fAngle) override;
    float VGetAim() const override;
    float VGetPredictedClubDistance() const override;
    bool VGetMeterPower(const VZ_Golfer& xGolfer, float* pfPower) override;
    bool VGetMeterShot(const VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut) override;
    void VShowCursor(bool bShown) override;
    void VShowGolfer(const VZ_Golfer& xGolfer, bool bShown) override;
    void VAddressBall(const VZ_Golfer& xGolfer, const VZ_Vector3& vBall, float fAim) override;
    void VClearGolferAnimationQueue(const VZ_Golfer& xGolfer) override;
    void VPlaySwing(const VZ_Golfer& xGolfer, float fPower) override;
    void VPlaySwingFollowThrough(const VZ_Golfer& xGolfer) override;
    bool VIsStrikeFrame(const VZ_Golfer& xGolfer) const override;
    void VSetGolferAnimationSpeed(const VZ_Golfer& xGolfer, float fSpeed) override;
    void VPlayReaction(const VZ_Golfer& xGolfer, bool bHoled, bool bGood, bool bNearMiss) override;
    float VGetReactionProgress(const VZ_Golfer& xGolfer) const override;
    bool VRunComputerTurn(VZ_Golfer& xGolfer, VZ_ShotLaunch* pxOut) override;
    int VAskDropOrRehit(const VZ_Golfer& xGolfer, bool bWater, bool bMulliganOffered) override;
    bool VLeftClicked() const override;
    bool VButtonPressed() const override;
    bool VButtonHeld() const override;
    bool VGetMouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const override;
    bool VGetPressRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const override
    {
        return MouseRay(pvOrigin, pvDirection);
    }
    bool VIsActionHeld(VZ_RoundAction eAction) const override;
    void VSetTimeScale(float fScale) override;
    void VSkipNextRender() override;
    void VStopMovie() override;
    void VClearLineUpView() override;
    void VToggleLineUpView() override;
    void VCycleLineUpView() override;
    void VPlaySound(int iEffect) override;
    bool VIsPracticePlay() const override { return IsPracticePlay(); }
    int VGetScoreNameIndex() const override;
    int VGetShotType() const override;
    void VSetShotType(int iType) override;
    void VChooseShotType() override;
    void VGetStance(float* pfX, float* pfY) const override;
    void VSetStance(float x, float y) override;
    void VPlaceGolferAtBall() override;
    void VSetPracticeType(int iType) override { m_iPracticeType = iType; }
    void VSetTeeToggle(bool bOn) override;
    void VShowStatusText(int iTextId) override;
    void VShowDropHelp(bool bShown) override;
    bool VIsKeyDown(int iKey) const override;
    void VCreateWalker() override;
    void VDeleteWalker() override;
    void VSetWalking(bool bWalking) override;
    void VSteerWalker() override;
    VZ_FirstPerson* GetWalker() const { return m_pxWalker.get(); }

    // --- VZ_HUDRound ---
    int GetPhase() const override;
    void SetPendingPhase(int iPhase) override;
    void PushCourseOverhead() override;
    VZ_Golfer* GetCurrentGolfer() const override;
    VZ_SwingFigure* GetFigure(const VZ_Golfer* pxGolfer) const override;
    bool IsReplayPlaying() const override;
    void EndShotReplay() override;
    bool IsRecordingMovie() const override;
    DWORD GetModeFlags() const override;
    VZ_Texture* GetCourseLogo() const override;
    bool IsPracticePlay() const override { return m_iPracticeType >= 0; }
    // "Are You Sure You Want To Quit?"; confirmed, the round is offered for saving (when its
    // kind of play can be resumed) and left; cancelled, a hidden cursor is hidden again.
    void ConfirmQuit() override;
    bool Project(const VZ_Vector3& vWorld, float* x, float* y) const override;
    bool MouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const override;
    VZ_SwingInput* GetSwingInput() override;
    // The player's mini-map choice, kept from one round's HUD to the next.
    bool IsMiniMapOptionOn() const override { return m_bMiniMapOption; }
    // Network play: the HUD's aim and club reach the other machines through the mode's link.
    bool IsNetworkPlay() const override;
    bool IsLocalPlayer(const VZ_Golfer* pxGolfer) const override;
    void SendAim(int iNetworkId, float fAimAngle, bool bFinal) override;
    void SendClub(int iClub) override;
    // Practice, the two challenges by the current mode, else a round.
    int GetPlayKind() const override;
    // The golfer's best result on the current hole of a challenge.
    bool GetChallengeRecord(const VZ_Golfer* pxGolfer, float* pfDistance) const override;
    // The lines kept with the shot being replayed.
    bool GetReplayMessages(const WCHAR** ppszLine1, const WCHAR** ppszLine2) const override;
    // The picture of the golfer's player file, made once per round; null when it has none.
    VZ_Texture* GetGolferPicture(const VZ_Golfer* pxGolfer) const override;

    // --- VZ_HUDMenuRound (VZ_PlayRoundView_Menus.cpp) ---
    void SetPlayState(VZ_HudPlayState eState) { m_ePlayState = eState; }
    VZ_HudPlayState GetPlayState() const override;
    VZ_BaseGameModeData* GetModeData() const override;
    bool HasCurrentHole() const override;
    int GetCurrentHoleNumber() const override;
    bool CanFlyOverHole() const override;
    bool IsBallTeed() const override;
    void TakeMulligan() override;
    void RestartHole() override;
    void PushHoleFlyBy() override;
    void StartShotReplay() override;
    void RestartShotReplay(bool bRecordMovie) override;
    void SetTimeScale(float fScale) override;
    float GetTimeScale() const override;
    void PlaceBallTeed(bool bTeed) override;
    void ApplyCourseConditions(int iSetup) override;
    bool StartMovieRecording(const WCHAR* pszPath, int iResolution, int iFrameRate, int iDataRate) override;
    bool GetBallTrailOption() const override;
    void SetBallTrailOption(bool bOn) override;
    // The replay camera is the options record's ball camera: it outlives the round.
    int GetReplayCamera() const override;
    void SetReplayCamera(int iId) override;
    bool HasOptionsDialog() const override { return static_cast<bool>(m_xScreen.runOptions); }
    bool RunOptionsDialog() override { return m_xScreen.runOptions && m_xScreen.runOptions(); }
    void ApplyOptions() override
    {
        if (m_xScreen.applyOptions) m_xScreen.applyOptions();
    }
    bool HasClubLoftDialog() const override { return static_cast<bool>(m_xScreen.editClubLofts); }
    bool HasSelectHoleDialog() const override { return static_cast<bool>(m_xScreen.selectHole); }
    bool VShowSelectHoleDialog() override { return m_xScreen.selectHole && m_xScreen.selectHole(); }
    bool ShowSelectHoleDialog() override { return VShowSelectHoleDialog(); }
    void EditClubLofts() override;
    VZ_LeaderboardView GetLeaderboardView() const override;
    VZ_ScorecardView GetScorecardView() const override;
    // The leaderboard, then the scorecard, each until the player closes it (a round's end).
    void VShowRoundEndPanels() override;
    void VShowLeaderboard() override;
    // The round saved through the save requester, when the player wants it.
    void OfferToSaveGame();

    // --- IVZ_CharacterRound ---
    bool VHasRoundBegun() const override;
    int VGetClubInHand() const override;
    VZ_GolferIdleInputs VGetIdleInputs() const override;
    bool VIsShotMeterBusy() const override;
    bool VWasAimMovedThisFrame() const override { return false; }
    bool VFreezesAtImpact() const override;
    bool VIsGolferSeeThrough() const override { return m_xScreen.isLineUpView && m_xScreen.isLineUpView(); }

    // --- IVZ_RoundRenderer ---
    bool VIsRoundUnderWay() const override;
    void VRenderRoundOverlay() override {}
    void VUpdateVisibleSets() override;
    void VRenderWaterReflections() override;
    void VRenderRoundObjects() override;
    void VRenderMarkers() override;
    void VRenderBallShadows() override;
    void VRenderGolfBalls() override;
    void VRenderSpeedTrees() override;

private:
    VZ_Character* FigureOf(const VZ_Golfer& xGolfer) const;
    std::vector<VZ_Character*> m_xShownForDrawing;  // figures BeginDrawingEverything showed
    // Figures for golfers that have none yet (golfers are made after the HUD).
    void MakeFigures();
    void FillCameraInput();
    void ChooseFlyByPath(bool bHole);
    void SetRenderContext();

    Zorvik2GameModeController& m_xController;
    Screen m_xScreen;
    std::unique_ptr<VZ_HUD> m_pxHud;
    std::unique_ptr<VZ_RecorderSwingInput> m_pxSwingInput;
    std::map<const VZ_Golfer*, std::unique_ptr<VZ_CharacterSwingFigure>> m_xFigures;
    DWORD m_dwHudBits = 0;  // kept while no HUD exists
    VZ_HudPlayState m_ePlayState = VZ_HudPlayState::Other;
    float m_fAim = 0.0f;
    bool m_bMiniMapOption = true;
    // The golfers' pictures this round (null for a golfer without one), released at its end.
    mutable std::map<const VZ_Golfer*, VZ_Texture*> m_xPictures;
    void ReleasePictures();
    void NameCourseIfUnnamed();
    int m_iPracticeType = -1;                    // the practice type the HUD shows; -1 outside practice
    std::unique_ptr<VZ_FirstPerson> m_pxWalker;  // the round's walker on foot
};

}  // namespace VZR
