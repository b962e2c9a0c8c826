// Drawing the water mesh that follows the terrain under water lines.
#include "course/VZ_WaterManager.h"
#include "course/features/VZ_WaterSurfaceHooks.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Maths.h"
#include "physics/VZ_Environment.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

namespace {
constexpr float kDepthBias = -1.5259022e-05f;
constexpr float kSlopeScaleDepthBias = -0.6f;
} // namespace

void VZ_WaterManager::DrawWaterSurfaces()
{
    if (!m_pxMesh || m_pxMesh->GetIndexCount() == 0) return;
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureFactor(0xFFFF0000);
    VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, kDepthBias);
    VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, kSlopeScaleDepthBias);

    const VZ_SceneCamera& cam = GetSceneCamera();
    D3DXMATRIX xTextureSpace, xViewportScale;
    D3DXMatrixIdentity(&xTextureSpace);
    xTextureSpace._11 = 0.5f;
    xTextureSpace._22 = -0.5f;
    xTextureSpace._41 = 0.5f;
    xTextureSpace._42 = 0.5f;
    D3DXMatrixMultiply(&xViewportScale, &cam.xViewProjection, &xTextureSpace);
    VZ_WaterEffect& fx = g_xWaterEffect;
    fx.Parameter(VZ_WaterEffect::kWorldViewProjection).SetMatrix(&cam.xViewProjection);
    fx.Parameter(VZ_WaterEffect::kWorldViewProjViewportScale).SetMatrix(&xViewportScale);
    const VZ_WaterSurfaceHooks& hooks = WaterSurfaceHooks();
    fx.Parameter(VZ_WaterEffect::kBumpMap1).SetTexture(hooks.pfnNormalMap ? hooks.pfnNormalMap() : nullptr);
    const VZ_Vector3& sun = GetSceneLightDirection();
    fx.Parameter(VZ_WaterEffect::kLightDir).SetFloat3(-sun.x, -sun.y, -sun.z);
    fx.Parameter(VZ_WaterEffect::kEyePos).SetFloat3(cam.vPosition.x, cam.vPosition.y, cam.vPosition.z);
    VZ_Rendering::SetBlendMode(0);

    const VZ_Environment& env = VZ_Environment::Get();
    VZ_Vector3 w;
    env.GetWindDirection(&w);
    const float f = env.GetWindFraction();
    const float k = (f + 0.2f) * 0.05f;
    const float ax = -w.x * k, az = -w.z * k;
    const float c = static_cast<float>(CosineDouble(0.17453294)), s = static_cast<float>(SineDouble(0.17453294));
    fx.Parameter(VZ_WaterEffect::kTextureScalar1).SetFloat2(ax, az);
    fx.Parameter(VZ_WaterEffect::kTextureScalar2).SetFloat2((ax * c - az * s) * 0.6f, (ax * s + az * c) * 0.6f);
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeed).SetFloat(0.9f * f + 0.1f);
    const float p = 0.5f * f + 0.5f;
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeedForPixelShader).SetFloat(p);
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeedForPixelShaderComplement).SetFloat(1.0f - p);
    fx.Parameter(VZ_WaterEffect::kTime).SetFloat(0.75f * VZ_GameClock::GetTotalTime());

    RenderEffectTechnique& technique = fx.Technique(VZ_WaterEffect::kNewTech3D);
    if (technique.Begin(0)) {
        m_pxMesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
        technique.End();
    }
    VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, 0.0f);
    VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, 0.0f);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

} // namespace VZR
