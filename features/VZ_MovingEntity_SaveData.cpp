/*
 * Sets up an empty moving-entity record: zeroes the whole payload first, then writes the few
 * defaults that are not zero.
 */
#include "features/VZ_MovingEntity_SaveData.h"

#include <cstring>

namespace VZR {
VZ_MovingEntity_SaveData::VZ_MovingEntity_SaveData() : VZ_SaveData(kSize, "MVOB", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    for (float& f : m_xData.afModelScale) f = 1.0f;
    m_xData.iAnimationIndex = -1;
    m_xData.fAnimationRate = 1.0f;
    m_xData.iOrientationMode = 1;
}
}  // namespace VZR
