// Zorvik2GameApplication: the one application object of the game (TGlobal). The program entry
// (VZ_ProgramEntry.h) builds it, runs VInitialise, then Run (the frame loop) and always
// VShutdown; it is the hub through which the other subsystems reach the front-end state
// machine, the entity registry, the folders, the unit option and the distance formatting.
//
// Start-up (VInitialise) runs the steps of the game's fixed order, logging each; a failing step
// ends start-up with false and leaves a text for the user (GetStartupError). The steps whose
// subsystem does not exist yet keep their place in the sequence: they log
// "   Not built yet: %s\n" and do nothing, so nothing is reported as initialised that was not.
// VShutdown releases in the fixed reverse order whatever start-up made.
//
// The application is also the rendering module's client (device-lost and reset sequences of
// the owners above the renderer) and the target that the options record is applied to.
//
// Sources by topic: _Initialise (start-up steps), _Folders (folders, migration), _Shutdown,
// _Frame (update, render, frame skip, overlay), _Device (device settings, loss and reset),
// _Options (options target), _Services (distance texts and small services).
//
// Units: distances in metres, times in seconds. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseGolfApp.h"
#include "app/VZ_AppFlyByRecorder.h"
#include "app/VZ_AppFolders.h"
#include "app/VZ_SystemAssets.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "foundation/BaseGameStateMachine.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "gameplay/modes/Zorvik2GameStateModes.h"
#include "menus/setup/Zorvik2GameStateSendWizards.h"
#include "menus/setup/Zorvik2GameStateSetupWizards.h"
#include "menus/network/Zorvik2GameStateNetworkWizards.h"
#include "menus/network/VZ_UI_ChatBox.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "foundation/IVZ_GameOptionsTarget.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GlobalNetwork.h"
#include "net/online/VZ_CheckForUpdates.h"
#include "net/online/VZ_GlobalNetworkThread.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_SoundManager.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderingClient.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/VZ_TreeResources.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "scenery/sky/VZ_Panorama.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/weather/VZ_CourseAmbiencePlayer.h"
#include "scenery/weather/VZ_Rain.h"
#include "scenery/weather/VZ_Weather.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_GameSkin.h"
#include "platform/VZPlatformResources.h"

