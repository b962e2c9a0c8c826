// The editor's commands in one table: a row a command, with its id (the id of its text; from
// 0x40000000 up a command that shares its text with another), the menu and the place its item
// stands in, the handler that carries it out and what it leaves in the undo history. The menu
// bar, the Surface, Height and Sky popups and the application's hooks all dispatch through it;
// a menu item shows only when it reaches a row, so adding a command is one item of its menu's
// table, one row and one handler.
//
// A row is found by its menu, its id and who carries it out. The application's rows act on its
// course services and run when its hooks hand them on; the editor's rows run when the
// application has not taken the command. A popup's items reach the rows of its route in order
// (the Height popup's own, then the rows on placed things it shares with the Surface popup); a
// row that declines hands the command on. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "VZTypes.h"
#include "courseeditor/state/VZ_EditorMenus.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class IVZ_EditorFileAsk;
class IVZ_EditorHoleAsk;
class VZ_CreateHeightMenuCommands;
class VZ_CreateStateSky;
class VZ_CreateStateSurface;
class VZ_CreateSurfaceMenuCommands;
class VZ_Entity;
class VZ_GameStateCreate;
struct VZ_EditorCourseServices;

// Who carries a command out.
enum class EditorBy : uint8_t {
    Editor,       // the editor state (menu bar)
    Objects,      // the commands on placed things, which the Height popup shares
    Lines,        // the Surface mode on the line under the popup
    Height,       // the Height mode: the terrain, its splines, water bodies, the camera marker
    Sky,          // the Sky mode: north, ambient sounds, panorama
    Application,  // the application, on its course services (files, holes, course dialogs)
};

// What a command leaves in the current mode's undo history.
enum class EditorUndo : uint8_t {
    None,     // nothing: a view, a dialog, a file, or a whole-course change the history does not keep
    Step,     // one step, however many entities it touches
    History,  // walks the history itself
};

struct VZ_EditorCommandCall {
    int iCommand = 0;
    VZ_GameStateCreate* pxEditor = nullptr;
    VZ_CreateStateSurface* pxSurface = nullptr;
    VZ_CreateSurfaceMenuCommands* pxCommands = nullptr;
    VZ_CreateHeightMenuCommands* pxHeight = nullptr;
    VZ_CreateStateSky* pxSky = nullptr;
    // The popup's entity; a command that deletes it sets it to null.
    VZ_Entity* pxEntity = nullptr;
    VZ_EditorCourseServices* pxServices = nullptr;
    IVZ_EditorFileAsk* pxFileAsk = nullptr;
    IVZ_EditorHoleAsk* pxHoleAsk = nullptr;
    // Where the right-click met the ground (application popup rows).
    bool bPicked = false;
    VZ_Vector3 vPoint{0.0f, 0.0f, 0.0f};
};

struct VZ_EditorCommand {
    int iId;
    EditorMenu eMenu;
    const char* pszPlace;  // the submenu the item stands in
    EditorBy eBy;
    // False: not for this entity (a fly-by row on another line); the command goes on.
    bool (*pfnRun)(VZ_EditorCommandCall& xCall);
    EditorUndo eUndo;
};

std::span<const VZ_EditorCommand> EditorCommands();
// The row of the command carried out by one of them; null when there is none.
const VZ_EditorCommand* FindEditorCommand(EditorMenu eMenu, int iId, std::initializer_list<EditorBy> xBy);
// Runs the row's handler; false when there is no row or it declined.
bool RunEditorCommand(EditorMenu eMenu, std::initializer_list<EditorBy> xBy, VZ_EditorCommandCall& xCall);
// The editor's row a popup's item reaches along the popup's route (null: none; the
// application's rows come through its hook); and the route run until a row takes the command.
const VZ_EditorCommand* FindPopupCommand(EditorMenu ePopup, int iId);
bool RunPopupCommand(EditorMenu ePopup, VZ_EditorCommandCall& xCall);

// A command on placed things, on the entity the popup opened on (null afterwards when the
// command deleted it); false when the command is none of them.
bool RunObjectCommand(VZ_CreateSurfaceMenuCommands& xCommands, int iCommand, VZ_Entity*& rpxEntity);

namespace EditorCourseCommands {
// The application's hooks: 1 when the command is one of its rows (handled), else 0.
int OnMenuBarCommand(int iCommand, VZ_EditorCourseServices& xServices, IVZ_EditorFileAsk& xFileAsk,
                     IVZ_EditorHoleAsk& xHoleAsk);
int OnObjectCommand(int iCommand, VZ_Entity* pxEntity, const VZ_Vector3* pvPoint, VZ_EditorCourseServices& xServices,
                    IVZ_EditorHoleAsk& xHoleAsk);
}  // namespace EditorCourseCommands
}  // namespace VZR
