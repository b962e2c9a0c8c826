/*
 * Builds an empty "LINE" record: no points, closed, role 0.
 */
#include "features/VZ_Line_SaveData.h"

namespace VZR {
VZ_Line_SaveData::VZ_Line_SaveData() : VZ_SaveData(kSize, "LINE", kVersion), m_xData{0, 1, 0} {}
}  // namespace VZR
