/*
 * Sets the clubs record to its default bag, unadjusted lofts and equipment value.
 */
#include "round/golfers/VZ_PlayerDataClubs.h"

#include <cstring>

namespace VZR {

VZ_PlayerDataClubs::VZ_PlayerDataClubs() : VZ_SaveData(kSize, "PCLB", 0)
{
    SetDefaults();
}

void VZ_PlayerDataClubs::SetDefaults()
{
    SetDefaultBag();
    ClearLoftAdjustments();
    EquipmentValue = 15;
}

void VZ_PlayerDataClubs::SetDefaultBag()
{
    // Copies sizeof(Bag) bytes, so kDefaultBag must stay as long as Bag.
    std::memcpy(Bag, kDefaultBag, sizeof(Bag));
}

void VZ_PlayerDataClubs::ClearLoftAdjustments()
{
    for (FLOAT& loft : LoftAdjust) {
        loft = 0.0f;
    }
}

}  // namespace VZR
