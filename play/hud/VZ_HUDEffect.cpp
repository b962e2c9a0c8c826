/*
 * Names the HUD effect's technique and shader parameters, and loads HUD.fx from the effects
 * archive, logging a failed load and returning false.
 */
#include "play/hud/VZ_HUDEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"

namespace VZR {

const char* const VZ_HUDEffectIds::kTechniqueNames[kTechniqueCount] = {"RenderHUDShotMarker"};
// Kept in ParameterId order, so kAlpha (5) picks "g_ShotMarkerAlpha".
const char* const VZ_HUDEffectIds::kParameterNames[kParameterCount] = {
    "g_mWorldViewProjection", "g_txObjectTexture", "g_LightDirInObjectSpace",
    "g_mTextureRotMat1",      "g_mTextureRotMat2", "g_ShotMarkerAlpha",
};

bool VZ_HUDEffect::LoadHudEffect()
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    if (Load(archive, u"HUD.fx", 0)) return true;
    LogMessage(u"Failed to load HUD.fx\n");
    return false;
}

}  // namespace VZR
