// Terrain quadtree: building the root from the course's bounds and rebuilding a tree from an
// older one when the course changes size.
#include <cmath>
#include <cstdint>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_GameClock.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
namespace {
constexpr float kCourseLeafWidth = 32.0f;
constexpr float kCopyWidth = 128.0f;
constexpr float kMatchTolerance = 0.01f;

// A bound's 128-metre cell index: truncated toward zero, one lower for a negative bound.
int64_t CellIndex(int64_t iBound)
{
    int64_t iQuotient = iBound / 128;
    if (iBound < 0) --iQuotient;
    return iQuotient;
}

// Half the width of the root: 128 D, D the smallest power of two above every cell index.
float RootHalfSize(const VZ_AABB& xBox)
{
    const int64_t aiBounds[4] = {
        int64_t(QTDetail::TruncateToInt(xBox.m_vMin.x)) - 1, int64_t(QTDetail::TruncateToInt(xBox.m_vMin.z)) - 1,
        int64_t(QTDetail::TruncateToInt(xBox.m_vMax.x)) + 1, int64_t(QTDetail::TruncateToInt(xBox.m_vMax.z)) + 1};
    int64_t iLargest = 0;
    for (int64_t iBound : aiBounds) {
        const int64_t iCell = CellIndex(iBound);
        const int64_t iAbs = iCell < 0 ? -iCell : iCell;
        if (iAbs > iLargest) iLargest = iAbs;
    }
    int64_t iPower = 1;
    while (iPower <= iLargest) iPower *= 2;
    return 128.0f * static_cast<float>(iPower);
}

// The new tree is flat: every normal is what RefreshNormals would compute for it, straight up,
// without sampling the heights around each of a new course's thousands of vertices.
void SetNormalsUp(VZ_QTNode& xNode, INT iFrame)
{
    for (VZ_QTVertex* pxVertex : xNode.m_apxVertices) {
        pxVertex->m_vNormal = VZ_Vector3(0.0f, 1.0f, 0.0f);
        pxVertex->m_iNormalStamp = iFrame;
    }
    if (xNode.HasChildren()) {
        for (VZ_QTNode* pxChild : xNode.m_apxChildren) SetNormalsUp(*pxChild, iFrame);
    }
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kMatchTolerance;
}

// The node of the new tree with the old node's corners, searched from pxNode down. Where the new
// tree is coarser than the old node (beyond the course's box, where the old ground may still have
// its shape) it is split down to it, so no old ground is left out.
VZ_QTNode* FindMatchingNode(VZ_QTNode* pxNode, const VZ_Vector3& vOldSW, const VZ_Vector3& vOldNE)
{
    const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
    if (Near(vSW.x, vOldSW.x) && Near(vSW.z, vOldSW.z) && Near(vNE.x, vOldNE.x) && Near(vNE.z, vOldNE.z)) return pxNode;
    if (pxNode->GetWidth() <= vOldNE.x - vOldSW.x + kMatchTolerance) return nullptr;
    if (!pxNode->HasChildren() && !pxNode->Split()) return nullptr;
    // Only the child holding the old node's centre: one that merely touches its edge must not
    // be split, or every rebuild would split the ground around each coarse old leaf again.
    const VZ_Vector3 vOldCentre = QTDetail::Midpoint(vOldSW, vOldNE);
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) {
        const VZ_Vector3& vChildSW = pxChild->Corner(VZ_QT_SW);
        const VZ_Vector3& vChildNE = pxChild->Corner(VZ_QT_NE);
        if (vChildSW.x < vOldCentre.x && vOldCentre.x < vChildNE.x && vChildSW.z < vOldCentre.z &&
            vOldCentre.z < vChildNE.z)
            return FindMatchingNode(pxChild, vOldSW, vOldNE);
    }
    return nullptr;
}

