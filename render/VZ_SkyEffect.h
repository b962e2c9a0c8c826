// VZ_SkyEffect: the effect of the sky dome, the scenery panorama, the clouds and the photo dome
// ("Sky.FX"). One static instance (g_xSkyEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/RenderEffect.h"

namespace VZR {

class VZ_SkyEffect : public RenderEffect {
public:
    enum TechniqueId {
        kRenderSky,  // "RenderSky"
        kRenderSkyEditor,  // "RenderSkyEditor"
        kRenderSkyBottom,  // "RenderSkyBottom"
        kRenderPhotoDome,  // "RenderPhotoDome"
        kRenderScenery,  // "RenderScenery"
        kRenderClouds,  // "RenderClouds"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kSunPos,  // "g_SunPos"
        kSceneryColour,  // "g_SceneryColour"
        kSceneryTexture,  // "g_txSceneryTexture"
        kGreySky,  // "g_fGreySky"
        kLightDirInObjectSpace,  // "g_LightDirInObjectSpace"
        kCloudTexture,  // "g_txCloudTexture"
        kCloudTextureOffsetX,  // "g_fCloudTextureOffsetX"
        kPhotoTexture,  // "g_txPhotoTexture"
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
