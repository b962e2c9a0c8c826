/*
 * Prepares a tree in the order the kit needs: methods and size first, then the computation, and
 * only then the values read back from it. A failed computation returns early and leaves materials
 * and bounds as they were.
 */
#include "scenery/trees/SpeedTreeBase.h"

#include <algorithm>

namespace VZR {

bool SpeedTreeBase::SetUp()
{
    SetBranchLightingMethod(0);
    SetLeafLightingMethod(0);
    SetFrondLightingMethod(0);
    SetBranchWindMethod(0);
    SetLeafWindMethod(0);
    SetFrondWindMethod(0);
    SetWindInShader(true);

    float size = 0.0f, variance = 0.0f;
    GetTreeSize(size, variance);
    SizeHook(size, variance);
    SetTreeSize(size, variance);
    if (!Compute(nullptr, 1, true)) return false;

    GetBillboardValues(m_afBillboardValues);
    const float ambient = m_afBillboardValues[4];
    SMaterial kit[3];
    GetBranchMaterial(kit[0]);
    GetFrondMaterial(kit[1]);
    GetLeafMaterial(kit[2]);
    for (int m = 0; m < 3; ++m) {
        for (int c = 0; c < 4; ++c) {
            // Only the second colour, the ambient one, takes the factor from the billboard values.
            const float scale = c == 1 ? ambient : 1.0f;
            for (int i = 0; i < 3; ++i) m_axMaterials[m].afColours[c][i] = kit[m].afColours[c][i] * scale;
            m_axMaterials[m].afColours[c][3] = 1.0f;
        }
        m_axMaterials[m].fShininess = kit[m].fShininess;
    }

    float box[6];
    GetBoundingBox(box);
    std::copy(box, box + 3, m_afMin);
    std::copy(box + 3, box + 6, m_afMax);
    // The near limit is four times the height: 30 gives 120, 3 is raised to 20, and 100 is held at
    // 380, which stays below the far limit of 400.
    SetLodLimits(std::clamp(4.0f * (m_afMax[1] - m_afMin[1]), 20.0f, 380.0f), 400.0f);
    m_iNumLeafLevels = GetNumLeafLodLevels();
    return true;
}

}  // namespace VZR
