// Bounding boxes of a ring's runs in ring order, for walks along the ring that look for the
// first node passing a test and can rule out whole runs by their box.
//
// The nodes are numbered from the ring's head along next links; runs of eight consecutive nodes
// have a box, and pairs of neighbouring runs are boxed again up to a single box. A walk visits
// exactly the nodes a plain walk would, in the same order, except those inside a box that the
// caller's rule rejects, so its answer is the plain walk's whenever the rule rejects only boxes
// in which no node would pass.
//
// Owner: the caller, for the time the ring stays unchanged (it keeps node pointers). Main
// thread only. Coordinates in millimetres.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "features/VZ_SimpleLineNode.h"

namespace VZR {
class VZ_SimpleLine;

class VZ_RingRunBoxes {
public:
    explicit VZ_RingRunBoxes(const VZ_SimpleLine& xRing);

    // Position of a node of the ring counted from its head (linear search); the count of nodes
    // when the node is not found.
    size_t IndexOf(const VZ_SimpleLineNode* pNode) const;

    // Walking once around from the node at uStart: the first node for which test(node, index)
    // holds (index: the node's position from the head), passing over every run whose box
    // reject(lo, hi) turns down (lo and hi the box's corners of least and greatest x and z).
    // Null when none holds.
    template <class Reject, class Test> VZ_SimpleLineNode* FirstFrom(size_t uStart, Reject&& reject, Test&& test) const
    {
        if (m_xNodes.empty()) return nullptr;
        uStart %= m_xNodes.size();
        if (VZ_SimpleLineNode* n = Find(m_xLevels.size() - 1, 0, uStart, m_xNodes.size(), reject, test)) return n;
        return Find(m_xLevels.size() - 1, 0, 0, uStart, reject, test);
    }

private:
    static constexpr size_t RUN = 8;

    struct Box {
        VZ_RingPoint lo, hi;
    };

    // The first passing node with index in [uFrom, uTo) under box uBox of the level.
    template <class Reject, class Test>
    VZ_SimpleLineNode* Find(size_t uLevel, size_t uBox, size_t uFrom, size_t uTo, Reject& reject, Test& test) const
    {
        const size_t uWidth = RUN << uLevel;
        const size_t uBegin = uBox * uWidth, uEnd = std::min(uBegin + uWidth, m_xNodes.size());
        if (uEnd <= uFrom || uBegin >= uTo) return nullptr;
        const Box& xBox = m_xLevels[uLevel][uBox];
        if (reject(xBox.lo, xBox.hi)) return nullptr;
        if (uLevel == 0) {
            for (size_t i = std::max(uBegin, uFrom); i < std::min(uEnd, uTo); ++i)
                if (test(m_xNodes[i], i)) return m_xNodes[i];
            return nullptr;
        }
        for (size_t uChild = 2 * uBox; uChild <= 2 * uBox + 1 && uChild < m_xLevels[uLevel - 1].size(); ++uChild)
            if (VZ_SimpleLineNode* n = Find(uLevel - 1, uChild, uFrom, uTo, reject, test)) return n;
        return nullptr;
    }

    std::vector<VZ_SimpleLineNode*> m_xNodes;  // ring order from the head
    std::vector<std::vector<Box>> m_xLevels;   // level 0: runs of RUN nodes; the last holds one box
};
}  // namespace VZR
