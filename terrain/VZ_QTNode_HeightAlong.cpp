// Terrain quadtree: height queries that follow a path from the leaf of the last one.
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Moves across neighbours a query may take before it starts again from the root: a ball moves
// at most a few leaves between two queries.
constexpr int kMaxMoves = 16;

// Where the root's descent sends a point relative to a node: x and z equal to a centre go west
// and south, so a node holds the points above its low edges up to and including its high
// edges; the root's low edges are included too (the root holds its whole square). -1 when the
// node holds the point, else the neighbour to move to.
int MoveFor(const VZ_QTNode* pxNode, const VZ_QTNode* pxRoot, float x, float z)
{
    const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
    const VZ_Vector3& vRootSW = pxRoot->Corner(VZ_QT_SW);
    if (x < vSW.x || (x == vSW.x && vSW.x != vRootSW.x)) return VZ_QT_WEST;
    if (x > vNE.x) return VZ_QT_EAST;
    if (z < vSW.z || (z == vSW.z && vSW.z != vRootSW.z)) return VZ_QT_SOUTH;
    if (z > vNE.z) return VZ_QT_NORTH;
    return -1;
}
} // namespace

float VZ_QTNode::GetHeightAlong(float x, float z, const VZ_QTNode*& pxLeaf) const
{
    // A NaN coordinate passes every comparison test, so only the root's descent is certain.
    const VZ_QTNode* pxNode = x == x && z == z ? pxLeaf : nullptr;
    for (int iMoves = 0; pxNode != nullptr; ++iMoves) {
        const int iDirection = MoveFor(pxNode, this, x, z);
        if (iDirection < 0) break;
        pxNode = iMoves < kMaxMoves ? pxNode->m_apxNeighbours[iDirection] : nullptr;
    }
    if (pxNode == nullptr) {
        // No last leaf, too far from it, or past the terrain's edge: from the root.
        if (!ContainsXZ(x, z)) return 0.0f;
        pxNode = this;
    }
    // The descent of GetHeight from here: the node holds the point by the same rule.
    pxNode = pxNode->DescendTo(x, z);
    pxLeaf = pxNode;
    return pxNode->LeafHeight(x, z);
}
} // namespace VZR
