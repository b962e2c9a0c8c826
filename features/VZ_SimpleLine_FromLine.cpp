// VZ_SimpleLine from a course line: the line's drawn points in millimetres.
#include "features/VZ_Line.h"
#include "features/VZ_SimpleLine.h"

namespace VZR {
VZ_SimpleLine::VZ_SimpleLine(const VZ_Line& xLine) : m_iClosed(xLine.m_iClosed)
{
    const VZ_LinePoint* p = xLine.GetFirstPoint();
    for (UINT i = 0; i < xLine.GetPointCount(); ++i, p = p->next) AddPoint(MetresToRing(p->x), MetresToRing(p->z));
}
}  // namespace VZR
