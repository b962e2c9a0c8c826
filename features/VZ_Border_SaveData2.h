// VZ_Border_SaveData2: the saved record "BRD2" of a border line, version 1, 692 bytes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (692, "BRD2", 1, copy of the word at 16)
//   16      4     line role (written 0; ignored on reading)
//   20      4     border width (metres; 1.0 when absent)
//   24      28    the border's identifier
//   52      28    the source line's identifier (null without a source)
//   80      28    surface template identifier
//   108     4     texture rotation (0)          112  4  texture scale (1)
//   116     4     grass enabled (0)             120  4  grass base colour (0xff506f4d)
//   124     16    grass minimum and maximum height, minimum and maximum density
//                 (0.3, 0.5, 0.5, 1.0)
//   140     4     grass alternative colour 1 (0xff81a037)
//   144     4     grass alternative colour 2 (0xff5f9739)
//   148     4     grass objects enabled (0)
//   152     520   grass-object model path, 260 UTF-16 characters
//   672     16    grass-object minimum and maximum scale, minimum and maximum spacing
//                 (0.75, 1.25, 1.0, 2.0)
//   688     4     grass-object seed (written 0)
//
// A shorter stored record keeps these defaults for the missing tail.
// Owner: the border that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_Border_SaveData2 : public VZ_SaveData {
public:
    static constexpr INT kSize = 692;
    static constexpr INT kVersion = 1;

    struct Payload {
        INT iRole;
        float fWidth;
        VZ_UniqueID xID;
        VZ_UniqueID xSourceID;
        VZ_UniqueID xTemplateID;
        float fTextureRotation;
        float fTextureScale;
        INT iGrassEnabled;
        DWORD dwGrassColour;
        float fGrassMinHeight, fGrassMaxHeight, fGrassMinDensity, fGrassMaxDensity;
        DWORD dwGrassAltColour1;
        DWORD dwGrassAltColour2;
        INT iGrassObjectsEnabled;
        WCHAR awcGrassObjectModel[StoredName::kLength];
        float fGrassObjectMinScale, fGrassObjectMaxScale, fGrassObjectMinSpacing, fGrassObjectMaxSpacing;
        INT iGrassObjectSeed;
    };

    VZ_Border_SaveData2();

    bool Read(VZ_FileStream* pxStream) override;

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_Border_SaveData2::Payload) == VZ_Border_SaveData2::kSize - 16, "BRD2 payload size");
static_assert(offsetof(VZ_Border_SaveData2::Payload, xTemplateID) == 80 - 16);
static_assert(offsetof(VZ_Border_SaveData2::Payload, fTextureRotation) == 108 - 16);
static_assert(offsetof(VZ_Border_SaveData2::Payload, dwGrassAltColour1) == 140 - 16);
static_assert(offsetof(VZ_Border_SaveData2::Payload, awcGrassObjectModel) == 152 - 16);
static_assert(offsetof(VZ_Border_SaveData2::Payload, fGrassObjectMinScale) == 672 - 16);
static_assert(offsetof(VZ_Border_SaveData2::Payload, iGrassObjectSeed) == 688 - 16);
}  // namespace VZR
