// VZ_GrassEffect: the effect of the grass blades and slices ("Grass.fx"), shadow-receiving. A
// member of the grass renderer of the scenery. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"

namespace VZR {

class VZ_GrassEffect : public VZ_BaseEffectUsesShadow {
public:
    enum TechniqueId {
        kRenderBlade3D,  // "RenderBlade3D"
        kRenderSlice,  // "RenderSlice"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kDiffuseTexture,  // "g_DiffuseTexture"
        kNormalTexture,  // "g_NormalTexture"
        kCameraSideVec,  // "g_CameraSideVec"
        kWindDirAndStrength,  // "g_WindDirAndStrength"
        kWindSideVecAndStrength,  // "g_WindSideVecAndStrength"
        kEyePos,  // "g_EyePos"
        kGlobalBladeWidthScalar,  // "g_GlobalBladeWidthScalar"
        kElementOrigin,  // "g_ElementOrigin"
        kElementDensity,  // "g_ElementDensity"
        kMirrorX,  // "g_fMirrorX"
        kMirrorZ,  // "g_fMirrorZ"
        kLightDirn,  // "g_LightDirn"
        kHeightScalar,  // "g_fHeightScalar"
        kCornerYValues,  // "g_fCornerYValues"
        kCornerColourValues,  // "g_fCornerColourValues"
        kParameterCount
    };

    using RenderEffect::GetTechnique;

    void GetHandles() override;

    // Loads the named member of the effects archive. Returns 0.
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
