// VZ_LinesEffect: the effect of the painted lines and blend lines ("Lines.FX"). One static
// instance (g_xLinesEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/RenderEffect.h"

namespace VZR {

class VZ_LinesEffect : public RenderEffect {
public:
    enum TechniqueId {
        kOverrideAlpha,  // "OverrideAlpha"
        kBlendLine,  // "BlendLine"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kTexture,  // "g_txTexture"
        kAlpha,  // "g_Alpha"
        kBlendMaskTexture,  // "g_BlendMaskTexture"
        kBlendRotScaleTextureMat,  // "g_BlendRotScaleTextureMat"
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
