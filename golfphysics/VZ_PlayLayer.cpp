#include "golfphysics/VZ_PlayLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "course/VZ_Course2.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"
#include "render/VZ_Texture.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Log.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayCourseLinks.h"
#include "golfphysics/VZ_PlayLayerState.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
PlayLayerState& PlayLayer()
{
    static PlayLayerState s_xState;
    return s_xState;
}

namespace {
// The parts of the layer's start, one step of the load's progress each.
constexpr int kStartParts = 8;

void ClearHoleState(PlayLayerState& s)
{
    s.bHoleSetUp = false;
    s.bTreeDetailFocus = false;
    s.pxHole = nullptr;
    s.xFocusBox.Reset();
    s.xGuideBox.Reset();
    s.xCombinedBox.Reset();
    s.xGuideLine.clear();
}

// The object tree and the line tree over the terrain root's square.
VZ_EntityQuadTree* NewTreeOverTerrain(const VZ_QTNode* pxRoot, const VZ_EntityQuadTreeLinks* pxLinks)
{
    VZ_EntityQuadTree* pxTree = AllocSpatialNode();
    if (!pxTree) return nullptr;
    float fMinX = 0.0f, fMinZ = 0.0f, fMaxX = 0.0f, fMaxZ = 0.0f;
    if (pxRoot) {
        fMinX = fMaxX = pxRoot->Corner(0).x;
        fMinZ = fMaxZ = pxRoot->Corner(0).z;
        for (int i = 1; i < 4; ++i) {
            const VZ_Vector3& c = pxRoot->Corner(i);
            fMinX = std::min(fMinX, c.x), fMaxX = std::max(fMaxX, c.x);
            fMinZ = std::min(fMinZ, c.z), fMaxZ = std::max(fMaxZ, c.z);
        }
    }
    pxTree->SetSquare(fMinX, fMinZ, fMaxX, fMaxZ);
    pxTree->SetTerrainNode(const_cast<VZ_QTNode*>(pxRoot));
    pxTree->SetLinks(pxLinks);
    return pxTree;
}

void BuildDrawingTree(PlayLayerState& s)
{
    VZ_Course2& xCourse = *s.pxCourse;
    s.pxDrawingTree = NewTreeOverTerrain(xCourse.GetTerrain(), s.pxLinks.get());
    if (!s.pxDrawingTree) return;
    VZ_EntityRegistry* pxRegistry = xCourse.GetRegistry();
    for (INT i = 0; i < pxRegistry->GetCount(); ++i) {
        VZ_Entity* pxEntity = pxRegistry->GetAt(i);
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED) continue;
        const INT iKind = PlacedKindOf(pxEntity);
        if (iKind == PLACED_GRASS_OBJECT || iKind == PLACED_GRASS_TREE) s.pxDrawingTree->AddSecondary(pxEntity);
        else if (iKind != PLACED_CAMERA_MARKER && iKind != PLACED_TEST_START && iKind != PLACED_SHOT_MARKER)
            s.pxDrawingTree->AddMain(pxEntity);
    }
    xCourse.KeepShowingProgress();
    s.pxDrawingTree->Subdivide(VZ_PlayLayer::kQuadTreeLeafSize);
    s.pxDrawingTree->RecalculateBounds();
}

void BuildSurfaceTree(PlayLayerState& s)
{
    VZ_Course2& xCourse = *s.pxCourse;
    s.pxSurfaceTree = NewTreeOverTerrain(xCourse.GetTerrain(), &s.pxLinks->GetLineLinks());
    if (!s.pxSurfaceTree) return;
    for (VZ_Line* pxLine : xCourse.GetLines()) {
        VZ_Entity* pxEntity = pxLine;
        if (pxEntity->GetType() == VZ_ENTITY_TYPE_BLEND_LINE) continue;
        if (auto* pxPlaced = dynamic_cast<VZ_PlacedEntity*>(pxEntity))
            if (pxPlaced->GetKind() == PLACED_OBJ2D || pxPlaced->GetKind() == 8) continue;
        s.pxSurfaceTree->AddMain(pxEntity);
    }
    xCourse.KeepShowingProgress();
    s.pxSurfaceTree->Subdivide(VZ_PlayLayer::kQuadTreeLeafSize);
}

