// Terrain quadtree: split with neighbour balancing, merge, the marking passes, height ranges
// and variance.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
using QTDetail::AllChildren;

namespace {
constexpr int kOpposite[4] = {VZ_QT_SOUTH, VZ_QT_WEST, VZ_QT_NORTH, VZ_QT_EAST};

// The outer edges of each new child, and the child of the parent's neighbour that touches it.
struct OuterLink {
    int iChild;
    int iDirection;
    int iTouching;
};
constexpr OuterLink kOuterLinks[8] = {
    {0, VZ_QT_NORTH, 3}, {0, VZ_QT_WEST, 1},  {1, VZ_QT_NORTH, 2}, {1, VZ_QT_EAST, 0},
    {2, VZ_QT_EAST, 3},  {2, VZ_QT_SOUTH, 1}, {3, VZ_QT_SOUTH, 0}, {3, VZ_QT_WEST, 2},
};

// Edge midpoints of a split: the child that owns the vertex first, its slot, the direction of
// the neighbour that may already hold it and that neighbour's slot, and the parent corners whose
// average it is otherwise.
struct Midpoint {
    int iChild;
    int iSlot;
    int iDirection;
    int iTouching;
    int iNeighbourSlot;
    int iCornerA;
    int iCornerB;
};
constexpr Midpoint kMidpoints[4] = {
    {0, VZ_QT_NE, VZ_QT_NORTH, 3, VZ_QT_SE, VZ_QT_NW, VZ_QT_NE},
    {0, VZ_QT_SW, VZ_QT_WEST, 1, VZ_QT_SE, VZ_QT_NW, VZ_QT_SW},
    {1, VZ_QT_SE, VZ_QT_EAST, 0, VZ_QT_SW, VZ_QT_NE, VZ_QT_SE},
    {2, VZ_QT_SW, VZ_QT_SOUTH, 1, VZ_QT_NW, VZ_QT_SW, VZ_QT_SE},
};

// Children's slots handed the parent's corners and centre: child, slot, parent slot.
constexpr int kInherited[8][3] = {
    {0, VZ_QT_NW, VZ_QT_NW},     {0, VZ_QT_SE, VZ_QT_CENTRE}, {1, VZ_QT_NE, VZ_QT_NE},     {1, VZ_QT_SW, VZ_QT_CENTRE},
    {2, VZ_QT_NW, VZ_QT_CENTRE}, {2, VZ_QT_SE, VZ_QT_SE},     {3, VZ_QT_NE, VZ_QT_CENTRE}, {3, VZ_QT_SW, VZ_QT_SW},
};

// Slots shared between siblings: child, slot, from child, from slot.
constexpr int kSiblingShares[4][4] = {
    {1, VZ_QT_NW, 0, VZ_QT_NE},
    {2, VZ_QT_NE, 1, VZ_QT_SE},
    {3, VZ_QT_NW, 0, VZ_QT_SW},
    {3, VZ_QT_SE, 2, VZ_QT_SW},
};

// The outer corner of each child (its centre lies halfway to the parent's centre).
constexpr int kOuterCorner[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW};

void Share(VZ_QTNode* pxChild, int iSlot, VZ_QTVertex* pxVertex)
{
    pxChild->m_apxVertices[iSlot] = pxVertex;
    ++pxVertex->m_iUseCount;
}

void GiveBackNodes(VZ_QTNode* apxNodes[4])
{
    for (int i = 0; i < 4; ++i) QTNodePool().Give(apxNodes[i]);
}

// True when the line test gives bInside for all four corners.
bool CornersAllOnSide(const VZ_QTNode* pxNode, const VZ_QTNode::LineTest& fnInside, bool bInside)
{
    for (int iCorner = VZ_QT_NW; iCorner <= VZ_QT_SW; ++iCorner) {
        if (fnInside(pxNode->Corner(iCorner)) != bInside) return false;
    }
    return true;
}

// The line passes' marking: mergeable when the variance is within the threshold, and not while
// any child is unmarked.
void MarkIfWithinThreshold(VZ_QTNode* pxNode, float fThreshold)
{
    if (fThreshold >= pxNode->m_fVariance) pxNode->m_wFlags |= VZ_QTN_MERGEABLE;
    if (pxNode->HasChildren() && (pxNode->m_wFlags & VZ_QTN_MERGEABLE)) {
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) {
            if (!(pxChild->m_wFlags & VZ_QTN_MERGEABLE)) pxNode->m_wFlags &= static_cast<WORD>(~VZ_QTN_MERGEABLE);
        }
    }
}

