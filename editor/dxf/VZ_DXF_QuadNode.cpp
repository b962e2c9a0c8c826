/*
 * Keeps a node's box and centre in step and picks the child quadrant for a point.
 */
#include "editor/dxf/VZ_DXF_QuadNode.h"

namespace VZR {

void VZ_DXF_QuadNode::SetBox(const VZ_Vector3& minimum, const VZ_Vector3& maximum)
{
    m_xBox = VZ_AABB(minimum, maximum);
    m_vCentre = m_xBox.GetCentre();
}

int VZ_DXF_QuadNode::ChildIndexFor(float x, float z) const
{
    // The test is strict, so a point exactly at the centre goes to child 0.
    if (x > m_vCentre.x) return z < m_vCentre.z ? 2 : 1;
    return z < m_vCentre.z ? 3 : 0;
}

}  // namespace VZR
