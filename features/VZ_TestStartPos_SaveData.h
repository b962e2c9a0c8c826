// VZ_TestStartPos_SaveData: the saved record "TSTP" of the editor's test start position,
// version 0, 56 bytes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (56, "TSTP", 0, copy of the word at 16)
//   16      12    position x, y, z (metres)
//   28      28    the entity's identifier (written, not read back)
//
// Owner: whoever reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_TestStartPos_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 56;
    static constexpr INT kVersion = 0;

    struct Payload {
        float afPosition[3];
        VZ_UniqueID xID;
    };

    // Position 0, the null identifier.
    VZ_TestStartPos_SaveData();

    // As VZ_PlacedPS_SaveData::ReadBounded.
    bool ReadBounded(VZ_FileStream* pxStream, DWORD dwEnd);

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_TestStartPos_SaveData::Payload) == VZ_TestStartPos_SaveData::kSize - 16, "TSTP payload size");
static_assert(offsetof(VZ_TestStartPos_SaveData::Payload, xID) == 28 - 16);
}  // namespace VZR