namespace VZR {

class IVZ_HUDView;
class IVZ_RoundRenderer;
class VZ_GolfCam;
class VZ_HUD2010;
class VZ_HUDRound;
class VZ_NormalMappedWater;
class VZ_PlayRoundView;
class VZ_UI_LoadingScreen;
class Zorvik2GameModeController;
struct VZ_CustomPlaySetting;

class Zorvik2GameApplication : public BaseGolfApp,
                               public IVZ_GameOptionsTarget,
                               public VZ_RenderingClient,
                               public IVZ_UI_Host,
                               public IVZ_FrontEndHost,
                               public IVZ_PlayHost,
                               public TGlobal<Zorvik2GameApplication> {
public:
    static constexpr D3DCOLOR kClearColour = 0xff374b69u;
    static constexpr int kCommandLineCapacity = 4096;
    static constexpr int kDistanceTextCapacity = 64;

    Zorvik2GameApplication();
    ~Zorvik2GameApplication() override;

    // --- Set by the program entry before VInitialise ---------------------------------------
    // The process's current folder at start: stored without trailing separators, upper case.
    void SetWorkingFolder(const WCHAR* folder);
    // The command line without the program's name (at most 4095 characters are kept).
    void SetCommandLine(const char* commandLine);

    // --- The application's operations --------------------------------------------------------
    bool VInitialise() override;
    void VUpdate(double time, float elapsed) override;
    void VRender() override;
    void VShutdown() override;
    const WCHAR* VGetTitle() const override { return u"Glenvarra 2011"; }

    void OnDeviceLost() override;
    void OnActivated() override { RefreshSceneryVolumes(); }
    HRESULT OnDeviceReset(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) override;
    bool TestFrameSkip() override;
    // The stored device choice ("D3DDevice", 72 bytes) or the defaults: full screen 800 by 600
    // on the render window.
    void ReadDeviceSettings(Platform::VZDeviceSettings& settings) const;

    // The next frame skips its render and present; calls while one is pending change nothing.
    void SkipNextRender();
    // Called by the rendering module at the end of a device loss and after a reset; the font
    // glyphs last.
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();
    void RebuildFonts();

    // Runs one frame of the loop (messages, update, render, present).
    bool RunFrame() { return RunOneFrame(); }

    // A run limited to that many frames (0: none): the first run's language question runs at
    // most that many frames before start-up goes on without an answer.
    void SetStartupQuestionFrames(int frames) { m_iStartupQuestionFrames = frames; }

    // The text for the user when VInitialise returned false (empty when it was already shown).
    const WCHAR* GetStartupError() const { return m_sStartupError.c_str(); }

    // --- Hub ---------------------------------------------------------------------------------
    Zorvik2GameStateMachine& GetStateMachine() { return m_xStateMachine; }
    // The start-up splash: frames run until the front-end machine's fades have ended (the
    // first one enters the splash the machine was built with).
    void ShowFirstSplash();
    // Makes the start-up splash pending again, runs frames until its fades end and stamps the
    // splash's start.
    void ShowDeveloperSplash();
    INT64 GetSplashStart() const { return m_iSplashStart; }
    // The folder of the interface's loose pictures ("Interface" under the data root).
    const WCHAR* GetInterfaceFolder() const { return m_szInterfaceFolder; }
    VZ_EntityRegistry& GetEntityRegistry() { return m_xEntityRegistry; }
    const VZ_AppFolders& GetFolders() const { return m_xFolders; }
    // The sky and the panorama, and the loaded course's values for them.
    VZ_Sky& GetSky() { return m_xSky; }
    VZ_Panorama& GetPanorama() { return m_xPanorama; }
    VZ_SkySettings& GetSkySettings() { return m_xSkySettings; }
    VZ_PanoramaSettings& GetPanoramaSettings() { return m_xPanoramaSettings; }
    // The course's ambient sounds (the play layer and the editor's play test start and stop
    // them; the sky's update steps them) and the program's rain.
    VZ_CourseAmbiencePlayer& GetAmbiencePlayer() { return m_xAmbiencePlayer; }
    VZ_Rain& GetRain() { return m_xRain; }
    // The round's weather (null between rounds): begun at the round's weather step with the
    // set-up's type, stepped in each round frame after the sound listener, its rain drawn last
    // in the round's world, released when the round ends. between: as VZ_Weather::Begin's.
    VZ_Weather* GetWeather() const { return m_pxWeather; }
    void BeginRoundWeather(int type, const std::function<void()>& between = {});
    void UpdateRoundWeather();
    void RenderRoundRain();
    void EndRoundWeather();
    // The weather's and the course ambience's loops take their volumes again, forced, for a
    // while: after the device is restored and when the window is active again.
    void RefreshSceneryVolumes();
    // The round's sky, music and post-processing, run for the round by its world's start
    // steps and frames: the sky set to the set-up's start time and stepped once; each frame
    // the sky's clock, the sun and the course ambience, the clouds' drift with the wind, the
    // trees' wind and light; the menus' music faded out; the bloom and the brightness and
    // contrast passes set up for the course's bloom scale and the round's weather, and given
    // back when it ends.
    void BeginRoundSky(float hours);
    void UpdateRoundSky(float dt);
    void StopRoundMusic();
    void BeginRoundPostProcessing(float courseBloomScale, int weatherType);
    void EndRoundPostProcessing();
    // The round controller and the round's HUD register themselves while they exist (null
    // otherwise); the clean screenshot reaches the round and the HUD only through these.
    void SetRound(IVZ_RoundRenderer* round) { m_pxRound = round; }
    IVZ_RoundRenderer* GetRound() const { return m_pxRound; }
    void SetHUD(IVZ_HUDView* hud) { m_pxHUD = hud; }
    IVZ_HUDView* GetHUD() const { return m_pxHUD; }
    // The round's HUD: made when a round starts, its bars built by RebuildMenus, registered
    // as the application's HUD view; it is the global HUD (TGlobal<VZ_HUD>) while it lives.
    // The round owns it, adds it to the UI manager, and before deleting it removes it from
    // the manager and calls SetHUD(nullptr).
    std::unique_ptr<VZ_HUD2010> CreateHUD(VZ_HUDRound& round);
    // Bound action 3: a screenshot of the world without the interface (the HUD hidden for the
    // frame), saved as the next free "SShots\SShot_%03d.bmp" of the data root; the world is
    // drawn only while a round is under way. The result of the save (D3D_OK, or why not).
    HRESULT RenderCleanScreenshot();
    // The round's world, for its frames and the clean screenshot: the passes before the scene
    // (terrain texture, visibility), then the draw steps in their one order (inside a scene,
    // while a round is under way). The pause, when given, runs between two draw steps; it
    // answers true when it drew and presented a frame of its own, and the world then goes on
    // in a scene begun again.
    void PrepareRoundWorld();
    void RenderCleanWorld(const std::function<bool()>& pause = {});
    // The round's first drawing, behind the loading screen before it goes.
    void DrawRoundBehindLoadingScreen();
    // The shadow casters of that drawing: the pin given, the application's entities and one
    // placed object of the course for each model (or kind, without a model).
    std::vector<VZ_Entity*> WarmUpCasters(VZ_Entity* pin);
    // The round's scenery each frame of a round under way: the sky and the clouds, the trees'
    // wind, the sound listener at the camera, the course's panorama, the grass, the weather,
    // the particle systems.
    void UpdateRoundScenery();
    // Quietens the course ambience and pauses the weather's loops.
    void QuietenAmbience();
    const WCHAR* GetWorkingFolder() const { return m_szWorkingFolder; }
    const WCHAR* GetCoursesFolder() const { return m_szCoursesFolder; }
    const std::vector<int>& GetAllowedLanguages() const { return m_aiAllowedLanguages; }
    // 1 metres; any other value yards.
    int GetUnitOption() const;
    // The models and textures every round and the editor share (ball, camera, pins...).
    const VZ_SystemAssets& GetSystemAssets() const { return m_xSystemAssets; }
    bool IsTournamentStart() const { return m_bTournamentStart; }
    bool IsDebugOverlayOn() const { return m_bDebugOverlay; }
    // The line-up view flag (the golfer drawn see-through): cleared when a line-up begins,
    // toggled when bound action 19 is released; IsLineUpView reads it only while the round's
    // top phase is the line-up phase.
    void ClearLineUpView() { m_bLineUpView = false; }
    void ToggleLineUpView() { m_bLineUpView = !m_bLineUpView; }
    bool IsLineUpView();
    bool WasInputSeen() const { return m_bInputSeen; }
    // The performance-counter stamp of the last render and the seconds between the last two.
    INT64 GetRenderStamp() const { return m_iRenderStamp; }
    float GetRenderInterval() const { return m_fRenderInterval; }

    // The play camera (start-up step 23 makes it, shut-down deletes it; null outside), which
    // is also the program-wide current camera (VZ_Camera::GetCurrent).
    VZ_GolfCam* GetCamera() const { return m_pxCamera.get(); }

    // --- Course ------------------------------------------------------------------------------
    // The one course of the program (made at start-up; null before).
    VZ_Course2* GetCourse() const { return m_pxCourse.get(); }
    // Loads a published course by name. The name may come from outside (saved games, the
    // network): it is reduced to a bare course file name in the courses folder first.
    bool LoadCourse(const WCHAR* name);
    // The course editor (Zorvik2GameApplication_Editor.cpp): the one editor state, and entering
    // it (as the front end's pending state): with a null name on the course already loaded (or
    // the empty course; the main menu's "Create Course"), with an empty name on a new course,
    // with a name on that editor course (".VJ2" in the courses folder). False (a new course is
    // edited) when the named course cannot be read.
    VZ_GameStateCreate& GetCreateState() { return m_xCreateState; }
    bool OpenEditor(const WCHAR* name);
    // The editor's File -> Quit: to the main menu, or the program's end when the editor was
    // opened at start-up.
    void QuitEditor();
    // The editor's hooks: F5's save, and Quit (QuitEditor).
    void RegisterEditorHooks();

    // --- Program-wide hooks (Zorvik2GameApplication_Hooks.cpp) --------------------------------
    // Every program-wide hook of the index (foundation/VZ_HookRecords.h) that the program
    // installs at start-up: the renderer's frame hooks at the first step, the interface's (host
    // and skin) as the interface starts, the rest at one step once the course and the tree
    // engine exist. Those that start-up alone installs are removed again at shutdown.
    void InstallFrameHooks();
    void InstallInterfaceHooks();
    void InstallProgramHooks();
    void RemoveProgramHooks();
    // The hooks the running game needs (with editor, also the editor's) that are still empty,
    // by name; the log gets one line for each ("Hook not installed: NAME"), at the end of
    // start-up and on entering the editor.
    std::vector<std::u16string> EmptyProgramHooks(bool editor);
    int LogEmptyProgramHooks(bool editor);
    bool HasGameSkinInstalled() const { return &GetUISkinHooks() == &m_xGameSkin; }
    // Practice play is the state on top (flight trails are drawn only then).
    bool IsPracticePlayOnTop();
    // What the editor's file, course and hole commands use of the program.
    VZ_EditorCourseServices& GetEditorServices() { return m_xEditorServices; }
    // An empty new course.
    void NewCourse();
    // The editor save under the course's file name (extension VJ2); false when it failed.
    bool SaveCourse();
    // The course's trees planted for the editor (after it loads a course), and their records
    // made again from the trees as edited (before a save, a publish or a round from the editor).
    void PlantEditorTrees();
    void StoreEditorTrees();
    // The editor save under a new name in the courses folder; the password field's text as
    // the save requester gives it.
    bool SaveCourseAs(const WCHAR* name, const WCHAR* passwordField);
    // Publishes under the name (extension VJP) in the courses folder.
    bool PublishCourse(const WCHAR* name, int maxTextureSize, int courseType, const WCHAR* passwordField);

    // --- Services ----------------------------------------------------------------------------
    // A distance or height in the user's units, in the application's one buffer (overwritten
    // by the next call); flags as VZ_DistanceFlags (foundation/VZ_DistanceText.h).
    const WCHAR* FormatDistance(float metres, int flags);
    // The same with the unit option given (1 metres, else yards).
    const WCHAR* FormatDistance(float metres, int flags, int unitOption);
    void LogAllocationFailure(const WCHAR* file, int line, int flag) const;
    const WCHAR* GetDefaultBlendTextureName() const { return u"Default Blend.TGA"; }
    // That texture from the interface archive "%s\UI.QXV" under the data root, with one
    // reference for the caller; null when it cannot be had.
    VZ_Texture* GetDefaultBlendTexture();
    // "%s\Effects.QXV" under the data root, in a buffer of the application.
    const WCHAR* GetEffectsArchivePath();
    // Stops all music and plays "Loading.mp3" from the data root, looping.
    void PlayLoadingMusic();
    // The program-wide object draw distance and its square, metres.
    float GetDrawDistance() const { return m_fDrawDistance; }
    float GetDrawDistanceSquared() const { return m_fDrawDistanceSquared; }
    void SetDrawDistance(float metres);
    float GetReflectionDrawDistance() const { return m_fReflectionDrawDistance; }

    // Movie recording for the replays and fly-bys: size kind 0 the window, 1 half, 2 a
    // quarter (at most 1920 x 1080, even sides); rate kind 0 24, 1 25, 3 60, else 30 frames a
    // second; quality kind 0 lowest, 1 middle, else best. An existing file is not replaced: the
    // first free "name_NN.WMV" beside it is taken. The game clock runs in fixed movie steps.
    void StartMovieRecording(int sizeKind, int rateKind, int qualityKind, const WCHAR* filePath);
    // Ends the recording: the file is closed and the game clock runs free again.
    static void StopMovieRecording();
    INT64 GetRecordingStart() const { return m_iRecordingStart; }
    static void ComputeMovieSize(int windowWidth, int windowHeight, int sizeKind, int& width, int& height);
    static float MovieFrameRate(int rateKind);
    static float MovieQuality(int qualityKind);
    // The path, or when its file exists the first free numbered name beside it; false when
    // none is free.
    static bool FindFreeMoviePath(WCHAR* path);

    static bool IsCtrlDown();
    // The key (DirectInput code) is up now and was down in the previous frame.
    static bool WasKeyReleased(int code);
    // The mouse position lies inside the rectangle, edges included.
    static bool IsMouseInRect(int x, int y, int width, int height);
    void HideMouseCursor();
    void ShowMouseCursor();
    bool IsMouseCursorShown() const { return VZR::IsMouseCursorShown(); }
    static float AbsoluteValue(float value) { return value < 0.0f ? -value : value; }

    // Whether the command line asks for the tournament start ("-tour", any case, anywhere).
    static bool CommandLineAsksForTour(const char* commandLine);

    // Diagnostics: while set, each owner that the device-lost and reset sequences reach
    // appends its name, followed by " (not built yet)" when its subsystem does not exist yet.
    void SetDeviceOwnerTrace(std::vector<std::u16string>* trace) { m_pxDeviceTrace = trace; }

    // --- The user interface (Zorvik2GameApplication_Interface.cpp) --------------------------
    // A message box run modally on the UI manager; 1 for OK or Yes.
    int VMessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags);
    void VPumpMessages() override {}
    void VRunInputUpdate() override;
    void VRunFrame() override { m_bFramesEnded = !RunFrame(); }
    bool VIsEnding() override { return m_bFramesEnded; }
    bool VIsWindowActive() override;
    void VGetClientRect(int& left, int& top, int& right, int& bottom) override;
    void VSetSystemCursorPos(int x, int y) override;

