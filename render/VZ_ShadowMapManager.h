// VZ_ShadowMapManager: the sun's shadows through one to three shadow maps that split the view
// distance into slices (cascades). Each frame Render fits a light projection to every slice of
// the scene camera's view (VZ_SceneView.h), collects the entities that can cast into it, draws
// them into the slice's depth map with the shadow-map effect, and SetEffectTextures hands the
// maps and depth ranges to every shadow-receiving effect; receivers call SetEffectMatrices
// before each draw.
//
// The fit of a slice is a trapezoidal shadow map: the slice is wrapped in a trapezoid in the
// light's view and a perspective warp gives the part near the camera more texels. When the
// light is nearly parallel to the view direction an orthographic fit is used instead.
//
// Casters: any entity. The manager calls VZ_Entity::RenderToShadowMap for each caster inside
// the alpha-tested caster technique; the entity sets its world matrix (SetWorldMatrix, and
// SetAlphaTexture for cut-out textures) and draws its geometry. An entity that answers nonzero
// is drawn again in the hierarchy technique (RenderToShadowMapHierarchy), where skinned models
// hand their bone palette through SetMatrixPalette. Models and skinned hierarchies reach these
// through the model draws' shadow hooks (VZ_ModelDrawing.h), which the manager installs while
// it has slices and removes when it goes; with them installed the models' lit draws take the
// shadowed techniques and the slices' matrices.
//
// Entities are marked once per slice with an 8-bit stamp (the entity's shadow query mark);
// when the stamp wraps, every mark the manager set is cleared so no caster is ever skipped.
//
// Owner: the play layer (one during play) or a preview screen. The most recently constructed
// manager is Current(). Main thread; device objects in the default pool (released and restored
// around a device reset).
#pragma once

#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_PlaneList.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/VZ_ShadowMapEffect.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_BaseEffectUsesShadow;
class VZ_Entity;
class VZ_EntityQuadTree;
class VZ_EntityRegistry;
class VZ_Texture;

// A slice of the camera's view frustum in world space. Planes face inwards, in the order near,
// far, left, right, top, bottom; corner k has x = +1 when bit 0 is set, y = +1 with bit 1 and
// the far plane with bit 2.
struct SliceFrustum {
    VZ_Plane axPlanes[6];
    VZ_Vector3 avCorners[8];
    VZ_Vector3 vCentre;
    float fRadius = 0.0f;
};

void BuildSliceFrustum(SliceFrustum& out, const D3DXMATRIX& view, const D3DXMATRIX& projection);

// The scenery's trees draw their own shadow instances; the manager tells them when.
class VZ_ShadowTreeHook {
public:
    virtual ~VZ_ShadowTreeHook() = default;
    virtual void ClearShadowInstances() = 0;
    virtual void DrawShadowInstances(VZ_ShadowMapEffect& effect, const D3DXMATRIX& lightMatrix,
                                     const VZ_Vector3& cameraPosition, const VZ_Vector3& lightDirection,
                                     float epsilon) = 0;
};

struct ShadowRenderRequest {
    enum Flags : DWORD { kOrthographicCamera = 1 };

    VZ_EntityQuadTree* pxQuadTree = nullptr;  // the course's object tree, or null
    DWORD dwFlags = 0;
    VZ_AABB xSceneBox;                                    // receivers without a tree (empty: none)
    const std::vector<VZ_Entity*>* pxEntities = nullptr;  // casters tested without a tree
    INT iQueryValue = 1;                                  // handed to the tree's caster query
    VZ_AABB xOrthographicBox;                             // the scene an orthographic camera shows
    VZ_EntityRegistry* pxApplicationRegistry = nullptr;   // all of its visible entities take part
    VZ_EntityRegistry* pxCourseRegistry = nullptr;        // its moving entities take part
    VZ_ShadowTreeHook* pxTrees = nullptr;
    // Casters drawn into every slice, wherever they stand (the round's first draw, behind the
    // loading screen, so that each kind of caster has been drawn once); hidden ones are not.
    const std::vector<VZ_Entity*>* pxAlwaysCast = nullptr;
};

struct ShadowMapSlice {
    TextureRef pxMapTexture;
    TextureRef pxDepthTexture;  // hardware path only
    SurfaceRef pxMapSurface;
    SurfaceRef pxDepthSurface;
    D3DXMATRIX xLightMatrix;  // world to the light's post-projective space
    VZ_EntityList xCasters;
    SliceFrustum xFrustum;
    D3DXMATRIX xTextureMatrix;  // world to map coordinates and depth
    float fNear = 0.0f;
    float fFar = 0.0f;

    // The texture receivers sample: the depth texture on the hardware path, else the map.
    IDirect3DTexture9* Sampled() const { return pxDepthTexture != nullptr ? pxDepthTexture : pxMapTexture; }
};

class VZ_ShadowMapManager {
public:
    // The split distances the "Shadows" option chooses at a shader-model level: 1 → (0.1, 150),
    // 2 → (0.1, 75, 300), 3 → (0.1, 25, 150, 400), cut to (0.1, 25, 150) at level 1; none for
    // any other option or at level 0.
    static std::vector<float> SplitDistancesFor(int shadowsOption, int shaderModel);
    // The map count the option gives: 1 and 2 as they are, 3 only at level 2 (2 at level 1);
    // 0 at level 0 or for any other option.
    static int ShadowMapCountFor(int shadowsOption, int shaderModel);

