/*
 * Gives the PLPS record its empty starting state and hands bounded reading to the shared
 * ReadRecordBounded.
 */
#include "features/VZ_PlacedPS_SaveData.h"

#include <cstring>

#include "features/VZ_BoundedRecord.h"

namespace VZR {
VZ_PlacedPS_SaveData::VZ_PlacedPS_SaveData() : VZ_SaveData(kSize, "PLPS", kVersion)
{
    // Zeroing comes first, as it also overwrites both identifiers.
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    m_xData.xID = VZ_UniqueID::GetNull();
    m_xData.xTemplateID = VZ_UniqueID::GetNull();
}

bool VZ_PlacedPS_SaveData::ReadBounded(VZ_FileStream* pxStream, DWORD dwEnd)
{
    return ReadRecordBounded(*this, pxStream, dwEnd);
}
}  // namespace VZR
