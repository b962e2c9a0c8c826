/*
 * Answers questions about a course in play by passing them to its concrete classes. Where a method
 * needs a particular class, it casts the entity down first, and one of another class gives 0, null
 * or no drawing. Most course queries also accept having no course, but GetLine and DrawLineArea
 * need SetCourse to have supplied one. The two painting methods share the background colour and
 * the top-down transforms, which stay set on return.
 */
#include "golfphysics/VZ_PlayCourseLinks.h"

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedEntity.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
bool VZ_PlayCourseLinks::LineContainsPoint(VZ_Entity* pxLine, float x, float z) const
{
    return VZ_Line::ContainsPointOf(pxLine, x, z);
}

int VZ_PlayCourseLinks::GetPlacedKind(VZ_Entity* pxPlaced) const
{
    auto* pxEntity = dynamic_cast<VZ_PlacedEntity*>(pxPlaced);
    return pxEntity ? pxEntity->GetKind() : 0;
}

void VZ_PlayCourseLinks::AddTreeToList(VZ_Entity* pxTree, int iList) const
{
    if (auto* pxInstance = dynamic_cast<SpeedTreeInstance*>(pxTree)) pxInstance->AddToList(iList);
}

VZ_Vector3 VZ_PlayCourseLinks::GetModelPosition(VZ_Entity* pxMoving) const
{
    return pxMoving->GetPosition();
}

// A leaf or a null node gives null, so a descent can stop there; i itself is not checked.
VZ_QTNode* VZ_PlayCourseLinks::GetTerrainChild(VZ_QTNode* pxNode, int i) const
{
    return pxNode && pxNode->HasChildren() ? pxNode->m_apxChildren[i] : nullptr;
}

void VZ_PlayCourseLinks::GetTerrainHeightRange(VZ_QTNode* pxNode, float* pfMin, float* pfMax) const
{
    *pfMin = pxNode ? static_cast<float>(pxNode->m_sMinHeight) : 0.0f;
    *pfMax = pxNode ? static_cast<float>(pxNode->m_sMaxHeight) : 0.0f;
}

const VZ_GolfTemplate* VZ_PlayCourseLinks::GetSurfaceTemplate(VZ_Entity* pxArea) const
{
    auto* pxLine = dynamic_cast<VZ_Line*>(pxArea);
    return pxLine ? dynamic_cast<const VZ_GolfTemplate*>(pxLine->GetTemplate()) : nullptr;
}

const VZ_QTNode* VZ_PlayCourseLinks::GetTerrainRoot() const
{
    return m_pxCourse ? m_pxCourse->GetTerrain() : nullptr;
}

int VZ_PlayCourseLinks::GetLineCount() const
{
    return m_pxCourse ? static_cast<int>(m_pxCourse->GetLines().size()) : 0;
}

// The index must be below GetLineCount, which is 0 without a course, so a loop bounded by it never
// gets here with a null course.
VZ_Entity* VZ_PlayCourseLinks::GetLine(int i) const
{
    return m_pxCourse->GetLines()[static_cast<size_t>(i)];
}

namespace {
// The matrix already combines view and projection, so it goes in the projection slot with world
// and view at identity; a leftover view would be applied on top of it.
void SetTopDown(const D3DXMATRIX& xViewProjection)
{
    D3DXMATRIX xIdentity;
    D3DXMatrixIdentity(&xIdentity);
    VZ_Rendering::SetWorldIdentity();
    VZ_Rendering::SetTransform(D3DTS_VIEW, &xIdentity);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &xViewProjection);
}
}  // namespace

// The ground beyond the course boundary continues in the boundary's own surface colour, so the
// land round the course is not left blank.
DWORD VZ_PlayCourseLinks::BackgroundColour() const
{
    const VZ_Line* pxBoundary = m_pxCourse ? m_pxCourse->GetBoundary() : nullptr;
    const VZ_BaseTemplate* pxTemplate = pxBoundary ? pxBoundary->GetTemplate() : nullptr;
    // An average of 0 counts as none and falls through to the template's own colour, where -1 and
    // 0 also mean unset. The OR makes the result opaque: 0x00336699 becomes 0xFF336699.
    if (pxTemplate && pxTemplate->GetTexture() && pxTemplate->GetTexture()->GetAverageColour())
        return pxTemplate->GetTexture()->GetAverageColour() | 0xFF000000;
    if (pxTemplate && pxTemplate->Colour != -1 && pxTemplate->Colour != 0)
        return static_cast<DWORD>(pxTemplate->Colour) | 0xFF000000;
    return 0xFF3E6A2C;
}

void VZ_PlayCourseLinks::DrawLineArea(VZ_Entity* pxLine, int, DWORD dwColour, const D3DXMATRIX& xViewProjection)
{
    auto* pxArea = dynamic_cast<VZ_Line*>(pxLine);
    if (!pxArea) return;
    // This wipes what was painted before it, so the boundary must come ahead of the other lines.
    // It precedes the test below so that a boundary that paints nothing still lays the background.
    if (pxArea == m_pxCourse->GetBoundary()) ClearDevice(D3DCLEAR_TARGET, BackgroundColour(), 1.0f, 0);
    if (VZ_Course2::PaintsNothing(*pxArea)) return;
    SetTopDown(xViewProjection);
    pxArea->RenderArea(LINE_DRAW_FILL, dwColour);
}

void VZ_PlayCourseLinks::DrawWorld(const D3DXMATRIX& xViewProjection)
{
    if (!m_pxCourse) return;
    ClearDevice(D3DCLEAR_TARGET, BackgroundColour(), 1.0f, 0);
    SetTopDown(xViewProjection);
    m_pxCourse->RenderWorld();
}

void VZ_PlayCourseLinks::KeepShowingProgress()
{
    if (m_pxCourse) m_pxCourse->KeepShowingProgress();
}

void VZ_PlayCourseLinks::DrawBatches(const VZ_QTNode* pxNode, const VZ_AABB& xTerrainSquare,
                                     VZ_TerrainVertexSink& xSink)
{
    if (m_pxCourse) m_pxCourse->DrawBatches(pxNode, xTerrainSquare, xSink);
}
}  // namespace VZR
