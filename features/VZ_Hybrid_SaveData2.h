// VZ_Hybrid_SaveData2: the saved record "HYB1" of a spline (VZ_Hybrid), version 1, 700 bytes,
// followed in the stream by 16 bytes per control point (x, y, z floats and the corner flag).
//
//   offset  size  field
//   0       16    SaveChunkHeader (700, "HYB1", 1, copy of the role)
//   16      4     role (default 9)
//   20      4     control-point count
//   24      4     segment steps
//   28      4     flags: 0x1 closed, 0x2 points can be added and removed, 0x4 points can be
//                 moved, 0x8 filled
//   32      28    the line's identifier
//   60      28    identifier of the border source (null when none)
//   88      28    identifier of the template
//   116     4     texture rotation (radians), 120 texture scale
//   124     4     grass enabled, 128 grass base colour
//   132     16    grass minimum and maximum height, minimum and maximum density
//   148     4     grass colour 1, 152 grass colour 2
//   156     4     grass objects enabled
//   160     520   grass-object model path, 260 UTF-16 characters, zero-padded
//   680     16    grass-object minimum and maximum scale, minimum and maximum spacing
//   696     4     grass-object seed, always written as 0
//
// Owner: the hybrid that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
enum : DWORD {
    HYB1_CLOSED = 0x1,
    HYB1_CAN_ADD_REMOVE = 0x2,
    HYB1_CAN_MOVE = 0x4,
    HYB1_FILLED = 0x8,
};

// One control point as it follows the HYB1 and WTRL records.
struct VZ_StoredControlPoint {
    float x, y, z;
    INT iCorner;
};
static_assert(sizeof(VZ_StoredControlPoint) == 16, "stored control point is 16 bytes");

class VZ_Hybrid_SaveData2 : public VZ_SaveData {
public:
    static constexpr INT kSize = 700;
    static constexpr INT kVersion = 1;

    struct Payload {
        INT iRole;
        UINT uControlPointCount;
        UINT uSegmentSteps;
        DWORD dwFlags;
        VZ_UniqueID xID;
        VZ_UniqueID xBorderSourceID;
        VZ_UniqueID xTemplateID;
        float fTextureRotation;
        float fTextureScale;
        INT iGrassEnabled;
        DWORD dwGrassColour;
        float fGrassMinHeight, fGrassMaxHeight, fGrassMinDensity, fGrassMaxDensity;
        DWORD dwGrassColour1;
        DWORD dwGrassColour2;
        INT iGrassObjectsEnabled;
        WCHAR szGrassObjectPath[MAX_PATH];
        float fObjectMinScale, fObjectMaxScale, fObjectMinSpacing, fObjectMaxSpacing;
        INT iGrassObjectSeed;
    };

    // The defaults of a new record.
    VZ_Hybrid_SaveData2();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_Hybrid_SaveData2::Payload) == VZ_Hybrid_SaveData2::kSize - 16, "HYB1 payload size");
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, xID) == 32 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, xBorderSourceID) == 60 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, xTemplateID) == 88 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, fTextureRotation) == 116 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, iGrassEnabled) == 124 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, fGrassMinHeight) == 132 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, dwGrassColour1) == 148 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, iGrassObjectsEnabled) == 156 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, szGrassObjectPath) == 160 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, fObjectMinScale) == 680 - 16);
static_assert(offsetof(VZ_Hybrid_SaveData2::Payload, iGrassObjectSeed) == 696 - 16);
}  // namespace VZR
