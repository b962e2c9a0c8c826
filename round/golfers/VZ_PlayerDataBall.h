// The ball record of a player profile ("PBAL", 2100 bytes): the ball's colour and its three
// logo textures.
//
// Payload layout: 0 int BallColour (ARGB), 4 520 reserved bytes, 524 / 1044 / 1564 three
// WCHAR[260] logo texture names (files in the data folder's "BallLogos" folder).
//
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

struct VZ_PlayerDataBallFields {
    INT BallColour;  // ARGB; -1 is opaque white
    BYTE Reserved[520];
    WCHAR LogoTextures[3][MAX_PATH];
};
static_assert(sizeof(VZ_PlayerDataBallFields) == 2084, "PBAL payload is 2084 bytes");
static_assert(offsetof(VZ_PlayerDataBallFields, LogoTextures) == 524);

class VZ_PlayerDataBall : public VZ_SaveData, public VZ_PlayerDataBallFields {
public:
    static constexpr INT kSize = 2100;

    VZ_PlayerDataBall();
    VZ_PlayerDataBall(const VZ_PlayerDataBall&) = default;
    VZ_PlayerDataBall& operator=(const VZ_PlayerDataBall&) = default;

    void SetDefaults();
    // Reads the record; a name that fills its field is cut by one so it always ends.
    bool Read(VZ_FileStream* stream) override;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataBallFields*>(this)); }
};

}  // namespace VZR
