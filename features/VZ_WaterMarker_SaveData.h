// VZ_WaterMarker_SaveData: the saved record "H20" of a water marker (one body of water),
// version 0, 92 bytes. The tag is the three characters 'H', '2', '0' and a zero byte.
//
//   offset  size  field
//   0       16    SaveChunkHeader (92, "H20", 0, copy of the word at 16)
//   16      12    marker position x, y, z (metres)
//   28      28    the marker's identifier
//   56      28    an identifier made anew for every record built; not used on reading
//   84      4     water level (metres, world y)
//   88      4     colour (ARGB; 0xff000309)
//
// The marker's outlines are not in this record but in its water body entry
// (VZ_WaterBodyEntry), written to the course's water-body section.
// Owner: the marker that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_WaterMarker_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 92;
    static constexpr INT kVersion = 0;
    static constexpr DWORD kDefaultColour = 0xff000309;

    struct Payload {
        float afPosition[3];
        VZ_UniqueID xID;
        VZ_UniqueID xSpareID;
        float fLevel;
        DWORD dwColour;
    };

    // Position and level 0, the null identifier, a fresh spare identifier, default colour.
    VZ_WaterMarker_SaveData();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_WaterMarker_SaveData::Payload) == VZ_WaterMarker_SaveData::kSize - 16, "H20 payload size");
static_assert(offsetof(VZ_WaterMarker_SaveData::Payload, xID) == 28 - 16);
static_assert(offsetof(VZ_WaterMarker_SaveData::Payload, xSpareID) == 56 - 16);
static_assert(offsetof(VZ_WaterMarker_SaveData::Payload, fLevel) == 84 - 16);
static_assert(offsetof(VZ_WaterMarker_SaveData::Payload, dwColour) == 88 - 16);
}  // namespace VZR