// The boundary's area filled as one flat sheet one unit below the lowest ground, textured as the boundary's surface, so
// that no gap in the ground shows the clear colour.
void BuildHoleOutline(PlayLayerState& s)
{
    s.pxOutline.reset();
    s.pxOutlineTexture = nullptr;
    const VZ_Line* pxBoundary = s.pxCourse->GetBoundary();
    if (!pxBoundary || !s.pxDrawingTree || !VZ_Rendering::GetDevice()) return;
    const VZ_BaseTemplate* pxTemplate = pxBoundary->GetTemplate();
    if (pxTemplate && pxTemplate->GetTexture()) s.pxOutlineTexture = pxTemplate->GetTexture()->GetTexture();
    VZ_SimpleLine xRing(*pxBoundary);
    if (xRing.GetWinding() == 2) xRing.Reverse();
    VZ_TriangleList xTriangles;
    VZ_SimpleLine::Triangulate(xRing, xTriangles, 1);
    // The tree's box follows the objects filed in it; the ground can lie lower still.
    float fLowest = s.pxDrawingTree->GetBounds().m_vMin.y;
    if (const VZ_QTNode* pxTerrain = s.pxCourse->GetTerrain())
        fLowest = std::min(fLowest, static_cast<float>(pxTerrain->m_sMinHeight));
    const float fHeight = fLowest - 1.0f;
    const float fScale = pxBoundary->m_fTextureScale > 0.0f ? pxBoundary->m_fTextureScale : 1.0f;
    auto pxOutline = std::make_unique<GeometryBuffer>(256);
    DWORD uVertex = 0;
    for (const VZ_TriangleRecord* t = xTriangles.GetFirst(); t; t = t->next)
        for (int k = 0; k < 3; ++k) {
            pxOutline->AddPosition(VZ_Vector3(t->corners[k].x, fHeight, t->corners[k].z));
            const float uv[2] = {t->corners[k].x / fScale, t->corners[k].z / fScale};
            pxOutline->AddTexCoords(0, uv, 2);
            pxOutline->AddIndex(uVertex++);
        }
    if (uVertex == 0) return;
    s.fOutlineHeight = fHeight;
    pxOutline->FinishVertices();
    pxOutline->FinishIndices(GeometryBuffer::kIndex32);
    s.pxOutline = std::move(pxOutline);
}

void CreateTerrainBody(PlayLayerState& s)
{
    VZ_Course2& xCourse = *s.pxCourse;
    s.pxWorld = std::make_unique<VZ_PhysicsWorld>(VZ_PlayLayer::kWorldScale);
    s.pxWorld->SetSpatialIndex(s.pxDrawingTree);
    VZ_PhysicsWorld::SetGlobal(s.pxWorld.get());
    xCourse.UpdateWorldBounds();
    s.pxTerrainBody =
        std::make_unique<VZ_TerrainRigidBody>(nullptr, xCourse.GetTerrain(), &xCourse, &xCourse, s.pxWorld.get());
    s.pxTerrainBody->SetSurfaceLookup(s.pxSurfaceTree, s.pxLinks.get());
    s.pxWorld->AddBody(s.pxTerrainBody.get());
    s.pxWorld->AddAlwaysTested(s.pxTerrainBody.get());

    // The golf ball's view of the course in play.
    s.xBallContext.m_pxCourse = &xCourse;
    s.xBallContext.m_pxTerrain = xCourse.GetTerrain();
    s.xBallContext.m_pxTerrainBody = s.pxTerrainBody.get();
    s.xBallContext.m_pxSurfaceTree = s.pxSurfaceTree;
    s.xBallContext.m_pxTemplates = s.pxLinks.get();
    VZ_GolfBall::SetContext(&s.xBallContext);
}

