/*
 * Defines the five global effect objects and fills the default list of files to load them from.
 */
#include "render/VZ_StandardEffects.h"

#include "platform/VZPlatformText.h"
#include "render/VZ_StandardEffectFiles.h"

namespace VZR {

VZ_ObjectsEffect g_xObjectsEffect;
VZ_SkyEffect g_xSkyEffect;
VZ_WaterEffect g_xWaterEffect;
VZ_RainEffect g_xRainEffect;
VZ_LinesEffect g_xLinesEffect;

VZ_StandardEffectFiles::VZ_StandardEffectFiles() : axEntries{}
{
    // Same order as the enum, because i picks both the name and the entry.
    const WCHAR* const names[kCount] = {u"Objects.FX", u"Sky.FX", u"Water.FX", u"Rain.FX", u"Lines.FX"};
    for (int i = 0; i < kCount; ++i) {
        axEntries[i].bEnabled = TRUE;
        Platform::WideCopy(axEntries[i].szFile, MAX_PATH, names[i]);
    }
}

}  // namespace VZR
