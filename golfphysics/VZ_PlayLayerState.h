// The play layer's module state, shared by its source files (VZ_PlayLayer*.cpp) only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/VZ_AABB.h"
#include "physics/VZ_PhysicsWorld.h"
#include "golfphysics/VZ_GolfBallContext.h"
#include "golfphysics/VZ_PlayCourseLinks.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_DeviceRef.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
class VZ_Course2;
class VZ_EntityQuadTree;
class VZ_Hole;

struct PlayLayerState {
    bool bActive = false;
    bool bRoundUnderWay = false;
    bool bTerrainPass = false;
    VZ_Course2* pxCourse = nullptr;
    std::unique_ptr<VZ_PlayCourseLinks> pxLinks;
    std::unique_ptr<VZ_MegaTexture> pxTerrainTexture;
    bool bTextureMode = false;
    std::unique_ptr<VZ_ShadowMapManager> pxShadows;
    std::unique_ptr<VZ_TriMeshRenderer> pxMeshRenderer;
    std::vector<VZ_QTNode*> xMeshNodes;                        // the terrain nodes whose meshes this frame draws
    VZ_AABB xMeshFocusBox;                                     // the ground the meshes draw (x and z)
    std::unordered_map<const VZ_QTNode*, bool> xMeshCoverage;  // mesh paints its whole square
    VZ_EntityQuadTree* pxDrawingTree = nullptr;
    VZ_EntityQuadTree* pxSurfaceTree = nullptr;
    std::unique_ptr<VZ_PhysicsWorld> pxWorld;
    std::unique_ptr<VZ_TerrainRigidBody> pxTerrainBody;
    VZ_GolfBallContext xBallContext;
    VZ_RenderQTNode xMainRoot;
    VZ_RenderQTNode xReflectionRoot;
    bool bReflection = false;
    TextureRef pxCompositeMap;
    D3DXMATRIX xCompositeMatrix;

    bool bHoleSetUp = false;
    VZ_Hole* pxHole = nullptr;
    VZ_AABB xFocusBox, xGuideBox, xCombinedBox;
    std::vector<VZ_Vector3> xGuideLine;
    // The tree-detail switch: on once the hole focus has set the trees' levels of detail.
    bool bTreeDetailFocus = false;
    INT iLastPhysicsHole = -1;
    INT iPhysicsActivations = 0;

    // The hole outline: the course boundary's area one unit below the lowest ground, in the
    // boundary's texture, drawn under the terrain.
    std::unique_ptr<GeometryBuffer> pxOutline;
    IDirect3DBaseTexture9* pxOutlineTexture = nullptr;  // the boundary template's (borrowed)
    float fOutlineHeight = 0.0f;

    float fTextureSeconds = 0.0f;
    float fDrawSeconds = 0.0f;
    float fReflectionSeconds = 0.0f;
};

PlayLayerState& PlayLayer();
// The scenery of a course in play (VZ_PlayLayer_Scenery.cpp): the loading music when none
// plays; the water textures, composite map, course ambience and tree lists at the start of
// play; all of them stopped or released at its end.
void PlayLoadingMusic();
void StartPlayScenery(PlayLayerState& s);
void StopPlayScenery(PlayLayerState& s);
// Both render roots refined once from the camera as play starts, so that a pick or draw before
// the first scene pass finds the ground (VZ_PlayLayer_Render.cpp).
void RefineRootsAtStart(PlayLayerState& s);
}  // namespace VZR
