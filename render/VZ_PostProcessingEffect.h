// VZ_PostProcessingEffect: the full-screen passes of the post-processing module
// ("PostProcess.fx"): copies, down and up filters, bright pass, bloom, blurs, depth of field and
// the brightness and contrast adjustment. It compiles without the common definitions of its own
// (AddDefines adds none) and, after its lookup, sets the filter offsets for the back buffer's
// size. A member of the post-processing module. Main thread.
#pragma once

#include "render/VZ_EffectHandleTable.h"

namespace VZR {

// The ids of the techniques and parameters; the names are in VZ_PostProcessingEffect.cpp.
struct VZ_PostProcessingEffectIds {
    enum TechniqueId {
        kPostProcessCopy,                      // "PostProcessCopy"
        kPostProcessDownFilter,                // "PostProcessDownFilter"
        kPostProcessUpFilter,                  // "PostProcessUpFilter"
        kPostProcessCombine,                   // "PostProcessCombine"
        kPostProcessBrightPass,                // "PostProcessBrightPass"
        kPostProcessBloomHoriz,                // "PostProcessBloomHoriz"
        kPostProcessBloomVert,                 // "PostProcessBloomVert"
        kPostProcessGaussianBlurHoriz,         // "PostProcessGaussianBlurHoriz"
        kPostProcessGaussianBlurVert,          // "PostProcessGaussianBlurVert"
        kPostProcessDoFCombine,                // "PostProcessDoFCombine"
        kPostProcessCalcDoFBlur,               // "PostProcessCalcDoFBlur"
        kPostProcessAdjustBrightnessContrast,  // "PostProcessAdjustBrightnessContrast"
        kTechniqueCount
    };
    enum ParameterId {
        kSrcColor,               // "g_txSrcColor"
        kOriginalColor,          // "g_txOriginalColor"
        kDepth,                  // "g_txDepth"
        kTexelCoordsDownFilter,  // "TexelCoordsDownFilter"
        kBloomPixelKernelHoriz,  // "BloomPixelKernelHoriz"
        kBloomScale,             // "BloomScale"
        kContrastScalar,         // "g_ContrastScalar"
        kContrastBrightness,     // "g_ContrastBrightness"
        kDOFpixelSizeHigh,       // "DOFpixelSizeHigh"
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_PostProcessingEffect : public VZ_EffectHandleTable<RenderEffect, VZ_PostProcessingEffectIds> {
public:
    void GetHandles() override;
    void AddDefines() override;
    // "TexelCoordsDownFilter" (a 4 x 4 box of texel centres), "BloomPixelKernelHoriz" (13
    // texels across) and "DOFpixelSizeHigh" for a back buffer of that size.
    void SetFilterOffsets(UINT width, UINT height);

    // Loads the named member of the effects archive; a failure is only logged. Returns 0.
    int LoadFromArchive(const WCHAR* fileName, DWORD flags);
};

}  // namespace VZR