// The course's water bodies: a surface at each level that reports the ball's touch and pushes
// nothing, so a ball is in the water where it meets the surface, not only once it reaches the
// bed. They lie outside the drawing tree, so the world tests them always.
void AddWaterBodies(PlayLayerState& s)
{
    VZ_EntityRegistry* pxRegistry = s.pxCourse->GetRegistry();
    for (INT i = 0; i < pxRegistry->GetCount(); ++i) {
        VZ_Entity* pxEntity = pxRegistry->GetAt(i);
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_WATER_MARKER) continue;
        pxEntity->AddToPhysics(s.pxWorld.get());
        if (VZ_RigidBody* pxBody = pxEntity->GetRigidBody(0)) s.pxWorld->AddAlwaysTested(pxBody);
    }
}

void RemoveWaterBodies(PlayLayerState& s)
{
    VZ_EntityRegistry* pxRegistry = s.pxCourse->GetRegistry();
    for (INT i = 0; i < pxRegistry->GetCount(); ++i) {
        VZ_Entity* pxEntity = pxRegistry->GetAt(i);
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_WATER_MARKER) continue;
        if (VZ_RigidBody* pxBody = pxEntity->GetRigidBody(0)) s.pxWorld->RemoveAlwaysTested(pxBody);
        pxEntity->RemoveFromPhysics(s.pxWorld.get());
    }
}

void CreateTerrainTexture(PlayLayerState& s)
{
    if (!VZ_Rendering::GetDevice() || !s.pxCourse->GetTerrain()) return;
    const bool bMeshes = s.pxCourse->m_bTriMeshesRead;
    if (bMeshes)
        s.pxTerrainTexture =
            std::make_unique<VZ_MegaTexture>(*s.pxLinks, 3, VZ_MegaTexture::kLevelExtents + 4, 0, 0.0f);
    else
        s.pxTerrainTexture = std::make_unique<VZ_MegaTexture>(*s.pxLinks, VZ_MegaTexture::kMaxLevels,
                                                              VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    s.bTextureMode = !bMeshes;
    s.pxTerrainTexture->SetDrawBlendLines(!bMeshes);
}

// The course's meshes with the played cups cut out, and the slots they are drawn from.
void CreateMeshRenderer(PlayLayerState& s)
{
    s.xMeshNodes.clear();
    s.xMeshCoverage.clear();
    if (!s.pxCourse->m_bTriMeshesRead || !s.pxCourse->GetTerrain()) return;
    s.pxCourse->BuildTerrainMeshes();
    if (!VZ_Rendering::GetDevice() || s.pxCourse->GetTerrainMeshVertexBytes() == 0) return;
    s.pxMeshRenderer = std::make_unique<VZ_TriMeshRenderer>(
        VZ_PlayLayer::kMeshSlots, s.pxCourse->GetTerrainMeshVertexBytes(), s.pxCourse->GetTerrainMeshIndexBytes(),
        VZ_Course2::kMeshVertexFormat, D3DFMT_INDEX32, VZ_Course2::kMeshVertexStride);
}
}  // namespace

bool VZ_PlayLayer::IsActive()
{
    return PlayLayer().bActive;
}

bool VZ_PlayLayer::IsTreeDetailFocused()
{
    return PlayLayer().bTreeDetailFocus;
}

