// VZ_ShadowMapEffect: the effect that draws casters into the shadow maps ("ShadowMap.fx"). A
// member of the shadow-map manager. The "_32F" techniques write depth into an R32F map, for the
// path without hardware shadow maps. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_ShadowMapEffect.cpp.
struct VZ_ShadowMapEffectIds {
    enum TechniqueId {
        kRenderCloudShadow,         // "RenderCloudShadow"
        kRenderShadowNoAlpha,       // "RenderShadowNoAlpha"
        kRenderShadowWithAlpha,     // "RenderShadowWithAlpha"
        kRenderShadowNoAlpha32F,    // "RenderShadowNoAlpha_32F"
        kRenderShadowWithAlpha32F,  // "RenderShadowWithAlpha_32F"
        kRenderHierarchyShadow,     // "RenderHierarchyShadow"
        kRenderHierarchyShadow32F,  // "RenderHierarchyShadow_32F"
        kTechniqueCount
    };
    enum ParameterId {
        kShadowColor,           // "ShadowColor"
        kShadowMap,             // "ShadowMap"
        kWorldViewProj,         // "g_mWorldViewProj"
        kAlphaMap,              // "g_txAlphaMap"
        kShadowEpsilon,         // "g_fShadowEpsilon"
        kCloudOffset,           // "g_CloudOffset"
        kCurMaxBlendsMinusOne,  // "g_iCurMaxBlendsMinusOne"
        kWorldMatrixArray,      // "mWorldMatrixArray"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_ShadowMapEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, VZ_ShadowMapEffectIds> {
public:
    void GetHandles() override;
    // The alpha-tested and the hierarchy caster techniques of the path in use (hardware shadow
    // maps or "_32F").
    RenderEffectTechnique& GetAlphaTechnique();
    RenderEffectTechnique& GetHierarchyTechnique();

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
