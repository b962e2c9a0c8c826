// VZ_ObjectsEffect: the effect of placed objects, models and skinned hierarchies ("Objects.FX"),
// shadow-receiving. It holds the records the drawing code of models, hierarchies, 2D objects
// and markers sets and begins, and chooses their techniques by render type and by whether a
// mesh has a tangent frame (bump) and a specular map. One static instance (g_xObjectsEffect),
// loaded by the rendering module at device initialisation. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_ObjectsEffect.cpp.
struct VZ_ObjectsEffectIds {
    enum TechniqueId {
        kRenderObj,
        kRenderObjHighlight,
        kRenderObjSelected,
        kRenderObjNoTexture,
        kRenderObjWithShadows,
        kRenderObjWithShadowsAndBump,
        kRenderObjWithShadowsAndBumpAndSpecular,
        kRenderHierWithShadows,
        kRenderHierWithShadowsAndBump,
        kRenderHierWithShadowsAndBumpAndSpecular,
        kRenderHierNormal,
        kRenderHierHighlight,
        kRenderHierSelected,
        kRenderObjMirror,
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,    // "g_mWorldViewProjection"
        kObjectTexture,          // "g_txObjectTexture"
        kBumpTexture,            // "g_txBumpTexture"
        kSpecularTexture,        // "g_txSpecularTexture"
        kLightDiffuse,           // "g_LightDiffuse"
        kLightAmbient,           // "g_LightAmbient"
        kLightDirInObjectSpace,  // "g_LightDirInObjectSpace"
        kEyePosInObjectSpace,    // "g_EyePosInObjectSpace"
        kMaterialAmbientColor,   // "g_MaterialAmbientColor"
        kMaterialDiffuseColor,   // "g_MaterialDiffuseColor"
        kAlphaScalar,            // "g_fAlphaScalar"
        kNoTextureColour,        // "g_NoTextureColour"
        kCurMaxBlendsMinusOne,   // "g_iCurMaxBlendsMinusOne"
        kWorldMatrixArray,       // "mWorldMatrixArray", the bone palette of skinned models
        kMirrorDrawDistance,     // "g_fMirrorDrawDistance"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_ObjectsEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, VZ_ObjectsEffectIds> {
public:
    void GetHandles() override;
    // "g_LightDiffuse" (1, 1, 1, 1), "g_LightAmbient" the scene's ambient colour, the material
    // colours (1, 1, 1, 0) and (1, 1, 1, 1).
    virtual void SetFrameParameters();

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);

    // 1 highlight, 2 selected, 3 without texture, anything else the plain technique.
    RenderEffectTechnique& GetObjectTechnique(int renderType);
    // 1 highlight, 2 selected, anything else the normal hierarchy technique.
    RenderEffectTechnique& GetHierarchyTechnique(int renderType);
    // Specular counts only with bump.
    RenderEffectTechnique& GetShadowedObjectTechnique(bool bump, bool specular);
    RenderEffectTechnique& GetShadowedHierarchyTechnique(bool bump, bool specular);
};

}  // namespace VZR
