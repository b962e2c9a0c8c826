// Distances and heights as the player reads them: metres, or yards (feet and inches where
// asked), with the language table's unit names. The application's FormatDistance and the HUD
// both write through it. Main thread (the unit names come from the language tables).
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR {

// Flag bits of the distance text.
enum VZ_DistanceFlags : int {
    kDistanceUnitName = 0x1,   // append a blank and the unit's name
    kDistanceShortName = 0x2,  // the short unit name
    kDistanceDecimals = 0x4,   // two decimals
    kDistanceFeet = 0x8,       // feet and inches (yards only)
    kDistanceAuto = 0x10,      // the precision from the size of the value
};

// Unit options: 1 metres; 0 imperial (yards, and feet and inches for short distances); any
// other value yards.
constexpr int kUnitsImperial = 0;
constexpr int kUnitsMetric = 1;

// Writes the text into the buffer and returns it.
const WCHAR* FormatDistanceText(WCHAR* buffer, size_t capacity, float metres, int flags, int unitOption);

}  // namespace VZR
