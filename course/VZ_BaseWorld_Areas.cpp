#include "course/VZ_BaseWorld.h"
#include "features/VZ_AreaMeshBuilder.h"
#include "features/VZ_Line.h"

namespace VZR {
namespace {
// A blend line paints its source area's surface: it has a surface when its source has one.
bool HasSurface(const VZ_Line* pxLine)
{
    if (pxLine->GetType() == VZ_ENTITY_TYPE_BLEND_LINE)
        return pxLine->GetBlendSource() && pxLine->GetBlendSource()->GetTemplate();
    return pxLine->GetTemplate() != nullptr;
}
}  // namespace

// Only lines of these roles are painted areas; the load step keeps their closed outlines at
// one winding, and the mesh cutting relies on it, so a stray winding-2 outline is turned here.
void VZ_BaseWorld::CollectAreaPolygons(std::vector<VZ_AreaPolygon>& xOut) const
{
    for (VZ_Line* pxLine : m_xLines) {
        if (!pxLine) continue;
        if (pxLine->m_iRole != LINE_ROLE_DERIVED_SHAPE && pxLine->m_iRole != LINE_ROLE_COURSE_BOUNDARY) continue;
        if (!pxLine->m_iClosed || !HasSurface(pxLine)) continue;
        VZ_AreaPolygon& xArea = xOut.emplace_back();
        xArea.pxOwner = pxLine;
        xArea.xPolygon.AddFromLine(pxLine);
        if (xArea.xPolygon.GetWinding() == 2) xArea.xPolygon.Reverse();
    }
}
}  // namespace VZR
