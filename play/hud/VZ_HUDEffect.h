// VZ_HUDEffect: the effect ("HUD.fx" in the effects archive) that draws the HUD's 3D aim
// marker: the model's texture lit by a light given in object space, faded by an alpha.
// Owned by the HUD; main thread.
#pragma once

#include "render/VZ_EffectHandleTable.h"

namespace VZR {

struct VZ_HUDEffectIds {
    enum TechniqueId { kShotMarker, kTechniqueCount };  // "RenderHUDShotMarker"
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kTexture,              // "g_txObjectTexture"
        kLightDirection,       // "g_LightDirInObjectSpace"
        kTextureRotation1,     // "g_mTextureRotMat1"
        kTextureRotation2,     // "g_mTextureRotMat2"
        kAlpha,                // "g_ShotMarkerAlpha"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_HUDEffect final : public VZ_EffectHandleTable<RenderEffect, VZ_HUDEffectIds> {
public:
    ~VZ_HUDEffect() { Release(); }
    void GetHandles() override { LookUpAllHandles(); }
    // "HUD.fx" from the effects archive; a failure is logged and the HUD goes on without it.
    bool LoadHudEffect();
};

}  // namespace VZR
