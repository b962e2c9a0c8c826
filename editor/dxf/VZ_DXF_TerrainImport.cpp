/*
 * Sizes the terrain leaves from the smaller of two box diagonals, moves the mesh's box to its
 * placed position, refines the ground there and then copies the heights, since only vertices that
 * exist can take one.
 */
#include "editor/dxf/VZ_DXF_TerrainImport.h"

#include <algorithm>
#include <cmath>

#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {
float DiagonalXZ(const VZ_AABB& xBox)
{
    if (xBox.IsEmptyX()) return 0.0f;
    return std::hypot(xBox.m_vMax.x - xBox.m_vMin.x, xBox.m_vMax.z - xBox.m_vMin.z);
}
}  // namespace

float DXFTerrainRefinementSize(const VZ_AABB& xCourseBox, const VZ_AABB& xMeshBox)
{
    const float fCourse = DiagonalXZ(xCourseBox);
    const float fMesh = DiagonalXZ(xMeshBox);
    // An empty mesh box measures 0 and would win as the smaller, so it is ruled out first.
    const float fDiagonal = xMeshBox.IsEmptyX() || fCourse <= fMesh ? fCourse : fMesh;
    return std::max(fDiagonal * 0.00075f, 1.0f);
}

bool ImportDXFTerrainHeights(VZ_QTNode& xRoot, const VZ_AABB& xCourseBox, VZ_DXF_FaceMesh& xMesh, float fOffsetX,
                             float fOffsetZ, const std::function<void()>& fnRefined)
{
    const VZ_AABB& xMeshBox = xMesh.GetBox();
    // Nothing to import counts as success; the terrain stays untouched and fnRefined is not
    // called.
    if (xMeshBox.IsEmptyX()) return true;
    // The ground is refined where the mesh will be placed, not where the drawing has it.
    VZ_AABB xPlaced = xMeshBox;
    xPlaced.m_vMin.x += fOffsetX;
    xPlaced.m_vMax.x += fOffsetX;
    xPlaced.m_vMin.z += fOffsetZ;
    xPlaced.m_vMax.z += fOffsetZ;
    const bool bRefined = xRoot.RefineUnderBox(xPlaced, DXFTerrainRefinementSize(xCourseBox, xMeshBox));
    if (fnRefined) fnRefined();
    xRoot.ImportFaceMeshHeights(xMesh, fOffsetX, fOffsetZ);
    return bRefined;
}

}  // namespace VZR
