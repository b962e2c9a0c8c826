// VZ_MegaTextureEffect: the terrain's effect ("MT.fX"), shadow-receiving. It draws the ground
// through the clip-map levels of the multi-level terrain texture, one ring at a time, and the
// course triangle meshes (base surfaces, blends, overlays, and a height view for the editor).
//
// Owned by value by each VZ_MegaTexture. The shadow-map technique is the lit ground darkened
// where the sun's shadow maps (bound through the base class) say the ground is hidden from
// the sun. Main thread.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {
struct VZ_MegaTextureEffectIds {
    enum TechniqueId {
        kRenderSceneWith1LightAndOverlay,
        kRenderSceneWith1Light,
        kRenderSceneWith1LightWireframe,
        kRenderTriMesh,
        kRenderTriMeshHeight,
        kRenderTriMeshBlends,
        kRenderTriMeshOverlays,
        kRenderSceneWith1LightShadowMap,
        kTechniqueCount
    };
    enum ParameterId {
        kLightDir,
        kLightAmbient,
        kClipMap0,
        kOverlay,
        kTerrainTex,
        kMaskTex,
        kBlendTextureRotScale,
        kCentreUVs,
        kClipMapDims,
        kSafetyScalar,
        kWorldViewProjection,
        kOverlayTransformation,
        kOverlayBlend,
        kSafetyClipMapDimSM1,
        kNewOverlayBlend,
        kZeroHeight,
        kMeshShadows,  // 1 when the meshes receive the shadow maps
        kParameterCount
    };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class VZ_MegaTextureEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, VZ_MegaTextureEffectIds> {
public:
    // Keeps the overlay flag and blend, then loads; a failure is logged ("Failed to load MT.fx").
    bool Load(const WCHAR* path, const WCHAR* entryName, DWORD flags, int iOverlay, float fOverlayBlend);
    using VZ_BaseEffectUsesShadow::Load;
    void AddDefines() override;
    void GetHandles() override;
    // The shadow-map technique, whatever the flag.
    RenderEffectTechnique& GetShadowTechnique(bool bFlag);
    // This effect's own fog (the editor's top views are drawn without); the program-wide fog
    // set afterwards overrides it.
    void SetFogDensity(float fDensity);

private:
    RenderEffectParameter m_xFogDensity;
    int m_iOverlay = 0;
    float m_fOverlayBlend = 0.0f;
};
}  // namespace VZR
