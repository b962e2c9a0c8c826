/*
 * Gives the character record its defaults and ends both names after a successful load.
 */
#include "round/golfers/VZ_PlayerDataCharacter.h"

#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR {

VZ_PlayerDataCharacter::VZ_PlayerDataCharacter() : VZ_SaveData(kSize, "PCHR", 0)
{
    SetDefaults();
}

void VZ_PlayerDataCharacter::SetDefaults()
{
    // Clears only the payload, not the VZ_SaveData base; TextureFolder therefore starts as an
    // empty name.
    std::memset(static_cast<VZ_PlayerDataCharacterFields*>(this), 0, sizeof(VZ_PlayerDataCharacterFields));
    Platform::WideCopy(ModelFile, MAX_PATH, u"Male 01.VQ2");
}

bool VZ_PlayerDataCharacter::Read(VZ_FileStream* stream)
{
    if (!VZ_SaveData::Read(stream)) {
        return false;
    }
    ModelFile[MAX_PATH - 1] = 0;
    TextureFolder[MAX_PATH - 1] = 0;
    return true;
}

}  // namespace VZR