// A parent's height range: the span of its children's.
void SpanChildHeights(VZ_QTNode* pxNode)
{
    SHORT sMin = 32767;
    SHORT sMax = -32767;
    for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) {
        if (pxChild->m_sMinHeight < sMin) sMin = pxChild->m_sMinHeight;
        if (pxChild->m_sMaxHeight > sMax) sMax = pxChild->m_sMaxHeight;
    }
    pxNode->m_sMinHeight = sMin;
    pxNode->m_sMaxHeight = sMax;
}
}  // namespace

// ---- Split ------------------------------------------------------------------------------------

namespace {
// One pass; the number of splits, or -1 when one was refused.
int RefinePass(VZ_QTNode* pxNode, const VZ_AABB& xBox, float fWidth)
{
    const VZ_Vector3& vNW = pxNode->Corner(VZ_QT_NW);
    const VZ_Vector3& vSE = pxNode->Corner(VZ_QT_SE);
    const float fMinZ = std::min(vNW.z, vSE.z), fMaxZ = std::max(vNW.z, vSE.z);
    if (vSE.x < xBox.m_vMin.x || vNW.x > xBox.m_vMax.x || fMaxZ < xBox.m_vMin.z || fMinZ > xBox.m_vMax.z) return 0;
    int iSplits = 0;
    if (!pxNode->HasChildren()) {
        if (pxNode->GetWidth() <= fWidth) return 0;
        if (!pxNode->Split()) return -1;
        iSplits = 1;
    }
    for (VZ_QTNode* pxChild : pxNode->m_apxChildren) {
        const int n = RefinePass(pxChild, xBox, fWidth);
        if (n < 0) return -1;
        iSplits += n;
    }
    return iSplits;
}
}  // namespace

bool VZ_QTNode::RefineUnderBox(const VZ_AABB& xBox, float fWidth)
{
    if (!(fWidth > 0.0f) || xBox.IsEmptyX()) return true;
    // Balancing splits coarser neighbours behind the walk; passes repeat until one splits nothing.
    for (;;) {
        const int n = RefinePass(this, xBox, fWidth);
        if (n < 0) return false;
        if (n == 0) return true;
    }
}

bool VZ_QTNode::Split(int* piNodeBudget)
{
    if (HasChildren()) return true;
    const int iLevel = m_sLevel + 1;
    if (iLevel > kMaxLevel) return false;

    // Coarser neighbours first, so that the children differ from them by one level at most.
    for (int iDirection = 0; iDirection < 4; ++iDirection) {
        VZ_QTNode* pxNeighbour = m_apxNeighbours[iDirection];
        if (pxNeighbour && std::abs(pxNeighbour->m_sLevel - iLevel) > 1) pxNeighbour->Split(piNodeBudget);
    }
    // A neighbour that could not be split would leave the tree unbalanced.
    for (const VZ_QTNode* pxNeighbour : m_apxNeighbours) {
        if (pxNeighbour && std::abs(pxNeighbour->m_sLevel - iLevel) > 1) return false;
    }
    if (piNodeBudget && *piNodeBudget < 4) return false;

    VZ_QTNode* apxChildren[4] = {};
    for (VZ_QTNode*& pxChild : apxChildren) {
        pxChild = NewNode();
        if (!pxChild) {
            GiveBackNodes(apxChildren);
            return false;
        }
        pxChild->m_sLevel = static_cast<SHORT>(iLevel);
    }
    if (!ShareVertices(apxChildren)) {
        GiveBackNodes(apxChildren);
        return false;
    }
    LinkChildren(apxChildren);
    for (int i = 0; i < 4; ++i) m_apxChildren[i] = apxChildren[i];
    if (piNodeBudget) *piNodeBudget -= 4;
    return true;
}

