/*
 * Builds a blank water marker record, zeroing the payload first so that the identifiers and colour
 * set afterwards survive.
 */
#include "features/VZ_WaterMarker_SaveData.h"

#include <cstring>

namespace VZR {
VZ_WaterMarker_SaveData::VZ_WaterMarker_SaveData() : VZ_SaveData(kSize, "H20", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    m_xData.xID = VZ_UniqueID::GetNull();
    m_xData.xSpareID.Generate();
    m_xData.dwColour = kDefaultColour;
}
}  // namespace VZR
