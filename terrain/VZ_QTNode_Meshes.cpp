// The terrain quadtree's triangle meshes: freeing them, collecting mesh nodes for drawing, and
// the leaf fans the area cutting triangulates against.
#include <cmath>

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Plane.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"

namespace VZR {
namespace {
// Recursive walks over the quadtree for the meshes hung on its nodes and for the triangles of its
// leaves. The collecting and finding walks stop at the first node on a path that has a mesh, so
// one further down is not reported, while freeing goes through the whole subtree. The leaf fans
// also read the neighbour links, so their triangles match the tree only as it stands at the call.
float MeshRoundedWidth(const VZ_QTNode& xNode)
{
    return std::floor(xNode.GetWidth() + 0.5f);
}
}  // namespace

void VZ_QTNode::FreeTriMeshes()
{
    delete m_pxTriMesh;
    // Null again, since the other walks take a non-null pointer as a mesh to return.
    m_pxTriMesh = nullptr;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->FreeTriMeshes();
    }
}

void VZ_QTNode::CollectVisibleMeshNodes(const VZ_AABB& xBox, std::vector<VZ_QTNode*>& xList, float fMinWidth,
                                        const VZ_Plane axPlanes[6])
{
    if (!OverlapsXZ(xBox)) return;
    if (!m_pxTriMesh) {
        // The limit bounds the descent, not the result: with 128, a 128-wide node still has its
        // 64-wide children looked at, and their meshes are taken.
        if (HasChildren() && MeshRoundedWidth(*this) >= fMinWidth) {
            for (VZ_QTNode* pxChild : m_apxChildren) pxChild->CollectVisibleMeshNodes(xBox, xList, fMinWidth, axPlanes);
        }
        return;
    }
    const VZ_Vector3& vSW = Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = Corner(VZ_QT_NE);
    // A mesh node only partly inside the box is left out whole, with 0.001 of slack for rounding.
    if (vSW.x < xBox.m_vMin.x - 0.001f || vSW.z < xBox.m_vMin.z - 0.001f || vNE.x > xBox.m_vMax.x + 0.001f ||
        vNE.z > xBox.m_vMax.z + 0.001f)
        return;
    const VZ_Vector3& vCentre = Corner(VZ_QT_CENTRE);
    const int iRange = m_sMaxHeight - m_sMinHeight;
    const VZ_Vector3 vBoxCentre(vCentre.x, static_cast<float>(m_sMinHeight + iRange / 2), vCentre.z);
    // The extra 1 covers the halving in integers: heights 3 to 8 give centre 5 and half 3.5, so
    // 1.5 to 8.5.
    const VZ_Vector3 vHalf(vNE.x - vCentre.x, static_cast<float>(iRange) * 0.5f + 1.0f, vNE.z - vCentre.z);
    if (axPlanes && ClassifyBoxFrustum(axPlanes, vBoxCentre, vHalf) == VZ_BOX_OUTSIDE) return;
    xList.push_back(this);
}

void VZ_QTNode::CollectMeshNodes(std::vector<VZ_QTNode*>& xList, float fMinWidth)
{
    if (m_pxTriMesh) {
        xList.push_back(this);
        return;
    }
    if (HasChildren() && MeshRoundedWidth(*this) >= fMinWidth) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->CollectMeshNodes(xList, fMinWidth);
    }
}

VZ_QTNode* VZ_QTNode::FindMeshNode(float x, float z)
{
    if (!ContainsXZ(x, z)) return nullptr;
    if (m_pxTriMesh) return this;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) {
            if (VZ_QTNode* pxFound = pxChild->FindMeshNode(x, z)) return pxFound;
        }
    }
    return nullptr;
}

// Returns 5 to 9 points: four corners, up to four midpoints, and the first corner again to close
// the ring.
int VZ_QTNode::GetLeafRim(const VZ_QTVertex* apxOut[9]) const
{
    // For each side: the corner it starts at, and the finer neighbour's child and slot that
    // hold the side's midpoint.
    static constexpr int kStart[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW};
    static constexpr int kNeighbourChild[4] = {3, 0, 0, 2};
    static constexpr int kNeighbourSlot[4] = {VZ_QT_SE, VZ_QT_SW, VZ_QT_NE, VZ_QT_NE};
    int n = 0;
    for (int iSide = 0; iSide < 4; ++iSide) {
        apxOut[n++] = m_apxVertices[kStart[iSide]];
        const VZ_QTNode* pxNeighbour = m_apxNeighbours[iSide];
        if (pxNeighbour && pxNeighbour->HasChildren()) {
            const VZ_QTVertex* pxMid =
                pxNeighbour->m_apxChildren[kNeighbourChild[iSide]]->m_apxVertices[kNeighbourSlot[iSide]];
            if (pxMid) apxOut[n++] = pxMid;
        }
    }
    apxOut[n++] = m_apxVertices[VZ_QT_NW];
    return n;
}

void VZ_QTNode::CollectLeafFans(std::vector<std::array<const VZ_QTVertex*, 3>>& xOut) const
{
    if (HasChildren()) {
        for (const VZ_QTNode* pxChild : m_apxChildren) pxChild->CollectLeafFans(xOut);
        return;
    }
    const VZ_QTVertex* apxRim[9];
    const int n = GetLeafRim(apxRim);
    // n points give n - 1 triangles: 4 with no finer neighbour, 8 with four.
    for (int k = 0; k + 1 < n; ++k) xOut.push_back({m_apxVertices[VZ_QT_CENTRE], apxRim[k], apxRim[k + 1]});
}
}  // namespace VZR
