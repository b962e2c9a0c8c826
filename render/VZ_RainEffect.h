// VZ_RainEffect: the effect of the falling rain ("Rain.FX"). One static instance
// (g_xRainEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/RenderEffect.h"

namespace VZR {

class VZ_RainEffect : public RenderEffect {
public:
    enum TechniqueId {
        kRenderRain,  // "RenderRain"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kRain,  // "g_txRain"
        kOffsetUV,  // "g_OffsetUV"
        kScaleUV,  // "g_ScaleUV"
        kDiffuse,  // "g_Diffuse"
        kParameterCount
    };

    using RenderEffect::GetTechnique;

    void GetHandles() override;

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
