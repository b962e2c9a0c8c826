// The play layer's per-frame terrain passes.
#include <cmath>
#include <cstring>

#include "course/VZ_Course2.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_PlaneList.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayLayerState.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"

namespace VZR {
namespace {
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
    std::memcpy(&xViewProjection, &xScene.xViewProjection, sizeof(xViewProjection));
    VZ_ViewCulling::FrustumPlanes(xViewProjection, xCamera.axFrustum);
    return xCamera;
}

// Whether a node's mesh paints all of its square (the ground beyond a course's boundary has
// no area, so a mesh along it covers only part). The cup cut-outs are far below the tolerance.
bool MeshCoversNode(PlayLayerState& s, VZ_QTNode* pxNode)
{
    if (!pxNode || !pxNode->m_pxTriMesh) return false;
    const auto it = s.xMeshCoverage.find(pxNode);
    if (it != s.xMeshCoverage.end()) return it->second;
    const VZ_TriMeshGeometry& xGeometry = pxNode->m_pxTriMesh->GetGeometry();
    double dArea = 0.0;
    for (const VZ_TriMeshBatch& xBatch : xGeometry.m_xSurfaces) {
        for (DWORD i = xBatch.uStartIndex; i + 2 < xBatch.uStartIndex + xBatch.uIndexCount; i += 3) {
            if (i + 2 >= xGeometry.m_xIndices.size()) break;
            const VZ_TriMeshVertex& a = xGeometry.m_xVertices[xGeometry.m_xIndices[i]];
            const VZ_TriMeshVertex& b = xGeometry.m_xVertices[xGeometry.m_xIndices[i + 1]];
            const VZ_TriMeshVertex& c = xGeometry.m_xVertices[xGeometry.m_xIndices[i + 2]];
            dArea += 0.5 * std::fabs(static_cast<double>((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)));
        }
    }
    const double dWidth = pxNode->GetWidth();
    const bool bCovers = dArea >= dWidth * dWidth - 1.0;
    s.xMeshCoverage.emplace(pxNode, bCovers);
    return bCovers;
}

// Widens the box by whole mesh nodes, each side at most by the margin, while every node along
// the new strip is covered by its mesh: the render quadtree leaves the box to the meshes.
void GrowOverCoveredNodes(PlayLayerState& s, VZ_AABB& xBox)
{
    VZ_QTNode* pxTerrain = s.pxCourse->GetTerrain();
    const float w = VZ_Course2::kMeshNodeSize;
    const int iSteps = static_cast<int>(VZ_PlayLayer::kMeshMargin / w);
    auto StripCovered = [&](const VZ_AABB& xStrip) {
        for (float x = xStrip.m_vMin.x + 0.5f * w; x < xStrip.m_vMax.x; x += w) {
            for (float z = xStrip.m_vMin.z + 0.5f * w; z < xStrip.m_vMax.z; z += w) {
                VZ_QTNode* pxNode = pxTerrain->FindMeshNode(x, z);
                if (!MeshCoversNode(s, pxNode) || std::floor(pxNode->GetWidth() + 0.5f) != w) return false;
            }
        }
        return true;
    };
    for (int iSide = 0; iSide < 4; ++iSide) {
        for (int k = 0; k < iSteps; ++k) {
            VZ_AABB xStrip = xBox;
            switch (iSide) {
            case 0:
                xStrip.m_vMax.x = xBox.m_vMin.x, xStrip.m_vMin.x = xBox.m_vMin.x - w;
                break;
            case 1:
                xStrip.m_vMin.x = xBox.m_vMax.x, xStrip.m_vMax.x = xBox.m_vMax.x + w;
                break;
            case 2:
                xStrip.m_vMax.z = xBox.m_vMin.z, xStrip.m_vMin.z = xBox.m_vMin.z - w;
                break;
            default:
                xStrip.m_vMin.z = xBox.m_vMax.z, xStrip.m_vMax.z = xBox.m_vMax.z + w;
                break;
            }
            if (!StripCovered(xStrip)) break;
            xBox.AddBox(xStrip);
        }
    }
}

// The mesh nodes drawn this frame: those in view within the margin round the mesh node under
// the camera (the whole-course view starts the slots afresh). False when the camera is over no
// mesh that covers its square: the render quadtree then draws all the ground.
bool CollectMeshNodes(PlayLayerState& s, const VZ_TerrainCamera& xCamera, bool bWhole)
{
    s.xMeshNodes.clear();
    s.xMeshFocusBox.Reset();
    if (!s.pxMeshRenderer) return false;
    VZ_QTNode* pxTerrain = s.pxCourse->GetTerrain();
    VZ_QTNode* pxUnder = pxTerrain->FindMeshNode(xCamera.vPosition.x, xCamera.vPosition.z);
    if (!pxUnder) return false;
    if (bWhole) s.pxMeshRenderer->DetachAll();
    if (!MeshCoversNode(s, pxUnder)) return false;
    VZ_AABB xBox;
    pxUnder->GetBounds(xBox);
    GrowOverCoveredNodes(s, xBox);
    s.xMeshFocusBox = xBox;
    // The frustum culls only what is drawn; the focus box stays whole so the ground under a
    // mesh behind the camera is not drawn twice when the view turns.
    pxTerrain->CollectVisibleMeshNodes(xBox, s.xMeshNodes, VZ_Course2::kMeshNodeSize, xCamera.axFrustum);
    return true;
}
// The ground seen in water: coarser and nearer.
void RefineReflectionRoot(PlayLayerState& s, VZ_RenderQTView xView)
{
    xView.fViewDistance = 250.0f;
    xView.fDetailThreshold = 40.0f;
    xView.fNearSplitDistance = 0.0f;
    xView.xFocusBox.Reset();
    s.xReflectionRoot.ResetAsRoot(s.pxCourse->GetTerrain());
    s.xReflectionRoot.Update(xView, false, false);
    s.fReflectionSeconds = 0.0f;
}

VZ_RenderQTView ViewFrom(PlayLayerState& s, const VZ_TerrainCamera& xCamera)
{
    VZ_RenderQTView xView;
    xView.vViewpoint = xCamera.vPosition;
    xView.xAreaBox = s.pxCourse->GetOwnBounds();
    if (xView.xAreaBox.IsEmptyX()) s.pxCourse->GetTerrain()->GetBounds(xView.xAreaBox);
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = xCamera.axFrustum[i];
    return xView;
}

// The sun's maps, once something has drawn them (before that they hold nothing to use), and
// the course's composite map.
void AddShadowsAndOverlay(PlayLayerState& s, VZ_TerrainDrawRequest& xRequest)
{
    if (s.pxShadows && s.pxShadows->GetStamp() != 0) {
        s.pxShadows->SetEffectTextures();
        xRequest.pxShadows = s.pxShadows.get();
    }
    if (s.pxCompositeMap.Get()) {
        xRequest.pxOverlay = s.pxCompositeMap.Get();
        xRequest.xOverlayTransformation = s.xCompositeMatrix;
    }
}
}  // namespace

