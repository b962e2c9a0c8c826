// VZ_ParticleSystemTemplate: how a particle emitter behaves (sizes, colours, alpha, speeds,
// directions, life, rates, limits), as 42 parameter words. Read from the XML files of
// "Templates\Particle Systems" by the particle-template library, referred to by placed particle
// systems, stored in course files as PSTM records. Uses the base's texture only; its sound
// paths stay empty. Particle templates are never written as XML.
//
// Ranges are (minimum, maximum) pairs the particle system draws from. Sizes and heights are in
// metres, times in seconds.
// Owner: the particle-template library. Thread: main.
#pragma once

#include "VZTypes.h"
#include "features/VZ_BaseTemplate.h"

namespace VZR {

// The 42 parameter words, in word order (4 bytes each).
struct ParticleSystemParams {
    float BirthSize[2];             // words 0, 1
    float DeathSize[2];             // 2, 3
    float ParticleColourRed[2];     // 4, 5
    float ParticleColourGreen[2];   // 6, 7
    float ParticleColourBlue[2];    // 8, 9
    float ParticleColourScalar[2];  // 10, 11
    float BirthAlpha[2];            // 12, 13
    float DeathAlpha[2];            // 14, 15
    float FadeAlpha[2];             // 16, 17
    float ParticleMass[2];          // 18, 19
    float InitSpeed[2];             // 20, 21
    float InitDirectionX[2];        // 22, 23
    float InitDirectionY[2];        // 24, 25
    float InitDirectionZ[2];        // 26, 27
    float LifeExpectancy[2];        // 28, 29
    float WindScalar;               // 30
    INT CreateAllAtInit;            // 31: 0/1
    INT MaxParticles;               // 32
    float CreationRate;             // 33
    INT OriginType;                 // 34: 1 = quads lie in the x-z plane (XML "OriginType")
    INT Regenerate;                 // 35: 0/1
    INT OriginKind;                 // 36: 0 system position, 1 reference object, 2 random in box
    float MinHeight;                // 37: lowest particle height
    float MaxHeight;                // 38: highest particle height
    INT HeightLimits;               // 39: bit 0 keep at or above word 37, bit 1 at or below 38
    float NearOffset;               // 40: near-plane offset while drawn
    float GravityScalar;            // 41
};
static_assert(sizeof(ParticleSystemParams) == 42 * 4, "42 parameter words");

class VZ_ParticleSystemTemplate : public VZ_BaseTemplate {
public:
    static constexpr int kWordCount = 42;

    // Base construction (fresh identifier), then SetDefaults.
    VZ_ParticleSystemTemplate();
    ~VZ_ParticleSystemTemplate() override;

    // Reads a PSTM record over the default template's values (an older, shorter record keeps
    // defaults in its tail); refused (false, template unchanged) for another tag, a size above
    // 860, a version above 1 or a record cut short.
    bool ReadChunk(VZ_FileStream* stream) override;
    bool WriteChunk(VZ_FileStream* stream) override;
    // Name "Default", texture path empty, the 42 words as in ParticleSystemParams' defaults.
    void SetDefaults() override;
    bool LoadXML(const WCHAR* path) override;
    // Particle templates are not written as XML: nothing happens, false.
    bool SaveXML(const WCHAR* name) override;
    void Release() override;
    // CopyBase, then the 42 words.
    virtual void CopyFrom(const VZ_ParticleSystemTemplate& other);

    static ParticleSystemParams DefaultParams();

    ParticleSystemParams& GetParams() { return m_xParams; }
    const ParticleSystemParams& GetParams() const { return m_xParams; }
    // Word i (0..41) as its 32-bit pattern.
    DWORD GetWord(int i) const;

private:
    ParticleSystemParams m_xParams;
};

}  // namespace VZR