void VZ_PlayLayer::Initialise(VZ_Course2& xCourse)
{
    PlayLayerState& s = PlayLayer();
    if (s.bActive) Shutdown();
    s.pxCourse = &xCourse;
    // The holes' flagsticks, made by the course's pin pass after this set-up.
    VZ_Hole::SetPinFactory(&VZ_Pin::Create);
    s.pxLinks = std::make_unique<VZ_PlayCourseLinks>();
    s.pxLinks->SetCourse(&xCourse);
    ClearHoleState(s);
    s.bReflection = false;
    s.iLastPhysicsHole = -1;
    s.iPhysicsActivations = 0;
    PlayLoadingMusic();

    // Each part may take a while: the bar moves a step after each, and the loading screen keeps
    // showing inside the longest.
    VZ_LoadProgress* pxProgress = xCourse.GetLoadProgress();
    if (pxProgress) pxProgress->BeginStage(kStartParts);
    const auto fnDone = [pxProgress] {
        if (!pxProgress) return;
        pxProgress->SetMessage("");
        pxProgress->KeepShowing();
    };
    xCourse.UpdateWorldBounds();
    CreateTerrainTexture(s);
    fnDone();
    CreateMeshRenderer(s);
    fnDone();
    if (VZ_QTNode* pxTerrain = xCourse.GetTerrain()) pxTerrain->RecomputeMinMax();
    if (xCourse.GetTerrain()) {
        s.xMainRoot.ResetAsRoot(xCourse.GetTerrain());
        s.xReflectionRoot.ResetAsRoot(xCourse.GetTerrain());
        RefineRootsAtStart(s);
    }
    fnDone();
    BuildDrawingTree(s);
    fnDone();
    BuildSurfaceTree(s);
    fnDone();
    CreateTerrainBody(s);
    AddWaterBodies(s);
    fnDone();
    CreateShadowMap();
    fnDone();
    StartPlayScenery(s);
    fnDone();
    BuildHoleOutline(s);
    if (pxProgress) pxProgress->EndStage();
    s.bActive = true;
}

void VZ_PlayLayer::Shutdown()
{
    PlayLayerState& s = PlayLayer();
    if (!s.bActive) return;
    ClearHoleState(s);
    s.pxOutline.reset();
    s.pxOutlineTexture = nullptr;
    PlacedServices().m_bViewFadeEnabled = false;
    StopPlayScenery(s);
    s.pxShadows.reset();
    s.pxTerrainTexture.reset();
    s.pxMeshRenderer.reset();
    s.xMeshNodes.clear();
    s.xMeshCoverage.clear();
    if (s.pxWorld) {
        // Placed objects put into the world near the hole leave it with it.
        RemoveWaterBodies(s);
        VZ_EntityRegistry* pxRegistry = s.pxCourse->GetRegistry();
        for (INT i = 0; i < pxRegistry->GetCount(); ++i) pxRegistry->GetAt(i)->RemoveFromPhysics(s.pxWorld.get());
        s.pxWorld->RemoveAlwaysTested(s.pxTerrainBody.get());
        s.pxWorld->RemoveBody(s.pxTerrainBody.get());
    }
    VZ_GolfBall::SetContext(nullptr);
    s.xBallContext = VZ_GolfBallContext();
    s.pxTerrainBody.reset();
    if (VZ_PhysicsWorld::GetGlobal() == s.pxWorld.get()) VZ_PhysicsWorld::SetGlobal(nullptr);
    s.pxWorld.reset();
    LogMessage(u"Shutting down RenderQT bank manager\n");
    RenderQTBanks().Reset();
    FreeSpatialNode(s.pxDrawingTree);
    FreeSpatialNode(s.pxSurfaceTree);
    s.pxDrawingTree = s.pxSurfaceTree = nullptr;
    s.pxLinks.reset();
    s.pxCourse = nullptr;
    s.bActive = false;
    s.bRoundUnderWay = false;
    LogMessage(u"Finished VZ_PlayLayer::Shutdown\n");
}

std::vector<float> VZ_PlayLayer::ShadowSplitsFor(INT iShadowOption, float fNear)
{
    switch (iShadowOption) {
    case 1:
        return {fNear, 150.0f};
    case 2:
        return {fNear, 75.0f, 300.0f};
    case 3:
        return {fNear, 25.0f, 150.0f, 400.0f};
    default:
        return {};
    }
}

