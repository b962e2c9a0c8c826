// The clubs record of a player profile ("PCLB", 172 bytes): the bag, the loft adjustments and
// the equipment screen's value.
//
// Payload layout: 0 int[14] Bag (club ids, 19 = empty slot), 56 float[24] LoftAdjust (degrees
// per club id 0..18; 19..23 never read), 152 int EquipmentValue.
//
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

struct VZ_PlayerDataClubsFields {
    INT Bag[14];
    FLOAT LoftAdjust[24];
    INT EquipmentValue;  // the club the HUD takes for the Chip and Chip & Run shot types
};
static_assert(sizeof(VZ_PlayerDataClubsFields) == 156, "PCLB payload is 156 bytes");
static_assert(offsetof(VZ_PlayerDataClubsFields, LoftAdjust) == 56);
static_assert(offsetof(VZ_PlayerDataClubsFields, EquipmentValue) == 152);

class VZ_PlayerDataClubs : public VZ_SaveData, public VZ_PlayerDataClubsFields {
public:
    static constexpr INT kSize = 172;
    // Driver, 3 wood, 5 wood, 2 to 9 iron, pitching wedge, sand wedge, putter.
    static constexpr INT kDefaultBag[14] = {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    VZ_PlayerDataClubs();
    VZ_PlayerDataClubs(const VZ_PlayerDataClubs&) = default;
    VZ_PlayerDataClubs& operator=(const VZ_PlayerDataClubs&) = default;

    void SetDefaults();
    void SetDefaultBag();
    void ClearLoftAdjustments();

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataClubsFields*>(this)); }
};

}  // namespace VZR
