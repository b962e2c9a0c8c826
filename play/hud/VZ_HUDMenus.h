// VZ_HUDMenus: the HUD's two menu bars along the bottom of the screen and their commands.
//   The HUD bar: "Menu", whose submenu holds every in-play command and toggle (the HUD's info
//   widgets follow it in the bar). Which commands show follows the play state and the current
//   golfer (UpdateMenuBar, run at creation and whenever the current golfer changes).
//   The replay bar, shown instead while a shot replay plays: Quit, Shot Cameras, Pause, Play
//   and Save Replay (the replay recorded to a movie under "Replays").
// Commands open their modal dialogs through the UI manager (push, run modally, remove).
//
// Owned by the HUD (VZ_HUD2010); the bars are top-level items of the UI manager, owned by it
// and removed and deleted here. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "play/hud/VZ_HUDMenuRound.h"

namespace VZR {

class VZ_HUD;
class VZ_UI_Item;
class VZ_UI_Menu;

namespace HudCmd {
constexpr int kMenu = 296;
constexpr int kQuit = 93;
constexpr int kOptions = 4;
constexpr int kGraphicsOptions = 1000057;
constexpr int kRestartHole = 1000283;
constexpr int kToggleTee = 1000304;
constexpr int kMiniMap = 1000490;
constexpr int kLeaderboard = 1000504;
constexpr int kShotCameras = 1000535;
constexpr int kMulligan = 1000555;
constexpr int kDebug = 1000665;
constexpr int kHelp = 1000692;
constexpr int kViewReplay = 1000745;
constexpr int kSaveReplay = 1000746;
constexpr int kControls = 1000779;
constexpr int kScores = 1000785;
constexpr int kScoreCard = 1000787;
constexpr int kEditClubLoft = 1000897;
constexpr int kScreenSettings = 1000943;
constexpr int kSelectHole = 1000954;
constexpr int kViewFlyBy = 1001017;
constexpr int kSwingMeter = 1001102;
constexpr int kCourseConditions = 1001119;
constexpr int kPause = 1001135;
constexpr int kBallTrail = 1001155;
constexpr int kPlay = 1001235;
constexpr int kPracticeMode = 1001278;
}  // namespace HudCmd

// What the visibility rules read.
struct VZ_HudMenuState {
    VZ_HudPlayState state = VZ_HudPlayState::Other;
    bool leaderboardOffered = false;
    uint32_t modeFlags = 0;
    bool hasHole = false;
    int holeNumber = 0;
    bool canFlyOver = false;
    bool lastShotRecorded = false;
    bool hasGolfer = false;
    int strokesThisHole = 0;
    int swingType = 0;
    bool canTakeMulligan = false;
    bool optionsOffered = false;     // the program has the options dialog
    bool clubLoftOffered = false;    // and the club-loft dialog
    bool selectHoleOffered = false;  // and the hole choice
};

class VZ_HUDMenus {
public:
    // Flag bits the toggles bind.
    static constexpr int kTeeBit = 1;
    static constexpr int kMiniMapBit = 2;
    static constexpr int kBallTrailBit = 18;
    // The swing help texts by swing type.
    static int SwingHelpText(int swingType);

    // The commands of the "Menu" submenu shown for the state. Commands whose dialogs this build
    // does not have (Debug, and Options, Edit Club Loft or Select Hole where the program offers
    // none) are never shown.
    static std::set<int> VisibleCommands(const VZ_HudMenuState& state);

    VZ_HUDMenus(VZ_HUD& hud, VZ_HUDMenuRound* round);
    ~VZ_HUDMenus();
    VZ_HUDMenus(const VZ_HUDMenus&) = delete;
    VZ_HUDMenus& operator=(const VZ_HUDMenus&) = delete;

    // Both bars deleted and built again, added to the UI manager; the entries brought up to
    // date.
    void Rebuild();
    void Remove();
    void UpdateMenuBar();
    void OnMenuCommand(int id);
    void OnReplayMenuCommand(int id);
    // Each frame: the replay bar instead of the HUD bar while a replay plays and no movie is
    // recorded; "Pause" disabled while paused, "Play" while playing.
    void Frame();
    // Which bar stands, from the HUD's flags as they are now: the HUD bar for a human's turn
    // with the HUD on, the replay bar while a replay plays.
    void RefreshBars();

    VZ_UI_Menu* GetBar() const { return m_pxBar; }
    VZ_UI_Menu* GetSubmenu() const;
    VZ_UI_Menu* GetReplayBar() const { return m_pxReplayBar; }
    VZ_HudMenuState ReadState() const;

    // --- Commands.
    void ShowScores(float timeOut);
    void ShowLeaderboard();
    void ShowShotCameras(bool replay);
    void ShowSwingMeterSettings();
    void ShowCourseConditions();
    void ShowPracticeModeChoice();
    void ShowHelp();
    void ToggleTee();
    void ReadBallTrailOption();
    void SaveReplay();
    // The options dialog; on OK the record is applied and the menus are rebuilt at the next
    // frame (their texts may have changed language).
    void ShowOptions();
    // "<folder>\<name>.WMV" with only the last part of the name the player typed; empty for a
    // name that is none.
    static std::u16string ReplayMoviePath(const WCHAR* folder, const WCHAR* fileName);
    // The dialog pushed, run modally and taken off the stack.
    static void RunDialog(VZ_UI_Item& dialog);

private:
    VZ_HUD& m_xHud;
    VZ_HUDMenuRound* m_pxRound;  // borrowed; may be null
    VZ_HUDMenuRound m_xNoRound;
    VZ_UI_Menu* m_pxBar = nullptr;        // owned by the UI manager
    VZ_UI_Menu* m_pxReplayBar = nullptr;  // likewise
    bool m_bRebuild = false;              // rebuild both bars at the next frame

    VZ_HUDMenuRound& Round() { return m_pxRound ? *m_pxRound : m_xNoRound; }
};

}  // namespace VZR
