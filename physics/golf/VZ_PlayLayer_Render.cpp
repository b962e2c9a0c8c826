// The play layer's per-frame terrain passes.
#include <cmath>

#include "course/VZ_Course2.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "physics/golf/VZ_PlayLayer.h"
#include "physics/golf/VZ_PlayLayerState.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Inward planes of the view-projection (left, right, bottom, top, near, far).
void FrustumPlanes(const D3DXMATRIX& m, VZ_Plane axOut[6])
{
    const float c[4][4] = {{m._11, m._21, m._31, m._41},
                           {m._12, m._22, m._32, m._42},
                           {m._13, m._23, m._33, m._43},
                           {m._14, m._24, m._34, m._44}};
    auto Plane = [&](int i, float s, int j) {
        VZ_Plane p(c[3][0] + s * c[j][0], c[3][1] + s * c[j][1], c[3][2] + s * c[j][2], c[3][3] + s * c[j][3]);
        if (j == 2 && s == 0.0f) p = VZ_Plane(c[2][0], c[2][1], c[2][2], c[2][3]);
        const float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        axOut[i] = l > 0.0f ? VZ_Plane(p.a / l, p.b / l, p.c / l, p.d / l) : p;
    };
    Plane(0, 1.0f, 0);
    Plane(1, -1.0f, 0);
    Plane(2, 1.0f, 1);
    Plane(3, -1.0f, 1);
    Plane(4, 0.0f, 2);
    Plane(5, -1.0f, 2);
}

VZ_TerrainCamera TerrainCamera()
{
    const VZ_SceneCamera& xScene = GetSceneCamera();
    VZ_TerrainCamera xCamera;
    xCamera.xView = xScene.xView;
    xCamera.xProjection = xScene.xProjection;
    xCamera.vPosition = xScene.vPosition;
    xCamera.fNear = xScene.fNearPlane;
    xCamera.fFar = xScene.fFarPlane;
    FrustumPlanes(xScene.xViewProjection, xCamera.axFrustum);
    return xCamera;
}
} // namespace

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

    const bool bWhole = pbWholeCourse && *pbWholeCourse;
    const float g = bWhole ? 1.0f : GetGameOptions().m_fTerrainDetail;
    VZ_RenderQTView xView;
    xView.vViewpoint = xCamera.vPosition;
    xView.xAreaBox = s.pxCourse->GetOwnBounds();
    if (xView.xAreaBox.IsEmptyX()) s.pxCourse->GetTerrain()->GetBounds(xView.xAreaBox);
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = xCamera.axFrustum[i];
    xView.fViewDistance = 20000.0f;
    xView.fDetailThreshold = 10.0f + 40.0f * (1.0f - g);
    xView.fNearSplitDistance = 5.0f + 15.0f * g;
    s.xMainRoot.Update(xView, false, false);
}

void VZ_PlayLayer::RenderTerrain(INT, INT, float)
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive || !s.pxTerrainTexture) return;
    const INT64 iStart = VZ_GameClock::GetCounter();
    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = &s.xMainRoot;
    xRequest.pxMeshRenderer = s.pxMeshRenderer.get();
    s.pxTerrainTexture->Draw(xRequest, TerrainCamera(), -GetSceneLightDirection(), GetSceneAmbientColour());
    s.fDrawSeconds = VZ_GameClock::SecondsSince(iStart);
}
} // namespace VZR