    // --- IVZ_FrontEndHost (Zorvik2GameApplication_Interface.cpp) ----------------------------
    const WCHAR* VGetDataRoot() override { return m_xFolders.m_szDataRoot; }
    const WCHAR* VGetInterfaceFolder() override { return m_szInterfaceFolder; }
    bool VIsLauncherConnected() override;
    bool VGetLauncherPlayerName(WCHAR* name, int capacity) override;
    bool VGetLauncherAccountName(WCHAR* name, int capacity) override;
    void VPostQuit() override;
    void VSetStatusFlags(DWORD bits, bool on) override;
    void VPlayLoadingMusic() override { PlayLoadingMusic(); }
    bool VOpenEditor() override { return OpenEditor(nullptr); }
    // The update check's finding (Zorvik2GameApplication_Online.cpp).
    bool VIsUpdateAvailable() override;
    // The options dialog (Zorvik2GameApplication_OptionsDialog.cpp).
    bool VHasOptionsDialog() override { return true; }
    bool VRunOptionsDialog() override;
    // Runs it modally; true when it closed with OK.
    bool RunOptionsDialog();
    // The record handed to every subsystem (the HUD builds the shadow map again after it).
    void ApplyOptionsInPlay();
    // The golfer's club-loft dialog, run modally.
    void EditClubLofts(VZ_Golfer& xGolfer);
    // The application's status flags: bit 0 while the main menu is entered.
    DWORD GetStatusFlags() const { return m_dwStatusFlags; }
    // The round says while its replay is recorded; the overlay's badge shows it.
    void SetReplayRecording(bool bOn) { m_bReplayRecording = bOn; }
    bool IsReplayRecording() const { return m_bReplayRecording; }
    // The overlay's badge: the replay-recording sprite while a replay is recorded, else the
    // main-menu sprite while status bit 0 is set; nothing without the interface's atlas.
    void DrawStatusBadge();
    // The front end's state objects this build has, registered on the machine.
    void RegisterFrontEndStates();
    void RegisterNetworkStates(const VZ_UI_PlayerSelect::EditPlayer& editPlayer);