void VZ_PlayLayer::CreateShadowMap()
{
    PlayLayerState& s = PlayLayer();
    s.pxShadows.reset();
    if (!VZ_Rendering::GetDevice()) return;
    LogMessage(u"Creating ShadowMap\n");
    s.pxShadows = std::make_unique<VZ_ShadowMapManager>(
        ShadowSplitsFor(GetGameOptions().m_iShadows, GetSceneCamera().fNearPlane), 1, 18);
    if (!s.xCombinedBox.IsEmptyX()) s.pxShadows->SetBounds(s.xCombinedBox);
    LogMessage(u"Finished creating ShadowMap\n");
}

void VZ_PlayLayer::SetUpHole(VZ_Hole* pxHole)
{
    PlayLayerState& s = PlayLayer();
    ClearHoleState(s);
    if (!pxHole) return;
    s.bHoleSetUp = true;
    s.pxHole = pxHole;
    // The focus is the band along the guide line. A hole with nothing to frame (no guide line)
    // keeps its own box (pins, tees, markers), so the physics still wakes what is near it.
    if (std::unique_ptr<VZ_Line> pxFocus = pxHole->BuildFocusArea(0)) s.xFocusBox = pxFocus->GetBounds();
    else pxHole->GetBounds(s.xFocusBox);
    if (const VZ_Hybrid* pxGuide = pxHole->GetGuideLine()) {
        s.xGuideBox = pxGuide->GetOwnBounds();
        s.xCombinedBox.m_vMin = (s.xFocusBox.m_vMin + s.xGuideBox.m_vMin) * 0.5f;
        s.xCombinedBox.m_vMax = (s.xFocusBox.m_vMax + s.xGuideBox.m_vMax) * 0.5f;
        const VZ_LinePoint* p = pxGuide->GetFirstPoint();
        for (UINT i = 0; i < pxGuide->GetPointCount() && p; ++i, p = p->next)
            s.xGuideLine.emplace_back(p->x, p->y, p->z);
    }
    UpdateVegetationFocus();
    if (s.pxShadows) s.pxShadows->SetBounds(s.xCombinedBox);
}

void VZ_PlayLayer::OnHoleChanged()
{
    PlayLayerState& s = PlayLayer();
    if (!s.bHoleSetUp || !s.pxHole || !s.pxWorld) return;
    if (s.pxHole->m_iNumber == s.iLastPhysicsHole) return;
    s.iLastPhysicsHole = s.pxHole->m_iNumber;
    ++s.iPhysicsActivations;
    VZ_AABB xBox = s.xFocusBox;
    const VZ_Vector3 vMargin(kPhysicsFocusMargin, kPhysicsFocusMargin, kPhysicsFocusMargin);
    xBox.m_vMin = xBox.m_vMin - vMargin;
    xBox.m_vMax = xBox.m_vMax + vMargin;
    // The placed objects round the new hole join the physics world; those left behind by the
    // last hole leave it.
    VZ_EntityRegistry* pxRegistry = s.pxCourse->GetRegistry();
    for (INT i = 0; i < pxRegistry->GetCount(); ++i) {
        VZ_Entity* pxEntity = pxRegistry->GetAt(i);
        if (pxEntity->GetType() != VZ_ENTITY_TYPE_PLACED) continue;
        const VZ_AABB xBounds = pxEntity->GetBounds();
        const bool bOutside = xBounds.m_vMax.x < xBox.m_vMin.x || xBounds.m_vMin.x > xBox.m_vMax.x ||
                              xBounds.m_vMax.z < xBox.m_vMin.z || xBounds.m_vMin.z > xBox.m_vMax.z;
        const bool bInWorld = pxEntity->GetRigidBody(0) != nullptr;
        if (bOutside && bInWorld) pxEntity->RemoveFromPhysics(s.pxWorld.get());
        else if (!bOutside && !bInWorld) pxEntity->AddToPhysics(s.pxWorld.get());
    }
}

void VZ_PlayLayer::SetRoundUnderWay(bool bUnderWay)
{
    PlayLayer().bRoundUnderWay = bUnderWay;
}

