// The editor's commands in one table: a row a command, with its id (the id of its text; from
// 0x40000000 up a command that shares its text with another), the menu and the place its item
// stands in, the handler that carries it out and what it leaves in the undo history. The menu
// bar, the Surface popup (and the Height popup's rows it shares) and the application's hooks
// all dispatch through it; adding a command is one row and one handler.
//
// A row is found by its menu, its id and who carries it out. The application's rows act on its
// course services and run when its hooks hand them on; the editor's rows run when the
// application has not taken the command. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class IVZ_EditorFileAsk;
class IVZ_EditorHoleAsk;
class VZ_CreateStateSurface;
class VZ_CreateSurfaceMenuCommands;
class VZ_Entity;
class VZ_GameStateCreate;
struct VZ_EditorCourseServices;

enum class EditorMenu : uint8_t { MenuBar, SurfacePopup };

// Who carries a command out.
enum class EditorBy : uint8_t {
    Editor,       // the editor state (menu bar)
    Objects,      // the commands on placed things, which the Height popup shares
    Lines,        // the Surface mode on the line under the popup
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