    // --- IVZ_GameOptionsTarget ------------------------------------------------------------------
    int VSetShaderModel(int iLevel) override;
    void VSetGrassDrawDistance(float fOption) override;
    void VSetDrawDistance(float fDistance) override;
    void VSetReflectionDrawDistance(float fDistance) override;
    void VSetTreeLodDistance(float fDistance) override;
    void VSetShadowMapCount(int iCount) override;
    void VSetMusicVolume(float fLevel) override;
    void VSetSoundVolume(float fLevel) override;
    void VSet3DSound(bool bOn) override;
    void VSetMouseSensitivity(float fSensitivity) override;
    void VSetMaxTextureSize(int iTexels) override;
    void VSetTreeDetailLevel(int iLevel) override;
    void VReloadEffects() override;
    void VSetHeightLayerDetail(float fDetail) override;
    void VSetCameraFieldOfView(float fRadians) override;

    // --- VZ_RenderingClient ------------------------------------------------------------------
    void InvalidatePointSprites() override;
    void InvalidateMovieRecorder() override;
    void InvalidateParticleSystems() override;
    void InvalidateFonts() override;
    void InvalidateGrass() override;
    void InvalidateApplication() override;
    void RebuildFontGlyphs() override;
    void ResetMouseCursor() override;
    void RestorePointSprites() override;
    void RestoreMovieRecorder() override;
    void WaitForMovieFrame() override;
    void RestoreParticleSystems() override;
    void RestoreFonts() override;
    void RestoreGrass() override;
    void RestoreApplication() override;
    void RestoreApplicationTail() override;

