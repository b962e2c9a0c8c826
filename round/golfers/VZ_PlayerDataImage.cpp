/*
 * Constructs the picture record with a picture size of zero.
 */
#include "round/golfers/VZ_PlayerDataImage.h"

namespace VZR {

VZ_PlayerDataImage::VZ_PlayerDataImage() : VZ_SaveData(kSize, "PIMG", 0)
{
    SetDefaults();
}

}  // namespace VZR
