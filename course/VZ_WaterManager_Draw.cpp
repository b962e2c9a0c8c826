// Drawing the water mesh that follows the terrain under water lines.
#include "course/VZ_WaterManager.h"
#include "features/VZ_WaterPass.h"
#include "features/VZ_WaterSurfaceHooks.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

namespace {
// Both offsets are negative, so they lower the depth of the water's pixels. The first is a
// constant of about 1/65535; the second is multiplied by the triangle's depth slope, so steeply
// inclined triangles shift further.
constexpr float kDepthBias = -1.5259022e-05f;
constexpr float kSlopeScaleDepthBias = -0.6f;
}  // namespace

void VZ_WaterManager::DrawWaterSurfaces()
{
    // Returns before any device state is touched, so there is nothing to restore on this path.
    if (!m_pxMesh || m_pxMesh->GetIndexCount() == 0) return;
    // Stage 0 passes the texture factor through as both colour and alpha; the factor set below is
    // opaque red in ARGB order.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureFactor(0xFFFF0000);
    VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, kDepthBias);
    VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, kSlopeScaleDepthBias);

    const VZ_SceneCamera& cam = GetSceneCamera();
    const D3DXMATRIX xTextureSpace = VZ_WaterPass::TextureSpace();
    D3DXMATRIX xViewportScale;
    // The product applies the view-projection first and the texture-space matrix second; swapping
    // the operands would give a different transform.
    D3DXMatrixMultiply(&xViewportScale, &cam.xViewProjection, &xTextureSpace);
    VZ_WaterEffect& fx = g_xWaterEffect;
    // No world matrix is multiplied in: the vertices go through the view-projection alone, so they
    // must already be in world space.
    fx.Parameter(VZ_WaterEffect::kWorldViewProjection).SetMatrix(&cam.xViewProjection);
    fx.Parameter(VZ_WaterEffect::kWorldViewProjViewportScale).SetMatrix(&xViewportScale);
    const VZ_WaterSurfaceHooks& hooks = WaterSurfaceHooks();
    fx.Parameter(VZ_WaterEffect::kBumpMap1).SetTexture(hooks.pfnNormalMap ? hooks.pfnNormalMap() : nullptr);
    const VZ_Vector3& sun = GetSceneLightDirection();
    // The effect gets the reversed light direction: (0, -1, 0) is passed as (0, 1, 0).
    fx.Parameter(VZ_WaterEffect::kLightDir).SetFloat3(-sun.x, -sun.y, -sun.z);
    fx.Parameter(VZ_WaterEffect::kEyePos).SetFloat3(cam.vPosition.x, cam.vPosition.y, cam.vPosition.z);
    // The water darkens where the sun's shadow maps say it is shaded.
    if (VZ_ShadowMapManager* shadows = VZ_ShadowMapManager::Current()) shadows->SetEffectMatrices(nullptr, fx);
    VZ_Rendering::SetBlendMode(0);

    VZ_WaterPass::SetWindParameters();

    RenderEffectTechnique& technique = fx.Technique(VZ_WaterEffect::kNewTech3D);
    // If the technique does not begin, only the drawing is skipped; the states below are still put
    // back.
    if (technique.Begin(0)) {
        m_pxMesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
        technique.End();
    }
    // These are fixed values, not the ones found on entry, so a caller with its own depth bias or
    // stage 0 settings must set them again.
    VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, 0.0f);
    VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, 0.0f);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

}  // namespace VZR
