// The play layer's per-frame terrain passes.
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/features/VZ_ViewCulling.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "physics/golf/VZ_PlayLayerState.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Rebuilt from the scene camera on each call, so the update and the draw each see the camera as it
// is at that moment.
VZ_TerrainCamera TerrainCamera()
{
    const VZ_SceneCamera& xScene = GetSceneCamera();
    VZ_TerrainCamera xCamera;
    xCamera.xView = xScene.xView;
    xCamera.xProjection = xScene.xProjection;
    xCamera.vPosition = xScene.vPosition;
    xCamera.fNear = xScene.fNearPlane;
    xCamera.fFar = xScene.fFarPlane;
    VZ_Matrix xViewProjection;
    // A plain byte copy, so both matrix types must share the same layout; the frustum planes are
    // then taken from the combined matrix.
    std::memcpy(&xViewProjection, &xScene.xViewProjection, sizeof(xViewProjection));
    VZ_ViewCulling::FrustumPlanes(xViewProjection, xCamera.axFrustum);
    return xCamera;
}
} // namespace

// The flag gates RenderScene only; RenderTerrain does not look at it.
void VZ_PlayLayer::SetTerrainPassEnabled(bool bEnabled)
{
    PlayLayer().bTerrainPass = bEnabled;
}

void VZ_PlayLayer::RenderScene(const bool* pbWholeCourse)
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive || !s.bTerrainPass || !s.pxCourse->GetTerrain()) return;
    const VZ_TerrainCamera xCamera = TerrainCamera();
    if (s.pxTerrainTexture) {
        const INT64 iStart = VZ_GameClock::GetCounter();
        s.pxTerrainTexture->Update(xCamera);
        s.fTextureSeconds = VZ_GameClock::SecondsSince(iStart);
    }
    RenderQTBanks().Reset();
    s.xMainRoot.ResetAsRoot(s.pxCourse->GetTerrain());
    s.xReflectionRoot.ResetAsRoot(s.pxCourse->GetTerrain());

    // A null pointer counts as not showing the whole course.
    const bool bWhole = pbWholeCourse && *pbWholeCourse;
    const float g = bWhole ? 1.0f : GetGameOptions().m_fTerrainDetail;
    VZ_RenderQTView xView;
    xView.vViewpoint = xCamera.vPosition;
    xView.xAreaBox = s.pxCourse->GetOwnBounds();
    // A course without bounds of its own falls back to those of its terrain.
    if (xView.xAreaBox.IsEmptyX()) s.pxCourse->GetTerrain()->GetBounds(xView.xAreaBox);
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = xCamera.axFrustum[i];
    xView.fViewDistance = 20000.0f;
    // Detail g = 1 gives a threshold of 10 and a near split distance of 20; g = 0.5 gives 30 and
    // 12.5; g = 0 gives 50 and 5. Showing the whole course uses g = 1 whatever the option says.
    xView.fDetailThreshold = 10.0f + 40.0f * (1.0f - g);
    xView.fNearSplitDistance = 5.0f + 15.0f * g;
    s.xMainRoot.Update(xView, false, false);

    // The ground seen in water: coarser and nearer.
    if (s.bReflection) {
        // Reuses the view with the same viewpoint, frustum and area, so these changes must come
        // after the main tree's update.
        xView.fViewDistance = 250.0f;
        xView.fDetailThreshold = 40.0f;
        xView.fNearSplitDistance = 0.0f;
        s.xReflectionRoot.Update(xView, false, false);
        s.fReflectionSeconds = 0.0f;
    }
}

// Draws the main tree as the last RenderScene left it, so that call has to come first in the
// frame. The reflection tree is not drawn here.
void VZ_PlayLayer::RenderTerrain(INT, INT, float)
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive || !s.pxTerrainTexture) return;
    const INT64 iStart = VZ_GameClock::GetCounter();
    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = &s.xMainRoot;
    xRequest.pxMeshRenderer = s.pxMeshRenderer.get();
    // The overlay is optional; without a composite map the request keeps its default overlay
    // fields.
    if (s.pxCompositeMap.Get()) {
        xRequest.pxOverlay = s.pxCompositeMap.Get();
        xRequest.xOverlayTransformation = s.xCompositeMatrix;
    }
    s.pxTerrainTexture->Draw(xRequest, TerrainCamera(), -GetSceneLightDirection(), GetSceneAmbientColour());
    s.fDrawSeconds = VZ_GameClock::SecondsSince(iStart);
}
} // namespace VZR
