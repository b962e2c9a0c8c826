/*
 * Supplies the name tables for the rain effect's handles and loads the effect from the effects
 * archive.
 */
#include "render/VZ_RainEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

const char* const VZ_RainEffectIds::kTechniqueNames[VZ_RainEffectIds::kTechniqueCount] = {
    "RenderRain",
};

// The order has to match ParameterId: kScaleUV is 3, and entry 3 is "g_ScaleUV".
const char* const VZ_RainEffectIds::kParameterNames[VZ_RainEffectIds::kParameterCount] = {
    "g_mWorldViewProjection", "g_txRain", "g_OffsetUV", "g_ScaleUV", "g_Diffuse",
};

void VZ_RainEffect::GetHandles()
{
    LookUpAllHandles();
}

int VZ_RainEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load rain.fx\n");
    return 0;
}

}  // namespace VZR
