/*
 * Keeps one shared count per model address: Set moves a hold's claim from its old model to the new
 * one, and IsHeld reports whether an entry exists.
 */
#include "scenery/trees/SpeedTreeModelHold.h"

#include <unordered_map>

namespace VZR {

namespace {

std::unordered_map<const SpeedTreeObject*, int>& Holds()
{
    static std::unordered_map<const SpeedTreeObject*, int> s_xHolds;
    return s_xHolds;
}

}  // namespace

bool SpeedTreeModelHold::IsHeld(const SpeedTreeObject* pxModel)
{
    return pxModel != nullptr && Holds().count(pxModel) != 0;
}

void SpeedTreeModelHold::Set(SpeedTreeObject* pxModel)
{
    if (pxModel == m_pxModel) return;
    if (pxModel) ++Holds()[pxModel];
    if (m_pxModel) {
        auto it = Holds().find(m_pxModel);
        // The entry is erased at zero because IsHeld tests for its presence, not its count.
        if (it != Holds().end() && --it->second <= 0) Holds().erase(it);
    }
    m_pxModel = pxModel;
}

}  // namespace VZR
