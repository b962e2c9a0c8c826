// JXMObj3D: the saved record "POBJ" of a placed 3D object (and of a grass object and of the
// model a moving entity carries), version 1, 612 bytes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (612, "POBJ", 1, copy of the word at 16)
//   16      520   model name, 260 UTF-16 characters, zero-terminated: the path under the
//                 objects folder
//   536     12    scale x, y, z
//   548     12    position x, y, z (metres)
//   560     4     placed-object kind
//   564     12    rotation x, y, z (radians: pitch, yaw, roll)
//   576     4     height offset (metres)
//   580     4     reserved, written as 0 and not read
//   584     28    the entity's identifier
//
// Owner: the object that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class JXMObj3D : public VZ_SaveData {
public:
    static constexpr INT kSize = 612;
    static constexpr INT kVersion = 1;

    struct Payload {
        WCHAR awcName[StoredName::kLength];
        float afScale[3];
        float afPosition[3];
        INT iKind;
        float afRotation[3];
        float fHeightOffset;
        INT iReserved;
        VZ_UniqueID xID;
    };

    // Empty name, scale 1, position and rotation 0, kind 0, the null identifier.
    JXMObj3D();

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(JXMObj3D::Payload) == JXMObj3D::kSize - 16, "POBJ payload size");
static_assert(offsetof(JXMObj3D::Payload, afScale) == 536 - 16);
static_assert(offsetof(JXMObj3D::Payload, afPosition) == 548 - 16);
static_assert(offsetof(JXMObj3D::Payload, iKind) == 560 - 16);
static_assert(offsetof(JXMObj3D::Payload, afRotation) == 564 - 16);
static_assert(offsetof(JXMObj3D::Payload, fHeightOffset) == 576 - 16);
static_assert(offsetof(JXMObj3D::Payload, xID) == 584 - 16);
}  // namespace VZR
