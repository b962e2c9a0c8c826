#include "round/golfers/VZ_PlayerDataPersonal.h"

#include <cstring>

namespace VZR {

VZ_PlayerDataPersonal::VZ_PlayerDataPersonal() : VZ_SaveData(kSize, "PPER", 0)
{
    SetDefaults();
}

void VZ_PlayerDataPersonal::SetDefaults()
{
    // The reserved words are carried along and never set; they start as zero here.
    std::memset(static_cast<VZ_PlayerDataPersonalFields*>(this), 0, sizeof(VZ_PlayerDataPersonalFields));
    SwingType = 2;
    ReservedB = 2;
    MeterSize = 1.0f;
    MeterX = 0.0f;
    MeterY = 0.0f;
    MeterOpacity = 1.0f;
    NormalShotCam = 4;
    PuttShotCam = 3;
    PwrAcc = 0.5f;
    PowerGuide = 1;
}

bool VZ_PlayerDataPersonal::Read(VZ_FileStream* stream)
{
    if (!VZ_SaveData::Read(stream)) {
        return false;
    }
    Name[15] = 0;
    return true;
}

}  // namespace VZR
