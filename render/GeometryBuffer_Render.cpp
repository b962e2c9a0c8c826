// Drawing a model mesh with the objects effect and a render instance.
#include <cstring>

#include "foundation/VZ_Matrix.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {

// Angles hold pitch in x, yaw in y and roll in z, hence the y, x, z argument order. The flag is
// cleared here, so code that changes the angles must set it to 1 again or the old rotation stays
// in use.
void GeometryBuffer::RefreshRotation(VZ_RenderInstance& instance)
{
    if (instance.iRotationDirty != 1) return;
    VZ_Matrix::RotationYawPitchRoll(instance.xRotation, instance.xAngles.y, instance.xAngles.x, instance.xAngles.z);
    instance.iRotationDirty = 0;
}

// With the explicit matrix, xRotation is not refreshed, yet the light setup still reads it, so it
// should already match that matrix.
void GeometryBuffer::BuildWorldMatrix(VZ_RenderInstance& instance, VZ_Matrix& world)
{
    if ((instance.dwFlags & kInstanceExplicitMatrix) != 0) {
        world = instance.xWorld;
        return;
    }
    RefreshRotation(instance);
    VZ_Matrix scaling, translation;
    VZ_Matrix::Scaling(scaling, instance.xScale.x, instance.xScale.y, instance.xScale.z);
    VZ_Matrix::Translation(translation, instance.xPosition.x, instance.xPosition.y, instance.xPosition.z);
    // With Direct3D's row vectors the leftmost matrix applies first. Without rotation, x = 1
    // scaled by 2 and moved by 10 lands at 12; translating first would give 22.
    world = scaling * instance.xRotation * translation;
}

void GeometryBuffer::SetModelEffectParameters(VZ_RenderInstance& instance, const VZ_Matrix& world, bool frameColours)
{
    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    ModelDrawing::SetWorldViewProjection(effect, world);
    // Uses the rotation that BuildWorldMatrix may just have rebuilt, so that call has to come
    // first.
    ModelDrawing::SetLightInObjectSpace(effect, instance.xRotation, nullptr);
    if (frameColours) effect.SetFrameParameters();
    effect.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(instance.fAlpha);
}

void GeometryBuffer::SetSurfaceTextures(VZ_RenderInstance& instance, const VZ_Matrix& world)
{
    ModelDrawing::SetSurfaceTextures(g_xObjectsEffect, *this, instance, world);
}

void GeometryBuffer::DrawTexturedBatches(VZ_RenderInstance& instance)
{
    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    // An override needs both the flag and a texture. It is set once and then holds for every
    // batch.
    const bool overridden = (instance.dwFlags & kInstanceTextureOverride) != 0 && instance.pxTextureOverride != nullptr;
    if (overridden) effect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(instance.pxTextureOverride);
    if (m_apxDiffuse.empty()) {
        effect.CommitChanges();
        DrawBatches();
        return;
    }
    for (const VZ_MeshBatch& batch : m_axBatches) {
        // A batch with material -1, an index past the list or a null entry sets nothing, so it
        // draws with the object texture already in the effect.
        if (!overridden && batch.iMaterial >= 0 && static_cast<size_t>(batch.iMaterial) < m_apxDiffuse.size() &&
            m_apxDiffuse[static_cast<size_t>(batch.iMaterial)] != nullptr)
            effect.Parameter(VZ_ObjectsEffect::kObjectTexture)
                .SetTextureOf(m_apxDiffuse[static_cast<size_t>(batch.iMaterial)]);
        effect.CommitChanges();
        Draw(kTriangles, batch.uFirstIndex, static_cast<INT>(batch.uIndexCount), true);
    }
}

namespace {

// Alpha test, blending and culling of a model draw (a mirrored or x-flipped instance culls the
// other way).
void SetInstanceStates(const VZ_RenderInstance& instance)
{
    VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    VZ_Rendering::SetAlphaRef(instance.dwAlphaRef);
    VZ_Rendering::SetBlendMode(instance.iBlendPreset);
    // A negative x scale reverses triangle winding, so the culled side is swapped. The two
    // conditions do not cancel out: an instance that is both mirrored and x-flipped still gets
    // D3DCULL_CW.
    VZ_Rendering::SetCullMode(instance.xScale.x < 0.0f || instance.iMirrored != 0 ? D3DCULL_CW : instance.dwCullMode);
}

}  // namespace

void GeometryBuffer::Render(VZ_RenderInstance& instance)
{
    SetInstanceStates(instance);
    VZ_Matrix world;
    BuildWorldMatrix(instance, world);
    SetModelEffectParameters(instance, world, true);

    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    RenderEffectTechnique* technique;
    // Render type 3 takes the plain branch even while shadows are active. In the shadowed branch,
    // mirroring takes precedence over the tangent and specular flags.
    if (instance.iRenderType != 3 && ModelDrawing::ShadowsActive()) {
        ModelDrawing::SetShadowMatrices(world);
        technique = instance.iMirrored != 0 ? &effect.Technique(VZ_ObjectsEffect::kRenderObjMirror)
                                            : &effect.GetShadowedObjectTechnique(m_bTangentFrame, m_bSpecularMap);
        SetSurfaceTextures(instance, world);
    } else {
        technique = &effect.GetObjectTechnique(instance.iRenderType);
    }
    if (technique->Begin(0)) {
        DrawTexturedBatches(instance);
        technique->End();
    }
    // Runs even when Begin fails, so the instance's culling does not carry over into later draws.
    // Alpha test and blending stay as set.
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
}

// The caller begins and ends the technique and provides the frame parameters, which are not set
// here. Culling is also left as the instance set it, unlike in Render.
void GeometryBuffer::RenderWithTechnique(VZ_RenderInstance& instance, RenderEffectTechnique& technique)
{
    SetInstanceStates(instance);
    VZ_Matrix world;
    BuildWorldMatrix(instance, world);
    SetModelEffectParameters(instance, world, false);
    if (ModelDrawing::ShadowsActive()) ModelDrawing::SetShadowMatrices(world);
    SetSurfaceTextures(instance, world);
    DrawTexturedBatches(instance);
}

}  // namespace VZR
