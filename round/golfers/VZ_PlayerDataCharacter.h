// The character record of a player profile ("PCHR", 1056 bytes): which golfer model the player
// looks like and which texture set dresses it.
//
// Payload layout: 0 WCHAR[260] ModelFile (a file in the "Characters" data folder),
//                 520 WCHAR[260] TextureFolder (a folder under "Characters\Textures").
//
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

struct VZ_PlayerDataCharacterFields {
    WCHAR ModelFile[MAX_PATH];
    WCHAR TextureFolder[MAX_PATH];
};
static_assert(sizeof(VZ_PlayerDataCharacterFields) == 1040, "PCHR payload is 1040 bytes");
static_assert(offsetof(VZ_PlayerDataCharacterFields, TextureFolder) == 520);

class VZ_PlayerDataCharacter : public VZ_SaveData, public VZ_PlayerDataCharacterFields {
public:
    static constexpr INT kSize = 1056;

    VZ_PlayerDataCharacter();
    VZ_PlayerDataCharacter(const VZ_PlayerDataCharacter&) = default;
    VZ_PlayerDataCharacter& operator=(const VZ_PlayerDataCharacter&) = default;

    void SetDefaults();
    // Reads the record; a name that fills its field is cut by one so it always ends.
    bool Read(VZ_FileStream* stream) override;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataCharacterFields*>(this)); }
};

}  // namespace VZR
