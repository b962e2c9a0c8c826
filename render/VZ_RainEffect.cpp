#include "render/VZ_RainEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

namespace {

const char* const kTechniqueNames[VZ_RainEffect::kTechniqueCount] = {
    "RenderRain",
};

const char* const kParameterNames[VZ_RainEffect::kParameterCount] = {
    "g_mWorldViewProjection",
    "g_txRain",
    "g_OffsetUV",
    "g_ScaleUV",
    "g_Diffuse",
};

}  // namespace

const char* VZ_RainEffect::TechniqueName(TechniqueId technique)
{
    return kTechniqueNames[technique];
}

const char* VZ_RainEffect::ParameterName(ParameterId parameter)
{
    return kParameterNames[parameter];
}

void VZ_RainEffect::GetHandles()
{
    GetTechnique(kTechniqueNames[kRenderRain], m_axTechniques[kRenderRain]);
    GetParameterHandle(kParameterNames[kWorldViewProjection], m_axParameters[kWorldViewProjection]);
    GetParameterHandle(kParameterNames[kRain], m_axParameters[kRain]);
    GetParameterHandle(kParameterNames[kOffsetUV], m_axParameters[kOffsetUV]);
    GetParameterHandle(kParameterNames[kScaleUV], m_axParameters[kScaleUV]);
    GetParameterHandle(kParameterNames[kDiffuse], m_axParameters[kDiffuse]);
}

int VZ_RainEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load rain.fx\n");
    return 0;
}

}  // namespace VZR
