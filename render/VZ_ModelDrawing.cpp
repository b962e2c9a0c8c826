/*
 * Sets the objects effect's parameters that depend on an object's world matrix, and keeps the
 * installed shadow hooks. One static pointer holds the hooks: SetShadowHooks writes it and the
 * shadow functions read it, so a change counts from the next call. The parameter setters read the
 * scene's camera and light at the time of the call, so those must be current before a draw.
 */
#include "render/VZ_ModelDrawing.h"

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"

namespace VZR::ModelDrawing {

namespace {

// Returns a reference to the pointer so that SetShadowHooks can assign through it. The struct is
// not copied and must outlive its installation.
const ShadowHooks*& InstalledHooks()
{
    static const ShadowHooks* hooks = nullptr;
    return hooks;
}

const D3DMATRIX* DrawingAsD3D(const VZ_Matrix& m)
{
    static_assert(sizeof(VZ_Matrix) == sizeof(D3DMATRIX));
    return reinterpret_cast<const D3DMATRIX*>(&m);
}

// An override flag with a null override falls back to the first texture of the mesh; null when
// that is missing too.
IDirect3DBaseTexture9* Chosen(IDirect3DBaseTexture9* override, bool useOverride, const std::vector<VZ_Texture*>& list)
{
    if (useOverride && override != nullptr) return override;
    if (!list.empty() && list.front() != nullptr) return list.front()->GetTexture();
    return nullptr;
}

}  // namespace

void SetShadowHooks(const ShadowHooks* hooks)
{
    InstalledHooks() = hooks;
}

bool ShadowsActive()
{
    return InstalledHooks() != nullptr;
}

const ShadowHooks& GetShadowHooks()
{
    // Stands in while nothing is installed: its members are all null, so callers need to test only
    // the hook they want.
    static const ShadowHooks none;
    return InstalledHooks() != nullptr ? *InstalledHooks() : none;
}

void SetShadowMatrices(const VZ_Matrix& world)
{
    if (GetShadowHooks().setReceiverMatrices != nullptr) GetShadowHooks().setReceiverMatrices(world);
}

void SetWorldViewProjection(VZ_ObjectsEffect& effect, const VZ_Matrix& world)
{
    const VZ_Matrix wvp = world * GetSceneViewProjection();
    effect.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(DrawingAsD3D(wvp));
}

void SetLightInObjectSpace(VZ_ObjectsEffect& effect, const VZ_Matrix& rotation, const VZ_Matrix* explicitMatrix)
{
    // For a pure rotation the transpose is the inverse, so this turns the world direction into
    // object space.
    VZ_Matrix transposed;
    VZ_Matrix::Transpose(transposed, rotation);
    VZ_Vector3 light;
    VZ_Vector3::TransformNormal(light, -GetSceneLightDirection(), transposed);
    if (explicitMatrix != nullptr) {
        VZ_Vector3 moved;
        VZ_Vector3::TransformCoord(moved, light, *explicitMatrix);
        light = moved;
    }
    effect.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(light.x, light.y, light.z);
}

void SetSurfaceTextures(VZ_ObjectsEffect& effect, const GeometryBuffer& mesh, const VZ_RenderInstance& instance,
                        const VZ_Matrix& world)
{
    if (mesh.HasTangentFrame())
        effect.Parameter(VZ_ObjectsEffect::kBumpTexture)
            .SetTexture(Chosen(instance.pxBumpOverride, (instance.dwFlags & kInstanceBumpOverride) != 0,
                               mesh.GetBumpTextures()));
    if (mesh.HasSpecularMap()) {
        effect.Parameter(VZ_ObjectsEffect::kSpecularTexture)
            .SetTexture(Chosen(instance.pxSpecularOverride, (instance.dwFlags & kInstanceSpecularOverride) != 0,
                               mesh.GetSpecularTextures()));
        VZ_Matrix inverse;
        // A world matrix without an inverse, such as one scaled to zero along an axis, leaves the
        // eye parameter as it was.
        if (VZ_Matrix::Inverse(inverse, nullptr, world)) {
            VZ_Vector3 eye;
            VZ_Vector3::TransformCoord(eye, GetSceneEyePosition(), inverse);
            effect.Parameter(VZ_ObjectsEffect::kEyePosInObjectSpace).SetFloat3(eye.x, eye.y, eye.z);
        }
    }
}

}  // namespace VZR::ModelDrawing
