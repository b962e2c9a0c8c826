// Heights from an imported drawing's face mesh.
#include "terrain/VZ_FaceMeshHeights.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
void VZ_QTNode::ImportFaceMeshHeights(VZ_FaceMeshHeights& xMesh, float fOffsetX, float fOffsetZ)
{
    const VZ_AABB& xMeshBox = xMesh.GetBox();
    if (xMeshBox.IsEmptyX()) return;
    xMesh.BuildQuadTree();
    // The mesh is asked in its own coordinates: the box test and the query both take the
    // offset off, so the heights land where the placed mesh lies.
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext) {
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            VZ_QTVertex& v = pxBlock->m_pxElements[i];
            if (v.m_iUseCount <= 0) continue;
            const float x = v.m_vPosition.x - fOffsetX, z = v.m_vPosition.z - fOffsetZ;
            if (x < xMeshBox.m_vMin.x || x > xMeshBox.m_vMax.x || z < xMeshBox.m_vMin.z || z > xMeshBox.m_vMax.z)
                continue;
            float fHeight = 0.0f;
            if (xMesh.FindHeight(x, z, fHeight)) v.m_vPosition.y = fHeight;
        }
    }
    xMesh.FreeQuadTree();
    RecomputeHeights();
    MarkMergeable(0.1f, 0);
    TryMerge();
    RecomputeHeights();
    VZ_AABB xPlaced = xMeshBox;
    xPlaced.m_vMin.x += fOffsetX;
    xPlaced.m_vMax.x += fOffsetX;
    xPlaced.m_vMin.z += fOffsetZ;
    xPlaced.m_vMax.z += fOffsetZ;
    RefreshNormals(xPlaced, false);
}
}  // namespace VZR
