// One row of the club table: a club kind's physical data and the carry it reaches at each
// tenth of full power. Club ids: 0 driver, 1..4 woods, 5..13 irons 1 to 9, 14 pitching wedge,
// 15 sand wedge, 16 putter, 17 lob wedge, 18 gap wedge; 19 means no club.
//
// Units: kg, m, m/s, rad/s; the loft in degrees is for display, the launch loft in radians is
// what the flight uses. A plain value; any thread.
#pragma once

#include <cstdint>

namespace VZR {

enum ClubCategory : int32_t {
    CLUB_CATEGORY_WOOD = 0,
    CLUB_CATEGORY_IRON = 1,
    CLUB_CATEGORY_PUTTER = 2,
};

enum ClubKind : int32_t {
    CLUB_DRIVER = 0,
    CLUB_2_WOOD,
    CLUB_3_WOOD,
    CLUB_4_WOOD,
    CLUB_5_WOOD,
    CLUB_1_IRON,
    CLUB_2_IRON,
    CLUB_3_IRON,
    CLUB_4_IRON,
    CLUB_5_IRON,
    CLUB_6_IRON,
    CLUB_7_IRON,
    CLUB_8_IRON,
    CLUB_9_IRON,
    CLUB_PITCHING_WEDGE,
    CLUB_SAND_WEDGE,
    CLUB_PUTTER,
    CLUB_LOB_WEDGE,
    CLUB_GAP_WEDGE,
    CLUB_NONE,  // 19: an empty bag slot, or no club
};

inline constexpr int kClubCount = 19;
inline constexpr int kCarrySteps = 11;  // carries at power 0, 0.1, ..., 1.0

struct VZ_ClubData {
    float HeadMass;      // kg
    float Loft;          // degrees, for display
    float Length;        // m, for the character and display
    float MaxHeadSpeed;  // m/s at full power
    float Spin;          // back spin in rad/s at full power
    float LaunchLoft;    // radians above the horizontal at which the ball leaves
    ClubCategory Category;
    int32_t Name;                // text identifier of the club's name
    int32_t ShortName;           // text identifier of its short name (0: the short text below is used)
    float Carries[kCarrySteps];  // m at power j / 10; filled at start-up, all 0 for the putter
};

}  // namespace VZR
