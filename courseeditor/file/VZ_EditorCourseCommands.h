// The application's editor commands on the course as a whole and on its holes: the file menu
// (Load, Save, Publish, Save And Zip, New, Test, Play), the course dialogs (details, holes, tee names, the
// edit password) and the hole rows of the Surface popup (pins, shot markers, tee boxes and
// greens given to holes, tee numbers, pin looks). The application installs them as editor
// hooks and supplies what lies outside the editor (VZ_EditorCourseServices).
//
// Main thread only.
#pragma once

#include <functional>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class IVZ_EditorFileAsk;
class IVZ_EditorHoleAsk;
class VZ_Course2;
class VZ_Entity;
class VZ_Line;
class VZ_UI_Menu;

struct VZ_EditorCourseServices {
    VZ_Course2* pxCourse = nullptr;
    // The terrain made again after a load.
    std::function<void()> fnRebuildTerrain;
    // The course made ready to be written or played as edited: whatever the editor keeps
    // outside the course's records (the shot markers' places, the trees) put back into them,
    // and the terrain made again over the lines. Every save, publish, zip and round from the
    // editor runs it first (PrepareWrite); without it only the shot markers are stored.
    std::function<void()> fnPrepareWrite;
    // The editor's menus after the edit lock changed.
    std::function<void()> fnRefreshMenus;
    // The camera of the editor's mode framed again (after Reset).
    std::function<void()> fnResetCamera;
    // Whether the editor changed the course since it was made or read (its changed flag); a
    // new course is asked about before Load and Reset drop it only then. None: never.
    std::function<bool()> fnIsCourseEdited;
    // After the whole course changed (Scale All): the editor forgets what pointed into it
    // (selection, undo histories).
    std::function<void()> fnCourseReplaced;
    // Whether the current player's file exists ("Sys\Players" under the data folder).
    std::function<bool()> fnPlayerFileExists;
    // The editor's rounds: test play (walking) and play of the current hole.
    std::function<void()> fnStartTest;
    std::function<void()> fnStartPlay;
    // The players screen, which goes on with StartCreatePlay when it is left; and the editor
    // entered again.
    std::function<void()> fnShowPlayers;
    std::function<void()> fnReturnToEditor;
    // Quit: out of the editor (without it, the editor returns to the state before).
    std::function<void()> fnQuitEditor;
    // Where the last right-click met the ground, for the popup's rows.
    VZ_Vector3 vPopupPoint{0.0f, 0.0f, 0.0f};
    bool bPopupPicked = false;
};

namespace EditorCourseCommands {
enum : int {
    Play = 2,
    Load = 14,
    Save = 15,
    Test = 16,
    Reset = 91,
    SaveAndZip = 92,
    EditDetails = 95,
    Import = 117,
    Publish = 276,
    EnterPassword = 326,
    Logo = 1001153,
    Holes = 1000850,
    TeeNames = 1001259,
    BloomScale = 1001156,
    GroupTemplateChange = 374,
    EditTemplate = 75,
    ScaleAll = 135,
    AddShotMarker = 1001000,
    AddPin = 1000977,
    DeleteShotMarker = 0x40000013,
    AssignShotMarker = 1001002,
    PinDifficulty = 1000983,
    RemovePin = 1000200,
    PinAppearance = 1000982,
    PinFlag = 1000192,
    AssignTee = 1000988,
    SetTeeNumber = 1000992,
    AssignGreen = 1000989,
    ScaleShotMarker = 0x40000016,
    AssignFlyBy = 0x40000014,
    OpenSpline = 1001004,
    CloseSpline = 1001005,
    FlyBySpeed = 1001007,
    FlyByCameraType = 1001008,
    EditCamera = 1001012,
    PreviewFlyBy = 0x40000015,
    Help = 1000692,
    TerrainDetail = 1000925,
};
constexpr int kOptionsMenu = 4;
constexpr int kHelpText = 1001191;  // how shapes are drawn and objects added
constexpr int kNeedPlayerText = 1001087;
constexpr int kResetText = 295;       // "Are you sure you want to reset?"
constexpr int kNoHoleText = 1000980;  // "No hole selected.": Play or Test on a course without a hole
// The bloom scale requester's range, steps and "Default".
constexpr float kBloomScaleMinimum = 0.7f, kBloomScaleMaximum = 1.2f, kBloomScaleStep = 0.01f,
                kBloomScaleBigStep = 0.1f;
// How near (metres) a right-click must be to a pin or shot marker to reach it.
constexpr float kPickRadius = 2.0f;

// The one recipe of every write of the course from the editor (F5, File > Save, Publish, Save
// And Zip) and of the rounds it starts: PrepareWrite, then the writer.
void PrepareWrite(VZ_EditorCourseServices& xServices);
// The editor save: F5 asks for a name only when the course has none (bAskName false), File >
// Save always; false when nothing was written.
bool SaveCourse(VZ_EditorCourseServices& xServices, IVZ_EditorFileAsk& xFileAsk, bool bAskName);

// The entity as a closed line (a tee, a green, an area with a template), else null.
VZ_Line* AsClosedLine(VZ_Entity* pxEntity);
// Play: the first hole of the course becomes current; nothing without a hole; without the
// player's file the message, then the players screen (which goes on with StartCreatePlay).
// True when the round was started.
bool StartPlay(VZ_EditorCourseServices& xServices, IVZ_EditorFileAsk& xFileAsk);
// After the players screen: the round when the player's file exists now, else the editor again.
bool StartCreatePlay(VZ_EditorCourseServices& xServices);
// The popup's hole rows, and which of them the entity and the ground point allow.
void AddPopupRows(VZ_UI_Menu& xPopup, void (*pfnCallback)(int, void*), void* pData);
void ShowPopupRows(VZ_UI_Menu& xPopup, VZ_Entity* pxEntity, const VZ_EditorCourseServices& xServices);
// The logo, tee names, holes and bloom scale rows of the menu bar's Edit menu; Scale All and
// Group Template Change in its Tools menu; Help and Terrain Detail in its Options menu.
void AddMenuBarRows(VZ_UI_Menu& xMenuBar, int iEditMenu, void (*pfnCallback)(int, void*), void* pData);
// The Tools rows shown while editing is unlocked: Scale All and Group Template Change in the
// Surface mode.
void ShowToolsRows(VZ_UI_Menu& xTools, bool bSurfaceMode);
// The Options rows: Help always, Terrain Detail in the Height mode.
void ShowOptionsRows(VZ_UI_Menu& xMenuBar, bool bHeightMode);
}  // namespace EditorCourseCommands
}  // namespace VZR
