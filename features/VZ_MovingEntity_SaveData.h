// VZ_MovingEntity_SaveData: the saved record "MVOB" of a moving entity, version 1, 648 bytes.
// In the stream it is followed by the model's POBJ record (when has-model is 1) and then the
// path line's HYB1 record (when has-path is 1).
//
//   offset  size  field
//   0       16    SaveChunkHeader (648, "MVOB", 1, copy of the word at 16)
//   16      12    entity position x, y, z
//   28      28    entity identifier
//   56      4     model kind (0 plain, 7 animated)
//   60      12    model scale x, y, z (1, 1, 1)
//   72      12    model rotation x, y, z (radians)
//   84      4     model height offset
//   88      4     has model (1/0)
//   92      4     has path (1/0)
//   96      4     speed (metres per second)
//   100     520   reserved: zeros, not read
//   620     4     animation index (-1 none)
//   624     4     animation rate (1.0)
//   628     12    entity rotation x, y, z (radians)
//   640     4     orientation mode (1)
//   644     4     rides on water (0)
//
// Owner: the moving entity that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_MovingEntity_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 648;
    static constexpr INT kVersion = 1;

    struct Payload {
        float afPosition[3];
        VZ_UniqueID xID;
        INT iModelKind;
        float afModelScale[3];
        float afModelRotation[3];
        float fModelHeightOffset;
        INT iHasModel;
        INT iHasPath;
        float fSpeed;
        BYTE abReserved[520];
        INT iAnimationIndex;
        float fAnimationRate;
        float afRotation[3];
        INT iOrientationMode;
        INT iRidesOnWater;
    };

    VZ_MovingEntity_SaveData();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_MovingEntity_SaveData::Payload) == VZ_MovingEntity_SaveData::kSize - 16, "MVOB payload size");
static_assert(offsetof(VZ_MovingEntity_SaveData::Payload, iModelKind) == 56 - 16);
static_assert(offsetof(VZ_MovingEntity_SaveData::Payload, fSpeed) == 96 - 16);
static_assert(offsetof(VZ_MovingEntity_SaveData::Payload, iAnimationIndex) == 620 - 16);
static_assert(offsetof(VZ_MovingEntity_SaveData::Payload, afRotation) == 628 - 16);
static_assert(offsetof(VZ_MovingEntity_SaveData::Payload, iRidesOnWater) == 644 - 16);
}  // namespace VZR