    // --- The round (Zorvik2GameApplication_Round.cpp) ---------------------------------------
    // The developer's and tests' custom round (VZ_CUSTOM_PLAY): start-up makes custom play
    // pending with this set-up instead of the first front-end state.
    void SetCustomPlay(const VZ_CustomPlaySetting& setting);
    // A scripted run (VZ_SCRIPT_SEED): from start-up the game clock runs fixed steps of
    // kScriptStep, input is stamped on that clock, the front end's fades count on it (both count
    // the frames that run the game, not a load's progress frames), the course's ambient sounds
    // end on it and the random numbers start from the seed, so that the same input events play
    // the same game, however often and however fast frames are drawn.
    static constexpr int kScriptFramesPerSecond = 60;
    void SetScriptedRun(uint32_t seed);
    bool IsScriptedRun() const { return m_bScripted; }
    // The scripted run's frames from now on each run that many of its steps at once (1 by
    // default, at least 1): a slow machine's frame rate on the same clock (tests).
    void SetScriptedFrameSteps(UINT steps);
    // A saved game of the saved-games folder resumed at start-up (VZ_RESUME), as Load does.
    void SetResumeGame(const std::u16string& name) { m_sResumeGame = name; }
    Zorvik2GameModeController& GetRoundController() { return VGetController(); }
    // The play states (custom play and quick play resume saved games).
    Zorvik2GameStateTarvenn& GetCustomPlayState();
    Zorvik2GameStateQuickPlay& GetQuickPlayState();
    // The loading screen while a play state loads, else null.
    VZ_UI_LoadingScreen* GetLoadingScreen() const { return m_pxLoadingScreen.get(); }
    VZ_PlayRoundView* GetPlayView() const { return m_pxPlayView.get(); }

