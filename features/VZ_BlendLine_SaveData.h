// VZ_BlendLine_SaveData: the saved record "BLND" of a blend line, version 1, 600 bytes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (600, "BLND", 1, copy of the word at 16)
//   16      4     line role (9 when absent; a stored 9 is read as 0)
//   20      4     band width (metres; 1.0 when absent)
//   24      28    the blend line's identifier
//   52      28    the source line's identifier (null without a source)
//   80      520   blend texture name, 260 UTF-16 characters ("Default Blend.tga")
//
// Owner: the blend line that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_BlendLine_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 600;
    static constexpr INT kVersion = 1;
    static constexpr INT kAbsentRole = 9;
    static constexpr const char* kDefaultTexture = "Default Blend.tga";

    struct Payload {
        INT iRole;
        float fWidth;
        VZ_UniqueID xID;
        VZ_UniqueID xSourceID;
        WCHAR awcTexture[StoredName::kLength];
    };

    VZ_BlendLine_SaveData();

    // Reads the record and turns the absent role 9 into 0.
    bool Read(VZ_FileStream* pxStream) override;

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_BlendLine_SaveData::Payload) == VZ_BlendLine_SaveData::kSize - 16, "BLND payload size");
static_assert(offsetof(VZ_BlendLine_SaveData::Payload, xID) == 24 - 16);
static_assert(offsetof(VZ_BlendLine_SaveData::Payload, xSourceID) == 52 - 16);
static_assert(offsetof(VZ_BlendLine_SaveData::Payload, awcTexture) == 80 - 16);
}  // namespace VZR
