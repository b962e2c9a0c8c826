/*
 * Draws a textured band of scenery round the camera with the sky effect's scenery technique.
 * RenderAtFarPlane wraps Render in depth states and a viewport that hold it at the far plane, but
 * in the reflection pass, or without a device, it calls Render directly. Render joins the
 * settings' placement to the scene camera and light, and draws nothing until the model, the
 * settings and a loaded texture are all there.
 */
#include "scenery/sky/VZ_Panorama.h"

#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_PanoramaSettings.h"

namespace VZR {

void VZ_Panorama::SetModel(VZ_Model* model)
{
    if (model == m_pxModel) return;
    ReleaseModel();
    m_pxModel = model;
}

void VZ_Panorama::ReleaseModel()
{
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
    m_pxModel = nullptr;
}

// The picture's width covers the whole circumference, so a 4096 x 512 picture at factor 1 gives
// 512 x 6283 / 4096, about 785 units.
float VZ_Panorama::HeightScale(unsigned width, unsigned height, float heightFactor)
{
    // A picture without width gives a flat band instead of a division by zero.
    if (width == 0) return 0.0f;
    return (static_cast<float>(height) * 2.0f * 3.14159265f / static_cast<float>(width)) * heightFactor * 1000.0f;
}

void VZ_Panorama::RenderAtFarPlane(bool reflection)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (reflection || device == nullptr) {
        Render(reflection);
        return;
    }
    // The band is drawn at exactly 1.0, the usual clear depth, so a strict less-than test would
    // reject it wherever nothing nearer has been drawn.
    const DWORD oldFunc = VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    VZ_Rendering::SetZWrite(FALSE);
    D3DVIEWPORT9 saved{};
    device->GetViewport(&saved);
    D3DVIEWPORT9 far = saved;
    // With both ends of the depth range at 1.0, every vertex lands on the far plane whatever its
    // distance.
    far.MinZ = far.MaxZ = 1.0f;
    device->SetViewport(&far);
    Render(false);
    device->SetViewport(&saved);
    // Depth writes are switched on here whatever they were before; the viewport and the compare
    // function get their saved values back.
    VZ_Rendering::SetZWrite(TRUE);
    VZ_Rendering::SetZFunc(oldFunc);
}

void VZ_Panorama::Render(bool reflection)
{
    if (m_pxModel == nullptr || m_pxSettings == nullptr || m_pxSettings->pxTexture == nullptr ||
        m_pxSettings->pxTexture->GetTexture() == nullptr || m_pxModel->m_apxMeshes.empty())
        return;
    const VZ_PanoramaSettings& s = *m_pxSettings;
    const VZ_Vector3& eye = GetSceneCamera().vPosition;
    // The band follows the eye in x and z only, so it never comes nearer but keeps its height in
    // the world. The reflection pass centres it on the world's origin.
    const VZ_Vector3 centre =
        reflection ? VZ_Vector3{0.0f, s.fHeightOffset, 0.0f} : VZ_Vector3{eye.x, s.fHeightOffset, eye.z};

    D3DXMATRIX turn, turnBack;
    D3DXMatrixRotationY(&turn, s.fRotation * 3.14159265f / 180.0f);
    // The transpose of a pure rotation is its inverse. It takes the sun's direction into the
    // model's own space, so the lit side still faces the sun when the band is turned.
    D3DXMatrixTranspose(&turnBack, &turn);
    const VZ_Vector3 towardsSun = -GetSceneLightDirection();
    D3DXVECTOR3 light(towardsSun.x, towardsSun.y, towardsSun.z), lightInModel;
    D3DXVec3TransformNormal(&lightInModel, &light, &turnBack);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kLightDirInObjectSpace)
        .SetFloat3(lightInModel.x, lightInModel.y, lightInModel.z);

    const float heightScale = HeightScale(s.pxTexture->GetWidth(), s.pxTexture->GetHeight(), s.fHeightFactor);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetAlphaRef(0);
    VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    VZ_Rendering::SetBlendMode(1);

    D3DXMATRIX scale, move, world, wvp;
    D3DXMatrixScaling(&scale, 1000.0f, heightScale, 1000.0f);
    D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
    // Vectors are rows here, so the leftmost matrix acts first: scale, turn, then move. Moving
    // before turning would swing the band round the world's origin.
    D3DXMatrixMultiply(&world, &scale, &turn);
    D3DXMatrixMultiply(&world, &world, &move);
    D3DXMatrixMultiply(&wvp, &world, &GetSceneCamera().xViewProjection);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kWorldViewProjection).SetMatrix(&wvp);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kSceneryColour).SetVector(1.0f, 1.0f, 1.0f, 1.0f);
    g_xSkyEffect.Parameter(VZ_SkyEffect::kSceneryTexture).SetTextureOf(s.pxTexture);
    RenderEffectTechnique& technique = g_xSkyEffect.Technique(VZ_SkyEffect::kRenderScenery);
    if (technique.Begin(0)) {
        for (const auto& mesh : m_pxModel->m_apxMeshes) mesh->Draw(GeometryBuffer::kTriangles, 0, -1, true);
        technique.End();
    }
}

}  // namespace VZR
