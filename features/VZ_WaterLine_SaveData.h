// VZ_WaterLine_SaveData: the saved record "WTRL" of a water line, version 1, 60 bytes, followed
// in the stream by 16 bytes per control point as after HYB1 (VZ_StoredControlPoint).
//
//   offset  size  field
//   0       16    SaveChunkHeader (60, "WTRL", 1, copy of the control-point count)
//   16      4     control-point count
//   20      4     segment steps
//   24      4     reserved, written as 0 and not read
//   28      28    the line's identifier
//   56      4     water colour (ARGB; default 0xff000309)
//
// Owner: the water line that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_WaterLine_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 60;
    static constexpr INT kVersion = 1;
    static constexpr DWORD kDefaultColour = 0xff000309;

    struct Payload {
        UINT uControlPointCount;
        UINT uSegmentSteps;
        INT iReserved;
        VZ_UniqueID xID;
        DWORD dwColour;
    };

    // Count 0, steps 0, the null identifier and the default colour.
    VZ_WaterLine_SaveData();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_WaterLine_SaveData::Payload) == VZ_WaterLine_SaveData::kSize - 16, "WTRL payload size");
static_assert(offsetof(VZ_WaterLine_SaveData::Payload, xID) == 28 - 16);
static_assert(offsetof(VZ_WaterLine_SaveData::Payload, dwColour) == 56 - 16);
}  // namespace VZR
