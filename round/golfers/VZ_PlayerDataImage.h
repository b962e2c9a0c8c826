// The picture record of a player profile ("PIMG", 20 bytes): the byte size of the DDS image of
// the player's picture that follows the record inside its section.
//
// Payload layout: 0 int PictureSize.
//
// Owner: the player profile that embeds it. Thread: main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

struct VZ_PlayerDataImageFields {
    INT PictureSize;
};
static_assert(sizeof(VZ_PlayerDataImageFields) == 4, "PIMG payload is 4 bytes");

class VZ_PlayerDataImage : public VZ_SaveData, public VZ_PlayerDataImageFields {
public:
    static constexpr INT kSize = 20;

    VZ_PlayerDataImage();
    VZ_PlayerDataImage(const VZ_PlayerDataImage&) = default;
    VZ_PlayerDataImage& operator=(const VZ_PlayerDataImage&) = default;

    void SetDefaults() { PictureSize = 0; }

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(static_cast<VZ_PlayerDataImageFields*>(this)); }
};

}  // namespace VZR
