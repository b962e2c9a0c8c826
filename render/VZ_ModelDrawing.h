// The steps that the model mesh draws (GeometryBuffer) and the skinned hierarchy draws
// (VZ_Hierarchy) share: the objects effect's per-draw parameters, the surface textures of bump
// and specular techniques, and the link to the shadow maps.
//
// The shadow-map manager (VZ_ShadowMapManager) installs its hooks here (SetShadowHooks) while it
// exists with maps to draw into, and removes them when it goes; the draws then pick the shadowed
// techniques and hand it their world matrices, alpha textures and bone palettes. Without hooks
// the draws use the plain techniques and skip every shadow step. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class GeometryBuffer;
class VZ_ObjectsEffect;
class VZ_Texture;
struct VZ_Matrix;
struct VZ_RenderInstance;

namespace ModelDrawing {

// What the draws call on the shadow-map manager; any hook may be null.
struct ShadowHooks {
    // The receivers' shadow-map matrices for this world matrix.
    void (*setReceiverMatrices)(const VZ_Matrix& world) = nullptr;
    // Caster passes: the world matrix (skinned 1 for the palette path).
    void (*setCasterWorld)(const VZ_Matrix& world, int skinned) = nullptr;
    // Caster passes: the texture whose alpha cuts the shadow (enable 0: none, the caster is whole).
    void (*setCasterAlphaTexture)(const VZ_Texture* texture, int enable) = nullptr;
    // Caster passes of palette-skinned hierarchies.
    void (*setCasterPalette)(const VZ_Matrix* palette, int bones, int maxInfluences) = nullptr;
};

// Installs the hooks (null removes them); ShadowsActive is true while they are installed.
void SetShadowHooks(const ShadowHooks* hooks);
bool ShadowsActive();
const ShadowHooks& GetShadowHooks();
void SetShadowMatrices(const VZ_Matrix& world);

// "g_mWorldViewProjection" = world x the scene's view-projection.
void SetWorldViewProjection(VZ_ObjectsEffect& effect, const VZ_Matrix& world);
// "g_LightDirInObjectSpace": the negated light direction turned by the transposed rotation,
// then, when given, transformed as a point by the explicit matrix.
void SetLightInObjectSpace(VZ_ObjectsEffect& effect, const VZ_Matrix& rotation, const VZ_Matrix* explicitMatrix);
// Bump and specular textures (the instance's overrides first) and the eye position in object
// space, for meshes with a tangent frame and a specular map.
void SetSurfaceTextures(VZ_ObjectsEffect& effect, const GeometryBuffer& mesh, const VZ_RenderInstance& instance,
                        const VZ_Matrix& world);

}  // namespace ModelDrawing
}  // namespace VZR
