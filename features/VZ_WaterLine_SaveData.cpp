/*
 * Starts a WTRL record as zeros, then sets the one default that is not zero.
 */
#include "features/VZ_WaterLine_SaveData.h"

#include <cstring>

namespace VZR {
VZ_WaterLine_SaveData::VZ_WaterLine_SaveData() : VZ_SaveData(kSize, "WTRL", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    m_xData.dwColour = kDefaultColour;
}
}  // namespace VZR
