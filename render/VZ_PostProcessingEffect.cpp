/*
 * Connects the techniques and parameters of the post-processing effect to fixed ids. The name
 * tables are indexed by those ids, and GetHandles uses them to fill the handle arrays through
 * which the passes are chosen and their values set. It ends by setting the sample offsets, which
 * depend on the back buffer size and have to be set again when that changes.
 */
#include "render/VZ_PostProcessingEffect.h"

#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// The order must follow the technique ids, since GetHandles indexes names and handles with the
// same id. A name out of place would silently bind the wrong pass.
const char* const VZ_PostProcessingEffectIds::kTechniqueNames[VZ_PostProcessingEffectIds::kTechniqueCount] = {
    "PostProcessCopy",       "PostProcessDownFilter",        "PostProcessUpFilter",
    "PostProcessCombine",    "PostProcessBrightPass",        "PostProcessBloomHoriz",
    "PostProcessBloomVert",  "PostProcessGaussianBlurHoriz", "PostProcessGaussianBlurVert",
    "PostProcessDoFCombine", "PostProcessCalcDoFBlur",       "PostProcessAdjustBrightnessContrast",
};

// In the order of the parameter ids, for the same reason.
const char* const VZ_PostProcessingEffectIds::kParameterNames[VZ_PostProcessingEffectIds::kParameterCount] = {
    "g_txSrcColor",          "g_txOriginalColor",     "g_txDepth",
    "TexelCoordsDownFilter", "BloomPixelKernelHoriz", "BloomScale",
    "g_ContrastScalar",      "g_ContrastBrightness",  "DOFpixelSizeHigh",
};

void VZ_PostProcessingEffect::GetHandles()
{
    // Techniques first, in the listed order, the two Gaussian blurs after the depth-of-field combine.
    GetTechnique(kTechniqueNames[kPostProcessCopy], m_axTechniques[kPostProcessCopy]);
    GetTechnique(kTechniqueNames[kPostProcessDownFilter], m_axTechniques[kPostProcessDownFilter]);
    GetTechnique(kTechniqueNames[kPostProcessUpFilter], m_axTechniques[kPostProcessUpFilter]);
    GetTechnique(kTechniqueNames[kPostProcessCombine], m_axTechniques[kPostProcessCombine]);
    GetTechnique(kTechniqueNames[kPostProcessBrightPass], m_axTechniques[kPostProcessBrightPass]);
    GetTechnique(kTechniqueNames[kPostProcessBloomHoriz], m_axTechniques[kPostProcessBloomHoriz]);
    GetTechnique(kTechniqueNames[kPostProcessBloomVert], m_axTechniques[kPostProcessBloomVert]);
    GetTechnique(kTechniqueNames[kPostProcessDoFCombine], m_axTechniques[kPostProcessDoFCombine]);
    GetTechnique(kTechniqueNames[kPostProcessGaussianBlurHoriz], m_axTechniques[kPostProcessGaussianBlurHoriz]);
    GetTechnique(kTechniqueNames[kPostProcessGaussianBlurVert], m_axTechniques[kPostProcessGaussianBlurVert]);
    GetTechnique(kTechniqueNames[kPostProcessCalcDoFBlur], m_axTechniques[kPostProcessCalcDoFBlur]);
    GetTechnique(kTechniqueNames[kPostProcessAdjustBrightnessContrast],
                 m_axTechniques[kPostProcessAdjustBrightnessContrast]);
    GetParameterHandle(kParameterNames[kSrcColor], m_axParameters[kSrcColor]);
    GetParameterHandle(kParameterNames[kOriginalColor], m_axParameters[kOriginalColor]);
    GetParameterHandle(kParameterNames[kDepth], m_axParameters[kDepth]);
    GetParameterHandle(kParameterNames[kTexelCoordsDownFilter], m_axParameters[kTexelCoordsDownFilter]);
    GetParameterHandle(kParameterNames[kBloomPixelKernelHoriz], m_axParameters[kBloomPixelKernelHoriz]);
    GetParameterHandle(kParameterNames[kBloomScale], m_axParameters[kBloomScale]);
    GetParameterHandle(kParameterNames[kContrastScalar], m_axParameters[kContrastScalar]);
    GetParameterHandle(kParameterNames[kContrastBrightness], m_axParameters[kContrastBrightness]);
    GetParameterHandle(kParameterNames[kDOFpixelSizeHigh], m_axParameters[kDOFpixelSizeHigh]);
    // Comes last because SetFilterOffsets writes through the parameter handles looked up above.
    const D3DSURFACE_DESC& backBuffer = VZ_Rendering::GetBackBufferDesc();
    SetFilterOffsets(backBuffer.Width, backBuffer.Height);
}

int VZ_PostProcessingEffect::LoadFromArchive(const WCHAR* fileName, DWORD flags)
{
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    // A failed load is only logged and the result is 0 either way, so a caller has to test a
    // technique to learn whether the effect is usable.
    if (!Load(archive, fileName, flags)) LogMessage(u"Failed to load PostProcess.fx\n");
    return 0;
}

void VZ_PostProcessingEffect::AddDefines() {}

void VZ_PostProcessingEffect::SetFilterOffsets(UINT width, UINT height)
{
    // Guards the divisions below; the offsets keep their earlier values.
    if (width == 0 || height == 0) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Sixteen x, y pairs: a 4 x 4 grid of samples around the centre, one texel apart, matching a
    // reduction to a quarter in each direction. At width 1024 the outermost x offset is 1.5 / 1024
    // = 0.00146.
    float box[32];
    int n = 0;
    for (float x : {1.5f, 0.5f, -0.5f, -1.5f}) {
        for (float y : {-1.5f, -0.5f, 0.5f, 1.5f}) {
            box[n++] = x / w;
            box[n++] = y / h;
        }
    }
    m_axParameters[kTexelCoordsDownFilter].SetFloatArray(box, 32);
    // Thirteen samples in a row, from six texels left to six right, as x, y pairs with y at 0. At
    // width 1024 the first is -6 / 1024 = -0.00586.
    float kernel[26];
    for (int k = -6; k <= 6; ++k) {
        kernel[(k + 6) * 2] = static_cast<float>(k) / w;
        kernel[(k + 6) * 2 + 1] = 0.0f;
    }
    m_axParameters[kBloomPixelKernelHoriz].SetFloatArray(kernel, 26);
    // The size of one back buffer pixel in texture coordinates.
    m_axParameters[kDOFpixelSizeHigh].SetFloat2(1.0f / w, 1.0f / h);
}

}  // namespace VZR