// Hands out the parent's vertices and the edge midpoints (a finer neighbour's when it has one,
// else new). Nothing is changed when a new vertex cannot be had.
bool VZ_QTNode::ShareVertices(VZ_QTNode* apxChildren[4])
{
    VZ_QTVertex* apxNew[8] = {};
    int iNewCount = 0;
    auto fnTakeNew = [&](const VZ_Vector3& vPosition) {
        VZ_QTVertex* pxVertex = NewVertex(vPosition);
        if (pxVertex) apxNew[iNewCount++] = pxVertex;
        return pxVertex;
    };
    VZ_QTVertex* apxCentres[4] = {};
    VZ_QTVertex* apxMidpoints[4] = {};
    bool abShared[4] = {};
    bool bOk = true;
    for (int i = 0; i < 4 && bOk; ++i) {
        apxCentres[i] = fnTakeNew(QTDetail::Midpoint(Corner(kOuterCorner[i]), Corner(VZ_QT_CENTRE)));
        bOk = apxCentres[i] != nullptr;
    }
    for (int i = 0; i < 4 && bOk; ++i) {
        const Midpoint& xMid = kMidpoints[i];
        const VZ_QTNode* pxNeighbour = m_apxNeighbours[xMid.iDirection];
        abShared[i] = pxNeighbour && pxNeighbour->HasChildren() && pxNeighbour->m_sLevel == m_sLevel;
        if (abShared[i])
            apxMidpoints[i] = pxNeighbour->m_apxChildren[xMid.iTouching]->m_apxVertices[xMid.iNeighbourSlot];
        else apxMidpoints[i] = fnTakeNew(QTDetail::Midpoint(Corner(xMid.iCornerA), Corner(xMid.iCornerB)));
        bOk = apxMidpoints[i] != nullptr;
    }
    if (!bOk) {
        for (int i = 0; i < iNewCount; ++i) ReleaseVertex(apxNew[i]);
        return false;
    }
    // New vertices come with the count of their first reference; shared ones gain one.
    for (int i = 0; i < 4; ++i) apxChildren[i]->m_apxVertices[VZ_QT_CENTRE] = apxCentres[i];
    for (int i = 0; i < 4; ++i) {
        const Midpoint& xMid = kMidpoints[i];
        apxChildren[xMid.iChild]->m_apxVertices[xMid.iSlot] = apxMidpoints[i];
        if (abShared[i]) ++apxMidpoints[i]->m_iUseCount;
    }
    for (const auto& aiInherit : kInherited)
        Share(apxChildren[aiInherit[0]], aiInherit[1], m_apxVertices[aiInherit[2]]);
    for (const auto& aiShare : kSiblingShares)
        Share(apxChildren[aiShare[0]], aiShare[1], apxChildren[aiShare[2]]->m_apxVertices[aiShare[3]]);
    return true;
}

// Sibling links, and the outer links: the parent's neighbour, or its child at the new level
// that touches the new child (which then links back).
void VZ_QTNode::LinkChildren(VZ_QTNode* apxChildren[4])
{
    VZ_QTNode** apxN0 = apxChildren[0]->m_apxNeighbours;
    VZ_QTNode** apxN1 = apxChildren[1]->m_apxNeighbours;
    VZ_QTNode** apxN2 = apxChildren[2]->m_apxNeighbours;
    VZ_QTNode** apxN3 = apxChildren[3]->m_apxNeighbours;
    apxN0[VZ_QT_EAST] = apxChildren[1];
    apxN0[VZ_QT_SOUTH] = apxChildren[3];
    apxN1[VZ_QT_SOUTH] = apxChildren[2];
    apxN1[VZ_QT_WEST] = apxChildren[0];
    apxN2[VZ_QT_NORTH] = apxChildren[1];
    apxN2[VZ_QT_WEST] = apxChildren[3];
    apxN3[VZ_QT_NORTH] = apxChildren[0];
    apxN3[VZ_QT_EAST] = apxChildren[2];
    const int iLevel = m_sLevel + 1;
    for (const OuterLink& xLink : kOuterLinks) {
        VZ_QTNode* pxChild = apxChildren[xLink.iChild];
        VZ_QTNode* pxOuter = m_apxNeighbours[xLink.iDirection];
        pxChild->m_apxNeighbours[xLink.iDirection] = pxOuter;
        if (pxOuter && pxOuter->HasChildren() && iLevel == pxOuter->m_sLevel + 1) {
            VZ_QTNode* pxTouching = pxOuter->m_apxChildren[xLink.iTouching];
            pxChild->m_apxNeighbours[xLink.iDirection] = pxTouching;
            pxTouching->m_apxNeighbours[kOpposite[xLink.iDirection]] = pxChild;
        }
    }
}

