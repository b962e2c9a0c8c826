#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Every vertex slot of every node overlapping the box, parents before children.
template <class Visit> void ForEachSlotInBox(VZ_QTNode& xNode, const VZ_AABB& xBox, const Visit& fnVisit)
{
    const VZ_Vector3& vSW = xNode.Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = xNode.Corner(VZ_QT_NE);
    if (xBox.m_vMin.x > vNE.x || xBox.m_vMax.x < vSW.x || xBox.m_vMin.z > vNE.z || xBox.m_vMax.z < vSW.z) return;
    for (VZ_QTVertex* pxVertex : xNode.m_apxVertices)
        if (pxVertex) fnVisit(*pxVertex);
    if (xNode.HasChildren())
        for (VZ_QTNode* pxChild : xNode.m_apxChildren) ForEachSlotInBox(*pxChild, xBox, fnVisit);
}

void AddToList(VZ_QTVertex& v, int iList, std::vector<VZ_QTVertex*>& xList)
{
    const WORD wFlag = iList == 0 ? VZ_QTV_FIRST_MARKED : VZ_QTV_SECOND_MARKED;
    if (v.m_wFlags & wFlag) return;
    v.m_wFlags |= wFlag;
    xList.push_back(&v);
}

void CollectBoxed(VZ_QTNode& xNode, const VZ_AABB& xBox, const VZ_QTNode::LineTest& fnInside, int iList,
                  SHORT sSerial, std::vector<VZ_QTVertex*>& xList, bool bMark)
{
    ForEachSlotInBox(xNode, xBox, [&](VZ_QTVertex& v) {
        if (v.m_sEditSerial == sSerial || (v.m_wFlags & (VZ_QTV_FIRST_MARKED | VZ_QTV_INSIDE_LINE))) return;
        if (fnInside(v.m_vPosition)) {
            AddToList(v, iList, xList);
            if (bMark) v.m_wFlags |= VZ_QTV_INSIDE_LINE;
        }
        v.m_sEditSerial = sSerial;
    });
}
} // namespace

void VZ_QTNode::CollectVerticesInSpline(const VZ_AABB& xBox, const LineTest& fnInside, int iList,
                                        std::vector<VZ_QTVertex*>& xList)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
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

void VZ_QTNode::CollectVerticesInLineBoxNoMark(const VZ_AABB& xBox, const LineTest& fnInside, int iList,
                                               SHORT sSerial, std::vector<VZ_QTVertex*>& xList)
{
    CollectBoxed(*this, xBox, fnInside, iList, sSerial, xList, false);
}

void VZ_QTNode::EditVerticesInLine(float fHeight, const VZ_AABB& xBox, const LineTest& fnInside)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        if (!(v.m_wFlags & VZ_QTV_INSIDE_LINE) && v.m_vPosition.y != fHeight && fnInside(v.m_vPosition))
            v.m_vPosition.y = fHeight;
    });
}

void VZ_QTNode::SetHeightsInLine(const VZ_AABB& xBox, const LineTest& fnInside, float fHeight, SHORT sSerial)
{
    ForEachSlotInBox(*this, xBox, [&](VZ_QTVertex& v) {
        if (v.m_sEditSerial == sSerial) return;
        if (fnInside(v.m_vPosition)) v.m_vPosition.y = fHeight;
        v.m_sEditSerial = sSerial;
    });
}
} // namespace VZR
