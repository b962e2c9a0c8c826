// VZ_PlacedPS_SaveData: the saved record "PLPS" of a placed particle system, version 0, 100
// bytes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (100, "PLPS", 0, copy of the word at 16)
//   16      12    position x, y, z (metres)
//   28      12    rotation x, y, z (radians)
//   40      4     height offset (metres)
//   44      28    the entity's identifier
//   72      28    the identifier of its particle-system template
//
// The scale is not stored. Owner: whoever reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_PlacedPS_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 100;
    static constexpr INT kVersion = 0;

    struct Payload {
        float afPosition[3];
        float afRotation[3];
        float fHeightOffset;
        VZ_UniqueID xID;
        VZ_UniqueID xTemplateID;
    };

    // Everything 0, both identifiers null.
    VZ_PlacedPS_SaveData();

    // Reads one record that must end at or before dwEnd (a section's end); false, and the
    // record unchanged, when the header is refused or the record would cross the end.
    bool ReadBounded(VZ_FileStream* pxStream, DWORD dwEnd);

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_PlacedPS_SaveData::Payload) == VZ_PlacedPS_SaveData::kSize - 16, "PLPS payload size");
static_assert(offsetof(VZ_PlacedPS_SaveData::Payload, afRotation) == 28 - 16);
static_assert(offsetof(VZ_PlacedPS_SaveData::Payload, fHeightOffset) == 40 - 16);
static_assert(offsetof(VZ_PlacedPS_SaveData::Payload, xID) == 44 - 16);
static_assert(offsetof(VZ_PlacedPS_SaveData::Payload, xTemplateID) == 72 - 16);
}  // namespace VZR
