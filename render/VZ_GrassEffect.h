// VZ_GrassEffect: the effect of the grass blades and slices ("Grass.fx"), shadow-receiving. A
// member of the grass renderer of the scenery. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_GrassEffect.cpp.
struct VZ_GrassEffectIds {
    enum TechniqueId {
        kRenderBlade3D,  // "RenderBlade3D"
        kRenderSlice,    // "RenderSlice"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,     // "g_mWorldViewProjection"
        kDiffuseTexture,          // "g_DiffuseTexture"
        kNormalTexture,           // "g_NormalTexture"
        kCameraSideVec,           // "g_CameraSideVec"
        kWindDirAndStrength,      // "g_WindDirAndStrength"
        kWindSideVecAndStrength,  // "g_WindSideVecAndStrength"
        kEyePos,                  // "g_EyePos"
        kGlobalBladeWidthScalar,  // "g_GlobalBladeWidthScalar"
        kElementOrigin,           // "g_ElementOrigin"
        kElementDensity,          // "g_ElementDensity"
        kMirrorX,                 // "g_fMirrorX"
        kMirrorZ,                 // "g_fMirrorZ"
        kLightDirn,               // "g_LightDirn"
        kHeightScalar,            // "g_fHeightScalar"
        kCornerYValues,           // "g_fCornerYValues"
        kCornerColourValues,      // "g_fCornerColourValues"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_GrassEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, VZ_GrassEffectIds> {
public:
    void GetHandles() override;

    // Loads the named member of the effects archive. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
