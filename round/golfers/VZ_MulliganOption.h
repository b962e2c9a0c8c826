// The mulligan options of a round: one row per value of the set-up's Mulligans choice.
//
// Read-only table shared by the set-up screens (labels) and the golfer's mulligan test.
#pragma once

namespace VZR {

struct VZ_MulliganOption {
    int Count;                // mulligans allowed; kMulliganUnlimited or more means no limit
    int PerRound;             // 1: counted per round (MulligansCourse), 0: per hole (MulligansHole)
    int LabelTextId;          // label text, or 0 when the label is the number text plus the suffix
    const char* LabelNumber;  // the number shown before the suffix ("1", "2", "3"), or null
    int SuffixTextId;         // "Per Hole", or 0
};

constexpr int kMulliganUnlimited = 999;
constexpr int kMulliganOptionCount = 5;

// Row 0's label is text 157 of the editor table ("None").
inline constexpr VZ_MulliganOption kMulliganOptions[kMulliganOptionCount] = {
    {0, 0, 157, nullptr, 0},
    {1, 0, 0, "1", 1001289},
    {2, 0, 0, "2", 1001289},
    {3, 0, 0, "3", 1001289},
    {kMulliganUnlimited, 0, 1000115, nullptr, 0},
};

// The row for a Mulligans value; values outside the table give row 0 (no mulligans).
inline const VZ_MulliganOption& GetMulliganOption(int row)
{
    return kMulliganOptions[(row >= 0 && row < kMulliganOptionCount) ? row : 0];
}

}  // namespace VZR
