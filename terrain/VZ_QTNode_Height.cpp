// Terrain quadtree: the height, normal and mark-weight queries and the ground sweep of a ray.
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Vector2.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
namespace {
// A walk visits each cell along a straight line once; the bound only guards against float ties
// at shared corners sending it round in circles.
constexpr int kMaxSweepCells = 1 << 20;

// The child whose quarter holds (x, z): a point on the centre's x goes west, on its z south.
inline int ChildIndex(const VZ_Vector3& vCentre, float x, float z)
{
    const float dx = x - vCentre.x;
    const float dz = z - vCentre.z;
    if (dx <= 0.0f) return dz > 0.0f ? 0 : 3;
    return dz > 0.0f ? 1 : 2;
}

inline float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

float CornerMarkWeight(const VZ_QTVertex* pxVertex)
{
    if (pxVertex->m_wFlags & VZ_QTV_FIRST_MARKED) return 1.0f;
    if (pxVertex->m_wFlags & VZ_QTV_SECOND_MARKED) return pxVertex->m_fMarkWeight;
    return 0.0f;
}

VZ_Vector2 GroundPoint(const VZ_Vector3& v)
{
    return {v.x, v.z};
}
}  // namespace

// Only the starting node's square is tested: a child's square is exactly the quarter the
// centre comparisons choose (its corners are the parent's corners, centre and edge midpoints,
// each computed from the same two coordinates), so a point inside a node is inside the child
// it descends to, edges included.
const VZ_QTNode* VZ_QTNode::DescendTo(float x, float z) const
{
    if (!ContainsXZ(x, z)) return nullptr;
    // Deep in a large tree each level is two cache misses in a chain (the node, then its
    // centre): fetching the children's descent fields (centre and children) while the centre
    // arrives makes it about one. The top levels' few hundred nodes stay in the cache whatever
    // the queries, and fetching what is there already costs a query near the last one about a
    // fifth, so only the deeper levels fetch, and one line per child.
    constexpr int kFirstFetchingLevel = 5;
    const VZ_QTNode* pxNode = this;
    for (int iLevel = m_sLevel; pxNode->HasChildren(); ++iLevel) {
        if (iLevel >= kFirstFetchingLevel)
            for (const VZ_QTNode* pxChild : pxNode->m_apxChildren)
                __builtin_prefetch(&pxChild->m_apxVertices[VZ_QT_CENTRE]);
        pxNode = pxNode->m_apxChildren[ChildIndex(pxNode->Corner(VZ_QT_CENTRE), x, z)];
    }
    return pxNode;
}

void VZ_QTNode::EdgeMidpointSource(int iDirection, const VZ_Vector3*& pvA, const VZ_Vector3*& pvB) const
{
    // The corner of the finer neighbour's child that sits on the shared edge, and the two
    // corners of this node's edge.
    static constexpr int kNeighbourChild[4] = {3, 0, 0, 2};
    static constexpr int kNeighbourSlot[4] = {VZ_QT_SE, VZ_QT_SW, VZ_QT_NE, VZ_QT_NE};
    static constexpr int kEdgeA[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SW, VZ_QT_SW};
    static constexpr int kEdgeB[4] = {VZ_QT_NE, VZ_QT_SE, VZ_QT_SE, VZ_QT_NW};
    const VZ_QTNode* pxNeighbour = m_apxNeighbours[iDirection];
    if (pxNeighbour && pxNeighbour->HasChildren()) {
        const VZ_QTVertex* pxShared =
            pxNeighbour->m_apxChildren[kNeighbourChild[iDirection]]->m_apxVertices[kNeighbourSlot[iDirection]];
        if (pxShared) {
            pvA = &pxShared->m_vPosition;
            pvB = nullptr;
            return;
        }
    }
    pvA = &Corner(kEdgeA[iDirection]);
    pvB = &Corner(kEdgeB[iDirection]);
}

void VZ_QTNode::RimPointSource(int iRim, const VZ_Vector3*& pvA, const VZ_Vector3*& pvB) const
{
    if (iRim >= QTDetail::kRimMidpoint) {
        EdgeMidpointSource(iRim - QTDetail::kRimMidpoint, pvA, pvB);
        return;
    }
    pvA = &Corner(iRim);
    pvB = nullptr;
}

VZ_Vector3 VZ_QTNode::EdgeMidpoint(int iDirection) const
{
    const VZ_Vector3* pvA = nullptr;
    const VZ_Vector3* pvB = nullptr;
    EdgeMidpointSource(iDirection, pvA, pvB);
    return pvB ? QTDetail::Midpoint(*pvA, *pvB) : *pvA;
}