void RefineRootsAtStart(PlayLayerState& s)
{
    VZ_RenderQTView xView = ViewFrom(s, TerrainCamera());
    xView.fNearSplitDistance = 20.0f;
    xView.fDetailThreshold = 20.0f;
    xView.fViewDistance = 10000.0f;
    s.xMainRoot.Update(xView, false, false);
    s.xReflectionRoot.Update(xView, false, false);
}

const VZ_RenderQTNode& VZ_PlayLayer::GetMainRoot()
{
    return PlayLayer().xMainRoot;
}

void VZ_PlayLayer::InvalidateTerrainTexture()
{
    if (VZ_MegaTexture* p = PlayLayer().pxTerrainTexture.get()) p->InvalidateDeviceObjects();
}

void VZ_PlayLayer::RestoreTerrainTexture()
{
    if (VZ_MegaTexture* p = PlayLayer().pxTerrainTexture.get()) p->RestoreDeviceObjects(TerrainCamera());
}

void VZ_PlayLayer::InvalidateShadowMaps()
{
    if (VZ_ShadowMapManager* p = PlayLayer().pxShadows.get()) p->InvalidateDeviceObjects();
}

void VZ_PlayLayer::RestoreShadowMaps()
{
    if (VZ_ShadowMapManager* p = PlayLayer().pxShadows.get()) p->RestoreDeviceObjects();
}

// The mesh renderer's slots are emptied by the loss: the next scene pass links the meshes again.
void VZ_PlayLayer::InvalidateMeshRenderer()
{
    if (VZ_TriMeshRenderer* p = PlayLayer().pxMeshRenderer.get()) p->InvalidateDeviceObjects();
}

