/*
 * Binds the terrain effect's ids to their shader names and carries the overlay settings through
 * loading. Load keeps the settings, AddDefines turns the flag into a shader define, and GetHandles
 * writes the blend once the parameters are found. Both name tables must follow the order of their
 * enums.
 */
#include "render/VZ_MegaTextureEffect.h"

#include "foundation/VZ_Log.h"

namespace VZR {
const char* const VZ_MegaTextureEffectIds::kTechniqueNames[kTechniqueCount] = {
    "RenderSceneWith1LightAndOverlay",
    "RenderSceneWith1Light",
    "RenderSceneWith1LightWireframe",
    "RenderTriMesh",
    "RenderTriMeshHeight",
    "RenderTriMeshBlends",
    "RenderTriMeshOverlays",
    "RenderSceneWith1LightShadowMap",
};

const char* const VZ_MegaTextureEffectIds::kParameterNames[kParameterCount] = {
    "g_LightDir",
    "g_LightAmbient",
    "g_ClipMap0",
    "g_Overlay",
    "g_TerrainTex",
    "g_MaskTex",
    "g_BlendTextureRotScale",
    "g_aCentreUVs",
    "g_ClipMapDims",
    "g_fSafetyScalar",
    "g_mWorldViewProjection",
    "g_mOverlayTransformation",
    "g_OverlayBlend",
    "g_SafetyClipMapDimSM1",
    "g_NewOverlayBlend",
    "g_fZeroHeight",
    "g_fMeshShadows",
};

bool VZ_MegaTextureEffect::Load(const WCHAR* path, const WCHAR* entryName, DWORD flags, int iOverlay,
                                float fOverlayBlend)
{
    // Stored before the base class loads, because AddDefines reads the flag and GetHandles the
    // blend.
    m_iOverlay = iOverlay;
    m_fOverlayBlend = fOverlayBlend;
    const bool bOk = VZ_BaseEffectUsesShadow::Load(path, entryName, flags);
    if (!bOk) LogMessage(u"Failed to load MT.fx\n");
    Parameter(kNewOverlayBlend).SetFloat(m_fOverlayBlend);
    return bOk;
}

void VZ_MegaTextureEffect::AddDefines()
{
    VZ_BaseEffectUsesShadow::AddDefines();
    // With a zero flag the define is left out altogether, not set to 0.
    if (m_iOverlay) AddDefine("_ENABLE_OVERLAY_", "1");
}

void VZ_MegaTextureEffect::GetHandles()
{
    VZ_BaseEffectUsesShadow::GetHandles();
    LookUpAllHandles();
    // The fog density has no id in the table, so LookUpAllHandles does not cover it.
    GetParameterHandle("g_FogDensity", m_xFogDensity);
    Parameter(kNewOverlayBlend).SetFloat(m_fOverlayBlend);
}

void VZ_MegaTextureEffect::SetFogDensity(float fDensity)
{
    m_xFogDensity.SetFloat(fDensity);
}

RenderEffectTechnique& VZ_MegaTextureEffect::GetShadowTechnique(bool bFlag)
{
    return Technique(kRenderSceneWith1LightShadowMap);
}
}  // namespace VZR
