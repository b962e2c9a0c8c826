/*
 * Binds the ids of the lines effect to the names used in its shader source and loads it from the
 * effects archive.
 */
#include "render/VZ_LinesEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// Indexed by TechniqueId, so the order must match the enum; a name too few still compiles and
// leaves a null entry.
const char* const VZ_LinesEffectIds::kTechniqueNames[VZ_LinesEffectIds::kTechniqueCount] = {
    "OverrideAlpha",
    "BlendLine",
};

const char* const VZ_LinesEffectIds::kParameterNames[VZ_LinesEffectIds::kParameterCount] = {
    "g_mWorldViewProjection", "g_txTexture", "g_Alpha", "g_BlendMaskTexture", "g_BlendRotScaleTextureMat",
};

void VZ_LinesEffect::GetHandles()
{
    LookUpAllHandles();
}

int VZ_LinesEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load Lines.fx\n");
    return 0;
}

}  // namespace VZR