    // --- IVZ_PlayHost ---------------------------------------------------------------------------
    bool VLoadCourse(const WCHAR* pszName) override { return LoadCourse(pszName); }
    VZ_Course2* VGetCourse() override { return m_pxCourse.get(); }
    void VResetCourse() override { NewCourse(); }
    Zorvik2GameModeController& VGetController() override;
    std::unique_ptr<IVZ_RoundWorld> VMakeWorld(VZ_BaseGameModeData& xData) override;
    IVZ_RoundView* VGetView() override;
    // The loading screen over everything, the course's load progress, until VHideLoading.
    VZ_UI_BaseLoadingDlg* VShowLoading() override;
    void VHideLoading() override;
    void VShowMessage(int iTextId, int iTitleId) override;
    void VLeaveFor(RoundExit eExit) override;
    // The challenges' marker picture, "ChallengeMarker.png" from the interface archive.
    VZ_Texture* VGetChallengeMarkerTexture() override;
    std::u16string VGetDataFolder() override;
    std::u16string VGetDefaultPlayer() override;
    bool VSendTournamentRecord(const BYTE* pRecord, size_t uSize) override;
    // A network round's end: the leaderboard, then the scorecard, each modal.
    void VShowRoundResults() override;
    // The cursor shown and a captured mouse let go, before a box over the round.
    void VReleaseMouse() override;

    // --- Online service (Zorvik2GameApplication_Online.cpp) ---------------------------------
    // Where the user is, for the presence thread (3 in the menus, 2 setting up network play).
    void SetPresenceState(int iState) { m_xGlobalNetwork.SetPresenceState(iState); }

private:
    using Step = bool (Zorvik2GameApplication::*)();
    // Makes the custom round pending when one was set (start-up's last state choice).
    bool StartPendingCustomPlay();
    // Hands the VZ_RESUME saved game to its play state; false (after the error box) when it
    // cannot be resumed, or when none was set.
    bool StartPendingResume();
    // The scripted run's clock, applied once the game clock is initialised.
    void StartScriptedClock();
    // Each frame after the game clock's tick: the scripted run's input and front-end clocks
    // count the frames that run the game, not those a progress screen draws during a load.
    void CountScriptedFrame();
    // An owner of device objects in the loss and reset sequences; null: not built yet.
    struct DeviceOwner {
        const WCHAR* name;
        void (Zorvik2GameApplication::*run)();
    };

    // The interactive lines' shared device objects in the loss and reset sequences.
    void InvalidateInteractiveLines();
    void RestoreInteractiveLines();
    // The global HUD's device objects, when a round has one.
    void InvalidateHUD();
    void InvalidateHeightLayer();
    void RestoreHeightLayer();
    void InvalidateTerrainTexture();
    void RestoreTerrainTexture();
    void InvalidateShadowMaps();
    void RestoreShadowMaps();
    void InvalidateMeshRenderer();
    void RestoreMeshRenderer();
    void RestoreHUD();

    // Start-up steps, in order (Zorvik2GameApplication_Initialise.cpp).
    bool StepIconAndHooks();
    bool StepFolders();
    bool StepMigrateSystemFolder();
    bool StepLogStart();
    bool StepNetwork();
    bool StepLanguage();
    bool StepFontGlyphs();
    bool StepMainWindow();
    bool StepDevice();
    bool StepRendererAndTimer();
    bool StepInput();
    bool StepTextures();
    bool StepFirstSplash();
    // One piece of the work the first splash's fade has time for (false when none is left):
    // the next standard effect, then the next pool (their own steps then find them made).
    bool SetUpDuringFade();
    // The standard effects the fade left unloaded.
    void LoadRemainingEffects();
    bool StepSoundAndOptions();
    bool StepFontTable();
    bool StepDeveloperSplash();
    bool StepMovieRecorder();
    void TakeScreenshotOnKey();
    // The clean screenshot's world: sky to rain, in the fixed order (round under way only).
    void RenderShadowMaps();
    // The water's mirror of the round's world (installed for the water surfaces).
    static void ReflectedWorldHook(VZ_NormalMappedWater& water, const D3DXMATRIX& reflection, float height,
                                   const D3DXPLANE& plane);
    void RenderReflection(const D3DXMATRIX& reflection, float height, const D3DXPLANE& plane);
    VZ_EntityList m_xReflectionFound;  // the objects a water mirror shows (trees go to their list)
    void InvalidateTreeEngine();
    void RestoreTreeEngine();
    void InvalidateRender2DObjects();
    void RestoreRender2DObjects();
    void InvalidatePostProcessing();
    void RestorePostProcessing();
    void InvalidateBallTrail();
    void RestoreBallTrail();
    bool StepFirstPool();
    bool StepPointSprites();
    bool StepEntityCallbacks();
    bool StepModels();
    bool StepTemplates();
    bool StepCamera();
    bool StepMorePools();
    bool StepSky();
    bool StepAnimationsAndAssets();
    bool StepLinesAndPools();
    bool StepRainNetworkWind();
    bool StepTrees();
    bool StepCourse();
    bool StepProgramHooks();
    bool StepFinishSetUp();
    bool StepCoursesFolderAndOptions();
    bool StepLanguageChoice();
    bool StepSelectFirstState();
    bool StepPresence();
    bool StepLogEnd();

