/*
 * Fills the ball record with defaults at construction and, on Read, lets the base class load it
 * before ending the logo names.
 */
#include "round/golfers/VZ_PlayerDataBall.h"

#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR {

VZ_PlayerDataBall::VZ_PlayerDataBall() : VZ_SaveData(kSize, "PBAL", 0)
{
    SetDefaults();
}

void VZ_PlayerDataBall::SetDefaults()
{
    // The cast limits the clearing to the payload fields; the VZ_SaveData part, with its virtual
    // table pointer, stays intact.
    std::memset(static_cast<VZ_PlayerDataBallFields*>(this), 0, sizeof(VZ_PlayerDataBallFields));
    BallColour = -1;
    Platform::WideCopy(LogoTextures[0], MAX_PATH, u"Ostrel.PNG");
    Platform::WideCopy(LogoTextures[1], MAX_PATH, u"Dravenlo.PNG");
    Platform::WideCopy(LogoTextures[2], MAX_PATH, u"Zorvik2.PNG");
}

bool VZ_PlayerDataBall::Read(VZ_FileStream* stream)
{
    if (!VZ_SaveData::Read(stream)) {
        return false;
    }
    for (WCHAR* logo : LogoTextures) {
        logo[MAX_PATH - 1] = 0;
    }
    return true;
}

}  // namespace VZR
