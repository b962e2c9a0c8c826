// VZ_EditorGround: the course's ground as the editor shows it in three dimensions (the Height
// mode and the walk-through): the terrain drawn through the height layer's terrain texture, on
// which the course's areas are painted as a round paints them, so that they lie on the hills
// and the depth test hides what a hill stands in front of.
//
// Open makes the layer's texture from the course (the terrain is made again first where the
// plan drew past it); Close drops it. The splines in the layer's slots are kept across both.
// Nothing happens without the program's height layer or a course with terrain. Owned by the
// editor's sub-state that shows it. Main thread only.
#pragma once

#include "golfphysics/VZ_PlayCourseLinks.h"

namespace VZR {
class VZ_Camera;
class VZ_Course2;

class VZ_EditorGround {
public:
    void Open(VZ_Course2* pxCourse, const VZ_Camera* pxCamera);
    void Close(VZ_Course2* pxCourse);
    // The layer looks through the camera, at the options' editor terrain detail.
    static void Aim(const VZ_Camera* pxCamera);
    // Once a frame: aimed, then the texture follows the camera and what edits left pending (the
    // simplify passes) runs. Without the texture and anything pending nothing else needs it, and
    // each run marks the pick view stale, so such a frame skips it.
    static void Follow(const VZ_Camera* pxCamera);
    // Draws the ground through the texture; false when there is none to draw through (no layer,
    // no texture or no terrain effect), for the caller's own fallback.
    static bool Render(bool bWireframe);

private:
    // The course as the terrain texture paints it.
    VZ_PlayCourseLinks m_xCourse;
};
}  // namespace VZR
