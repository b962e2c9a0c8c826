/*
 * Sets blending states that stay in force after the call, until other code changes them.
 */
#include "scenery/sky/VZ_TextureStages.h"

#include "render/VZ_Rendering.h"

namespace VZR {

void SetTextureTimesDiffuseStages()
{
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // In Direct3D a disabled colour operation ends the cascade, so later stages left on by earlier
    // drawing take no part.
    VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace VZR
