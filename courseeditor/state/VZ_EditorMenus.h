// The editor's menus: the static tables of the menu bar and the right-click popups, the command
// identifiers (a command's identifier is the string identifier of its text; from 0x40000000 up
// a command that shares its text with another), and the editor hooks through which the
// application adds its own items and handles its commands.
//
// Items are shown or hidden, never greyed. Main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "VZTypes.h"

#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {
class VZ_Model;
class VZ_Panorama;
struct VZ_PanoramaSettings;
class VZ_Sky;
class VZ_Entity;
class VZ_UI_Menu;
struct VZ_Vector3;

namespace EditorCmd {
enum : int {
    Play = 2,
    Tools = 6,
    View = 7,
    ShowObjects = 8,
    ShowWater = 9,
    HotKeys = 10,
    Load = 14,
    Save = 15,
    Test = 16,
    Undo = 17,
    Redo = 18,
    TapeMeasure = 19,
    DeleteAllTrees = 20,
    DeleteAllObjects = 21,
    DeleteAllBlends = 22,
    BlueprintTool = 23,
    ResetCamera = 37,
    Options = 4,
    MainMenu = 89,
    File = 90,
    Reset = 91,
    SaveAndZip = 92,
    QuitText = 93,
    Edit = 94,
    EditDetails = 95,
    Sky = 96,
    Height = 99,
    Import = 117,
    Wireframe = 269,
    AutoAddYellow = 275,
    Publish = 276,
    Layers = 280,
    Surface = 289,
    ShowTrees = 297,
    Grid = 300,
    BlendAll = 325,
    EnterPassword = 326,
    LockAll = 332,
    UnlockAll = 333,
    ViewCourseOverlay = 1001157,
    HoleNumbers = 1000311,
    CourseOverlay = 1001180,
    Dxf = 278,
    Quit = 0x40000000,
};
}

// The menu bar's table (a bar along the bottom of the screen whose submenus open upward).
const VZ_UI_MenuDescription& EditorMenuBarDescription();

// The menus whose items run the editor's command table.
enum class EditorMenu : uint8_t { MenuBar, SurfacePopup, HeightPopup, SkyPopup };

// Only items that reach a command stay shown: every command item fnHasCommand refuses is hidden,
// and each submenu item is shown exactly when its submenu has something to show.
void ShowOnlyItemsWithCommands(VZ_UI_Menu& xMenu, const std::function<bool(int)>& fnHasCommand);
// A right-click menu laid out at the point, kept on screen and opened when it shows an item;
// otherwise deleted at once. False when it was not shown (and is gone).
bool OpenPopupAt(VZ_UI_Menu* pxPopup, float fX, float fY);

// The application's additions to the editor. Every hook may be null.
struct VZ_EditorHooks {
    void (*pfnBuildMenuBar)(VZ_UI_Menu* pxMenuBar, void (*pfnCallback)(int, void*), void* pData) = nullptr;
    void (*pfnUpdateToolsMenu)(VZ_UI_Menu* pxTools) = nullptr;
    void (*pfnUpdateViewMenu)(VZ_UI_Menu* pxView) = nullptr;
    void (*pfnUpdateOptionsMenu)(VZ_UI_Menu* pxMenuBar) = nullptr;
    // Non-zero: handled.
    int (*pfnOnMenuBarCommand)(int iCommand) = nullptr;
    void (*pfnBuildSurfacePopup)(VZ_UI_Menu* pxPopup, void (*pfnCallback)(int, void*), void* pData) = nullptr;
    void (*pfnShowSurfacePopupItems)(VZ_UI_Menu* pxPopup, VZ_Entity* pxEntity) = nullptr;
    int (*pfnOnObjectCommand)(int iCommand, VZ_Entity* pxEntity, int iPicked, const VZ_Vector3* pvPoint) = nullptr;
    // A Surface popup opens; the ground point under the click, or null.
    void (*pfnPopupOpened)(const VZ_Vector3* pvGround) = nullptr;
    // The application's editor save (F5); true when the course was written.
    bool (*pfnEditorSave)() = nullptr;
    // The application shows distances in yards (widths asked in yards); null: metres.
    bool (*pfnDistancesInYards)() = nullptr;
    // The application's distance text for metres with its format flags; null: metres, 2 places.
    const WCHAR* (*pfnFormatDistance)(float fMetres, int iFlags) = nullptr;
    // The built-in camera model ("CAMERA.VQ2") the Height mode's camera marker shows; null: none.
    VZ_Model* (*pfnCameraModel)() = nullptr;
    // The panorama the program draws, which the Sky mode's panorama dialog keeps in step.
    VZ_PanoramaSettings* (*pfnPanoramaSettings)() = nullptr;
    // The program's sky and panorama, which the Sky mode and the walk-through draw; null: none.
    VZ_Sky* (*pfnSky)() = nullptr;
    VZ_Panorama* (*pfnPanorama)() = nullptr;
};
}  // namespace VZR
