/*
 * Ties the ids of the sky effect to the names in its shader file, and loads that file from the
 * effects archive. The two name tables are indexed by the enums of VZ_SkyEffectIds; GetHandles
 * uses one id both to pick the name and to pick the slot that receives the handle. Drawing code
 * can then address techniques and parameters by id without knowing a name.
 */
#include "render/VZ_SkyEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// The order must be that of TechniqueId. A swapped pair would still compile and would fetch the
// handle of the wrong technique; a name left out would leave a null pointer at the end.
const char* const VZ_SkyEffectIds::kTechniqueNames[VZ_SkyEffectIds::kTechniqueCount] = {
    "RenderSky", "RenderSkyEditor", "RenderSkyBottom", "RenderPhotoDome", "RenderScenery", "RenderClouds",
};

// The same rule holds here with ParameterId.
const char* const VZ_SkyEffectIds::kParameterNames[VZ_SkyEffectIds::kParameterCount] = {
    "g_mWorldViewProjection",  "g_SunPos",         "g_SceneryColour",        "g_txSceneryTexture", "g_fGreySky",
    "g_LightDirInObjectSpace", "g_txCloudTexture", "g_fCloudTextureOffsetX", "g_txPhotoTexture",   "g_EyeInDome",
};

// Nothing loops over the tables, so a new id needs a line here as well as its name above.
void VZ_SkyEffect::GetHandles()
{
    GetTechnique(kTechniqueNames[kRenderSky], m_axTechniques[kRenderSky]);
    GetTechnique(kTechniqueNames[kRenderSkyEditor], m_axTechniques[kRenderSkyEditor]);
    GetTechnique(kTechniqueNames[kRenderSkyBottom], m_axTechniques[kRenderSkyBottom]);
    GetTechnique(kTechniqueNames[kRenderPhotoDome], m_axTechniques[kRenderPhotoDome]);
    GetParameterHandle(kParameterNames[kWorldViewProjection], m_axParameters[kWorldViewProjection]);
    GetParameterHandle(kParameterNames[kSunPos], m_axParameters[kSunPos]);
    GetTechnique(kTechniqueNames[kRenderScenery], m_axTechniques[kRenderScenery]);
    GetParameterHandle(kParameterNames[kSceneryColour], m_axParameters[kSceneryColour]);
    GetParameterHandle(kParameterNames[kSceneryTexture], m_axParameters[kSceneryTexture]);
    GetParameterHandle(kParameterNames[kGreySky], m_axParameters[kGreySky]);
    GetParameterHandle(kParameterNames[kLightDirInObjectSpace], m_axParameters[kLightDirInObjectSpace]);
    GetTechnique(kTechniqueNames[kRenderClouds], m_axTechniques[kRenderClouds]);
    GetParameterHandle(kParameterNames[kCloudTexture], m_axParameters[kCloudTexture]);
    GetParameterHandle(kParameterNames[kCloudTextureOffsetX], m_axParameters[kCloudTextureOffsetX]);
    GetParameterHandle(kParameterNames[kPhotoTexture], m_axParameters[kPhotoTexture]);
    GetParameterHandle(kParameterNames[kEyeInDome], m_axParameters[kEyeInDome]);
}

int VZ_SkyEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load sky.fx\n");
    return 0;
}

}  // namespace VZR
