#include "round/golfers/VZ_PlayerDataCharacter.h"

#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR {

VZ_PlayerDataCharacter::VZ_PlayerDataCharacter() : VZ_SaveData(kSize, "PCHR", 0) {
    SetDefaults();
}

void VZ_PlayerDataCharacter::SetDefaults() {
    std::memset(static_cast<VZ_PlayerDataCharacterFields*>(this), 0, sizeof(VZ_PlayerDataCharacterFields));
    Platform::WideCopy(ModelFile, MAX_PATH, u"Male 01.VQ2");
}

}  // namespace VZR
