// Course lines from a DXF drawing: each shape of the chosen layer becomes a line of the course
// with a surface template. Open shapes become thin bands, circles areas, and polylines or
// splines whose ends lie within the drawing's closing distance become closed borders re-spaced
// at its point spacing. The lines are made at the drawing's own place: the overlay's offsets
// move the overlay only.
//
// Main thread.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_Placement.h"

namespace VZR {
class VZ_BaseTemplate;
class VZ_Course2;
class VZ_DXF_BaseDrawingEntity;
class VZ_DXF_Document;
class VZ_DXF_Layer;
class VZ_Freehand;
class VZ_Line;
struct VZ_Vector3;

// A band of the width along the points (an open shape's settings).
VZ_Line* AddDxfLine(VZ_Course2& xCourse, const VZ_Vector3* pvPoints, UINT uCount, float fWidth);
// A closed area through the points.
VZ_Line* AddDxfArea(VZ_Course2& xCourse, const VZ_Vector3* pvPoints, UINT uCount);
// A closed area copying the stroke's points, which is turned to wind the usual way first; the
// stroke stays the caller's.
VZ_Line* AddDxfBorder(VZ_Freehand& xStroke, VZ_Course2& xCourse);

// The lines one entity makes on the layer (an INSERT's block entities by their own layers),
// appended to xMade; each wound the usual way and given the template.
void ConvertDXFEntityToLine(VZ_Course2& xCourse, const VZ_DXF_Document& xDrawing, VZ_BaseTemplate* pxTemplate,
                            const VZ_DXF_BaseDrawingEntity& xEntity, const VZ_DXF_Layer* pxLayer,
                            const VZ_DXF_Placement& xPlacement, std::vector<VZ_Line*>& xMade);
// Every entity of the drawing in order, at the drawing's scale.
std::vector<VZ_Line*> MakeLinesFromLayer(VZ_Course2& xCourse, const VZ_DXF_Document& xDrawing,
                                         VZ_BaseTemplate* pxTemplate, const VZ_DXF_Layer* pxLayer);
}  // namespace VZR