    // With no shadow maps or at shader-model level 0 there are no slices; at level 1 at most
    // three distances are kept. Loads "ShadowMap.fx" and makes the maps.
    VZ_ShadowMapManager(const std::vector<float>& splitDistances, int value, int extraDeferred);
    ~VZ_ShadowMapManager();
    VZ_ShadowMapManager(const VZ_ShadowMapManager&) = delete;
    VZ_ShadowMapManager& operator=(const VZ_ShadowMapManager&) = delete;

    static VZ_ShadowMapManager* Current();

    void SetBounds(const VZ_AABB& box) { m_xBounds = box; }
    // Draws every slice. Returns 0.
    int Render(const ShadowRenderRequest& request);
    // Binds the maps and depth ranges to every shadow-receiving effect.
    void SetEffectTextures();
    // The light matrices of the slices, premultiplied by the world matrix when given.
    void SetEffectMatrices(const D3DXMATRIX* world, VZ_BaseEffectUsesShadow& effect);

    // For casters while Render draws them.
    void SetWorldMatrix(const D3DXMATRIX* world, bool commit);
    void SetAlphaTexture(IDirect3DBaseTexture9* texture, bool commit);
    void SetAlphaTextureOf(const VZ_Texture* texture, bool commit);
    void SetMatrixPalette(const D3DXMATRIX* matrices, UINT matrixCount, UINT boneCount);

    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();

    int GetSliceCount() const { return m_iSliceCount; }
    const ShadowMapSlice& GetSlice(int i) const { return m_axSlices[static_cast<size_t>(i)]; }
    const std::vector<float>& GetSplitDistances() const { return m_afSplits; }
    BYTE GetStamp() const { return m_uStamp; }
    int GetCurrentSlice() const { return m_iCurrentSlice; }
    const D3DXMATRIX& GetScaleBias() const { return m_xScaleBias; }
    VZ_ShadowMapEffect& GetEffect() { return m_xEffect; }
    // Whether the last Render fitted slice i orthographically.
    bool UsedOrthographicFit(int i) const { return m_abOrthoFit[static_cast<size_t>(i)]; }
    // The stamp the next slice takes (1 to 255, never 0).
    BYTE NextStamp();

    // The light fits (a slice's light matrix from its projection and caster points).
    struct FitInput;
    static D3DXMATRIX FitLightTrapezoid(const FitInput& input, bool* usedOrtho);
    static D3DXMATRIX FitLightOrtho(const FitInput& input);

private:
    struct ShadowCasterQuery;

    void CreateMaps();
    void ReleaseSlice(ShadowMapSlice& slice);
    HRESULT SetRenderTargets(bool begin, ShadowMapSlice& slice);
    void ClearStamps(const ShadowRenderRequest& request);
    void StampEntity(VZ_Entity* entity, ShadowCasterQuery& query, bool useSwept);
    void GatherVisible(const ShadowRenderRequest& request, const SliceFrustum& frustum, VZ_AABB& box);
    bool GatherCasters(const ShadowRenderRequest& request, ShadowMapSlice& slice, ShadowCasterQuery& query,
                       const VZ_AABB& receivers, const VZ_Vector3& light, float drawDistance, VZ_Vector3& farthest);
    void DrawCasters(const ShadowRenderRequest& request, ShadowMapSlice& slice, const VZ_Vector3& light, bool hardware);
    void FitSliceTrapezoid(int i, const FitInput& fit);

    VZ_AABB m_xBounds;
    std::vector<ShadowMapSlice> m_axSlices;
    bool m_bRestoreNeeded = false;
    VZ_ShadowMapEffect m_xEffect;
    SurfaceRef m_pxSavedTarget;
    SurfaceRef m_pxSavedDepth;
    D3DVIEWPORT9 m_xSavedViewport{};
    VZ_Vector3 m_vToLight{0.0f, 1.0f, 0.0f};
    std::vector<float> m_afSplits;
    int m_iValue = 0;
    BYTE m_uStamp = 0;
    int m_iCurrentSlice = -1;
    D3DXMATRIX m_xScaleBias;
    int m_iSliceCount = 0;
    VZ_EntityList m_xDeferred;
    std::vector<bool> m_abOrthoFit;
    TextureRef m_pxWhite;  // the alpha map of casters without one
};

// What the light fits read.
struct VZ_ShadowMapManager::FitInput {
    D3DXMATRIX xCameraView;
    D3DXMATRIX xSliceProjection;
    VZ_Vector3 vToLight;        // world, unit
    VZ_Vector3 vCameraForward;  // world, unit
    float fFieldOfView = 0.0f;
    float fAspectRatio = 1.0f;
    float fNear = 0.1f, fFar = 100.0f;
    const VZ_Vector3* pvCasterPoints = nullptr;  // world points the depth range must cover
    int iCasterPointCount = 0;
};

}  // namespace VZR
