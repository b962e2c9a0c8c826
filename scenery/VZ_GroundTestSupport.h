// Test support of the scenery frames (built into the test binaries only): plain textured ground
// (banks, bunkers, fields) drawn with the fixed-function stages under the scene camera, shaded
// by its vertex colours. Main thread.
#pragma once

#include <vector>

#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"

namespace VZR::GroundTest {

struct GroundVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};

// Triangle list, depth tested and written, both faces, no blending or lighting.
inline void DrawGround(IDirect3DDevice9* device, const std::vector<GroundVertex>& vertices, VZ_Texture* texture)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const VZ_SceneCamera& cam = GetSceneCamera();
    VZ_Rendering::SetTransform(D3DTS_WORLD, &identity);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &cam.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &cam.xProjection);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
    VZ_Rendering::SetTexture(0, texture ? texture->GetTexture() : nullptr);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    VZ_Rendering::ForgetStreamAndIndices();
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(vertices.size() / 3), vertices.data(), sizeof(GroundVertex));
    VZ_Rendering::ForgetStreamAndIndices();
    VZ_Rendering::ForgetFVF();
}

}  // namespace VZR::GroundTest