void VZ_PlayLayer::RestoreMeshRenderer()
{
    if (VZ_TriMeshRenderer* p = PlayLayer().pxMeshRenderer.get()) p->RestoreDeviceObjects();
}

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
    const bool bMeshes = CollectMeshNodes(s, xCamera, bWhole);
    const float g = bWhole ? 1.0f : GetGameOptions().m_fTerrainDetail;
    VZ_RenderQTView xView = ViewFrom(s, xCamera);
    xView.fViewDistance = 20000.0f;
    xView.fDetailThreshold = 10.0f + 40.0f * (1.0f - g);
    if (bMeshes) {
        xView.xFocusBox = s.xMeshFocusBox;
        s.xMainRoot.UpdateAroundMeshes(xView, false, false);
    } else {
        xView.fNearSplitDistance = 5.0f + 15.0f * g;
        s.xMainRoot.Update(xView, false, false);
    }

    if (s.bReflection) RefineReflectionRoot(s, xView);
}

void VZ_PlayLayer::RenderTerrain(INT, INT iOutline, float)
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive || !s.pxTerrainTexture) return;
    if (iOutline && s.pxOutline) {
        VZ_Rendering::SetWorldIdentity();
        VZ_Rendering::SetAlphaBlendEnable(FALSE);
        VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
        VZ_Rendering::SetTexture(0, s.pxOutlineTexture);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        s.pxOutline->Draw(GeometryBuffer::kTriangles, 0, -1, true);
        VZ_Rendering::SetTexture(0, nullptr);
    }
    const INT64 iStart = VZ_GameClock::GetCounter();
    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = &s.xMainRoot;
    xRequest.pxMeshRenderer = s.pxMeshRenderer.get();
    for (VZ_QTNode* pxNode : s.xMeshNodes)
        if (pxNode->m_pxTriMesh) xRequest.xMeshes.push_back(&pxNode->m_pxTriMesh->GetGeometry());
    AddShadowsAndOverlay(s, xRequest);
    s.pxTerrainTexture->Draw(xRequest, TerrainCamera(), -GetSceneLightDirection(), GetSceneAmbientColour());
    s.fDrawSeconds = VZ_GameClock::SecondsSince(iStart);
}

void VZ_PlayLayer::RenderReflectedTerrain()
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive || !s.bTerrainPass || !s.pxTerrainTexture || !s.pxCourse->GetTerrain()) return;
    // The mirrored camera's own frustum: what the main view culls can still show in the water.
    const VZ_TerrainCamera xCamera = TerrainCamera();
    RefineReflectionRoot(s, ViewFrom(s, xCamera));
    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = &s.xReflectionRoot;
    xRequest.pxMeshRenderer = s.pxMeshRenderer.get();
    AddShadowsAndOverlay(s, xRequest);
    s.pxTerrainTexture->Draw(xRequest, xCamera, -GetSceneLightDirection(), GetSceneAmbientColour());
}
void VZ_PlayLayer::GatherReflected(const VZ_SceneCamera& xCamera, float fDistance, VZ_EntityList* pxObjects)
{
    if (pxObjects) pxObjects->Reset();
    PlayLayerState& s = PlayLayer();
    VZ_EntityQuadTree* pxTree = s.pxDrawingTree;
    if (!pxTree || !s.pxCourse) return;
    VZ_Matrix xViewProjection;
    std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(xViewProjection));
    VZ_Plane axPlanes[6];
    VZ_ViewCulling::FrustumPlanes(xViewProjection, axPlanes);
    VZ_PlaneList xFrustum;
    for (const VZ_Plane& xPlane : axPlanes) xFrustum.Append(xPlane);
    const D3DXMATRIX& v = xCamera.xView;
    VZ_EntityQuadTree::View xView;
    xView.m_vPosition = xCamera.vPosition;
    xView.m_vForward = xCamera.vForward;
    xView.m_vRight = VZ_Vector3(v._11, v._21, v._31);
    xView.m_vUp = VZ_Vector3(v._12, v._22, v._32);
    xView.m_fFieldOfView = xCamera.fFieldOfView;
    xView.m_pxFrustum = &xFrustum;
    xView.m_fDistance = fDistance;
    xView.m_pxCourseRegistry = s.pxCourse->GetRegistry();
    // The object tree spans the course's square, its height that of everything filed in it.
    const VZ_AABB xCourseBox = pxTree->GetBounds();
    pxTree->GatherVisibleTrees(xCourseBox, xView);
    if (pxObjects) pxTree->GatherVisibleObjects(xCourseBox, xView, pxObjects);
}

}  // namespace VZR
