// VZ_EditorContext: what the course editor's states use of the program around them, handed in
// by the application when it builds the editor (and by tests): the course being edited, the
// registry of the editor's own entities (strokes, the arrows gizmo, camera markers; never
// saved), the editor state's view word, mode and changed flags, the camera whose picking ray
// the mouse uses, and the screen size. Everything is borrowed. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Mouse.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Camera;
class VZ_Course2;
class VZ_EntityRegistry;
class VZ_Keyboard;

// Bits of the editor state's view word (VZ_GameStateCreate::m_uFlags).
enum : DWORD {
    EDITOR_SHOW_OBJECTS = 0x1,
    EDITOR_SHOW_WATER = 0x2,
    EDITOR_HOT_KEY_PANEL = 0x4,
    EDITOR_UNDO_LATCH = 0x8,
    EDITOR_REDO_LATCH = 0x10,
    EDITOR_TAPE_MEASURE = 0x20,
    EDITOR_WIREFRAME = 0x40,
    EDITOR_AUTO_ADD_YELLOW = 0x80,
    EDITOR_SHOW_TREES = 0x100,
    EDITOR_COURSE_OVERLAY = 0x200,
    EDITOR_HOLE_NUMBERS = 0x400,
    EDITOR_FLAGS_AT_START = 0x503,
};

// Editor modes (VZ_GameStateCreate::m_iMode).
enum : int { EDITOR_MODE_NONE = 0, EDITOR_MODE_SURFACE = 1, EDITOR_MODE_HEIGHT = 2, EDITOR_MODE_SKY = 3 };

struct VZ_EditorContext {
    VZ_Course2* m_pxCourse = nullptr;
    VZ_EntityRegistry* m_pxEditorRegistry = nullptr;
    DWORD* m_pdwFlags = nullptr;
    int* m_piMode = nullptr;
    int* m_piLinesAdded = nullptr;    // the editor's changed flag: set when lines are drawn
    VZ_Camera* m_pxCamera = nullptr;  // null: the current camera
    VZ_Mouse* m_pxMouse = nullptr;
    VZ_Keyboard* m_pxKeyboard = nullptr;

    DWORD GetFlags() const { return m_pdwFlags ? *m_pdwFlags : EDITOR_FLAGS_AT_START; }
    int GetMode() const { return m_piMode ? *m_piMode : EDITOR_MODE_SURFACE; }
    VZ_Camera* GetCamera() const;
    // The mouse position in screen pixels.
    float GetMouseX() const;
    float GetMouseY() const;
    // Where this frame's left press or release was made, else the right button's, else the
    // mouse: a slow frame can take the press and the moves after it, and a press acts where it
    // was made.
    float GetPressX() const;
    float GetPressY() const;
    // The camera's picking ray through the mouse, or through the press (bAtPress); false without
    // a camera.
    bool MouseRay(VZ_Vector3& vOrigin, VZ_Vector3& vDirection, bool bAtPress = false) const;
    bool IsKeyDown(int iCode) const;
    bool WasKeyDown(int iCode) const;
    DWORD GetKeyTime(int iCode) const;  // when the key took its present state (input clock, ms)
    bool IsCtrlDown() const;
    // Every place the cursor moved through this frame, oldest first.
    const std::vector<VZ_Mouse::PathPoint>& GetMousePath() const;
};
}  // namespace VZR
