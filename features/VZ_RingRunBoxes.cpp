/*
 * Numbers the ring's nodes and builds, once in the constructor, the levels of boxes that FirstFrom
 * descends from the single top box to the runs. Box b of level k starts at node b * (8 << k),
 * which is how Find locates a box's nodes, so the pairing here must keep that layout.
 */
#include "features/VZ_RingRunBoxes.h"

#include <algorithm>

#include "features/VZ_SimpleLine.h"

namespace VZR {
VZ_RingRunBoxes::VZ_RingRunBoxes(const VZ_SimpleLine& xRing)
{
    VZ_SimpleLineNode* n = xRing.GetHead();
    for (UINT i = 0; i < xRing.GetCount(); ++i, n = n->next) m_xNodes.push_back(n);
    if (m_xNodes.empty()) return;
    std::vector<Box> xRuns;
    for (size_t i = 0; i < m_xNodes.size(); ++i) {
        const VZ_RingPoint& p = *m_xNodes[i];
        if (i % RUN == 0) {
            xRuns.push_back({p, p});
            continue;
        }
        Box& xBox = xRuns.back();
        xBox.lo = {std::min(xBox.lo.x, p.x), std::min(xBox.lo.z, p.z)};
        xBox.hi = {std::max(xBox.hi.x, p.x), std::max(xBox.hi.z, p.z)};
    }
    m_xLevels.push_back(std::move(xRuns));
    // Twenty nodes give 3 runs, then 2 boxes, then 1; an odd last box goes up unpaired.
    while (m_xLevels.back().size() > 1) {
        const std::vector<Box>& xBelow = m_xLevels.back();
        std::vector<Box> xAbove;
        for (size_t i = 0; i < xBelow.size(); i += 2) {
            Box xBox = xBelow[i];
            if (i + 1 < xBelow.size()) {
                const Box& xNext = xBelow[i + 1];
                xBox.lo = {std::min(xBox.lo.x, xNext.lo.x), std::min(xBox.lo.z, xNext.lo.z)};
                xBox.hi = {std::max(xBox.hi.x, xNext.hi.x), std::max(xBox.hi.z, xNext.hi.z)};
            }
            xAbove.push_back(xBox);
        }
        // Pushed only after the loop, since growing m_xLevels can invalidate xBelow.
        m_xLevels.push_back(std::move(xAbove));
    }
}

size_t VZ_RingRunBoxes::IndexOf(const VZ_SimpleLineNode* pNode) const
{
    return static_cast<size_t>(std::find(m_xNodes.begin(), m_xNodes.end(), pNode) - m_xNodes.begin());
}
}  // namespace VZR
