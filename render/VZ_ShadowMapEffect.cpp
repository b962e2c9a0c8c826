/*
 * Ties the names in the shadow-map effect to ids, so that callers pick a technique or parameter by
 * id and not by string. GetHandles fills the two handle arrays from the name tables, and the two
 * technique getters then choose between the hardware entry and its 32F twin each time they are
 * called. The handles must have been looked up before a getter's result can be drawn with.
 */
#include "render/VZ_ShadowMapEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// Indexed by TechniqueId, so the order must follow the enum: id 3, kRenderShadowNoAlpha32F, reads
// the fourth name. Moving a name on its own would bind a handle to the wrong technique without a
// compile error.
const char* const VZ_ShadowMapEffectIds::kTechniqueNames[VZ_ShadowMapEffectIds::kTechniqueCount] = {
    "RenderCloudShadow",         "RenderShadowNoAlpha",   "RenderShadowWithAlpha",     "RenderShadowNoAlpha_32F",
    "RenderShadowWithAlpha_32F", "RenderHierarchyShadow", "RenderHierarchyShadow_32F",
};

// The same rule holds for ParameterId: kCurMaxBlendsMinusOne is 6 and reads the seventh string.
const char* const VZ_ShadowMapEffectIds::kParameterNames[VZ_ShadowMapEffectIds::kParameterCount] = {
    "ShadowColor",      "ShadowMap",     "g_mWorldViewProj",        "g_txAlphaMap",
    "g_fShadowEpsilon", "g_CloudOffset", "g_iCurMaxBlendsMinusOne", "mWorldMatrixArray",
};

void VZ_ShadowMapEffect::GetHandles()
{
    // This override replaces the base class's lookup, so the base has to be called here or its own
    // handles would not be fetched.
    VZ_BaseEffectUsesShadow::GetHandles();
    GetParameterHandle(kParameterNames[kShadowColor], m_axParameters[kShadowColor]);
    GetParameterHandle(kParameterNames[kShadowMap], m_axParameters[kShadowMap]);
    GetParameterHandle(kParameterNames[kWorldViewProj], m_axParameters[kWorldViewProj]);
    GetParameterHandle(kParameterNames[kAlphaMap], m_axParameters[kAlphaMap]);
    GetParameterHandle(kParameterNames[kShadowEpsilon], m_axParameters[kShadowEpsilon]);
    GetParameterHandle(kParameterNames[kCloudOffset], m_axParameters[kCloudOffset]);
    GetTechnique(kTechniqueNames[kRenderCloudShadow], m_axTechniques[kRenderCloudShadow]);
    GetParameterHandle(kParameterNames[kCurMaxBlendsMinusOne], m_axParameters[kCurMaxBlendsMinusOne]);
    GetParameterHandle(kParameterNames[kWorldMatrixArray], m_axParameters[kWorldMatrixArray]);
    GetTechnique(kTechniqueNames[kRenderShadowNoAlpha], m_axTechniques[kRenderShadowNoAlpha]);
    GetTechnique(kTechniqueNames[kRenderShadowWithAlpha], m_axTechniques[kRenderShadowWithAlpha]);
    GetTechnique(kTechniqueNames[kRenderShadowNoAlpha32F], m_axTechniques[kRenderShadowNoAlpha32F]);
    GetTechnique(kTechniqueNames[kRenderShadowWithAlpha32F], m_axTechniques[kRenderShadowWithAlpha32F]);
    GetTechnique(kTechniqueNames[kRenderHierarchyShadow], m_axTechniques[kRenderHierarchyShadow]);
    GetTechnique(kTechniqueNames[kRenderHierarchyShadow32F], m_axTechniques[kRenderHierarchyShadow32F]);
}

int VZ_ShadowMapEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load ShadowMap.fx\n");
    return 0;
}

RenderEffectTechnique& VZ_ShadowMapEffect::GetAlphaTechnique()
{
    return m_axTechniques[VZ_Rendering::HardwareShadowMaps() ? kRenderShadowWithAlpha : kRenderShadowWithAlpha32F];
}

RenderEffectTechnique& VZ_ShadowMapEffect::GetHierarchyTechnique()
{
    return m_axTechniques[VZ_Rendering::HardwareShadowMaps() ? kRenderHierarchyShadow : kRenderHierarchyShadow32F];
}

}  // namespace VZR
