#include "physics/VZ_QuadTreeShape.h"

#include "foundation/VZ_CollisionMesh.h"
#include "physics/VZ_CollisionPatchSource.h"
#include "physics/VZ_PhysicsWorld.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Where each edge's midpoint lives when the neighbour across it is split: the neighbour's
// child and that child's corner that lie on the shared edge.
struct EdgeMidpointSource {
    int m_iChild;
    int m_iCorner;
};
constexpr EdgeMidpointSource kEdgeMidpoint[4] = {
    {VZ_QT_SW, VZ_QT_SE},  // north edge: the N neighbour's child 3, corner 2
    {VZ_QT_NW, VZ_QT_SW},  // east edge: the E neighbour's child 0, corner 3
    {VZ_QT_NW, VZ_QT_NE},  // south edge: the S neighbour's child 0, corner 1
    {VZ_QT_SE, VZ_QT_NE},  // west edge: the W neighbour's child 2, corner 1
};
}  // namespace

VZ_QuadTreeShape::VZ_QuadTreeShape(VZ_QTNode* pxRoot, const VZ_CollisionPatchSource* pxCourse, VZ_PhysicsWorld* pxWorld)
    : m_pxRoot(pxRoot), m_pxCourse(pxCourse), m_pxWorld(pxWorld)
{
    m_iType = VZ_SHAPE_QUADTREE;
    if (pxRoot != nullptr) NodeBox(pxRoot, m_vLocalMin, m_vLocalMax);
}

float VZ_QuadTreeShape::Scale() const
{
    return m_pxWorld != nullptr ? m_pxWorld->GetScale() : 1.0f;
}

void VZ_QuadTreeShape::GetInverseInertia(float fMass, VZ_Matrix& xOut) const
{
    DiagonalInverseInertia(0.0f, 0.0f, 0.0f, xOut);
}

void VZ_QuadTreeShape::NodeBox(const VZ_QTNode* pxNode, VZ_Vector3& vMin, VZ_Vector3& vMax) const
{
    const float s = Scale();
    const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
    vMin = VZ_Vector3(vSW.x, static_cast<float>(pxNode->m_sMinHeight), vSW.z) * s;
    vMax = VZ_Vector3(vNE.x, static_cast<float>(pxNode->m_sMaxHeight), vNE.z) * s;
}

void VZ_QuadTreeShape::GetWorldBounds(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, VZ_Vector3& vMin,
                                      VZ_Vector3& vMax) const
{
    if (m_pxRoot == nullptr) {
        vMin = vPosition;
        vMax = vPosition;
        return;
    }
    NodeBox(m_pxRoot, vMin, vMax);
    vMin += vPosition;
    vMax += vPosition;
}

bool VZ_QuadTreeShape::HoldsStrictly(const VZ_QTNode* pxNode, const VZ_Vector3& vMin, const VZ_Vector3& vMax) const
{
    VZ_Vector3 vNodeMin;
    VZ_Vector3 vNodeMax;
    NodeBox(pxNode, vNodeMin, vNodeMax);
    return vNodeMin.x < vMin.x && vMax.x < vNodeMax.x && vNodeMin.z < vMin.z && vMax.z < vNodeMax.z;
}

