/*
 * Sets up a new spline record: the payload is zeroed, then the fields whose default is not zero
 * are filled in.
 */
#include "features/VZ_Hybrid_SaveData2.h"

#include <cstring>

namespace VZR {
VZ_Hybrid_SaveData2::VZ_Hybrid_SaveData2() : VZ_SaveData(kSize, "HYB1", kVersion)
{
    // Must come before the defaults, which it would wipe; it also zero-pads the whole path field.
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    m_xData.iRole = 9;
    m_xData.fTextureScale = 1.0f;
    m_xData.dwGrassColour = 0xff506f4d;
    m_xData.fGrassMinHeight = 0.3f;
    m_xData.fGrassMaxHeight = 0.5f;
    m_xData.fGrassMinDensity = 0.5f;
    m_xData.fGrassMaxDensity = 1.0f;
    m_xData.dwGrassColour1 = 0xff81a037;
    m_xData.dwGrassColour2 = 0xff5f9739;
    m_xData.fObjectMinScale = 0.75f;
    m_xData.fObjectMaxScale = 1.25f;
    m_xData.fObjectMinSpacing = 1.0f;
    m_xData.fObjectMaxSpacing = 2.0f;
}
}  // namespace VZR
