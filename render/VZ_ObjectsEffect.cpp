/*
 * Looks up the techniques and parameters of the objects effect by name and hands out the technique
 * that fits a way of drawing. GetHandles fills two tables indexed by the header's ids, and the
 * remaining methods read only those tables, so it has to run before a technique is chosen or frame
 * parameters are set. VZ_Obj2D, for one, stores the address of a chosen technique in its draw
 * records.
 */
#include "render/VZ_ObjectsEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_SceneLighting.h"

namespace VZR {

// The order must match TechniqueId, since a name's index is its id. The lookup also splits the
// list at kRenderObjWithShadows, so a name moved across that point changes groups.
const char* const VZ_ObjectsEffectIds::kTechniqueNames[VZ_ObjectsEffectIds::kTechniqueCount] = {
    "RenderObj",
    "RenderObjHighlight",
    "RenderObjSelected",
    "RenderObjNoTexture",
    "RenderObjWithShadows",
    "RenderObjWithShadowsAndBump",
    "RenderObjWithShadowsAndBumpAndSpecular",
    "RenderHierWithShadows",
    "RenderHierWithShadowsAndBump",
    "RenderHierWithShadowsAndBumpAndSpecular",
    "RenderHierNormal",
    "RenderHierHighlight",
    "RenderHierSelected",
    "RenderObjMirror",
};

// Same order as ParameterId; a swapped pair would send values to the wrong shader parameter.
const char* const VZ_ObjectsEffectIds::kParameterNames[VZ_ObjectsEffectIds::kParameterCount] = {
    "g_mWorldViewProjection",  "g_txObjectTexture",      "g_txBumpTexture",         "g_txSpecularTexture",
    "g_LightDiffuse",          "g_LightAmbient",         "g_LightDirInObjectSpace", "g_EyePosInObjectSpace",
    "g_MaterialAmbientColor",  "g_MaterialDiffuseColor", "g_fAlphaScalar",          "g_NoTextureColour",
    "g_iCurMaxBlendsMinusOne", "mWorldMatrixArray",      "g_fMirrorDrawDistance",
};

void VZ_ObjectsEffect::GetHandles()
{
    VZ_BaseEffectUsesShadow::GetHandles();
    // Techniques are looked up in two runs with the parameters between them: the first 4, then the
    // other 10. The second run offsets names and table by the same amount to keep ids aligned.
    LookUpTechniques(kTechniqueNames, m_axTechniques, kRenderObjWithShadows);
    LookUpParameters(kParameterNames, m_axParameters, kParameterCount);
    LookUpTechniques(kTechniqueNames + kRenderObjWithShadows, m_axTechniques + kRenderObjWithShadows,
                     kTechniqueCount - kRenderObjWithShadows);
}

void VZ_ObjectsEffect::SetFrameParameters()
{
    const DWORD ambient = GetSceneAmbientColour();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The colour is packed with alpha in the top byte, then red, green and blue, while the shader
    // takes red first and alpha last. 0xFF804020 becomes about (0.50, 0.25, 0.13, 1.0).
    const float ambientColour[4] = {
        static_cast<float>((ambient >> 16) & 0xFF) / 255.0f, static_cast<float>((ambient >> 8) & 0xFF) / 255.0f,
        static_cast<float>(ambient & 0xFF) / 255.0f, static_cast<float>(ambient >> 24) / 255.0f};
    const float materialAmbient[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    m_axParameters[kLightDiffuse].SetFloatArray(white, 4);
    m_axParameters[kLightAmbient].SetFloatArray(ambientColour, 4);
    m_axParameters[kMaterialAmbientColor].SetFloatArray(materialAmbient, 4);
    m_axParameters[kMaterialDiffuseColor].SetFloatArray(white, 4);
}

int VZ_ObjectsEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    // The result is 0 on failure too, so a caller cannot tell from it whether the effect loaded.
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load objects.fx\n");
    return 0;
}

RenderEffectTechnique& VZ_ObjectsEffect::GetObjectTechnique(int renderType)
{
    switch (renderType) {
    case 1:
        return m_axTechniques[kRenderObjHighlight];
    case 2:
        return m_axTechniques[kRenderObjSelected];
    case 3:
        return m_axTechniques[kRenderObjNoTexture];
    default:
        return m_axTechniques[kRenderObj];
    }
}

// Hierarchies have no variant without texture, so 3, which has its own object technique, gives the
// normal one here.
RenderEffectTechnique& VZ_ObjectsEffect::GetHierarchyTechnique(int renderType)
{
    switch (renderType) {
    case 1:
        return m_axTechniques[kRenderHierHighlight];
    case 2:
        return m_axTechniques[kRenderHierSelected];
    default:
        return m_axTechniques[kRenderHierNormal];
    }
}

RenderEffectTechnique& VZ_ObjectsEffect::GetShadowedObjectTechnique(bool bump, bool specular)
{
    if (!bump) return m_axTechniques[kRenderObjWithShadows];
    return m_axTechniques[specular ? kRenderObjWithShadowsAndBumpAndSpecular : kRenderObjWithShadowsAndBump];
}

RenderEffectTechnique& VZ_ObjectsEffect::GetShadowedHierarchyTechnique(bool bump, bool specular)
{
    // Without bump the specular flag is ignored: (false, true) gives the same technique as (false,
    // false).
    if (!bump) return m_axTechniques[kRenderHierWithShadows];
    return m_axTechniques[specular ? kRenderHierWithShadowsAndBumpAndSpecular : kRenderHierWithShadowsAndBump];
}

}  // namespace VZR
