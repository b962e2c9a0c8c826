// VZ_RainEffect: the effect of the falling rain ("Rain.FX"). One static instance
// (g_xRainEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_RainEffect.cpp.
struct VZ_RainEffectIds {
    enum TechniqueId {
        kRenderRain,  // "RenderRain"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,  // "g_mWorldViewProjection"
        kRain,                 // "g_txRain"
        kOffsetUV,             // "g_OffsetUV"
        kScaleUV,              // "g_ScaleUV"
        kDiffuse,              // "g_Diffuse"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_RainEffect : public VZ_EffectHandleTable<RenderEffect, VZ_RainEffectIds> {
public:
    void GetHandles() override;

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
