/*
 * Zeroes the whole payload, then sets the three scale factors to 1.
 */
#include "features/JXMObj3D.h"

#include <cstring>

namespace VZR {
JXMObj3D::JXMObj3D() : VZ_SaveData(kSize, "POBJ", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
    for (float& f : m_xData.afScale) f = 1.0f;
}
}  // namespace VZR