void VZ_QuadTreeShape::QueryTriangles(const VZ_Vector3& vMin, const VZ_Vector3& vMax, TriangleCallback pfnCallback,
                                      void* pUser) const
{
    if (m_pxRoot == nullptr) return;
    // Keep the part of the last path that is still a chain of child links from this root.
    int iLength = 0;
    if (m_iPathLength > 0 && m_apxPath[0] == m_pxRoot) {
        iLength = 1;
        while (iLength < m_iPathLength &&
               m_apxPath[iLength - 1]->m_apxChildren[m_auSlot[iLength]] == m_apxPath[iLength])
            ++iLength;
    } else {
        m_apxPath[0] = m_pxRoot;
    }
    // The deepest node on it that holds the box strictly.
    int iStart = iLength - 1;
    while (iStart >= 0 && !HoldsStrictly(m_apxPath[iStart], vMin, vMax)) --iStart;
    if (iStart < 0) {
        m_iPathLength = 1;
        Walk(m_pxRoot, vMin, vMax, pfnCallback, pUser);
        return;
    }
    // Go deeper while a child holds the box, for the next query.
    iLength = iStart + 1;
    while (iLength < kMaxPath && m_apxPath[iLength - 1]->HasChildren()) {
        const VZ_QTNode* pxParent = m_apxPath[iLength - 1];
        int iSlot = 0;
        while (iSlot < 4 && !HoldsStrictly(pxParent->m_apxChildren[iSlot], vMin, vMax)) ++iSlot;
        if (iSlot == 4) break;
        m_apxPath[iLength] = pxParent->m_apxChildren[iSlot];
        m_auSlot[iLength] = static_cast<unsigned char>(iSlot);
        ++iLength;
    }
    m_iPathLength = iLength;
    iStart = iLength - 1;

    // The root walk's own tests on the nodes above the start: their squares hold the box, so
    // only the heights (NodeBox's, the same products) and a cup patch can end the walk there.
    const float s = Scale();
    for (int i = 0; i < iStart; ++i) {
        const VZ_QTNode* pxNode = m_apxPath[i];
        if (vMax.y < static_cast<float>(pxNode->m_sMinHeight) * s ||
            vMin.y > static_cast<float>(pxNode->m_sMaxHeight) * s)
            return;
        if ((pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH) != 0 && EmitPatch(pxNode, pfnCallback, pUser)) return;
    }
    Walk(m_apxPath[iStart], vMin, vMax, pfnCallback, pUser);
}

bool VZ_QuadTreeShape::EmitPatch(const VZ_QTNode* pxNode, TriangleCallback pfnCallback, void* pUser) const
{
    if ((pxNode->m_wFlags & VZ_QTN_DRAPED_BATCH) == 0 || m_pxCourse == nullptr) return false;
    const VZ_CollisionMesh* pxPatch = m_pxCourse->FindCollisionPatch(pxNode);
    if (pxPatch == nullptr) return false;
    // The ground around a cup, cut open for the hole.
    const float s = Scale();
    for (const VZ_CollisionTriangle& t : pxPatch->GetTriangles())
        pfnCallback(t.m_avCorner[0] * s, t.m_avCorner[1] * s, t.m_avCorner[2] * s, pUser);
    return true;
}

void VZ_QuadTreeShape::Walk(const VZ_QTNode* pxNode, const VZ_Vector3& vMin, const VZ_Vector3& vMax,
                            TriangleCallback pfnCallback, void* pUser) const
{
    VZ_Vector3 vNodeMin;
    VZ_Vector3 vNodeMax;
    NodeBox(pxNode, vNodeMin, vNodeMax);
    for (int i = 0; i < 3; ++i)
        if (vMax[i] < vNodeMin[i] || vMin[i] > vNodeMax[i]) return;

    if (EmitPatch(pxNode, pfnCallback, pUser)) return;
    if (pxNode->HasChildren()) {
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) Walk(pxChild, vMin, vMax, pfnCallback, pUser);
        return;
    }
    EmitFan(pxNode, pfnCallback, pUser);
}

void VZ_QuadTreeShape::EmitFan(const VZ_QTNode* pxLeaf, TriangleCallback pfnCallback, void* pUser) const
{
    const float s = Scale();
    VZ_Vector3 avRing[9];
    int iCount = 0;
    for (int iEdge = 0; iEdge < 4; ++iEdge) {
        avRing[iCount++] = pxLeaf->Corner(iEdge) * s;
        const VZ_QTNode* pxNeighbour = pxLeaf->m_apxNeighbours[iEdge];
        if (pxNeighbour == nullptr) continue;
        const VZ_QTNode* pxChild = pxNeighbour->m_apxChildren[kEdgeMidpoint[iEdge].m_iChild];
        if (pxChild == nullptr) continue;
        const VZ_QTVertex* pxMid = pxChild->m_apxVertices[kEdgeMidpoint[iEdge].m_iCorner];
        if (pxMid != nullptr) avRing[iCount++] = pxMid->m_vPosition * s;
    }
    avRing[iCount++] = pxLeaf->Corner(VZ_QT_NW) * s;
    const VZ_Vector3 vCentre = pxLeaf->Corner(VZ_QT_CENTRE) * s;
    for (int k = 0; k + 1 < iCount; ++k) pfnCallback(vCentre, avRing[k], avRing[k + 1], pUser);
}
}  // namespace VZR
