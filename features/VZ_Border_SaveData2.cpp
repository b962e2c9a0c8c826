/*
 * Gives a new record its defaults, which stay wherever a shorter stored record has no data, and
 * corrects two fields after each successful read.
 */
#include "features/VZ_Border_SaveData2.h"

#include <cstring>

namespace VZR {
VZ_Border_SaveData2::VZ_Border_SaveData2() : VZ_SaveData(kSize, "BRD2", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    Payload& d = m_xData;
    d.iRole = 9;
    d.fWidth = 1.0f;
    d.fTextureScale = 1.0f;
    d.dwGrassColour = 0xff506f4d;
    d.fGrassMinHeight = 0.3f;
    d.fGrassMaxHeight = 0.5f;
    d.fGrassMinDensity = 0.5f;
    d.fGrassMaxDensity = 1.0f;
    d.dwGrassAltColour1 = 0xff81a037;
    d.dwGrassAltColour2 = 0xff5f9739;
    d.fGrassObjectMinScale = 0.75f;
    d.fGrassObjectMaxScale = 1.25f;
    d.fGrassObjectMinSpacing = 1.0f;
    d.fGrassObjectMaxSpacing = 2.0f;
}

bool VZ_Border_SaveData2::Read(VZ_FileStream* pxStream)
{
    if (!VZ_SaveData::Read(pxStream)) return false;
    m_xData.iRole = 0;
    // A stored path may fill the whole array; without this terminator, string reads would run past
    // its end.
    m_xData.awcGrassObjectModel[StoredName::kLength - 1] = 0;
    return true;
}
}  // namespace VZR
