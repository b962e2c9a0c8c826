/*
 * Counts a description's usable rows, telling an empty table (0) from a refused one (-1).
 */
#include "ui/widgets/VZ_UI_MenuDescription.h"

namespace VZR {

int VZ_UI_MenuDescription::CountRows() const
{
    if (rowCount == 0) return 0;
    if (rows == nullptr || rowCount > kMaxRows) return -1;
    int count = 0;
    // The bound is tested before the row is read, so rows[rowCount] is never touched.
    for (uint32_t i = 0; i < rowCount && rows[i].kind != VZ_UI_MenuRowDescription::kEnd; ++i) ++count;
    return count;
}

}  // namespace VZR
