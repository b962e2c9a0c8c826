#include "features/VZ_BlendLine_SaveData.h"

#include <cstring>

namespace VZR {
VZ_BlendLine_SaveData::VZ_BlendLine_SaveData() : VZ_SaveData(kSize, "BLND", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    m_xData.iRole = kAbsentRole;
    m_xData.fWidth = 1.0f;
    StoredName::Copy(m_xData.awcTexture, kDefaultTexture);
}

bool VZ_BlendLine_SaveData::Read(VZ_FileStream* pxStream)
{
    if (!VZ_SaveData::Read(pxStream)) return false;
    if (m_xData.iRole == kAbsentRole) m_xData.iRole = 0;
    // A name cut off by the record's end still has to end in a zero.
    m_xData.awcTexture[StoredName::kLength - 1] = 0;
    return true;
}
}  // namespace VZR
