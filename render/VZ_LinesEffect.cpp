#include "render/VZ_LinesEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

namespace {

const char* const kTechniqueNames[VZ_LinesEffect::kTechniqueCount] = {
    "OverrideAlpha",
    "BlendLine",
};

const char* const kParameterNames[VZ_LinesEffect::kParameterCount] = {
    "g_mWorldViewProjection",
    "g_txTexture",
    "g_Alpha",
    "g_BlendMaskTexture",
    "g_BlendRotScaleTextureMat",
};

}  // namespace

const char* VZ_LinesEffect::TechniqueName(TechniqueId technique)
{
    return kTechniqueNames[technique];
}

const char* VZ_LinesEffect::ParameterName(ParameterId parameter)
{
    return kParameterNames[parameter];
}

void VZ_LinesEffect::GetHandles()
{
    GetTechnique(kTechniqueNames[kOverrideAlpha], m_axTechniques[kOverrideAlpha]);
    GetTechnique(kTechniqueNames[kBlendLine], m_axTechniques[kBlendLine]);
    GetParameterHandle(kParameterNames[kWorldViewProjection], m_axParameters[kWorldViewProjection]);
    GetParameterHandle(kParameterNames[kTexture], m_axParameters[kTexture]);
    GetParameterHandle(kParameterNames[kAlpha], m_axParameters[kAlpha]);
    GetParameterHandle(kParameterNames[kBlendMaskTexture], m_axParameters[kBlendMaskTexture]);
    GetParameterHandle(kParameterNames[kBlendRotScaleTextureMat], m_axParameters[kBlendRotScaleTextureMat]);
}

int VZ_LinesEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load Lines.fx\n");
    return 0;
}

}  // namespace VZR
