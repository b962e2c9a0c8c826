/*
 * Ties the water shader's techniques and parameters to fixed ids. GetHandles looks each one up by
 * name and stores it in the table entry of the same id, so later code can use an index instead of
 * a string.
 */
#include "render/VZ_WaterEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// The position in the list is the id, so the order must follow TechniqueId: kNewTech3D is 2 and
// finds the third name.
const char* const VZ_WaterEffectIds::kTechniqueNames[VZ_WaterEffectIds::kTechniqueCount] = {
    "NewTech",
    "NewTechRain",
    "NewTech3D",
};

// Same rule for ParameterId: kReflection is 2, the third string. The array size comes from
// kParameterCount, so an id added without a name still compiles and leaves a null pointer at the
// end.
const char* const VZ_WaterEffectIds::kParameterNames[VZ_WaterEffectIds::kParameterCount] = {
    "g_mWorldViewProjection",
    "g_mWorldViewProjViewportScale",
    "g_txReflection",
    "g_txBumpMap1",
    "g_txRainDrops",
    "g_LightDir",
    "g_EyePos",
    "g_fTime",
    "g_TextureScalar1",
    "g_TextureScalar2",
    "g_fUnitWindSpeed",
    "g_fUnitWindSpeedForPixelShader",
    "g_fUnitWindSpeedForPixelShaderComplement",
    "g_fRainHeaviness",
};

void VZ_WaterEffect::GetHandles()
{
    // The base class fetches its own handles; this override replaces its version, so leaving out
    // the call would leave those unset.
    VZ_BaseEffectUsesShadow::GetHandles();
    GetParameterHandle(kParameterNames[kWorldViewProjection], m_axParameters[kWorldViewProjection]);
    GetParameterHandle(kParameterNames[kWorldViewProjViewportScale], m_axParameters[kWorldViewProjViewportScale]);
    GetParameterHandle(kParameterNames[kReflection], m_axParameters[kReflection]);
    GetParameterHandle(kParameterNames[kBumpMap1], m_axParameters[kBumpMap1]);
    GetParameterHandle(kParameterNames[kRainDrops], m_axParameters[kRainDrops]);
    GetParameterHandle(kParameterNames[kLightDir], m_axParameters[kLightDir]);
    GetParameterHandle(kParameterNames[kEyePos], m_axParameters[kEyePos]);
    GetParameterHandle(kParameterNames[kTime], m_axParameters[kTime]);
    GetParameterHandle(kParameterNames[kTextureScalar1], m_axParameters[kTextureScalar1]);
    GetParameterHandle(kParameterNames[kTextureScalar2], m_axParameters[kTextureScalar2]);
    GetParameterHandle(kParameterNames[kUnitWindSpeed], m_axParameters[kUnitWindSpeed]);
    GetParameterHandle(kParameterNames[kUnitWindSpeedForPixelShader], m_axParameters[kUnitWindSpeedForPixelShader]);
    GetParameterHandle(kParameterNames[kUnitWindSpeedForPixelShaderComplement],
                       m_axParameters[kUnitWindSpeedForPixelShaderComplement]);
    GetTechnique(kTechniqueNames[kNewTech], m_axTechniques[kNewTech]);
    GetTechnique(kTechniqueNames[kNewTechRain], m_axTechniques[kNewTechRain]);
    GetTechnique(kTechniqueNames[kNewTech3D], m_axTechniques[kNewTech3D]);
    GetParameterHandle(kParameterNames[kRainHeaviness], m_axParameters[kRainHeaviness]);
}

int VZ_WaterEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    // The message is fixed text, whatever fileName was asked for.
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load water.fx\n");
    return 0;
}

// Returns a reference into the effect's own table, so it must not be used after the effect is
// gone.
RenderEffectTechnique& VZ_WaterEffect::GetTechnique(bool rain)
{
    return m_axTechniques[rain ? kNewTechRain : kNewTech];
}

}  // namespace VZR
