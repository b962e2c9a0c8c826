// The sky's dome and cloud passes.
#include "foundation/VZ_Geometry.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"

namespace VZR {

namespace {

void DrawDome(VZ_Model* model, const VZ_Vector3& centre, float size, float yScale, VZ_SkyEffect::TechniqueId technique)
{
    const VZ_SceneCamera& camera = GetSceneCamera();
    D3DXMATRIX scale, move, world, wvp;
    D3DXMatrixScaling(&scale, size, yScale, size);
    D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
    D3DXMatrixMultiply(&world, &scale, &move);
    D3DXMatrixMultiply(&wvp, &world, &camera.xViewProjection);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kWorldViewProjection).SetMatrix(&wvp);
    RenderEffectTechnique& t = g_xSkyEffect.Technique(technique);
    if (t.Begin(0)) {
        model->m_apxMeshes[0]->Draw(GeometryBuffer::kTriangles, 0, -1, true);
        t.End();
    }
}

}  // namespace

void VZ_Sky::RenderSkyDome()
{
    m_bSunInFront = false;
    VZ_Vector3 sun{0.0f, 1.0f, 0.0f};
    if (m_pxSettings != nullptr)
        SphericalToVector(sun, 1.0f, m_pxSettings->vSunPosition.y, m_pxSettings->vSunPosition.z);
    const VZ_Vector3& eye = GetSceneCamera().vPosition;
    RenderSkyDome(VZ_Vector3{eye.x, 0.0f, eye.z}, 1000.0f, sun);
}

void VZ_Sky::RenderSkyDome(const VZ_Vector3& centre, float size, const VZ_Vector3& sun)
{
    if (m_xDesc.iDome == 0 || m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty() ||
        m_pxModel->m_apxMeshes[0]->GetIndexCount() == 0)
        return;
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kSunPos).SetFloat3(sun.x, sun.y, sun.z);
    // The sun's glow is placed as seen from the eye, where its sprite stands.
    const VZ_Vector3& eye = GetSceneCamera().vPosition;
    g_xSkyEffect.Parameter(VZ_SkyEffect::kEyeInDome)
        .SetFloat3((eye.x - centre.x) / size, (eye.y - centre.y) / size, (eye.z - centre.z) / size);
    DrawDome(m_pxModel, centre, size, size, VZ_SkyEffect::kRenderSky);
    // The same dome mirrored below the horizon.
    DrawDome(m_pxModel, centre, size, -size, VZ_SkyEffect::kRenderSkyBottom);
}

void VZ_Sky::RenderBackdrop(bool issue)
{
    RenderSkyDome();
    // The sun's occlusion queries run in the main view: they measure it for the glare and flares.
    RenderSun(issue);
    RenderClouds();
    VZ_Rendering::FlushQuads();
    // The sky lies behind everything.
    ClearDevice(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

void VZ_Sky::RenderClouds()
{
    if (m_xDesc.iClouds != 0) VZ_CloudLayer::Render(m_pxModel, GetSceneCamera().vPosition);
}

}  // namespace VZR