// ---- Merge ------------------------------------------------------------------------------------

void VZ_QTNode::TryMerge()
{
    if (!HasChildren() || (m_wFlags & VZ_QTN_MERGE_TESTING)) return;
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->TryMerge();
    if (!(m_wFlags & VZ_QTN_MERGEABLE)) return;
    for (const VZ_QTNode* pxChild : m_apxChildren) {
        if (!(pxChild->m_wFlags & VZ_QTN_MERGEABLE)) return;
    }
    // The bit keeps the neighbour checks from coming back to this family.
    m_wFlags |= VZ_QTN_MERGE_TESTING;
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->m_wFlags |= VZ_QTN_MERGE_TESTING;
    const bool bAllowed = NeighboursAllowMerge();
    m_wFlags &= static_cast<WORD>(~VZ_QTN_MERGE_TESTING);
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->m_wFlags &= static_cast<WORD>(~VZ_QTN_MERGE_TESTING);
    if (!bAllowed) return;
    for (const VZ_QTNode* pxChild : m_apxChildren) {
        if (pxChild->HasChildren()) return;
    }
    MergeChildren();
}

// Every outer neighbour of the children must be no finer than the children once its own
// mergeable families have merged.
bool VZ_QTNode::NeighboursAllowMerge()
{
    static constexpr int kChecks[8][2] = {{0, VZ_QT_WEST}, {0, VZ_QT_NORTH}, {1, VZ_QT_NORTH}, {1, VZ_QT_EAST},
                                          {2, VZ_QT_EAST}, {2, VZ_QT_SOUTH}, {3, VZ_QT_SOUTH}, {3, VZ_QT_WEST}};
    for (const auto& aiCheck : kChecks) {
        const VZ_QTNode* pxChild = m_apxChildren[aiCheck[0]];
        VZ_QTNode* pxNeighbour = pxChild->m_apxNeighbours[aiCheck[1]];
        if (!pxNeighbour || pxNeighbour->GetMaxLevel() <= pxChild->m_sLevel) continue;
        pxNeighbour->TryMerge();
        if (pxNeighbour->GetMaxLevel() > pxChild->m_sLevel) return false;
    }
    return true;
}

void VZ_QTNode::MergeChildren()
{
    for (VZ_QTNode* pxChild : m_apxChildren) {
        for (VZ_QTNode* pxNeighbour : pxChild->m_apxNeighbours) {
            if (!pxNeighbour) continue;
            for (VZ_QTNode*& pxBack : pxNeighbour->m_apxNeighbours) {
                if (pxBack == pxChild) pxBack = this;
            }
        }
    }
    for (VZ_QTNode*& pxChild : m_apxChildren) {
        FreeNode(pxChild);
        pxChild = nullptr;
    }
}

// ---- Marking ----------------------------------------------------------------------------------

void VZ_QTNode::MarkMergeable(float fThreshold, int iLevel)
{
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->MarkMergeable(fThreshold, iLevel);
    }
    if (fThreshold < m_fVariance) return;
    m_wFlags |= VZ_QTN_MERGEABLE;
    if (!HasChildren()) return;
    for (const VZ_QTNode* pxChild : m_apxChildren) {
        if (!(pxChild->m_wFlags & VZ_QTN_MERGEABLE)) m_wFlags &= static_cast<WORD>(~VZ_QTN_MERGEABLE);
    }
}

