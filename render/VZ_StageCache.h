// The rendering module's belief about one texture stage: the texture set on it, its
// texture-stage states of types 0 to 32 and seven sampler states. In-memory only.
#pragma once

#include "platform/VZDirectX.h"

namespace VZR {

struct VZ_StageCache {
    // Sampler states kept per stage, in this order.
    enum Sampler {
        kMipFilter,
        kMinFilter,
        kMagFilter,
        kAddressU,
        kAddressV,
        kMaxMipLevel,
        kBorderColour,
        kSamplerCount
    };
    static constexpr DWORD kStageStateCount = 33;  // types 0..32

    IDirect3DBaseTexture9* pxTexture;
    DWORD adwStageStates[kStageStateCount];
    DWORD adwSamplerStates[kSamplerCount];

    // The values a stage starts with: no texture, MODULATE of TEXTURE (colour), SELECTARG1 of
    // TEXTURE (alpha), CURRENT for arg 0 and the result, the stage's own coordinate set, and
    // point sampling without mip maps, wrapping.
    void SetDefaults(DWORD stage);

    static D3DSAMPLERSTATETYPE SamplerType(int index);
};

}  // namespace VZR
