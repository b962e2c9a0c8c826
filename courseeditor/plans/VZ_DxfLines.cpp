/*
 * Turns the shapes on one layer of a DXF drawing into lines of the course. MakeLinesFromLayer
 * hands the drawing's entities in turn to ConvertDXFEntityToLine, which calls itself for the
 * contents of inserted blocks and picks an open band or a closed area by the entity's type or by
 * the gap between its ends. The AddDxf functions build the line with matching settings and put it
 * in the course through AddHybrid. Winding and template are set last, on the finished line, before
 * it joins the caller's list.
 */
#include "courseeditor/plans/VZ_DxfLines.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"
#include "editor/dxf/VZ_DXF_Block.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Insert.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"

namespace VZR {
namespace {
using Entity = VZ_DXF_BaseDrawingEntity;
using Surface = VZ_CreateStateSurfaceHeight;
constexpr float kOpenLineWidth = 0.1f;

// Made with the editor's line settings, then given the role of a drawn shape, so that the
// imported line is a painted area, picked and edited like one the user drew.
VZ_Line* AddHybrid(VZ_Course2& xCourse, VZ_Hybrid* pxLine)
{
    xCourse.AddEntity(pxLine);
    pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
    return pxLine;
}

std::vector<VZ_Vector3> EmitPoints(const Entity& xEntity, const VZ_DXF_Placement& xPlacement)
{
    // The buffer's size is the entity's own count, capped at kMaxDXFPoints so that a huge entity
    // cannot ask for unbounded memory.
    VZ_DXF_PointBuffer xBuffer(std::min(xEntity.VGetSecondVertexCount(), kMaxDXFPoints));
    xEntity.VEmitSecondVertices(&xBuffer, xPlacement);
    return xBuffer.TakePoints();
}

VZ_Line* ClosedOrOpen(VZ_Course2& xCourse, const VZ_DXF_Document& xDrawing, const std::vector<VZ_Vector3>& xPoints)
{
    // Also keeps front and back below from being called on an empty list.
    if (xPoints.size() < 2) return nullptr;
    // A gap equal to the closing distance still counts as open: with a distance of 0.5, ends 0.5
    // apart make a band and ends 0.49 apart a border.
    if ((xPoints.back() - xPoints.front()).Length() >= xDrawing.m_fClosingDistance)
        return AddDxfLine(xCourse, xPoints.data(), static_cast<UINT>(xPoints.size()), kOpenLineWidth);
    VZ_Freehand xStroke(nullptr, FREEHAND_FIXED_SPACING);
    xStroke.m_fFixedSpacing = xDrawing.m_fPointSpacing;
    // The last point is left out, as it lies almost on the first and the closed line joins its
    // ends anyway: A, B, C, A' feeds in A, B, C. A shape that leaves fewer than two stroke points
    // makes no line.
    for (size_t i = 0; i + 1 < xPoints.size(); ++i) xStroke.AddStrokePoint(xPoints[i], 0, 0, 1);
    return xStroke.GetPointCount() >= 2 ? AddDxfBorder(xStroke, xCourse) : nullptr;
}
}  // namespace

VZ_Line* AddDxfLine(VZ_Course2& xCourse, const VZ_Vector3* pvPoints, UINT uCount, float fWidth)
{
    if (!pvPoints || uCount < 2) return nullptr;
    return AddHybrid(xCourse, new VZ_Hybrid(xCourse.GetRegistry(), pvPoints, uCount,
                                            Surface::LineSettingsFor(Surface::LINE_OPEN_SHAPE, fWidth)));
}

VZ_Line* AddDxfArea(VZ_Course2& xCourse, const VZ_Vector3* pvPoints, UINT uCount)
{
    // Two points enclose nothing, so an area needs at least three.
    if (!pvPoints || uCount < 3) return nullptr;
    return AddHybrid(xCourse, new VZ_Hybrid(xCourse.GetRegistry(), pvPoints, uCount,
                                            Surface::LineSettingsFor(Surface::LINE_CLOSED_SHAPE, 0.0f)));
}

VZ_Line* AddDxfBorder(VZ_Freehand& xStroke, VZ_Course2& xCourse)
{
    // Done before the copy, and on the caller's own stroke, which stays reversed afterwards.
    if (xStroke.GetWinding() != 1) xStroke.Reverse();
    return AddHybrid(xCourse, new VZ_Hybrid(xCourse.GetRegistry(), xStroke,
                                            Surface::LineSettingsFor(Surface::LINE_CLOSED_SHAPE, 0.0f)));
}

void ConvertDXFEntityToLine(VZ_Course2& xCourse, const VZ_DXF_Document& xDrawing, VZ_BaseTemplate* pxTemplate,
                            const Entity& xEntity, const VZ_DXF_Layer* pxLayer, const VZ_DXF_Placement& xPlacement,
                            std::vector<VZ_Line*>& xMade)
{
    // Handled before the layer check, so the insert's own layer does not matter: an insert on
    // another layer still yields those of its block's entities that lie on the chosen one.
    if (xEntity.m_iType == Entity::kInsert) {
        const auto& xInsert = static_cast<const VZ_DXF_DrawEntity_Insert&>(xEntity);
        if (!xInsert.m_pBlock) return;
        const VZ_Vector3 s = xInsert.m_vScale;
        const VZ_DXF_Placement xInner(
            xInsert.m_vPosition,
            VZ_Vector3(s.x * xPlacement.m_vScale.x, s.y * xPlacement.m_vScale.y, s.z * xPlacement.m_vScale.z),
            xDrawing.AngleToRadians(xInsert.m_fRotation));
        // An INSERT within the block converts its own block in turn; the drawing refused every
        // INSERT that would reach its own block again or nest too deep, so this ends.
        for (const auto& pxInner : xInsert.m_pBlock->m_xEntities)
            if (pxInner) ConvertDXFEntityToLine(xCourse, xDrawing, pxTemplate, *pxInner, pxLayer, xInner, xMade);
        return;
    }
    // Layers are compared by address, not by name, so pxLayer must come from this same drawing.
    if (!pxLayer || xEntity.m_pLayer != pxLayer) return;
    VZ_Line* pxLine = nullptr;
    switch (xEntity.m_iType) {
    case Entity::kLine:
    case Entity::kArc:
    case Entity::kPolyLine: {
        const std::vector<VZ_Vector3> xPoints = EmitPoints(xEntity, xPlacement);
        pxLine = AddDxfLine(xCourse, xPoints.data(), static_cast<UINT>(xPoints.size()), kOpenLineWidth);
        break;
    }
    case Entity::kCircle: {
        const std::vector<VZ_Vector3> xPoints = EmitPoints(xEntity, xPlacement);
        pxLine = AddDxfArea(xCourse, xPoints.data(), static_cast<UINT>(xPoints.size()));
        break;
    }
    case Entity::kLWPolyLine:
    case Entity::kSpline:
        pxLine = ClosedOrOpen(xCourse, xDrawing, EmitPoints(xEntity, xPlacement));
        break;
    default:
        break;  // points, texts, solids, hatches, ellipses, leaders and faces make no line
    }
    // Unsupported types and shapes with too few points end here, so the list never receives a
    // null.
    if (!pxLine) return;
    // Only a winding of 2 is turned; any other result is left as it is.
    if (pxLine->GetWinding() == 2) pxLine->Reverse();
    pxLine->SetTemplate(pxTemplate);
    xMade.push_back(pxLine);
}

std::vector<VZ_Line*> MakeLinesFromLayer(VZ_Course2& xCourse, const VZ_DXF_Document& xDrawing,
                                         VZ_BaseTemplate* pxTemplate, const VZ_DXF_Layer* pxLayer)
{
    std::vector<VZ_Line*> xMade;
    // Without a template or a layer the list comes back empty and the course is untouched.
    if (!pxTemplate || !pxLayer) return xMade;
    const float s = xDrawing.m_fScale;
    // The outermost placement has no offset and no turn, only the drawing's scale, the same on
    // each axis.
    const VZ_DXF_Placement xPlacement(VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(s, s, s), 0.0f);
    for (const auto& pxEntity : xDrawing.m_xEntities)
        if (pxEntity) ConvertDXFEntityToLine(xCourse, xDrawing, pxTemplate, *pxEntity, pxLayer, xPlacement, xMade);
    return xMade;
}
}  // namespace VZR
