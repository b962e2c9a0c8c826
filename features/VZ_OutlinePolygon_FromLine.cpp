// VZ_OutlinePolygon from a course line: the line's drawn points, the line as owner.
#include "features/VZ_Line.h"
#include "features/VZ_OutlinePolygon.h"

namespace VZR {
void VZ_OutlinePolygon::AddFromLine(VZ_Line* pxLine)
{
    const VZ_LinePoint* p = pxLine->GetFirstPoint();
    for (UINT i = 0; i < pxLine->GetPointCount(); ++i, p = p->next) AddVertex(p->Position());
    m_pxOwnerLine = pxLine;
}
}  // namespace VZR
