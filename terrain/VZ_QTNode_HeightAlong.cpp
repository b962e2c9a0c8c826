// Terrain quadtree: height queries that follow a path from the leaf of the last one.
#include <cmath>

#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
namespace {
// Moves across neighbours a query may take before it starts again from the root: a ball moves
// at most a few leaves between two queries.
constexpr int kMaxMoves = 16;
// Leaf widths beyond the last leaf's square at which the search starts from the root: moves
// between leaves of one size cover a width each.
constexpr float kFarWidths = 4.0f;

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
}  // namespace

float VZ_QTNode::HeightAlongElsewhere(float x, float z, VZ_QTHeightPath& xPath) const
{
    if (xPath.pxLeaf == nullptr || !xPath.Holds(x, z)) {
        // A NaN coordinate passes every comparison test, so only the root's descent is certain;
        // a point further than the moves could reach (a new shot) goes there at once rather
        // than after a chain of neighbours, each a cache miss.
        const VZ_QTNode* pxNode = x == x && z == z && xPath.Near(x, z, kFarWidths) ? xPath.pxLeaf : nullptr;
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
        // The centre and the neighbours (whose children may hold the rim's midpoints) are
        // read next; fetched together their cache misses overlap instead of following in turn.
        for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices) __builtin_prefetch(pxVertex);
        for (const VZ_QTNode* pxNeighbour : pxNode->m_apxNeighbours)
            if (pxNeighbour != nullptr) {
                __builtin_prefetch(pxNeighbour);
                __builtin_prefetch(&pxNeighbour->m_apxChildren[3]);
            }
        const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
        const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
        const VZ_Vector3& vRootSW = Corner(VZ_QT_SW);
        xPath.pxLeaf = pxNode;
        xPath.fWest = vSW.x;
        xPath.fEast = vNE.x;
        xPath.fSouth = vSW.z;
        xPath.fNorth = vNE.z;
        xPath.fAboveX = vSW.x == vRootSW.x ? std::nextafter(vSW.x, -INFINITY) : vSW.x;
        xPath.fAboveZ = vSW.z == vRootSW.z ? std::nextafter(vSW.z, -INFINITY) : vSW.z;
        const VZ_Vector3& vCentre = pxNode->Corner(VZ_QT_CENTRE);
        xPath.fCentreX = vCentre.x;
        xPath.fCentreZ = vCentre.z;
    }
    // LeafHeight's triangle; its x and z parts are computed once, as PlaneHeight computes them.
    const int iTriangle = VZ_QTHeightPath::Triangle(x - xPath.fCentreX, z - xPath.fCentreZ);
    float afX[2];
    float afZ[2];
    float afY[2];
    for (int k = 0; k < 2; ++k) {
        const VZ_Vector3* pvA = nullptr;
        const VZ_Vector3* pvB = nullptr;
        xPath.pxLeaf->RimPointSource(QTDetail::kLeafTriangleRim[iTriangle][k], pvA, pvB);
        afX[k] = pvB ? (pvA->x + pvB->x) * 0.5f : pvA->x;
        afZ[k] = pvB ? (pvA->z + pvB->z) * 0.5f : pvA->z;
        afY[k] = pvB ? (pvA->y + pvB->y) * 0.5f : pvA->y;
    }
    xPath.iTriangle = iTriangle;
    xPath.fE1X = afX[0] - xPath.fCentreX;
    xPath.fE1Z = afZ[0] - xPath.fCentreZ;
    xPath.fE2X = afX[1] - xPath.fCentreX;
    xPath.fE2Z = afZ[1] - xPath.fCentreZ;
    xPath.fDeterminant = xPath.fE1Z * xPath.fE2X - xPath.fE1X * xPath.fE2Z;
    xPath.bFlat = xPath.fDeterminant > -0.00001f && xPath.fDeterminant < 0.00001f;
    const float fCentreY = xPath.pxLeaf->Corner(VZ_QT_CENTRE).y;
    xPath.fE1Y = afY[0] - fCentreY;
    xPath.fE2Y = afY[1] - fCentreY;
    xPath.fTop = fCentreY;
    if (afY[0] > xPath.fTop) xPath.fTop = afY[0];
    if (afY[1] > xPath.fTop) xPath.fTop = afY[1];
    xPath.fOriginY = xPath.fTop + 1.0f;
    const float fFromY = xPath.fOriginY - fCentreY;
    xPath.fFromYE1Z = fFromY * xPath.fE1Z;
    xPath.fFromYE1X = fFromY * xPath.fE1X;
    return xPath.Height(x, z);
}
}  // namespace VZR
