/*
 * Draws one built-in shape with the objects effect: it sets the blend and cull states, builds the
 * matrices, fills the effect's parameters from the scene and the style, then draws once or twice.
 * The parameters are set before Begin, and both passes share them.
 */
#include "features/VZ_EditorMarker.h"

#include "platform/VZDirectX.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

void VZ_EditorMarker::Draw(const VZ_Vector3& vPosition, const VZ_Vector3& vScale, const Style& xStyle)
{
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
    D3DXMATRIX xScale, xMove, xWorld, xWvp;
    D3DXMatrixScaling(&xScale, vScale.x, vScale.y, vScale.z);
    D3DXMatrixTranslation(&xMove, vPosition.x, vPosition.y, vPosition.z);
    D3DXMatrixMultiply(&xWorld, &xScale, &xMove);
    // Row vectors are used, so the order is scale, move, then view-projection; moving first would
    // scale the position too.
    D3DXMatrixMultiply(&xWvp, &xWorld, &GetSceneCamera().xViewProjection);
    VZ_Rendering::SetTransform(D3DTS_WORLD, &xWorld);

    VZ_ObjectsEffect& fx = g_xObjectsEffect;
    fx.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&xWvp);
    const VZ_Vector3& sun = GetSceneLightDirection();
    // The marker is never rotated, so the negated world direction also serves in object space.
    fx.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(-sun.x, -sun.y, -sun.z);
    const float afWhite[4] = {1, 1, 1, 1};
    fx.Parameter(VZ_ObjectsEffect::kLightDiffuse).SetFloat4(afWhite);
    const DWORD a = GetSceneAmbientColour();
    // The colour is packed as ARGB: 0xff804020 gives about 0.50, 0.25, 0.13 and alpha 1.
    const float afAmbient[4] = {((a >> 16) & 0xff) / 255.0f, ((a >> 8) & 0xff) / 255.0f, (a & 0xff) / 255.0f,
                                ((a >> 24) & 0xff) / 255.0f};
    fx.Parameter(VZ_ObjectsEffect::kLightAmbient).SetFloat4(afAmbient);
    fx.Parameter(VZ_ObjectsEffect::kMaterialAmbientColor).SetFloat4(xStyle.afAmbient);
    fx.Parameter(VZ_ObjectsEffect::kMaterialDiffuseColor).SetFloat4(xStyle.afDiffuse);
    fx.Parameter(VZ_ObjectsEffect::kNoTextureColour).SetFloat4(xStyle.afNoTexture);
    fx.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(1.0f);

    RenderEffectTechnique& technique = fx.GetObjectTechnique(xStyle.iTechnique);
    const int passes = xStyle.bWireframe ? 2 : 1;
    for (int i = 0; i < passes; ++i) {
        VZ_Rendering::SetFillMode(i == 0 ? D3DFILL_SOLID : D3DFILL_WIREFRAME);
        if (!technique.Begin(0)) break;
        if (xStyle.eShape == kSphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
        technique.End();
    }
    // Also reached when Begin fails in the wireframe pass, so later drawing does not inherit that
    // mode.
    VZ_Rendering::SetFillMode(D3DFILL_SOLID);
}

}  // namespace VZR
