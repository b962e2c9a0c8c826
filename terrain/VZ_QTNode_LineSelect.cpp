/*
 * Picks out the terrain vertices under a box that pass the caller's inside test, to list them or
 * set their height, and spreads pending height changes down the tree. Neighbouring nodes and
 * levels share vertices, so a walk over node slots can meet one vertex several times. Mark flags
 * and an edit serial stored in the vertices stop repeated work; nothing here clears them, so they
 * carry over to later calls.
 */
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Every vertex slot of every node overlapping the box, parents before children.
template <class Visit> void ForEachSlotInBox(VZ_QTNode& xNode, const VZ_AABB& xBox, const Visit& fnVisit)
{
    const VZ_Vector3& vSW = xNode.Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = xNode.Corner(VZ_QT_NE);
    // A box that merely touches a node's edge counts as overlapping. Corners of a visited node can
    // lie outside the box, so the box only narrows the search and fnInside decides.
    if (xBox.m_vMin.x > vNE.x || xBox.m_vMax.x < vSW.x || xBox.m_vMin.z > vNE.z || xBox.m_vMax.z < vSW.z) return;
    for (VZ_QTVertex* pxVertex : xNode.m_apxVertices)
        if (pxVertex) fnVisit(*pxVertex);
    if (xNode.HasChildren())
        for (VZ_QTNode* pxChild : xNode.m_apxChildren) ForEachSlotInBox(*pxChild, xBox, fnVisit);
}

void AddToList(VZ_QTVertex& v, int iList, std::vector<VZ_QTVertex*>& xList)
{
    // Every list number but 0 shares the second flag. A vertex in the second list can still join
    // list 0 and then carries both flags.
    const WORD wFlag = iList == 0 ? VZ_QTV_FIRST_MARKED : VZ_QTV_SECOND_MARKED;
    if (v.m_wFlags & wFlag) return;
    v.m_wFlags |= wFlag;
    xList.push_back(&v);
}

void CollectBoxed(VZ_QTNode& xNode, const VZ_AABB& xBox, const VZ_QTNode::LineTest& fnInside, int iList, SHORT sSerial,
                  std::vector<VZ_QTVertex*>& xList, bool bMark)
{
    ForEachSlotInBox(xNode, xBox, [&](VZ_QTVertex& v) {
        if (v.m_sEditSerial == sSerial || (v.m_wFlags & (VZ_QTV_FIRST_MARKED | VZ_QTV_INSIDE_LINE))) return;
        if (fnInside(v.m_vPosition)) {
            AddToList(v, iList, xList);
            if (bMark) v.m_wFlags |= VZ_QTV_INSIDE_LINE;
        }
        // Rejected vertices are stamped too, so each is tested once per serial. A different line
        // needs a new serial, or vertices this one turned down would be skipped.
        v.m_sEditSerial = sSerial;
    });
}
}  // namespace

void VZ_QTNode::CollectVerticesInSpline(const VZ_AABB& xBox, const LineTest& fnInside, int iList,
                                        std::vector<VZ_QTVertex*>& xList)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        // With no serial, a vertex outside is tested again at each slot that holds it; the flag
        // keeps one inside from being listed twice.
        if (!(v.m_wFlags & VZ_QTV_FIRST_MARKED) && fnInside(v.m_vPosition)) AddToList(v, iList, xList);
    });
}

void VZ_QTNode::CollectVerticesInLine(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                                      std::vector<VZ_QTVertex*>& xList)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        if (v.m_sEditSerial == sSerial || (v.m_wFlags & VZ_QTV_FIRST_MARKED)) return;
        if (fnInside(v.m_vPosition)) AddToList(v, iList, xList);
        v.m_sEditSerial = sSerial;
    });
}

void VZ_QTNode::CollectVerticesInLineBox(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                                         std::vector<VZ_QTVertex*>& xList)
{
    CollectBoxed(*this, xBox, fnInside, iList, sSerial, xList, true);
}

void VZ_QTNode::CollectVerticesInLineBoxNoMark(const VZ_AABB& xBox, const LineTest& fnInside, int iList, SHORT sSerial,
                                               std::vector<VZ_QTVertex*>& xList)
{
    CollectBoxed(*this, xBox, fnInside, iList, sSerial, xList, false);
}

void VZ_QTNode::EditVerticesInLine(float fHeight, const VZ_AABB& xBox, const LineTest& fnInside)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        // Vertices marked by CollectVerticesInLineBox keep their height. The cheap height
        // comparison spares the inside test once a shared vertex has been set.
        if (!(v.m_wFlags & VZ_QTV_INSIDE_LINE) && v.m_vPosition.y != fHeight && fnInside(v.m_vPosition))
            v.m_vPosition.y = fHeight;
    });
}

void VZ_QTNode::SetHeightsInLine(const VZ_AABB& xBox, const LineTest& fnInside, float fHeight, SHORT sSerial)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        // Only the serial counts here: marked vertices are set as well.
        if (v.m_sEditSerial == sSerial) return;
        if (fnInside(v.m_vPosition)) v.m_vPosition.y = fHeight;
        v.m_sEditSerial = sSerial;
    });
}

// Unmarked centres and edge midpoints of nodes whose four corners all move take the mean of
// their corners' changes, parents before children, so the change reaches every level below.
void VZ_QTNode::SpreadDeltas(const VZ_AABB& xBox)
{
    VZ_QTNode* pxNode = this;
    const VZ_Vector3& vSW = pxNode->Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = pxNode->Corner(VZ_QT_NE);
    if (vNE.x < xBox.m_vMin.x || vSW.x > xBox.m_vMax.x || vNE.z < xBox.m_vMin.z || vSW.z > xBox.m_vMax.z) return;
    VZ_QTVertex* const* v = pxNode->m_apxVertices;
    const float d[4] = {v[0]->m_fPendingDelta, v[1]->m_fPendingDelta, v[2]->m_fPendingDelta, v[3]->m_fPendingDelta};
    auto Marked = [](const VZ_QTVertex* p) {
        return (p->m_wFlags & (VZ_QTV_FIRST_MARKED | VZ_QTV_SECOND_MARKED)) != 0;
    };
    // A zero delta means the corner stays put, which stops the spread at this node, though its
    // children are still visited.
    if (d[0] != 0.0f && d[1] != 0.0f && d[2] != 0.0f && d[3] != 0.0f) {
        if (!Marked(v[VZ_QT_CENTRE])) v[VZ_QT_CENTRE]->m_fPendingDelta = (d[0] + d[1] + d[2] + d[3]) * 0.25f;
        if (pxNode->HasChildren()) {
            VZ_QTNode* const* c = pxNode->m_apxChildren;
            VZ_QTVertex* apxMid[4] = {c[0]->m_apxVertices[VZ_QT_NE], c[1]->m_apxVertices[VZ_QT_SE],
                                      c[2]->m_apxVertices[VZ_QT_SW], c[3]->m_apxVertices[VZ_QT_NW]};
            for (int k = 0; k < 4; ++k) {
                // Corner changes 1, 2, 3 and 6 give edge midpoints 1.5, 2.5, 4.5 and, wrapping
                // round, 3.5; the centre gets 3.
                if (!Marked(apxMid[k])) apxMid[k]->m_fPendingDelta = (d[k] + d[(k + 1) % 4]) * 0.5f;
            }
        }
    }
    if (pxNode->HasChildren()) {
        // The children come last because their corners include the centre and midpoints just
        // written.
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) pxChild->SpreadDeltas(xBox);
    }
}
}  // namespace VZR
