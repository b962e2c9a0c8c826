// VZ_SkyEffect: the effect of the sky dome, the scenery panorama, the clouds and the photo dome
// ("Sky.FX"). One static instance (g_xSkyEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_SkyEffect.cpp.
struct VZ_SkyEffectIds {
    enum TechniqueId {
        kRenderSky,        // "RenderSky"
        kRenderSkyEditor,  // "RenderSkyEditor"
        kRenderSkyBottom,  // "RenderSkyBottom"
        kRenderPhotoDome,  // "RenderPhotoDome"
        kRenderScenery,    // "RenderScenery"
        kRenderClouds,     // "RenderClouds"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,    // "g_mWorldViewProjection"
        kSunPos,                 // "g_SunPos"
        kSceneryColour,          // "g_SceneryColour"
        kSceneryTexture,         // "g_txSceneryTexture"
        kGreySky,                // "g_fGreySky"
        kLightDirInObjectSpace,  // "g_LightDirInObjectSpace"
        kCloudTexture,           // "g_txCloudTexture"
        kCloudTextureOffsetX,    // "g_fCloudTextureOffsetX"
        kPhotoTexture,           // "g_txPhotoTexture"
        kEyeInDome,              // "g_EyeInDome"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_SkyEffect : public VZ_EffectHandleTable<RenderEffect, VZ_SkyEffectIds> {
public:
    void GetHandles() override;

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
