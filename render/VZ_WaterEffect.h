// VZ_WaterEffect: the effect of the reflective water surfaces ("Water.FX"), shadow-receiving.
// One static instance (g_xWaterEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_WaterEffect.cpp.
struct VZ_WaterEffectIds {
    enum TechniqueId {
        kNewTech,      // "NewTech"
        kNewTechRain,  // "NewTechRain"
        kNewTech3D,    // "NewTech3D"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,                    // "g_mWorldViewProjection"
        kWorldViewProjViewportScale,             // "g_mWorldViewProjViewportScale"
        kReflection,                             // "g_txReflection"
        kBumpMap1,                               // "g_txBumpMap1"
        kRainDrops,                              // "g_txRainDrops"
        kLightDir,                               // "g_LightDir"
        kEyePos,                                 // "g_EyePos"
        kTime,                                   // "g_fTime"
        kTextureScalar1,                         // "g_TextureScalar1"
        kTextureScalar2,                         // "g_TextureScalar2"
        kUnitWindSpeed,                          // "g_fUnitWindSpeed"
        kUnitWindSpeedForPixelShader,            // "g_fUnitWindSpeedForPixelShader"
        kUnitWindSpeedForPixelShaderComplement,  // "g_fUnitWindSpeedForPixelShaderComplement"
        kRainHeaviness,                          // "g_fRainHeaviness"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_WaterEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, VZ_WaterEffectIds> {
public:
    using RenderEffect::GetTechnique;

    void GetHandles() override;
    // "NewTechRain" when it rains, else "NewTech" ("NewTech3D" is taken directly by its user).
    RenderEffectTechnique& GetTechnique(bool rain);

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
