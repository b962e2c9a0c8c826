// VZ_Line_SaveData: the saved record "LINE" of a plain outline line (the outlines of a water
// body), version 0, 28 bytes, followed in the stream by point count x 12 bytes {x, y, z}.
//
//   offset  size  field
//   0       16    SaveChunkHeader (28, "LINE", 0, copy of the point count)
//   16      4     point count
//   20      4     closed flag
//   24      4     line role
//
// Owner: the reader or writer of the water-body section. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {
class VZ_Line_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 28;
    static constexpr INT kVersion = 0;
    static constexpr DWORD kPointSize = 12;

    struct Payload {
        UINT uPointCount;
        INT iClosed;
        INT iRole;
    };

    VZ_Line_SaveData();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_Line_SaveData::Payload) == VZ_Line_SaveData::kSize - 16, "LINE payload size");
}  // namespace VZR
