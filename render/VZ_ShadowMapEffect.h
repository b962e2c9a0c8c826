// VZ_ShadowMapEffect: the effect that draws casters into the shadow maps ("ShadowMap.fx"). A
// member of the shadow-map manager. The "_32F" techniques write depth into an R32F map, for the
// path without hardware shadow maps. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"

namespace VZR {

class VZ_ShadowMapEffect : public VZ_BaseEffectUsesShadow {
public:
    enum TechniqueId {
        kRenderCloudShadow,  // "RenderCloudShadow"
        kRenderShadowNoAlpha,  // "RenderShadowNoAlpha"
        kRenderShadowWithAlpha,  // "RenderShadowWithAlpha"
        kRenderShadowNoAlpha32F,  // "RenderShadowNoAlpha_32F"
        kRenderShadowWithAlpha32F,  // "RenderShadowWithAlpha_32F"
        kRenderHierarchyShadow,  // "RenderHierarchyShadow"
        kRenderHierarchyShadow32F,  // "RenderHierarchyShadow_32F"
        kTechniqueCount
    };
    enum ParameterId {
        kShadowColor,  // "ShadowColor"
        kShadowMap,  // "ShadowMap"
        kWorldViewProj,  // "g_mWorldViewProj"
        kAlphaMap,  // "g_txAlphaMap"
        kShadowEpsilon,  // "g_fShadowEpsilon"
        kCloudOffset,  // "g_CloudOffset"
        kCurMaxBlendsMinusOne,  // "g_iCurMaxBlendsMinusOne"
        kWorldMatrixArray,  // "mWorldMatrixArray"
        kParameterCount
    };

    using RenderEffect::GetTechnique;

    void GetHandles() override;
    // The alpha-tested and the hierarchy caster techniques of the path in use (hardware shadow
    // maps or "_32F").
    RenderEffectTechnique& GetAlphaTechnique();
    RenderEffectTechnique& GetHierarchyTechnique();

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
