/*
 * Cuts the tie to the renderer's slot before the mesh is destroyed or emptied, so that no slot
 * keeps pointing at it.
 */
#include "render/VZ_TriMeshGeometry.h"

#include "render/VZ_TriMeshRenderer.h"

namespace VZR {
VZ_TriMeshGeometry::~VZ_TriMeshGeometry()
{
    if (m_pxRenderer) m_pxRenderer->Detach(this);
}

void VZ_TriMeshGeometry::Clear()
{
    if (m_pxRenderer) m_pxRenderer->Detach(this);
    m_xVertices.clear();
    m_xIndices.clear();
    m_xUncutIndices.clear();
    m_xSurfaces.clear();
    m_xBlends.clear();
    m_xOverlays.clear();
    m_uLastDraw = 0;
}
}  // namespace VZR