float VZ_QTNode::LeafHeight(float x, float z) const
{
    const VZ_Vector3& vC = Corner(VZ_QT_CENTRE);
    const int iTriangle = VZ_QTHeightPath::Triangle(x - vC.x, z - vC.z);
    VZ_Vector3 avRim[2];
    for (int k = 0; k < 2; ++k) {
        const VZ_Vector3* pvA = nullptr;
        const VZ_Vector3* pvB = nullptr;
        RimPointSource(QTDetail::kLeafTriangleRim[iTriangle][k], pvA, pvB);
        avRim[k] = pvB ? QTDetail::Midpoint(*pvA, *pvB) : *pvA;
    }
    return QTDetail::PlaneHeight(vC, avRim[0], avRim[1], x, z);
}

float VZ_QTNode::GetHeight(float x, float z) const
{
    const VZ_QTNode* pxLeaf = DescendTo(x, z);
    return pxLeaf ? pxLeaf->LeafHeight(x, z) : 0.0f;
}

void VZ_QTNode::GetNormal(float x, float z, VZ_Vector3& vOut) const
{
    const VZ_QTNode* pxLeaf = DescendTo(x, z);
    if (!pxLeaf) return;
    const VZ_Vector3& vNW = pxLeaf->Corner(VZ_QT_NW);
    const VZ_Vector3& vNE = pxLeaf->Corner(VZ_QT_NE);
    const VZ_Vector3& vSW = pxLeaf->Corner(VZ_QT_SW);
    const float g = Clamp01((x - vNW.x) / (vNE.x - vNW.x));
    const float h = Clamp01((z - vSW.z) / (vNW.z - vSW.z));
    const VZ_Vector3& nNW = pxLeaf->m_apxVertices[VZ_QT_NW]->m_vNormal;
    const VZ_Vector3& nNE = pxLeaf->m_apxVertices[VZ_QT_NE]->m_vNormal;
    const VZ_Vector3& nSE = pxLeaf->m_apxVertices[VZ_QT_SE]->m_vNormal;
    const VZ_Vector3& nSW = pxLeaf->m_apxVertices[VZ_QT_SW]->m_vNormal;
    VZ_Vector3 vUpper = nNW + (nNE - nNW) * g;
    vUpper.Normalise();
    VZ_Vector3 vLower = nSW + (nSE - nSW) * g;
    vLower.Normalise();
    VZ_Vector3 vResult = vLower + (vUpper - vLower) * h;
    vResult.Normalise();
    vOut = vResult;
}

float VZ_QTNode::GetHeightNear(float x, float z) const
{
    const VZ_QTNode* pxLeaf = NearLeaf(x, z);
    return pxLeaf ? pxLeaf->LeafHeight(x, z) : 0.0f;
}

const VZ_QTNode* VZ_QTNode::NearLeaf(float x, float z) const
{
    const VZ_QTNode* pxNode = this;
    for (;;) {
        const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
        const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
        int iDirection;
        if (x < vSW.x) iDirection = VZ_QT_WEST;
        else if (x > vNE.x) iDirection = VZ_QT_EAST;
        else if (z < vSW.z) iDirection = VZ_QT_SOUTH;
        else if (z > vNE.z) iDirection = VZ_QT_NORTH;
        else break;
        pxNode = pxNode->m_apxNeighbours[iDirection];
        if (!pxNode) return nullptr;
    }
    if (pxNode->HasChildren())
        return pxNode->m_apxChildren[ChildIndex(pxNode->Corner(VZ_QT_CENTRE), x, z)]->DescendTo(x, z);
    return pxNode;
}

VZ_QTNode* VZ_QTNode::FindContainingLeaf(float x, float z)
{
    if (!ContainsXZ(x, z)) return nullptr;
    VZ_QTNode* pxNode = this;
    while (pxNode->HasChildren()) {
        VZ_QTNode* pxNext = nullptr;
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) {
            if (pxChild->ContainsXZ(x, z)) {
                pxNext = pxChild;
                break;
            }
        }
        if (!pxNext) break;
        pxNode = pxNext;
    }
    return pxNode;
}

