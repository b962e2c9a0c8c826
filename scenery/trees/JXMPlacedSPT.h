// JXMPlacedSPT: the placed-tree record "PSPT", version 0, 612 bytes, one per tree in a course
// file's tree sections. Little-endian; wide text is UTF-16.
//
//   offset  size  field
//   0       16    SaveChunkHeader (612, "PSPT", 0, copy of the word at 16)
//   16      520   model name, 260 wide characters, zero-terminated and zero-filled
//   536     12    scale x, y, z (floats)
//   548     12    position x, y, z (floats, metres)
//   560     12    rotation pitch, yaw, roll (floats, radians)
//   572     4     height offset (float)
//   576     4     int32 reserved, 1
//   580     28    VZ_UniqueID
//   608     4     int32 the tree kit's seed of the model; 0 when the tree has no model
//
// Course files come from outside: after reading, the name is cut at its last unit, and
// IsSafeTreeName tells whether it may be looked up (a relative name under the objects folder;
// no drive, no leading separator, no "..").
// Owner: the loader or saver that made it. Thread: main.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

class JXMPlacedSPT : public VZ_SaveData {
public:
    static constexpr INT kSize = 612;
    static constexpr INT kVersion = 0;
    static constexpr int kNameLength = 260;

    struct Payload {
        WCHAR szName[kNameLength];
        float afScale[3];
        float afPosition[3];
        float afRotation[3];
        float fHeightOffset;
        INT iReserved;
        BYTE abUniqueID[28];
        INT iModelSeed;
    };
    static_assert(sizeof(Payload) == kSize - 16, "placed-tree payload is 596 bytes");

    JXMPlacedSPT();

    bool Read(VZ_FileStream* stream) override;

    void SetName(const WCHAR* pName);
    Payload m_xData;

    static bool IsSafeTreeName(const WCHAR* pName);

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

}  // namespace VZR
