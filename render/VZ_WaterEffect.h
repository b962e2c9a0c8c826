// VZ_WaterEffect: the effect of the reflective water surfaces ("Water.FX"), shadow-receiving.
// One static instance (g_xWaterEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"

namespace VZR {

class VZ_WaterEffect : public VZ_BaseEffectUsesShadow {
public:
    enum TechniqueId {
        kNewTech,  // "NewTech"
        kNewTechRain,  // "NewTechRain"
        kNewTech3D,  // "NewTech3D"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kWorldViewProjViewportScale,  // "g_mWorldViewProjViewportScale"
        kReflection,  // "g_txReflection"
        kBumpMap1,  // "g_txBumpMap1"
        kRainDrops,  // "g_txRainDrops"
        kLightDir,  // "g_LightDir"
        kEyePos,  // "g_EyePos"
        kTime,  // "g_fTime"
        kTextureScalar1,  // "g_TextureScalar1"
        kTextureScalar2,  // "g_TextureScalar2"
        kUnitWindSpeed,  // "g_fUnitWindSpeed"
        kUnitWindSpeedForPixelShader,  // "g_fUnitWindSpeedForPixelShader"
        kUnitWindSpeedForPixelShaderComplement,  // "g_fUnitWindSpeedForPixelShaderComplement"
        kRainHeaviness,  // "g_fRainHeaviness"
        kParameterCount
    };

    using RenderEffect::GetTechnique;

    void GetHandles() override;
    // "NewTechRain" when it rains, else "NewTech" ("NewTech3D" is taken directly by its user).
    RenderEffectTechnique& GetTechnique(bool rain);

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);

    RenderEffectParameter& Parameter(ParameterId parameter) { return m_axParameters[parameter]; }
    RenderEffectTechnique& Technique(TechniqueId technique) { return m_axTechniques[technique]; }

    static const char* TechniqueName(TechniqueId technique);
    static const char* ParameterName(ParameterId parameter);

private:
    RenderEffectTechnique m_axTechniques[kTechniqueCount];
    RenderEffectParameter m_axParameters[kParameterCount];
};

}  // namespace VZR