float VZ_QTNode::GetMarkWeight(float x, float z) const
{
    const VZ_QTNode* pxLeaf = DescendTo(x, z);
    if (!pxLeaf) return 0.0f;
    const VZ_Vector3& vNW = pxLeaf->Corner(VZ_QT_NW);
    const VZ_Vector3& vNE = pxLeaf->Corner(VZ_QT_NE);
    const VZ_Vector3& vSW = pxLeaf->Corner(VZ_QT_SW);
    const float g = Clamp01((x - vNW.x) / (vNE.x - vNW.x));
    const float h = Clamp01((z - vSW.z) / (vNW.z - vSW.z));
    const float wNW = CornerMarkWeight(pxLeaf->m_apxVertices[VZ_QT_NW]);
    const float wNE = CornerMarkWeight(pxLeaf->m_apxVertices[VZ_QT_NE]);
    const float wSE = CornerMarkWeight(pxLeaf->m_apxVertices[VZ_QT_SE]);
    const float wSW = CornerMarkWeight(pxLeaf->m_apxVertices[VZ_QT_SW]);
    const float fLower = wSW + (wSE - wSW) * g;
    const float fUpper = wNW + (wNE - wNW) * g;
    return fLower + (fUpper - fLower) * h;
}

int VZ_QTNode::SweepSegment(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float fStartX, float fStartZ,
                            float fEndX, float fEndZ, VZ_Vector3& vOut) const
{
    const VZ_QTNode* pxCell = DescendTo(fStartX, fStartZ);
    if (!pxCell) return 0;
    VZ_Vector2 vU(fEndX - fStartX, fEndZ - fStartZ);
    const float fLength = SquareRoot(vU.x * vU.x + vU.y * vU.y);
    if (fLength != 0.0f) vU *= 1.0f / fLength;
    VZ_Vector2 vWalk(fStartX, fStartZ);

    static constexpr int kTriangles[4][3] = {{VZ_QT_NW, VZ_QT_NE, VZ_QT_CENTRE},
                                             {VZ_QT_NE, VZ_QT_SE, VZ_QT_CENTRE},
                                             {VZ_QT_SE, VZ_QT_SW, VZ_QT_CENTRE},
                                             {VZ_QT_SW, VZ_QT_NW, VZ_QT_CENTRE}};
    for (int iStep = 0; pxCell && iStep < kMaxSweepCells; ++iStep) {
        if (pxCell->HasChildren())
            pxCell = pxCell->m_apxChildren[ChildIndex(pxCell->Corner(VZ_QT_CENTRE), vWalk.x, vWalk.y)];

        VZ_AABB xBox;
        for (const VZ_QTVertex* pxVertex : pxCell->m_apxVertices) xBox.AddPoint(pxVertex->m_vPosition);
        // A ray starting inside the cell's box meets it too.
        if (xBox.ContainsPoint(vOrigin) || xBox.IntersectRay(vOrigin, vDirection)) {
            // A ray can pass through two of the cell's triangles (in over a bump and out): the
            // contact is the nearest hit ahead of the origin. Hits behind the origin are where
            // the line met the ground before the ray started, not contacts: the walk goes on.
            bool bHit = false;
            float fBest = 0.0f;
            for (const auto& aiCorners : kTriangles) {
                float t = 0.0f;
                if (!IntersectRayTriangle(vOrigin, vDirection, pxCell->Corner(aiCorners[0]),
                                          pxCell->Corner(aiCorners[1]), pxCell->Corner(aiCorners[2]), t))
                    continue;
                if (t < 0.0f || (bHit && t >= fBest)) continue;
                fBest = t;
                bHit = true;
            }
            if (bHit) {
                vOut = vOrigin + vDirection * fBest;
                return 1;
            }
        }

        const VZ_Vector2 vNW = GroundPoint(pxCell->Corner(VZ_QT_NW));
        const VZ_Vector2 vNE = GroundPoint(pxCell->Corner(VZ_QT_NE));
        const VZ_Vector2 vSE = GroundPoint(pxCell->Corner(VZ_QT_SE));
        const VZ_Vector2 vSW = GroundPoint(pxCell->Corner(VZ_QT_SW));
        float t = 0.0f;
        VZ_Vector2 vCrossing;
        int iDirection;
        if (vU.y > 0.0f && IntersectRaySegment2D(vWalk, vU, vNW, vNE, t, vCrossing)) iDirection = VZ_QT_NORTH;
        else if (vU.y < 0.0f && IntersectRaySegment2D(vWalk, vU, vSW, vSE, t, vCrossing)) iDirection = VZ_QT_SOUTH;
        else if (vU.x > 0.0f && IntersectRaySegment2D(vWalk, vU, vNE, vSE, t, vCrossing)) iDirection = VZ_QT_EAST;
        else if (vU.x < 0.0f && IntersectRaySegment2D(vWalk, vU, vNW, vSW, t, vCrossing)) iDirection = VZ_QT_WEST;
        else return 0;
        vWalk = vCrossing;
        pxCell = pxCell->m_apxNeighbours[iDirection];
    }
    return 0;
}
}  // namespace VZR