    // The online threads: started only when a service host is set; stopped at shutdown.
    void StartUpdateCheck();
    void StartPresenceThread();
    void StopOnlineThreads();

    // Records the failure text for the user and returns false.
    bool FailStartup(const WCHAR* text);

    // Folders (Zorvik2GameApplication_Folders.cpp).
    void SetUpFolders();
    void ReadCoursesFolder();
    void MigrateSystemFolder();

    // Device owners (Zorvik2GameApplication_Device.cpp).
    void RunDeviceOwners(const DeviceOwner* owners, size_t count);
    void TraceOwner(const WCHAR* name, bool exists);
    static void DebugOverlayHook();
    void DrawDebugOverlay();
    void EndFrame();

    // The UI manager with the skin atlas and the cursors from UI.QXV, the layout values, the
    // game's skin; and its end (Zorvik2GameApplication_Interface.cpp).
    void InitialiseUserInterface();
    void ShutdownUserInterface();

    // Shutdown parts (Zorvik2GameApplication_Shutdown.cpp).
    void ReleaseManagers();
    void FreeObjectPools();

    VZ_AppFolders m_xFolders;
    WCHAR m_szWorkingFolder[MAX_PATH] = {};
    WCHAR m_szCoursesFolder[MAX_PATH] = {};
    WCHAR m_szInterfaceFolder[MAX_PATH] = {};
    WCHAR m_szPathBuffer[MAX_PATH] = {};
    char m_szCommandLine[kCommandLineCapacity] = {};
    WCHAR m_szDistanceText[kDistanceTextCapacity] = {};
    std::u16string m_sStartupError;
    std::vector<int> m_aiAllowedLanguages;

    // Constructed with the application; initialised by start-up.
    Zorvik2GameStateMachine m_xStateMachine;
    VZ_EntityRegistry m_xEntityRegistry{0};
    VZ_TextureManager m_xTextureManager;
    VZ_ModelManager m_xModelManager;
    VZ_SoundManager m_xSoundManager;
    VZ_MusicPlayer m_xMusicPlayer;
    VZ_GolfTemplate m_xDefaultGolfTemplate;
    VZ_GolfTemplateLibrary m_xGolfTemplates;
    VZ_ParticleTemplateLibrary m_xParticleTemplates;
    VZ_WaterManager m_xWaterManager;
    // The loaded course's environment; made before the course, which fills it.
    VZ_CourseEnvironment m_xCourseEnvironment;
    std::unique_ptr<VZ_Course2> m_pxCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_AppFlyByRecorder m_xFlyByRecorder;  // the fly-by state's recording (installed with the camera)
    VZ_SystemAssets m_xSystemAssets;
    VZ_SkySettings m_xSkySettings;
    VZ_PanoramaSettings m_xPanoramaSettings;
    // The panorama settings follow the loaded course's environment (its picture read once per name).
    VZ_PanoramaFollower m_xPanoramaFollower{m_xPanoramaSettings};
    VZ_Sky m_xSky;
    VZ_Panorama m_xPanorama;
    VZ_Weather m_xWeather;
    VZ_Weather* m_pxWeather = nullptr;  // &m_xWeather while a round's weather runs
    // The course ambience's own random sequence in a round: how often it draws depends on how
    // long its sounds play, which must not move the game's sequence (the golfers' shots).
    uint32_t m_uAmbienceRandom = 0;
    IVZ_RoundRenderer* m_pxRound = nullptr;
    IVZ_HUDView* m_pxHUD = nullptr;
    VZ_CourseAmbiencePlayer m_xAmbiencePlayer;
    VZ_Rain m_xRain;
    VZ_UI_GameSkin m_xGameSkin;
    VZ_GlobalNetwork m_xGlobalNetwork;
    std::unique_ptr<VZ_CheckForUpdates> m_pxUpdateCheck;
    std::unique_ptr<VZ_GlobalNetworkThread> m_pxPresenceThread;
    DWORD m_dwStatusFlags = 0;
    bool m_bFramesEnded = false;  // a modal loop's frame found the frame loop ending
    int m_iStartupQuestionFrames = 0;
    // The tree engine and the vertex stream it fills tree buffers through (StepTrees).
    SpeedTreeVertexStreamV1 m_xTreeVertexStream;
    std::unique_ptr<Zorvik2SpeedTreeEngine> m_pxTreeEngine;
    PlantedTrees m_xPlantedTrees;  // the course's trees that were planted from its records
    // The editor's undo histories and the editor state (built with the program).
    VZ_UndoStack m_xUndoStack;
    VZ_GameStateCreate m_xCreateState;