void VZ_QTNode::MarkMergeableInLine(float fThreshold, int iLevel, const LineTest& fnInside, const VZ_AABB& xBox)
{
    if (!OverlapsXZ(xBox)) return;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->MarkMergeableInLine(fThreshold, iLevel, fnInside, xBox);
    }
    if (m_sLevel >= iLevel && !CornersAllOnSide(this, fnInside, true)) return;
    MarkIfWithinThreshold(this, fThreshold);
}

void VZ_QTNode::MarkMergeableOutsideLine(float fThreshold, int iLevel, const LineTest& fnInside, const VZ_AABB& xBox)
{
    const VZ_Vector3& vSW = Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = Corner(VZ_QT_NE);
    if (xBox.m_vMin.x < vSW.x && xBox.m_vMin.z < vSW.z && xBox.m_vMax.x > vNE.x && xBox.m_vMax.z > vNE.z) return;
    if (HasChildren()) {
        for (VZ_QTNode* pxChild : m_apxChildren) pxChild->MarkMergeableOutsideLine(fThreshold, iLevel, fnInside, xBox);
    }
    if (m_sLevel >= iLevel && !CornersAllOnSide(this, fnInside, false)) return;
    MarkIfWithinThreshold(this, fThreshold);
}

// ---- Heights and variance ---------------------------------------------------------------------

void VZ_QTNode::FixMinMaxFromVertices()
{
    int32_t iMin = 32767;
    int32_t iMax = -32767;
    for (const VZ_QTVertex* pxVertex : m_apxVertices) {
        const int32_t k = QTDetail::TruncateToShort(pxVertex->m_vPosition.y);
        if (k - 1 < iMin) iMin = k - 1;
        if (k + 1 > iMax) iMax = k + 1;
    }
    m_sMinHeight = QTDetail::ClampToShort(iMin);
    m_sMaxHeight = QTDetail::ClampToShort(iMax);
}

void VZ_QTNode::RecomputeHeights()
{
    m_fVariance = 0.0f;
    if (!HasChildren()) {
        FixMinMaxFromVertices();
        return;
    }
    for (VZ_QTNode* pxChild : m_apxChildren) {
        pxChild->RecomputeHeights();
        if (pxChild->m_fVariance > m_fVariance) m_fVariance = pxChild->m_fVariance;
    }
    SpanChildHeights(this);

    // How far each edge midpoint lies off the parent's straight edge.
    const float fNW = Corner(VZ_QT_NW).y;
    const float fNE = Corner(VZ_QT_NE).y;
    const float fSE = Corner(VZ_QT_SE).y;
    const float fSW = Corner(VZ_QT_SW).y;
    const float afDeviation[4] = {
        std::fabs((fNW + fNE) / 2.0f - m_apxChildren[0]->Corner(VZ_QT_NE).y),
        std::fabs((fNE + fSE) / 2.0f - m_apxChildren[1]->Corner(VZ_QT_SE).y),
        std::fabs((fSW + fSE) / 2.0f - m_apxChildren[2]->Corner(VZ_QT_SW).y),
        std::fabs((fSW + fNW) / 2.0f - m_apxChildren[3]->Corner(VZ_QT_NW).y),
    };
    for (float fDeviation : afDeviation) {
        if (fDeviation > m_fVariance) m_fVariance = fDeviation;
    }
}

void VZ_QTNode::RecomputeMinMax()
{
    if (!HasChildren()) {
        FixMinMaxFromVertices();
        return;
    }
    for (VZ_QTNode* pxChild : m_apxChildren) pxChild->RecomputeMinMax();
    SpanChildHeights(this);
}

void VZ_QTNode::PropagateVariance()
{
    if (!AllChildren(this)) return;
    for (VZ_QTNode* pxChild : m_apxChildren) {
        pxChild->PropagateVariance();
        if (pxChild->m_fVariance > m_fVariance) m_fVariance = pxChild->m_fVariance;
    }
}
}  // namespace VZR
