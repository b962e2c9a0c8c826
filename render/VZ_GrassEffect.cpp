/*
 * Supplies the names behind the grass effect's ids, from which GetHandles looks up the handles,
 * and loads the effect from the effects archive.
 */
#include "render/VZ_GrassEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// An entry's position is its id, so this list must keep the order of TechniqueId, and the next one
// that of ParameterId.
const char* const VZ_GrassEffectIds::kTechniqueNames[VZ_GrassEffectIds::kTechniqueCount] = {
    "RenderBlade3D",
    "RenderSlice",
};

const char* const VZ_GrassEffectIds::kParameterNames[VZ_GrassEffectIds::kParameterCount] = {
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

void VZ_GrassEffect::GetHandles()
{
    // The base class looks up its own shadow handles first.
    VZ_BaseEffectUsesShadow::GetHandles();
    LookUpAllHandles();
}

int VZ_GrassEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    Load(archive, fileName, flags);
    return 0;
}

}  // namespace VZR
