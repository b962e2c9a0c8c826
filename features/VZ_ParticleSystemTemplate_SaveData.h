// VZ_ParticleSystemTemplate_SaveData: the saved record "PSTM" of a particle-system template,
// version 1, 860 bytes, in the particle-template section of a course file.
//
//   offset  size  field
//   0       16    SaveChunkHeader (860, "PSTM", 1, copy of the word at 16)
//   16      28    template identifier (VZ_UniqueID)
//   44      128   name, 64 wide characters
//   172     520   texture path, 260 wide characters
//   692     64    parameter words 0 to 15
//   756     96    parameter words 18 to 41
//   852     4     parameter word 16
//   856     4     parameter word 17
//
// Words 16 and 17 (the fade-alpha range) are stored behind all the others.
// Owner: the template that reads or writes it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"
#include "foundation/VZ_UniqueID.h"

namespace VZR {

class VZ_ParticleSystemTemplate_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 860;
    static constexpr INT kVersion = 1;
    static constexpr int kWordCount = 42;

    struct Payload {
        VZ_UniqueID xID;
        WCHAR szName[64];
        WCHAR szTexturePath[MAX_PATH];
        DWORD adwWords0To15[16];
        DWORD adwWords18To41[24];
        DWORD dwWord16;
        DWORD dwWord17;
    };

    // A zeroed payload.
    VZ_ParticleSystemTemplate_SaveData();

    // The 42 parameter words in template order, spread over the stored order and back.
    void SetWords(const DWORD words[kWordCount]);
    void GetWords(DWORD words[kWordCount]) const;

    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

static_assert(sizeof(VZ_ParticleSystemTemplate_SaveData::Payload) == VZ_ParticleSystemTemplate_SaveData::kSize - 16,
              "PSTM payload size");
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, szName) == 44 - 16);
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, szTexturePath) == 172 - 16);
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, adwWords0To15) == 692 - 16);
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, adwWords18To41) == 756 - 16);
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, dwWord16) == 852 - 16);
static_assert(offsetof(VZ_ParticleSystemTemplate_SaveData::Payload, dwWord17) == 856 - 16);

}  // namespace VZR
