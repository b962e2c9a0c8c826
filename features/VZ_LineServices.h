// What the course lines need of the program around them, gathered in one program-wide record:
// the surface template that new lines take, the current camera (for the size of control-point
// handles and the spacing of freehand strokes, and the view-projection matrix of the alpha
// pass), and the few calls upwards to the course and the editor.
//
// The layers above fill it in: the application's start-up sets the default template
// (SetDefaultLineTemplate), the camera writes its position and matrix each frame, the course
// and the editor install their hooks. Every hook may be null (tools, tests, play without an
// editor); the lines then skip the call. Main thread only.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_BaseTemplate;
class VZ_Line;

struct VZ_LineServices {
    // The surface template of new lines (a VZ_GolfTemplate); borrowed, may be null.
    VZ_BaseTemplate* m_pxDefaultTemplate = nullptr;
    // The current camera, metres, and its view times projection.
    VZ_Vector3 m_vCameraPosition{0.0f, 0.0f, 0.0f};
    VZ_Matrix m_xViewProjection{};
    // The boundary line of a course (role 1) changed: the world recomputes its bounds.
    void (*m_pfnWorldBoundsChanged)() = nullptr;
    // A course shape (role 0 or 1) was edited: the editor marks its course changed.
    void (*m_pfnEditorChanged)() = nullptr;
    // The course's boundary line (its first line), or null.
    VZ_Line* (*m_pfnCourseBoundary)() = nullptr;
};

VZ_LineServices& LineServices();

// Start-up records the template that new lines take; null clears it.
void SetDefaultLineTemplate(VZ_BaseTemplate* pxTemplate);
}  // namespace VZR