// Copies the old subdivision below a matching pair into the new tree.
void CopySubdivision(VZ_QTNode* pxOld, VZ_QTNode* pxNew)
{
    if (!pxOld->HasChildren()) return;
    if (!pxNew->m_pxTriMesh) {
        pxNew->m_pxTriMesh = pxOld->m_pxTriMesh;
        pxOld->m_pxTriMesh = nullptr;
    }
    if (!pxNew->Split()) return;
    for (int i = 0; i < 4; ++i) CopySubdivision(pxOld->m_apxChildren[i], pxNew->m_apxChildren[i]);
}

}  // namespace

float VZ_QTNode::RootWidthFor(const VZ_AABB& xCourseBounds)
{
    return 2.0f * RootHalfSize(xCourseBounds);
}

bool VZ_QTNode::InitialiseRoot(VZ_Entity& xCourse)
{
    const VZ_AABB xCourseBox = xCourse.GetBounds();
    const float fHalf = RootHalfSize(xCourseBox);

    for (VZ_QTNode*& pxChild : m_apxChildren) pxChild = nullptr;
    for (VZ_QTNode*& pxNeighbour : m_apxNeighbours) pxNeighbour = nullptr;
    m_sLevel = 0;
    m_apxVertices[VZ_QT_SW] = NewVertex(VZ_Vector3(-fHalf, 0.0f, -fHalf));
    m_apxVertices[VZ_QT_NW] = NewVertex(VZ_Vector3(-fHalf, 0.0f, fHalf));
    m_apxVertices[VZ_QT_NE] = NewVertex(VZ_Vector3(fHalf, 0.0f, fHalf));
    m_apxVertices[VZ_QT_SE] = NewVertex(VZ_Vector3(fHalf, 0.0f, -fHalf));
    for (int i = 0; i < 4; ++i) {
        if (!m_apxVertices[i]) return false;
    }
    m_apxVertices[VZ_QT_CENTRE] = NewVertex(QTDetail::Midpoint(Corner(VZ_QT_NE), Corner(VZ_QT_SW)));
    if (!m_apxVertices[VZ_QT_CENTRE]) return false;

    SplitInBoxToWidth(xCourseBox, kCourseLeafWidth);
    RecomputeHeights();
    SetNormalsUp(*this, static_cast<INT>(VZ_GameClock::GetFrameCount()));
    return true;
}

void VZ_QTNode::ResampleFrom(const VZ_QTNode* pxOld)
{
    for (VZ_QTVertex* pxVertex : m_apxVertices) {
        if (pxVertex->m_sEditSerial == 1) continue;
        // Where the old tree has a vertex its height is taken as it is: making the tree again
        // leaves the ground's numbers unchanged, however often it runs.
        const VZ_Vector3& p = pxVertex->m_vPosition;
        const VZ_QTVertex* pxSame = pxOld->FindVertexAt(p.x, p.z);
        pxVertex->m_vPosition.y = pxSame ? pxSame->m_vPosition.y : pxOld->GetHeight(p.x, p.z);
        pxVertex->m_sEditSerial = 1;
    }
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->ResampleFrom(pxOld);
    }
}

void VZ_QTNode::CopyMatching(VZ_QTNode* pxOld, VZ_QTNode* pxNewRoot)
{
    // A 128-metre node brings its subdivision; a wider leaf only its ground.
    if (std::fabs(pxOld->GetWidth() - kCopyWidth) < 1.0f || !pxOld->HasChildren()) {
        if (VZ_QTNode* pxNew = FindMatchingNode(pxNewRoot, pxOld->Corner(VZ_QT_SW), pxOld->Corner(VZ_QT_NE))) {
            CopySubdivision(pxOld, pxNew);
            pxNew->ResampleFrom(pxOld);
        }
        return;
    }
    for (VZ_QTNode* pxChild : pxOld->m_apxChildren) CopyMatching(pxChild, pxNewRoot);
}

void VZ_QTNode::CopyFrom(VZ_QTNode* pxNewRoot, VZ_QTNode* pxOldRoot)
{
    if (!pxNewRoot || !pxOldRoot) return;
    CopyMatching(pxOldRoot, pxNewRoot);
    pxNewRoot->RecomputeHeights();
    VZ_AABB xBox;
    pxNewRoot->GetBounds(xBox);
    pxNewRoot->RefreshNormals(xBox, true);
}
}  // namespace VZR
