/*
 * Fills the cached state of one texture stage with its start values and translates the cache's
 * compact sampler slots into Direct3D types. Both work on memory alone and call no device.
 */
#include "render/VZ_StageCache.h"

#include <cstring>

namespace VZR {

void VZ_StageCache::SetDefaults(DWORD stage)
{
    pxTexture = nullptr;
    // The array is indexed by the D3DTSS_ value itself. States not set below stay 0, which for the
    // second colour and alpha arguments means D3DTA_DIFFUSE.
    std::memset(adwStageStates, 0, sizeof(adwStageStates));
    adwStageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    adwStageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    adwStageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    adwStageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    adwStageStates[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    adwStageStates[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    adwStageStates[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    adwStageStates[D3DTSS_TEXCOORDINDEX] = stage;
    adwSamplerStates[kMipFilter] = D3DTEXF_NONE;
    adwSamplerStates[kMinFilter] = D3DTEXF_POINT;
    adwSamplerStates[kMagFilter] = D3DTEXF_POINT;
    adwSamplerStates[kAddressU] = D3DTADDRESS_WRAP;
    adwSamplerStates[kAddressV] = D3DTADDRESS_WRAP;
    adwSamplerStates[kMaxMipLevel] = 0;
    adwSamplerStates[kBorderColour] = 0;
}

D3DSAMPLERSTATETYPE VZ_StageCache::SamplerType(int index)
{
    // Must follow the order of the Sampler enum; index has to lie in 0 to kSamplerCount - 1.
    static const D3DSAMPLERSTATETYPE kTypes[kSamplerCount] = {
        D3DSAMP_MIPFILTER, D3DSAMP_MINFILTER,   D3DSAMP_MAGFILTER,  D3DSAMP_ADDRESSU,
        D3DSAMP_ADDRESSV,  D3DSAMP_MAXMIPLEVEL, D3DSAMP_BORDERCOLOR};
    return kTypes[index];
}

}  // namespace VZR
