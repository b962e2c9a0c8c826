// VZ_LinesEffect: the effect of the painted lines and blend lines ("Lines.FX"). One static
// instance (g_xLinesEffect), loaded at device initialisation. Main thread.
#pragma once

#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_LinesEffect.cpp.
struct VZ_LinesEffectIds {
    enum TechniqueId {
        kOverrideAlpha,  // "OverrideAlpha"
        kBlendLine,      // "BlendLine"
        kTechniqueCount
    };
    enum ParameterId {
        kWorldViewProjection,      // "g_mWorldViewProjection"
        kTexture,                  // "g_txTexture"
        kAlpha,                    // "g_Alpha"
        kBlendMaskTexture,         // "g_BlendMaskTexture"
        kBlendRotScaleTextureMat,  // "g_BlendRotScaleTextureMat"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_LinesEffect : public VZ_EffectHandleTable<RenderEffect, VZ_LinesEffectIds> {
public:
    void GetHandles() override;

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
