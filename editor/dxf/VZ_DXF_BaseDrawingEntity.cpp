/*
 * Turns drawing points and angles into course values for the entity kinds, by combining a
 * placement with the document's conversion; the rules differ in which of the two comes first.
 */
#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"

namespace VZR {

VZ_DXF_BaseDrawingEntity::VZ_DXF_BaseDrawingEntity(const VZ_DXF_Document& document, int type)
    : m_iType(type), m_xDocument(document)
{
}

VZ_DXF_BaseDrawingEntity::~VZ_DXF_BaseDrawingEntity() = default;

void VZ_DXF_BaseDrawingEntity::VReadFollowing(const VZ_DXF_Group&, VZ_DXF_GroupReader& reader)
{
    reader.GiveBack();
}

VZ_Vector3 VZ_DXF_BaseDrawingEntity::PlaceRuleA(const VZ_Vector3& p, const VZ_DXF_Placement& placement) const
{
    return m_xDocument.ToCourse(placement.Apply(p));
}

// The order matters: with p.x = 3, centre 1, scale 2, unit factor 1 and no turn or position, this
// gives (3 - 1) * 2 = 4, where rule A gives 3 * 2 - 1 = 5.
VZ_Vector3 VZ_DXF_BaseDrawingEntity::PlaceRuleB(const VZ_Vector3& p, const VZ_DXF_Placement& placement) const
{
    return placement.TurnAndScale(m_xDocument.ToCourse(p + placement.m_vPosition));
}

VZ_Vector3 VZ_DXF_BaseDrawingEntity::PlaceFace(const VZ_Vector3& p, const VZ_DXF_Placement& placement,
                                               float drawingScale) const
{
    return m_xDocument.ToCourse(placement.Apply(p)) * drawingScale;
}

float VZ_DXF_BaseDrawingEntity::ToRadians(float angle) const
{
    return m_xDocument.AngleToRadians(angle);
}

bool ReadDXFPointGroup(const VZ_DXF_Group& group, int base, VZ_Vector3& point)
{
    // For base 10, code 20 gives index 1 (y), while 11 and 40 are refused, keeping the index
    // within 0 to 2.
    if (group.m_iCode < base || group.m_iCode > base + 20 || (group.m_iCode - base) % 10 != 0) return false;
    point[(group.m_iCode - base) / 10] = DXFToFloat(group.m_szValue);
    return true;
}

}  // namespace VZR
