// JXMObj2D: the saved record "OB2D" of a 2D object, version 0, 596 bytes, in the placed
// objects of a course file.
//
//   offset  size  field
//   0       16    SaveChunkHeader (596, "OB2D", 0, copy of the word at 16)
//   16      4     width (float)
//   20      4     height (float)
//   24      4     third scale component (float)
//   28      12    position x, y, z (floats)
//   40      4     height offset (float)
//   44      28    unique identifier (VZ_UniqueID)
//   72      520   texture path relative to the textures folder, 260 wide characters
//   592     4     mirrored (int32)
//
// Owner: the 2D object that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_Obj2D;

class JXMObj2D : public VZ_SaveData {
public:
    static constexpr INT kSize = 596;
    static constexpr INT kVersion = 0;

    struct Payload {
        float fWidth;
        float fHeight;
        float fScaleZ;
        float afPosition[3];
        float fHeightOffset;
        VZ_UniqueID xID;
        WCHAR szTexturePath[MAX_PATH];
        INT iMirrored;
    };

    // A zeroed record.
    JXMObj2D();
    // The record of the object.
    explicit JXMObj2D(const VZ_Obj2D& object);
    void FillFrom(const VZ_Obj2D& object);

    // Reads the record; besides the header checks, the texture path is cut at its last
    // character and a size, position or offset that is not a finite number refuses it.
    bool Read(VZ_FileStream* stream) override;

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(JXMObj2D::Payload) == JXMObj2D::kSize - 16, "OB2D payload size");
static_assert(offsetof(JXMObj2D::Payload, afPosition) == 28 - 16);
static_assert(offsetof(JXMObj2D::Payload, fHeightOffset) == 40 - 16);
static_assert(offsetof(JXMObj2D::Payload, xID) == 44 - 16);
static_assert(offsetof(JXMObj2D::Payload, szTexturePath) == 72 - 16);
static_assert(offsetof(JXMObj2D::Payload, iMirrored) == 592 - 16);

}  // namespace VZR
