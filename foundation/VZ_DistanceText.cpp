/*
 * Turns a length in metres into display text in one of three forms: metres, yards, or feet and
 * inches. The automatic flag is first resolved into ordinary precision flags from the size of the
 * value, and the unit option and flags then choose the form. Metres and yards may get a unit name
 * from the language table; feet and inches carry their own marks and return before that step.
 */
#include "foundation/VZ_DistanceText.h"

#include <cmath>
#include <limits>

#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"

namespace VZR {

using Platform::FormatWideBuffer;

namespace {

constexpr float kYardsPerMetre = 1.09361f;
constexpr float kInchesPerMetre = 39.37f;
constexpr float kAutoMetresLimit = 2.0f;
constexpr float kAutoFeetLimit = 6.096f;  // 20 feet
constexpr DWORD kTextYards = 302;
constexpr DWORD kTextYardsShort = 303;
constexpr DWORD kTextMetres = 304;
constexpr DWORD kTextMetresShort = 305;

// Truncation toward zero that stays defined for values no int holds (and NaN, which gives 0).
int TruncateToInt(float value)
{
    // NaN is the one value that differs from itself.
    if (!(value == value)) return 0;
    // The largest int rounds up to 2147483648 as a float, so >= catches each value too big for the
    // cast, which would be undefined.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Feet and inches: "I\"" without whole feet, else "F' I\""; the sign in front.
void FormatFeetAndInches(WCHAR* buffer, size_t capacity, float metres)
{
    // Rounding happens on whole inches before the split, so the inches part cannot reach 12: 1.8 m
    // gives 70.87, then 71 inches, shown as 5' 11".
    const int totalInches = TruncateToInt(metres * kInchesPerMetre + 0.5f);
    const int feet = totalInches / 12;
    // The remainder takes the sign of the total, so both parts agree: -15 inches splits into -1
    // and -3 and prints as -1' 3".
    const int inches = totalInches % 12;
    const double inchMagnitude = std::fabs(static_cast<double>(inches));
    if (feet == 0) {
        FormatWideBuffer(buffer, capacity, u"%s%.0f\"", inches < 0 ? u"-" : u"", inchMagnitude);
        return;
    }
    const bool negative = !(feet > 0 && inches >= 0);
    FormatWideBuffer(buffer, capacity, u"%s%.0f' %.0f\"", negative ? u"-" : u"", std::fabs(static_cast<double>(feet)),
                     inchMagnitude);
}

}  // namespace

const WCHAR* FormatDistanceText(WCHAR* buffer, size_t capacity, float metres, int flags, int unitOption)
{
    const bool inMetres = unitOption == kUnitsMetric;
    const float magnitude = std::fabs(metres);
    if ((flags & kDistanceAuto) != 0) {
        // In metres either flag just means two decimals, so 1.5 m reads 1.50 while 2 m reads 2.
        if (inMetres && magnitude < kAutoMetresLimit) flags |= kDistanceDecimals | kDistanceFeet;
        // Only the imperial option switches to feet: 5 m becomes 16' 5", while other non-metric
        // options stay in yards.
        if (!inMetres && unitOption == kUnitsImperial && magnitude < kAutoFeetLimit) flags |= kDistanceFeet;
    }
    WCHAR* text = buffer;
    if (inMetres) {
        const bool fine = (flags & (kDistanceDecimals | kDistanceFeet)) != 0;
        FormatWideBuffer(text, capacity, fine ? u"%.2f" : u"%.0f", static_cast<double>(metres));
    } else if ((flags & kDistanceFeet) == 0) {
        const float yards = metres * kYardsPerMetre;
        FormatWideBuffer(text, capacity, (flags & kDistanceDecimals) != 0 ? u"%.2f" : u"%.0f",
                         static_cast<double>(yards));
    } else {
        FormatFeetAndInches(text, capacity, metres);
        return text;
    }
    if ((flags & kDistanceUnitName) != 0) {
        const bool shortName = (flags & kDistanceShortName) != 0;
        const DWORD id =
            inMetres ? (shortName ? kTextMetresShort : kTextMetres) : (shortName ? kTextYardsShort : kTextYards);
        WCHAR name[64];
        FormatWideBuffer(name, 64, u" %s", GetUIString(id));
        Platform::WideAppend(text, capacity, name);
    }
    return text;
}

}  // namespace VZR