    // What start-up made, so that shutdown releases exactly that.
    bool m_bLanguageLoaded = false;
    bool m_bRendererReady = false;
    int m_iEffectsLoaded = 0;  // the standard effects loaded so far, in their order
    bool m_bFontsReady = false;
    bool m_bInputReady = false;
    bool m_bSoundReady = false;
    bool m_bOptionsLoaded = false;
    bool m_bTemplatesReady = false;
    bool m_bInterfaceReady = false;
    bool m_bEntityCallbacksMade = false;
    bool m_bPointSpritesReady = false;
    bool m_bTournamentStart = false;
    bool m_bPublisher = false;        // "Publisher" present (read once)
    Platform::ResourceBytes m_xIcon;  // the program's icon (resource 104), set on the window
    bool m_bReviewVersion = false;    // "ReviewVers" present (read once)

    int m_iFrameSkip = 0;
    bool m_bDebugOverlay = false;
    bool m_bLineUpView = false;
    bool m_bReplayRecording = false;
    bool m_bInputSeen = false;
    bool m_bEditorWayIn = false;  // the editor opened at start-up (VZ_EDITOR): its Quit ends the program
    INT64 m_iRecordingStart = 0;
    INT64 m_iSplashStart = 0;
    INT64 m_iRenderStamp = 0;
    // While the round's first draw runs behind the loading screen: what casts into every shadow
    // slice (null otherwise).
    const std::vector<VZ_Entity*>* m_pxWarmUpCasters = nullptr;
    float m_fRenderInterval = 0.0f;
    float m_fDrawDistance = 1000.0f;
    float m_fDrawDistanceSquared = 1000.0f * 1000.0f;
    float m_fReflectionDrawDistance = 250.0f;
    std::vector<std::u16string>* m_pxDeviceTrace = nullptr;

    // The round: the one controller, its presentation and the custom-play state.
    std::unique_ptr<Zorvik2GameModeController> m_pxController;
    std::unique_ptr<VZ_PlayRoundView> m_pxPlayView;
    std::unique_ptr<Zorvik2GameStateTarvenn> m_pxCustomPlay;
    std::unique_ptr<Zorvik2GameStateQuickPlay> m_pxQuickPlay;
    // Practice and the two challenges, started by their wizards on the main menu's play page.
    std::unique_ptr<Zorvik2GameStatePracticePlay> m_pxPracticePlay;
    VZ_ChallengeData m_xChallengeData;
    std::unique_ptr<Zorvik2GameStateNearestPin> m_pxNearestPin;
    std::unique_ptr<Zorvik2GameStateLongestDrive> m_pxLongestDrive;
    // The tournament round the launcher starts with "-tour".
    std::unique_ptr<Zorvik2GameStateTournamentPlay> m_pxTournamentPlay;
    // The editor's test play and play (made at the first use) and what its commands use.
    std::unique_ptr<Zorvik2GameStateCreateTest> m_pxCreateTest;
    std::unique_ptr<Zorvik2GameStateCreatePlay> m_pxCreatePlay;
    VZ_EditorCourseServices m_xEditorServices;
    std::unique_ptr<VZ_UI_LoadingScreen> m_pxLoadingScreen;
    std::unique_ptr<VZ_CustomPlaySetting> m_pxCustomSetting;
    // The set-up wizards of the main menu's play page.
    Zorvik2GameStateTarvennMenu m_xCustomPlayMenu;
    Zorvik2GameStatePracticePlayMenu m_xPracticeMenu;
    Zorvik2GameStateChallengesMenu m_xChallengesMenu;
    // Network play: its play state, the host and join wizards and the online lobby, with what
    // their pages share.
    std::unique_ptr<Zorvik2GameStateNetworkPlay> m_pxNetworkPlay;
    VZ_NetworkPlayContext m_xNetworkContext;
    Zorvik2GameStateHostGameMenu m_xHostGameMenu;
    Zorvik2GameStateJoinGameMenu m_xJoinGameMenu;
    Zorvik2GameStateLobbyMenu m_xLobbyMenu;
    VZ_NetworkRoundChat m_xRoundChat;
    Zorvik2GameStateCreateTournamentMenu m_xCreateTournamentMenu;
    Zorvik2GameStatePlayMailMenu m_xPlayMailMenu;
    bool m_bScripted = false;
    uint32_t m_uScriptSeed = 0;
    UINT m_uScriptFrameSteps = 1;
    std::u16string m_sResumeGame;
};

}  // namespace VZR
