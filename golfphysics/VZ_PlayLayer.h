// VZ_PlayLayer: the play-time resources of a course while it is played: the physics world with
// the terrain's rigid body, the two entity quadtrees (the object tree the world and the drawing
// query, the line tree that answers which surface lies under a point), the shadow maps, the
// multi-level terrain texture, the triangle-mesh renderer for courses that carry meshes, the two
// render-quadtree roots, the composite course map, and the hole in focus. While a course is
// played it also starts the loading music, the course ambience and the water textures and
// focuses the tree engine on the hole (VZ_PlayLayer_Scenery.cpp).
//
// It is a terrain-side module but owns physics and shadow objects, so it lives here, the lowest
// library that links the terrain, the renderer, the course and the physics together; the
// round, which builds and releases it, lies above.
//
// Module state, not an object: one course is played at a time. Initialise builds everything for
// the loaded course; Shutdown releases it all. Device-side parts (terrain texture, shadow maps,
// mesh renderer) are made only when a device exists, so headless tools and tests play shots on
// the same world. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "platform/VZDirectX.h"
#include "platform/d3dx/VZD3DXMath.h"

namespace VZR {
class GeometryBuffer;
class VZ_Course2;
class VZ_EntityList;
class VZ_EntityQuadTree;
class VZ_Hole;
class VZ_MegaTexture;
class VZ_PhysicsWorld;
class VZ_RenderQTNode;
struct VZ_SceneCamera;
class VZ_ShadowMapManager;
class VZ_TerrainRigidBody;
class VZ_TriMeshRenderer;

class VZ_PlayLayer {
public:
    static constexpr float kWorldScale = 100.0f;
    // Buffer slots of the triangle-mesh renderer; meshes are drawn around the camera's mesh
    // node out to this margin.
    static constexpr DWORD kMeshSlots = 15;
    static constexpr float kMeshMargin = 128.0f;
    static constexpr float kQuadTreeLeafSize = 16.0f;
    // The band round the hole whose placed objects are put into the physics world (600 feet).
    static constexpr float kPhysicsFocusMargin = 182.88f;

    // Builds everything for the course (which must stay loaded until Shutdown).
    static void Initialise(VZ_Course2& xCourse);
    static void Shutdown();
    static bool IsActive();

    // Focus on a hole (null: none): the hole's focus box, the guide line's box and the shadow
    // maps' bounds.
    static void SetUpHole(VZ_Hole* pxHole);
    // Puts the placed objects near the hole into the physics world once per hole number.
    static void OnHoleChanged();

    // What the tree engine's hole focus is given for the tree-detail option (0..2) and the
    // tree-distance option (0..1): the detail factor, the near and middle distances (m) and the
    // counts of full, middle and budgeted trees.
    struct VegetationFocus {
        float fDetail = 0.1f;
        float fNear = 25.0f;
        float fMiddle = 0.0f;
        int iFull = 0;
        int iMiddle = 0;
        int iBudget = 0;
    };
    static VegetationFocus VegetationFocusFor(INT iTreeDetail, float fTreeDistance);
    // Gives the application's tree engine its detail for the hole in focus (nothing without a
    // hole set up or without a tree engine): trees along the hole and round its areas in full,
    // the rest by distance; without a guide line by the guide and combined boxes.
    static void UpdateVegetationFocus();
    // The tree-detail switch: on from the hole focus's first pass until the hole state clears
    // (another hole, none, the end of play). While it is on the trees keep the levels of detail
    // the focus gave them, and the round's visibility pass does not work them out again from
    // the camera's distance each frame.
    static bool IsTreeDetailFocused();
    // One frame of physics: the world stepped with the game clock's frame time (more substeps
    // when the clock runs fast), then every rigid body's update.
    static void UpdatePhysics();
    // The substeps one frame of that length may run: the world's four (four per whole time
    // scale when fast-forwarded), or as many as the frame holds.
    static int SubstepLimit(float fFrameTime, float fTimeScale, float fStep);
    static void SetRoundUnderWay(bool bUnderWay);

    // The shadow split distances for the shadow option: 1 (near, 150), 2 (near, 75, 300),
    // 3 (near, 25, 150, 400), otherwise none.
    static std::vector<float> ShadowSplitsFor(INT iShadowOption, float fNear);
    // (Re)creates the shadow maps from the shadow option; also when the option changes.
    static void CreateShadowMap();

    // The per-frame terrain passes: the terrain texture and render quadtree from the camera,
    // then the draw of the terrain (view kind 1 the main view, 0 the map view).
    static void RenderScene(const bool* pbWholeCourse);
    static void RenderTerrain(INT iViewKind, INT iOutline, float fValue);
    // The ground seen in a water mirror, from the current (mirrored) camera: the reflection
    // root refined for that camera, coarser and nearer than the main view (no triangle meshes,
    // no outline), then drawn. Within the frame's scene pass, after RenderScene.
    static void RenderReflectedTerrain();
    // What a water mirror shows of the course's objects, from the current (mirrored) camera
    // out to the reflection's draw distance: the trees go to the tree engine's reflection list
    // (4) and the other objects, the moving ones included, to the list (emptied first).
    static void GatherReflected(const VZ_SceneCamera& xCamera, float fDistance, VZ_EntityList* pxObjects);
    static void SetTerrainPassEnabled(bool bEnabled);
    // Whether the ground is drawn into water reflections: RenderScene then also refines the
    // reflection root (cleared by Initialise). The root, or null while not asked for.
    static void SetTerrainReflection(bool bReflect);
    static VZ_RenderQTNode* GetReflectionRoot();
    // The main view's render root, as the last refinement left it.
    static const VZ_RenderQTNode& GetMainRoot();
    // The course's composite map (null when the course has none or there is no device) and
    // the matrix from world positions to its texture coordinates; the map view draws it.
    static IDirect3DTexture9* GetCompositeMap();
    static const D3DXMATRIX& GetCompositeMatrix();

    // Device loss and reset of the terrain texture, the shadow maps and the triangle-mesh
    // renderer (each only while it exists). The texture repaints round the scene camera.
    static void InvalidateTerrainTexture();
    static void RestoreTerrainTexture();
    static void InvalidateShadowMaps();
    static void RestoreShadowMaps();
    static void InvalidateMeshRenderer();
    static void RestoreMeshRenderer();

    // "Driving Range", "Chipping Range", "Putting Range" or "Hole", as text identifiers.
    static DWORD GetHoleKindText(const VZ_Hole* pxHole);

    static VZ_PhysicsWorld* GetWorld();
    static VZ_TerrainRigidBody* GetTerrainBody();
    static VZ_EntityQuadTree* GetDrawingTree();
    static VZ_EntityQuadTree* GetSurfaceTree();
    static VZ_ShadowMapManager* GetShadowMaps();
    static VZ_MegaTexture* GetTerrainTexture();
    static VZ_Hole* GetCurrentHole();
    static const VZ_AABB& GetFocusBox();
    static const VZ_AABB& GetCombinedBox();
    static INT GetPhysicsActivations();
    // The course's terrain-mesh renderer (null for a course without meshes) and the mesh nodes
    // the last scene pass chose to draw.
    static VZ_TriMeshRenderer* GetMeshRenderer();
    static size_t GetMeshNodeCount();
    // The hole outline (null without a device or a boundary) and the height it lies at.
    static const GeometryBuffer* GetHoleOutline();
    static float GetHoleOutlineHeight();
};
}  // namespace VZR
