#include "render/VZ_GrassEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

namespace {

const char* const kTechniqueNames[VZ_GrassEffect::kTechniqueCount] = {
    "RenderBlade3D",
    "RenderSlice",
};

const char* const kParameterNames[VZ_GrassEffect::kParameterCount] = {
    "g_mWorldViewProjection",
    "g_DiffuseTexture",
    "g_NormalTexture",
    "g_CameraSideVec",
    "g_WindDirAndStrength",
    "g_WindSideVecAndStrength",
    "g_EyePos",
    "g_GlobalBladeWidthScalar",
    "g_ElementOrigin",
    "g_ElementDensity",
    "g_fMirrorX",
    "g_fMirrorZ",
    "g_LightDirn",
    "g_fHeightScalar",
    "g_fCornerYValues",
    "g_fCornerColourValues",
};

}  // namespace

const char* VZ_GrassEffect::TechniqueName(TechniqueId technique)
{
    return kTechniqueNames[technique];
}

const char* VZ_GrassEffect::ParameterName(ParameterId parameter)
{
    return kParameterNames[parameter];
}

void VZ_GrassEffect::GetHandles()
{
    VZ_BaseEffectUsesShadow::GetHandles();
    GetTechnique(kTechniqueNames[kRenderBlade3D], m_axTechniques[kRenderBlade3D]);
    GetTechnique(kTechniqueNames[kRenderSlice], m_axTechniques[kRenderSlice]);
    GetParameterHandle(kParameterNames[kWorldViewProjection], m_axParameters[kWorldViewProjection]);
    GetParameterHandle(kParameterNames[kDiffuseTexture], m_axParameters[kDiffuseTexture]);
    GetParameterHandle(kParameterNames[kNormalTexture], m_axParameters[kNormalTexture]);
    GetParameterHandle(kParameterNames[kCameraSideVec], m_axParameters[kCameraSideVec]);
    GetParameterHandle(kParameterNames[kWindDirAndStrength], m_axParameters[kWindDirAndStrength]);
    GetParameterHandle(kParameterNames[kWindSideVecAndStrength], m_axParameters[kWindSideVecAndStrength]);
    GetParameterHandle(kParameterNames[kEyePos], m_axParameters[kEyePos]);
    GetParameterHandle(kParameterNames[kGlobalBladeWidthScalar], m_axParameters[kGlobalBladeWidthScalar]);
    GetParameterHandle(kParameterNames[kElementOrigin], m_axParameters[kElementOrigin]);
    GetParameterHandle(kParameterNames[kElementDensity], m_axParameters[kElementDensity]);
    GetParameterHandle(kParameterNames[kMirrorX], m_axParameters[kMirrorX]);
    GetParameterHandle(kParameterNames[kMirrorZ], m_axParameters[kMirrorZ]);
    GetParameterHandle(kParameterNames[kLightDirn], m_axParameters[kLightDirn]);
    GetParameterHandle(kParameterNames[kHeightScalar], m_axParameters[kHeightScalar]);
    GetParameterHandle(kParameterNames[kCornerYValues], m_axParameters[kCornerYValues]);
    GetParameterHandle(kParameterNames[kCornerColourValues], m_axParameters[kCornerColourValues]);
}

int VZ_GrassEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    Load(archive, fileName, flags);
    return 0;
}

}  // namespace VZR
