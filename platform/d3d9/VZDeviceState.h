// Platform-internal: the device's Direct3D state as the caller set it (render states, texture
// stage states, sampler states, transforms, viewport, scissor rectangle, vertex format), with
// Direct3D 9's defaults. The bound objects (textures, buffers, targets) are kept by the device
// itself. Plain value; main thread.
#pragma once

#include "platform/d3d9/VZD3D9Records.h"

namespace VZR::Platform {

constexpr UINT kMaxStages = 8;  // texture stages and samplers of the fixed pipeline
constexpr UINT kRenderStateCount = 256;
constexpr UINT kStageStateCount = 33;  // D3DTSS_CONSTANT is the last
constexpr UINT kSamplerStateCount = 14;

struct VZDeviceState {
    DWORD renderStates[kRenderStateCount];
    DWORD stageStates[kMaxStages][kStageStateCount];
    DWORD samplerStates[kMaxStages][kSamplerStateCount];
    D3DMATRIX world[4];
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DMATRIX textureMatrix[kMaxStages];
    D3DVIEWPORT9 viewport;
    RECT scissor;
    DWORD fvf;

    // Direct3D 9's state after device creation or Reset, for a target of that size.
    void SetDefaults(bool autoDepthStencil, UINT width, UINT height);

    float RenderStateFloat(D3DRENDERSTATETYPE state) const;
};

void SetIdentity(D3DMATRIX& matrix);

}  // namespace VZR::Platform