int VZ_PlayLayer::SubstepLimit(float fFrameTime, float fTimeScale, float fStep)
{
    int iLimit = fTimeScale > 1.1f ? 4 * static_cast<int>(fTimeScale) : VZ_PhysicsWorld::kMaxSubsteps;
    // Four substeps drop the rest of a longer frame: at 8 frames a second the ball would fly and
    // roll at a third of the game's pace, a putt's last metres creeping for half a minute. The
    // limit covers the whole frame (the game clock holds one to a second) so the ball keeps the
    // game's time at any frame rate; the substeps, and so the shot, stay the same.
    if (fStep > 0.0f && fFrameTime > 0.0f)
        iLimit = std::max(iLimit, static_cast<int>(std::ceil(fFrameTime / fStep)) + 1);
    return iLimit;
}

void VZ_PlayLayer::UpdatePhysics()
{
    PlayLayerState& s = PlayLayer();
    if (!s.bRoundUnderWay || !s.pxWorld) return;
    s.pxWorld->Update(VZ_GameClock::GetFrameTime(),
                      SubstepLimit(VZ_GameClock::GetFrameTime(), VZ_GameClock::GetTimeScale(), s.pxWorld->GetStep()));
    // The round's bodies (the balls and their tee pegs) are filed in the course's registry,
    // not the application's: that is where they are updated.
    if (VZ_EntityRegistry* pxBodies = s.pxCourse->GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_RIGID_BODY, false))
        for (INT i = 0; i < pxBodies->GetCount(); ++i) pxBodies->GetAt(i)->Update();
}

DWORD VZ_PlayLayer::GetHoleKindText(const VZ_Hole* pxHole)
{
    switch (pxHole ? pxHole->m_iPracticeKind : 0) {
    case 1:
        return 1000993;  // "Driving Range"
    case 2:
        return 1000995;  // "Chipping Range"
    case 3:
        return 1000997;  // "Putting Range"
    default:
        return 1000378;  // "Hole"
    }
}

VZ_PhysicsWorld* VZ_PlayLayer::GetWorld()
{
    return PlayLayer().pxWorld.get();
}
VZ_TerrainRigidBody* VZ_PlayLayer::GetTerrainBody()
{
    return PlayLayer().pxTerrainBody.get();
}
VZ_EntityQuadTree* VZ_PlayLayer::GetDrawingTree()
{
    return PlayLayer().pxDrawingTree;
}
VZ_EntityQuadTree* VZ_PlayLayer::GetSurfaceTree()
{
    return PlayLayer().pxSurfaceTree;
}
VZ_ShadowMapManager* VZ_PlayLayer::GetShadowMaps()
{
    return PlayLayer().pxShadows.get();
}
VZ_TriMeshRenderer* VZ_PlayLayer::GetMeshRenderer()
{
    return PlayLayer().pxMeshRenderer.get();
}
const GeometryBuffer* VZ_PlayLayer::GetHoleOutline()
{
    return PlayLayer().pxOutline.get();
}
float VZ_PlayLayer::GetHoleOutlineHeight()
{
    return PlayLayer().fOutlineHeight;
}
size_t VZ_PlayLayer::GetMeshNodeCount()
{
    return PlayLayer().xMeshNodes.size();
}
VZ_MegaTexture* VZ_PlayLayer::GetTerrainTexture()
{
    return PlayLayer().pxTerrainTexture.get();
}
VZ_Hole* VZ_PlayLayer::GetCurrentHole()
{
    return PlayLayer().pxHole;
}
const VZ_AABB& VZ_PlayLayer::GetFocusBox()
{
    return PlayLayer().xFocusBox;
}
const VZ_AABB& VZ_PlayLayer::GetCombinedBox()
{
    return PlayLayer().xCombinedBox;
}
INT VZ_PlayLayer::GetPhysicsActivations()
{
    return PlayLayer().iPhysicsActivations;
}
}  // namespace VZR
