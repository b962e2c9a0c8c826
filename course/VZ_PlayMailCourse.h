// The play-by-mail course: the loaded course cut down to the one hole being sent. The sender
// loads the published course, measures the hole, crops the course to that box and saves the
// one-hole form into a temporary file.
//
// The crop changes the course in place; nothing restores it before the next load.
//
// Thread: main.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"

namespace VZR {

class VZ_Course2;

// Reset, then the published course by its name below the courses folder, without triangle
// meshes, grass or sounds. True when it loaded.
bool PlayMailLoadCourse(VZ_Course2& xCourse, const WCHAR* pszName);

// The box (passed empty) grows to the control points of the hole's focus band. False when the
// course has no hole of that number, the hole has no bounds (no pins or tees) or no band.
bool PlayMailCourseBounds(VZ_Course2& xCourse, VZ_AABB& xBox, INT iHole);

// Crops the course to the box's x and z range and to the one hole: the boundary becomes the
// box, lines wholly outside go, hybrid lines keep the control points inside (two or fewer left
// and they go, with the borders that followed them), pins, shot markers, placed, water and
// moving entities and the stored trees and grass trees outside go, the other holes go, and
// unused templates, models, tree models (through the tree resource hooks), textures and sounds
// are purged. The ambient sounds are the whole course's and stay.
void PlayMailCropCourse(VZ_Course2& xCourse, INT iHole, const VZ_AABB& xBox);

// The play-by-mail form into the path (largest texture 32, course type 0); pszFallback is the
// published course file the course came from. False when the file cannot be written.
bool PlayMailSave(VZ_Course2& xCourse, const WCHAR* pszPath, const WCHAR* pszFallback);

}  // namespace VZR
