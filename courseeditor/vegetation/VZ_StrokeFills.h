// The Surface mode's vegetation strokes: "Forest" (5) and "Forest 2D" (6) fill the stroke's
// outline with the chosen object, "Grass Objects" (9) does the same with spacing in multiples of
// the object's size, "Add Objects Along" (8) places objects at random steps along the stroke.
// Each asks the forest dialog first and places nothing on Cancel or without a fitting choice;
// the objects join the course's registry from the running generator. No undo action is pushed.
// Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_EntityRegistry;
class VZ_Freehand;
class VZ_UI_ForestDlg;

enum VZ_StrokeFill : int { kFillForest = 5, kFillForest2D = 6, kFillAlong = 8, kFillGrassObjects = 9 };

// The dialog's two flags for a fill: relative spacing, 2D objects.
void ForestDialogModeFor(int iFill, int& iRelative, int& i2D);
// Places the dialog's choice for the fill over (or along) the stroke; the number made.
int PlaceStrokeFill(int iFill, VZ_Freehand& xStroke, VZ_EntityRegistry* pxRegistry, const VZ_UI_ForestDlg& xChoice);
// Runs the forest dialog, then places; true when the fill kind is one of the four.
bool RunStrokeFill(int iFill, VZ_Freehand& xStroke, VZ_EntityRegistry* pxRegistry);
}  // namespace VZR
